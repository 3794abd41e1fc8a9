// A write that cannot reach the disk must not stop the game: the value stays readable, the
// failure is logged once, and the value is saved as soon as writing works again.
//
// The disk is made "full" with RLIMIT_FSIZE: the tests run as root, where read-only files and
// folders do not stop writes, but the file size limit still does. A read-only file is tried in a
// child process that gives up root first.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/store/pref_store.h"
#include "tests/store/store_test_support.h"

namespace rs {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// While alive, no file of this process may grow past `bytes`; writes beyond fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // the error code is what we want, not the signal
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST(PrefStoreFailedWrite, KeepsTheValueLogsOnceAndSavesItLater) {
    TempDir dir;
    auto store = PrefStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("Doller", 1250));
    const fs::path wal = dir.path() / "prefs.sqlite3-wal";
    ASSERT_TRUE(fs::exists(wal));

    LogCapture log;
    {
        // Every commit appends to the WAL, so no commit fits under its current size.
        FileSizeLimit full(fs::file_size(wal));
        EXPECT_FALSE(store->SetInt("Doller", 2000));
        EXPECT_FALSE(store->SetString("username", "Joe's Gas"));
        EXPECT_FALSE(store->SetFloat("totalTime", 12.0f));
        EXPECT_EQ(store->GetInt("Doller"), 2000);
        EXPECT_EQ(store->GetString("username"), "Joe's Gas");
        EXPECT_EQ(store->GetFloat("totalTime"), 12.0f);
        EXPECT_EQ(store->UnsavedCount(), 3u);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Doller\""), 1);

    // Room again: the next write takes every value kept in memory along.
    EXPECT_TRUE(store->SetInt("Level", 2));
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Info, "works again"), 1);
    store.reset();

    store = PrefStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("Doller"), 2000);
    EXPECT_EQ(store->GetString("username"), "Joe's Gas");
    EXPECT_EQ(store->GetFloat("totalTime"), 12.0f);
    EXPECT_EQ(store->GetInt("Level"), 2);
}

TEST(PrefStoreFailedWrite, ANewStreakIsLoggedAgain) {
    TempDir dir;
    auto store = PrefStore::Open(dir.path());
    ASSERT_TRUE(store->SetInt("Doller", 1));
    const fs::path wal = dir.path() / "prefs.sqlite3-wal";
    LogCapture log;
    for (int streak = 0; streak < 2; ++streak) {
        {
            FileSizeLimit full(fs::file_size(wal));
            EXPECT_FALSE(store->SetInt("Doller", 10 + streak));
        }
        EXPECT_TRUE(store->SetInt("RP", streak));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.Count(LogLevel::Info, "works again"), 2);
}

TEST(PrefStoreFailedWrite, AReadOnlyFileStillLoadsAndKeepsWritesInMemory) {
    TempDir dir;
    if (geteuid() == 0) {
        for (fs::path p = dir.path().parent_path(); p != p.root_path(); p = p.parent_path()) {
            if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none) {
                GTEST_SKIP() << p << " is closed to other users, so the test cannot give up root";
            }
        }
    }
    ASSERT_TRUE(PrefStore::Open(dir.path())->SetInt("Doller", 1250));
    // SQLite makes its -shm beside the file, so the folder stays open to everyone.
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(dir.path() / PrefStore::kFileName, fs::perms::owner_read | fs::perms::group_read |
                                                           fs::perms::others_read);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each failed check exits with its own code, so the parent can say which one it was.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        LogCapture log;
        auto store = PrefStore::Open(dir.path());
        if (!store) _exit(11);
        if (store->GetInt("Doller") != 1250) _exit(12);
        if (store->SetInt("Doller", 2000)) _exit(13);
        if (store->GetInt("Doller") != 2000) _exit(14);
        if (log.Count(LogLevel::Error, "readonly") != 1) _exit(15);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the exit codes in the child above";
    EXPECT_EQ(PrefStore::Open(dir.path())->GetInt("Doller"), 1250);
}

}  // namespace
}  // namespace rs
