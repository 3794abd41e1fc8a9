// A store that can be read but not written shows the saved progress, keeps new values in memory,
// says why nothing is saved, and never changes a byte in its folder: not at open, not while
// played, not at close.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/store/pref_store.h"
#include "tests/store/store_test_support.h"

namespace rs {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::FolderBytes;
using test::LogCapture;
using test::TempDir;

// A failed ASSERT_EQ leaves only Exec; the caller runs on with its next statement, and the test is
// marked as failed.
void Exec(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

// Saved progress as a played game leaves it. `cleanStop` false: the game was killed, so the latest
// values are only in the log (-wal) and a reader must replay it to see them.
void SaveProgress(const fs::path& dir, bool cleanStop) {
    // Two commits are made on purpose. "Doller" goes from 1250 to 4321 and "totalTime" exists only
    // in the second, so a reader that misses the latest commit shows 1250 and no time.
    auto store = PrefStore::Open(dir);
    ASSERT_NE(store, nullptr);
    store->SetInt("Doller", 1250);
    store->SetString("username", "Joe's Gas");
    ASSERT_TRUE(store->Flush());
    store->SetInt("Doller", 4321);
    store->SetFloat("totalTime", 2.5f);
    ASSERT_TRUE(store->Flush());
    if (cleanStop) return;
    // Taken while the store is open: what a SIGKILL would leave on disk.
    const auto files = FolderBytes(dir);
    // Closing may fold the log into the main file and remove it, so the bytes taken before are
    // written back afterwards. Writing them while the store was open would let the close undo
    // them.
    store.reset();
    for (const auto& [name, bytes] : files) test::WriteBytes(dir / name, bytes);
    ASSERT_GT(fs::file_size(dir / "prefs.sqlite3-wal"), 0u);
}

// SaveProgress and SaveOldFormat both end with these three values, so one check serves every case.
void ExpectProgressShown(const PrefStore& store) {
    EXPECT_EQ(store.GetInt("Doller"), 4321);
    EXPECT_EQ(store.GetString("username"), "Joe's Gas");
    EXPECT_EQ(store.GetFloat("totalTime"), 2.5f);
}

// A store file in the format of earlier builds: no checksums, format number 0.
void SaveOldFormat(const fs::path& dir) {
    // This is built with plain SQLite because PrefStore writes the current format. The table has
    // no `sum` column, and the types 1, 2 and 3 go with the int, the float and the string.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / PrefStore::kFileName).c_str(), &db), SQLITE_OK);
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    Exec(db, "INSERT INTO prefs VALUES('Doller', 1, 4321), ('username', 3, 'Joe''s Gas'), ('totalTime', 2, 2.5)");
    sqlite3_close(db);
}

// One way for a store to be unwritable. `save` fills the folder first, then `around` sets up the
// obstacle. The shared_ptr<void> can hold any kind of guard and still runs the right cleanup when
// released.
struct Case {
    const char* name;
    std::function<void(const fs::path&)> save;
    // Runs around the whole session (open, play, close); returns what must stay alive meanwhile.
    std::function<std::shared_ptr<void>(const fs::path&)> around;
    StoreState state;
    const char* logged;
};

// With a limit of 0 bytes every write of file data fails, even one inside a file that already has
// content, while reads go on working.
std::shared_ptr<void> FullDisk(const fs::path&) { return std::make_shared<FileSizeLimit>(0); }

// Another program has the file open with an exclusive lock.
std::shared_ptr<void> LockedByAnotherProgram(const fs::path& dir) {
    // A second connection in this process plays the other program, since SQLite keeps the locks of
    // separate connections apart.
    sqlite3* db = nullptr;
    sqlite3_open((dir / PrefStore::kFileName).c_str(), &db);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    // The transaction is never committed; closing the connection rolls it back and frees the lock.
    return std::shared_ptr<void>(db, [](void* p) { sqlite3_close(static_cast<sqlite3*>(p)); });
}

void WriteNewerFormat(const fs::path& dir) {
    // Start from a clean, current file and raise only the format number, so the values themselves
    // remain readable.
    SaveProgress(dir, true);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / PrefStore::kFileName).c_str(), &db), SQLITE_OK);
    Exec(db, "PRAGMA user_version=7");
    sqlite3_close(db);
}

