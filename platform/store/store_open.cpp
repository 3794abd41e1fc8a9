#include "platform/store/store_open.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/log/log.h"
#include "platform/store/store_rows.h"
#include "platform/store/store_wal.h"

namespace rs::store {
namespace fs = std::filesystem;

namespace {

// A foreign program holding the file a moment longer is waited for this long; after that the
// file is read without being written.
constexpr int kBusyTimeoutMs = 200;
// The log is kept between runs (no file made and removed at every start), emptied at every clean
// close, and held to this size after checkpoints while running.
constexpr int kLogSizeLimit = 1 << 20;
// Where the log is copied before a store is opened after an unclean stop.
constexpr const char* kLogCopySuffix = "-wal.opening";

enum class Verdict {
    Ok,
    BadFile,   // not a sound preference store: set it aside and start afresh
    ReadOnly,  // cannot be written (rights, full disk, locked, I/O): read it, touch nothing
    Newer,     // written by a newer game: read it, touch nothing
};

struct Attempt {
    Verdict verdict = Verdict::Ok;
    std::string reason;
    int format = 0;
};

Verdict FromCode(int rc) { return IsBadFileCode(rc) ? Verdict::BadFile : Verdict::ReadOnly; }

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int ReadFormat(sqlite3* db, int& format) {
    int rc;
    Statement s = Prepare(db, "PRAGMA user_version", rc);
    if (!s) return rc;
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return rc;
    format = sqlite3_column_int(s.get(), 0);
    return SQLITE_OK;
}

struct Loaded {
    int rowFormat = kFormat;  // whether rows carry checksums (1) or not (0)
    PrefMap values;
    std::vector<std::string> damaged;  // rows that read as absent: bad checksum or unknown contents
};

// Checks the database's structure, then reads every row.
Verdict CheckAndLoad(sqlite3* db, int format, Loaded& out, std::string& reason) {
    int rc;
    Statement check = Prepare(db, "PRAGMA quick_check", rc);
    if (check) rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        reason = "check: " + Describe(db, rc);
        return FromCode(rc);
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::string_view(verdict) != "ok") {
        reason = std::string("check failed: ") + (verdict ? verdict : "no answer");
        return Verdict::BadFile;
    }
    check.reset();
    // A sound database without our table (or with a prefs table of another shape) belongs to
    // something else. Preparing the select is the test, and it writes nothing.
    // Rows with checksums are read as such whatever the format number says, so a damaged number
    // cannot turn the checks off.
    Statement select = Prepare(db, SelectAllSql(kFormat), rc);
    out.rowFormat = kFormat;
    if (!select && format == 0) {
        select = Prepare(db, SelectAllSql(0), rc);
        out.rowFormat = 0;
    }
    const int rowFormat = out.rowFormat;
    if (!select) {
        reason = "not a preference store: " + Describe(db, rc);
        return IsBadFileCode(rc) || (rc & 0xff) == SQLITE_ERROR ? Verdict::BadFile : Verdict::ReadOnly;
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        StoredRow row = ReadRow(select.get(), rowFormat);
        if (row.value && row.checksumOk) {
            out.values.insert_or_assign(std::move(row.key), std::move(*row.value));
        } else {
            out.damaged.push_back(std::move(row.key));
        }
    }
    if (rc != SQLITE_DONE) {
        reason = "read: " + Describe(db, rc);
        return FromCode(rc);
    }
    return Verdict::Ok;
}

void LogDamagedValues(const fs::path& file, const std::vector<std::string>& damaged, const std::string& kept) {
    std::vector<std::string> sorted = damaged;
    std::sort(sorted.begin(), sorted.end());
    LogError("store: " + std::to_string(damaged.size()) + " saved value(s) in " + file.string() +
             " are damaged (first " + Quote(sorted.front()) + ") and read as absent; " + kept);
}

void LogDroppedCommits(const fs::path& file, const WalScan& scan, const std::string& kept) {
    LogError("store: the log of recent changes of " + file.string() + " is damaged: " +
             (scan.headerOk ? "after frame " + std::to_string(scan.validFrames) + ", "
                            : std::string("its header is unreadable, so ")) +
             std::to_string(scan.droppedFrames) + " frame(s) holding " + std::to_string(scan.droppedCommits) +
             " commit(s) cannot be read and those changes are lost; " + kept);
}

// Flushes `file` to the disk.
bool SyncFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Makes a new, empty store file in one step. SQLite creating it in place would leave a 0-byte
// file for a moment, and a game killed just then would find what looks like a damaged file at
// its next start. Any `file`.new is a leftover of a creation cut short and holds no values.
bool CreateStoreFile(const fs::path& file, std::string& error) {
    const std::string temp = file.string() + ".new";
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(temp + suffix, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Nothing reads the new file before it is renamed into place, so its steps are not synced one
    // by one (a dozen flushes, most of a first start on a busy disk): the finished file is synced
    // once below, before the rename.
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=OFF");
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec(db, TableSql(kCreateTable, "prefs").c_str());
    if (rc == SQLITE_OK) rc = Exec(db, ("PRAGMA user_version=" + std::to_string(kFormat)).c_str());
    if (rc != SQLITE_OK) error = "create " + temp + ": " + Describe(db, rc);
    // Closing checkpoints the schema into the file.
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        error = "create " + temp + ": cannot close";
    }
    if (rc == SQLITE_OK && !SyncFile(temp)) {
        rc = SQLITE_IOERR;
        error = "create " + temp + ": cannot sync";
    }
    if (rc != SQLITE_OK) {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(temp + suffix, ec);
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot rename " + temp + ": " + ec.message();
        return false;
    }
    SyncDir(file.parent_path());
    return true;
}

// Runs a prepared statement to its end and resets it for the next use.
int StepOnce(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Brings a file up to the current format, or rebuilds a table holding damaged rows (a copy of the
// file has been kept), in one transaction: the rows that loaded are written afresh, with their
// checksums, into a new table that replaces the old one. (Rows cannot be deleted one by one: a
// changed key is no longer where the table's order says, so a search never finds it.) A sound file
// in the current format is not written.
int Upgrade(sqlite3* db, int format, const Loaded& loaded) {
    const bool rebuild = loaded.rowFormat == 0 || !loaded.damaged.empty();
    if (format == kFormat && !rebuild) return SQLITE_OK;
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && rebuild) {
        rc = Exec(db, "DROP TABLE IF EXISTS prefs_rebuilt");
        if (rc == SQLITE_OK) rc = Exec(db, TableSql(kCreateTable, "prefs_rebuilt").c_str());
        Statement upsert;
        if (rc == SQLITE_OK) upsert = Prepare(db, TableSql(kUpsert, "prefs_rebuilt").c_str(), rc);
        for (auto it = loaded.values.begin(); rc == SQLITE_OK && it != loaded.values.end(); ++it) {
            rc = BindRow(upsert.get(), it->first, it->second);
            if (rc == SQLITE_OK) rc = StepOnce(upsert.get());
            sqlite3_clear_bindings(upsert.get());
        }
        upsert.reset();
        if (rc == SQLITE_OK) rc = Exec(db, "DROP TABLE prefs");
        if (rc == SQLITE_OK) rc = Exec(db, "ALTER TABLE prefs_rebuilt RENAME TO prefs");
    }
    if (rc == SQLITE_OK) rc = Exec(db, ("PRAGMA user_version=" + std::to_string(kFormat)).c_str());
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return rc;
}

// Opens `file` for writing. Until the file has passed its checks, nothing is written to it, not
// even a checkpoint when the connection closes: a file set aside keeps the bytes it was found with.
Attempt OpenForWriting(const fs::path& file, Opened& out) {
    const fs::path log = WithSuffix(file, "-wal");
    const fs::path logCopy = WithSuffix(file, kLogCopySuffix);
    std::error_code ec;
    std::string error;
    const bool logExisted = fs::exists(log, ec);
    const std::optional<std::string> logBytes = ReadWholeFile(log, error);
    if (!logBytes) return {Verdict::ReadOnly, error};
    // The log is emptied at every clean close: one with frames means the game stopped without
    // closing. Opening folds it into the file, and SQLite silently ignores every frame after a
    // damaged one, so the log is kept as it was until the open has shown whether it lost any.
    const bool unclean = !logBytes->empty();
    WalScan scan;
    if (unclean) {
        if (!CopyFileSynced(log, logCopy, error)) {
            return {Verdict::ReadOnly, "cannot keep a copy of the log of recent changes before opening (" + error + ")"};
        }
        scan = ScanWal(*logBytes);
    } else {
        fs::remove(logCopy, ec);  // left by an open cut short; the log it copied has been folded in
    }

    sqlite3* db = nullptr;
    Attempt attempt;
    const auto fail = [&](Verdict verdict, std::string reason) {
        if (db) sqlite3_close_v2(db);
        if (unclean) fs::remove(logCopy, ec);  // the log itself stays as it was found
        // SQLite makes an empty log when it reads a file in WAL mode; a file left alone keeps its
        // folder as it was.
        if (!logExisted && IsEmptyFile(log)) fs::remove(log, ec);
        attempt.verdict = verdict;
        attempt.reason = std::move(reason);
        return attempt;
    };
    // No CREATE: a file that vanished since Open looked must not come back as 0 bytes.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return fail(FromCode(rc), "open: " + Describe(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Exclusive: one game is the file's only user (the folder lock sees to that), and the log's
    // index then lives in memory rather than in a -shm file.
    rc = Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
    if (rc != SQLITE_OK) return fail(FromCode(rc), "configure: " + Describe(db, rc));
    if (sqlite3_db_readonly(db, "main") == 1) return fail(Verdict::ReadOnly, "the file is read-only");
    rc = ReadFormat(db, attempt.format);
    if (rc != SQLITE_OK) return fail(FromCode(rc), "read: " + Describe(db, rc));
    if (attempt.format > kFormat) return fail(Verdict::Newer, "format " + std::to_string(attempt.format));
    Loaded loaded;
    std::string reason;
    const Verdict verdict = CheckAndLoad(db, attempt.format, loaded, reason);
    if (verdict != Verdict::Ok) return fail(verdict, reason);

    // The open has checked out. A damaged log is kept with a copy of the file it belongs to (the
    // file is still as it was found: nothing has been folded in), so the pair opens as found.
    if (unclean && scan.droppedFrames > 0) {
        const fs::path aside = AsideName(file);
        std::string copyError;
        if (CopyFileSynced(file, aside, copyError)) {
            fs::rename(logCopy, WithSuffix(aside, "-wal"), ec);
            out.damageCopy = aside;
            LogDroppedCommits(file, scan, "the files as found were copied to " + aside.string());
        } else {
            out.damageCopy = logCopy;
            LogDroppedCommits(file, scan, "the log as found was kept as " + logCopy.string() +
                                              " (the file could not be copied: " + copyError + ")");
        }
        SyncDir(file.parent_path());
    } else if (unclean) {
        fs::remove(logCopy, ec);
    }
    if (!loaded.damaged.empty()) {
        if (out.damageCopy.empty()) {
            const std::optional<fs::path> copy = CopyAside(file, error);
            if (!copy) {
                return fail(Verdict::ReadOnly, std::to_string(loaded.damaged.size()) +
                                                   " damaged value(s) found and no copy of the file could be kept (" +
                                                   error + ")");
            }
            out.damageCopy = *copy;
        }
        LogDamagedValues(file, loaded.damaged, "the file as found was copied to " + out.damageCopy.string());
    }

    // Set up for writing. WAL: a commit is one append to the log and one fsync. synchronous=FULL
    // syncs the log at every commit, so a commit survives a power cut too; NORMAL would only
    // survive a killed process, and could lose the last commits when the power goes.
    rc = Exec(db, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = Exec(db, ("PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit)).c_str());
    int persist = 1;
    if (rc == SQLITE_OK) rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    if (rc == SQLITE_OK) rc = Upgrade(db, attempt.format, loaded);
    if (rc != SQLITE_OK) return fail(FromCode(rc), "prepare for writing: " + Describe(db, rc));
    Connection& c = out.connection;
    const std::string upsertSql = TableSql(kUpsert, "prefs");
    const std::pair<const char*, Statement*> statements[] = {
        {upsertSql.c_str(), &c.upsert}, {"BEGIN IMMEDIATE", &c.begin}, {"COMMIT", &c.commit}, {"ROLLBACK", &c.rollback}};
    for (auto [sql, into] : statements) {
        *into = Prepare(db, sql, rc);
        if (rc != SQLITE_OK) {
            c = Connection{};
            return fail(Verdict::BadFile, "not a preference store: " + Describe(db, rc));
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    c.db = db;
    out.values = std::move(loaded.values);
    return attempt;
}

// Reads the file and its log into memory and the values from there: works with a file that is
// read-only, locked or on a full disk, and changes nothing on disk.
void ReadWithoutTouching(const fs::path& file, Opened& out) {
    std::string error;
    std::optional<std::string> image = ReadWholeFile(file, error);
    std::optional<std::string> log = image ? ReadWholeFile(WithSuffix(file, "-wal"), error) : std::nullopt;
    if (!image || !log) {
        LogError("store: " + error + "; no saved progress is shown");
        return;
    }
    if (!log->empty()) {
        const WalScan scan = ScanWal(*log);
        if (scan.droppedFrames > 0) LogDroppedCommits(file, scan, "nothing was copied (the file is only read)");
        if (!ApplyWal(*image, *log, scan)) LogError("store: the log of " + file.string() + " does not fit the file");
    }
    if (image->size() < 100) return;  // nothing but an empty file
    // The bytes now hold the whole database; mark it as not using a log, which memory cannot have.
    (*image)[18] = 1;
    (*image)[19] = 1;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image->size()));
    if (rc == SQLITE_OK && bytes) {
        std::memcpy(bytes, image->data(), image->size());
        rc = sqlite3_deserialize(db, "main", bytes, static_cast<sqlite3_int64>(image->size()),
                                 static_cast<sqlite3_int64>(image->size()),
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    } else {
        sqlite3_free(bytes);
        rc = SQLITE_NOMEM;
    }
    int format = 0;
    if (rc == SQLITE_OK) rc = ReadFormat(db, format);
    Loaded loaded;
    std::string reason;
    if (rc != SQLITE_OK) reason = Describe(db, rc);
    if (rc == SQLITE_OK && CheckAndLoad(db, format, loaded, reason) != Verdict::Ok) rc = SQLITE_ERROR;
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        LogError("store: " + file.string() + " cannot be read (" + reason + "); no saved progress is shown");
        return;
    }
    if (!loaded.damaged.empty()) LogDamagedValues(file, loaded.damaged, "nothing was copied (the file is only read)");
    out.values = std::move(loaded.values);
}

}  // namespace

Opened OpenFiles(const fs::path& dir) {
    Opened out;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        out.problem = "the data folder cannot be created (" + ec.message() + ")";
        LogError("store: cannot create the data folder " + dir.string() + " (" + ec.message() +
                 "); progress will not be saved this session");
        return out;
    }
    FolderLock::Result locked;
    std::string error;
    out.lock = FolderLock::Take(dir, locked, error);
    if (locked == FolderLock::Result::HeldElsewhere) {
        out.outcome = Opened::Outcome::FolderInUse;
        out.problem = "another copy of the game is running with the data folder " + dir.string();
        return out;
    }
    if (locked == FolderLock::Result::Unsupported) {
        LogWarning("store: " + error + "; a second copy of the game could use the same saved progress at once");
    }

    out.file = dir / PrefStore::kFileName;
    const std::string name = out.file.string();
    Attempt attempt;
    const bool exists = fs::exists(out.file, ec);
    const fs::path log = WithSuffix(out.file, "-wal");
    if (IsUnusableFile(out.file) || IsUnusableFile(log)) {
        // Checked before anything opens it: a named pipe or a device under the file's name would
        // hold the start for good. It is no store, so it is set aside like a damaged file.
        attempt = {Verdict::BadFile, IsUnusableFile(out.file) ? FileKind(out.file) : "its log is " + FileKind(log)};
    } else if (exists && IsEmptyFile(out.file)) {
        // SQLite would take a 0-byte file for an empty database, but this store never leaves one
        // behind (see CreateStoreFile): it is damage like any other and is set aside.
        attempt = {Verdict::BadFile, "empty file"};
    } else if (!exists && IsNonEmptyFile(log)) {
        // A log without its database would be replayed into the new file.
        attempt = {Verdict::BadFile, "-wal file without its database"};
    } else if (!exists && !CreateStoreFile(out.file, error)) {
        out.problem = "the save file cannot be created (" + error + ")";
        LogError("store: cannot create " + name + " (" + error + "); progress will not be saved this session");
        return out;
    } else {
        attempt = OpenForWriting(out.file, out);
    }

    if (attempt.verdict == Verdict::BadFile) {
        const std::optional<fs::path> aside = MoveAside(out.file, error);
        if (!aside) {
            out.problem = "the save file is damaged and cannot be moved aside (" + error + ")";
            LogError("store: " + name + " is not a usable preference store (" + attempt.reason +
                     ") and could not be moved aside (" + error + "); progress will not be saved this session");
            return out;
        }
        LogError("store: " + name + " is not a usable preference store (" + attempt.reason + "); moved it to " +
                 aside->string() + " and starting with empty saved progress");
        out.setAside = *aside;
        out.damageCopy.clear();
        if (!CreateStoreFile(out.file, error)) {
            out.problem = "the save file cannot be created (" + error + ")";
            LogError("store: cannot create " + name + " (" + error + "); progress will not be saved this session");
            return out;
        }
        attempt = OpenForWriting(out.file, out);
        if (attempt.verdict == Verdict::BadFile) attempt.verdict = Verdict::ReadOnly;  // a fresh file, bad: give up
    }

    switch (attempt.verdict) {
        case Verdict::Ok: out.outcome = Opened::Outcome::Writable; break;
        case Verdict::BadFile:
        case Verdict::ReadOnly:
            out.outcome = Opened::Outcome::ReadOnly;
            out.problem = "the save file cannot be written (" + attempt.reason + ")";
            LogError("store: " + name + " cannot be written (" + attempt.reason +
                     "); its saved progress is shown, and nothing new is saved this session");
            ReadWithoutTouching(out.file, out);
            break;
        case Verdict::Newer:
            out.outcome = Opened::Outcome::NewerFormat;
            out.problem = "the save file was made by a newer version of the game";
            LogError("store: " + name + " was saved by a newer version of the game (" + attempt.reason +
                     "; this version knows format " + std::to_string(kFormat) +
                     " and older); it is left as it is: its progress is shown where this version can read it, "
                     "and nothing is saved this session");
            ReadWithoutTouching(out.file, out);
            break;
    }
    return out;
}

}  // namespace rs::store