TEST(PrefStoreReadOnly, ShowsTheProgressKeepsWritesInMemoryAndTouchesNothing) {
    const Case cases[] = {
        {"newer format", WriteNewerFormat, nullptr, StoreState::NewerFormat, "newer version"},
        {"locked by another program", [](const fs::path& d) { SaveProgress(d, true); }, LockedByAnotherProgram,
         StoreState::ReadOnly, "cannot be written"},
        {"full disk with a log to replay", [](const fs::path& d) { SaveProgress(d, false); }, FullDisk,
         StoreState::ReadOnly, "cannot be written"},
        {"full disk with an old format to bring up", SaveOldFormat, FullDisk, StoreState::ReadOnly,
         "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Saving comes before `around`, whose lock or size limit would make the save fail.
        c.save(dir.path());
        std::shared_ptr<void> held = c.around ? c.around(dir.path()) : nullptr;
        // Taken after `around`, because opening the locking connection may itself touch files in
        // the folder. Only changes made by PrefStore should count.
        const auto before = FolderBytes(dir.path());
        // The second start must show 4321 again although the first one set "Doller" to 10, and it
        // gets a fresh log, so the message is counted for each start separately.
        for (int start = 0; start < 2; ++start) {
            LogCapture log;
            auto store = PrefStore::Open(dir.path());
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->State(), c.state);
            EXPECT_FALSE(store->CanSave());
            EXPECT_FALSE(store->Problem().empty());
            ExpectProgressShown(*store);
            // Said plainly at every start.
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1);

            // The result tells whether the value can be saved, not whether it was taken: false
            // here, yet the next read gives 10.
            EXPECT_FALSE(store->SetInt("Doller", 10));
            EXPECT_EQ(store->GetInt("Doller"), 10) << "the session goes on with the new value";
            store->EndFrame();
            std::string why;
            EXPECT_FALSE(store->Flush(&why));
            EXPECT_EQ(why, store->Problem());
        }
        // Both sessions have ended by now, so what closing does is covered too. Comparing inside
        // EXPECT_TRUE keeps raw database bytes out of the failure message.
        EXPECT_TRUE(FolderBytes(dir.path()) == before) << "a file in the folder changed";
    }
}

TEST(PrefStoreReadOnly, AFileOrFolderThePlayerMayNotWriteIsOnlyRead) {
    struct Rights {
        const char* name;
        fs::perms file, folder;
    };
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // A folder needs its execute bits for the files in it to be reached; without them the store
    // could not even be read.
    const fs::perms listable = readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const Rights cases[] = {
        {"read-only file", readable, fs::perms::all},
        {"read-only folder", readable, listable},
    };
    for (const Rights& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Root ignores permission bits, so the child below becomes an ordinary user. That user
        // must be able to pass through every parent folder, or the open would fail for the wrong
        // reason.
        if (geteuid() == 0) {
            for (fs::path p = dir.path().parent_path(); p != p.root_path(); p = p.parent_path()) {
                if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none) {
                    GTEST_SKIP() << p << " is closed to other users, so the test cannot give up root";
                }
            }
        }
        // An unclean stop is the harder case: the latest values must be read from the log without
        // permission to write.
        SaveProgress(dir.path(), false);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::permissions(entry.path(), c.file);
        fs::permissions(dir.path(), c.folder);
        const auto before = FolderBytes(dir.path());

        // Root cannot be regained once given up, so this happens in a child, and the parent keeps
        // the rights to clean up.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The group goes before the user, since after setuid the process may no longer change its
        // group. Failures become exit codes because a gtest failure recorded in the child would
        // never reach the parent.
        if (child == 0) {
            // Each failed check exits with its own code, so the parent can say which one it was.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
            LogCapture log;
            auto store = PrefStore::Open(dir.path());
            if (!store) _exit(11);
            if (store->GetInt("Doller") != 4321 || store->GetFloat("totalTime") != 2.5f) _exit(12);
            if (store->State() != StoreState::ReadOnly) _exit(13);
            if (store->SetInt("Doller", 2000) || store->GetInt("Doller") != 2000) _exit(14);
            if (store->Flush()) _exit(15);
            if (log.Count(LogLevel::Error, "cannot be written") != 1) _exit(16);
            // _exit runs no destructors, so the store is closed by hand to include closing in the
            // test. For the same reason the child does not delete the parent's TempDir.
            store.reset();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code, so this comes before WEXITSTATUS is read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "see the exit codes in the child above";
        // Without write permission on the folder, a user other than root could not remove it at
        // the end.
        fs::permissions(dir.path(), fs::perms::all);
        EXPECT_TRUE(FolderBytes(dir.path()) == before) << "a file in the folder changed";
    }
}

TEST(PrefStoreReadOnly, AnOldFormatFileIsBroughtUpAndKeepsItsValues) {
    TempDir dir;
    SaveOldFormat(dir.path());
    {
        LogCapture log;
        auto store = PrefStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->CanSave());
        ExpectProgressShown(*store);
        // Bringing the file up is silent: not even an info line is logged.
        EXPECT_EQ(log.lines.size(), 0u);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / PrefStore::kFileName).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // The old table had no `sum` column, so if the file was not brought up this statement does not
    // compile, `s` stays null and the step below fails the test.
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE sum != 0", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 3) << "every value gained its checksum";
    sqlite3_finalize(s);
    sqlite3_close(db);
    // Opened once more to show that the converted file, checksums included, reads back with the
    // same values.
    ExpectProgressShown(*PrefStore::Open(dir.path()));
}

}  // namespace
}  // namespace rs
