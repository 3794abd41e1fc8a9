#include "platform/store/pref_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/log/log.h"
#include "platform/store/store_files.h"

namespace rs {
namespace fs = std::filesystem;

namespace {
// The `type` column holds the variant index + 1; the `value` column has no declared type, so
// SQLite keeps every value exactly as it was bound (no affinity conversions).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL, "  // 1 int, 2 float, 3 string
    "value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
// A second copy of the game writing at the same moment waits this long before a write fails.
constexpr int kBusyTimeoutMs = 250;

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool IsBadFileCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int rc) {
    if (!db) return std::string(sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
    return std::string(sqlite3_errmsg(db)) + " (code " + std::to_string(sqlite3_extended_errcode(db)) + ")";
}

// Keys come from game code and may be long or hold any bytes; a log line shows a short form
// with control characters blanked, so the message stays one line.
std::string Quote(std::string_view key) {
    constexpr std::size_t kShown = 60;
    std::string out = "\"";
    for (const char c : key.substr(0, kShown)) {
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    }
    out.append("\"");
    if (key.size() > kShown) out.append("...");
    return out;
}

std::optional<PrefValue> DecodeValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    const int storage = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case 1: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < INT_MIN || v > INT_MAX) return std::nullopt;
            return PrefValue(static_cast<int>(v));
        }
        case 2: {
            // SQLite stores NaN as NULL; no other float is written as NULL.
            if (storage == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            const double v = sqlite3_column_double(row, 2);
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return std::nullopt;
            return PrefValue(static_cast<float>(v));
        }
        case 3: {
            if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return std::nullopt;
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
            return PrefValue(std::string(bytes ? bytes : "", sqlite3_column_bytes(row, 2)));
        }
        default: return std::nullopt;
    }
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
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = "create " + temp + ": " + Describe(db, rc);
    // Closing checkpoints the schema into the file and syncs it.
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        error = "create " + temp + ": cannot close";
    }
    if (rc != SQLITE_OK) return false;
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot rename " + temp + ": " + ec.message();
        return false;
    }
    SyncDir(file.parent_path());
    return true;
}
}  // namespace

struct PrefStore::Statements {
    Statement upsert, select, begin, commit, rollback;
};

enum class PrefStore::OpenResult : int {
    Ok,       // open and loaded
    BadFile,  // the file is not a sound preference store: set it aside and start afresh
    Failed,   // the file could not be used for another reason (rights, I/O): leave it alone
};

PrefStore::PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::InMemory() { return std::unique_ptr<PrefStore>(new PrefStore()); }

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        LogError("store: cannot create the data folder " + dir.string() + " (" + ec.message() +
                 "); progress will not be saved this session");
        return nullptr;
    }
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->file_ = dir / kFileName;
    const std::string name = store->file_.string();

    std::string reason;
    OpenResult result = OpenResult::Failed;
    if (fs::exists(store->file_, ec)) {
        // SQLite would take a 0-byte file for an empty database, but this store never leaves one
        // behind (see CreateStoreFile): it is damage like any other and is set aside.
        if (IsEmptyFile(store->file_)) {
            reason = "empty file";
            result = OpenResult::BadFile;
        } else {
            result = store->Connect(reason);
        }
    } else if (HasSideFiles(store->file_)) {
        // A WAL without its database would be replayed into the new file.
        reason = "-wal or -shm file without its database";
        result = OpenResult::BadFile;
    } else if (CreateStoreFile(store->file_, reason)) {
        result = store->Connect(reason);
    }
    if (result == OpenResult::BadFile) {
        std::string error;
        const std::optional<fs::path> aside = MoveAside(store->file_, error);
        if (!aside) {
            LogError("store: " + name + " is not a usable preference store (" + reason +
                     ") and could not be moved aside (" + error + "); progress will not be saved this session");
            return nullptr;
        }
        LogError("store: " + name + " is not a usable preference store (" + reason + "); moved it to " +
                 aside->string() + " and starting with empty saved progress");
        store->setAside_ = *aside;
        result = CreateStoreFile(store->file_, reason) ? store->Connect(reason) : OpenResult::Failed;
    }
    if (result != OpenResult::Ok) {
        LogError("store: cannot open " + name + " (" + reason + "); progress will not be saved this session");
        return nullptr;
    }
    return store;
}

PrefStore::OpenResult PrefStore::Connect(std::string& reason) {
    // No CREATE: a file that vanished since Open looked must not come back as 0 bytes.
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    OpenResult result = rc == SQLITE_OK ? OpenResult::Ok : Failure(rc, "open", reason);
    if (result == OpenResult::Ok) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        result = CheckFile(reason);
    }
    if (result == OpenResult::Ok) result = PrepareWriting(reason);
    if (result == OpenResult::Ok) result = LoadRows(reason);
    if (result != OpenResult::Ok) {
        CloseDb();
        values_.clear();
    }
    return result;
}

PrefStore::OpenResult PrefStore::Failure(int rc, const char* step, std::string& reason) const {
    reason = std::string(step) + ": " + Describe(db_, rc);
    return IsBadFileCode(rc) ? OpenResult::BadFile : OpenResult::Failed;
}

PrefStore::OpenResult PrefStore::CheckFile(std::string& reason) {
    // Until the file has passed, nothing may write to it, not even a checkpoint of its WAL when
    // the connection closes: a file set aside keeps the bytes it was found with.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr);
    Statement check(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Failure(rc, "check", reason);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::string_view(verdict) != "ok") {
        reason = std::string("check failed: ") + (verdict ? verdict : "no answer");
        return OpenResult::BadFile;
    }
    // A sound database without our table (or with a prefs table of another shape) belongs to
    // something else. Preparing the statements we need is the test, and it writes nothing.
    statements_ = std::make_unique<Statements>();
    for (auto [sql, into] : {std::pair{kUpsert, &statements_->upsert}, std::pair{kSelectAll, &statements_->select}}) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        into->reset(raw);
        if (rc != SQLITE_OK) {
            reason = "not a preference store: " + Describe(db_, rc);
            return IsBadFileCode(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::BadFile : OpenResult::Failed;
        }
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::PrepareWriting(std::string& reason) {
    // WAL: a commit is one append to the log and one fsync. synchronous=FULL syncs the log at
    // every commit, so a write that returned survives a power cut too; NORMAL would only
    // survive a killed process, and could lose the last writes when the power goes.
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, "configure", reason);
    const std::pair<const char*, Statement*> writing[] = {
        {"BEGIN IMMEDIATE", &statements_->begin},
        {"COMMIT", &statements_->commit},
        {"ROLLBACK", &statements_->rollback},
    };
    for (auto [sql, into] : writing) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        into->reset(raw);
        if (rc != SQLITE_OK) return Failure(rc, "prepare", reason);
    }
    return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::LoadRows(std::string& reason) {
    sqlite3_stmt* select = statements_->select.get();
    std::size_t skipped = 0;
    std::string firstSkipped;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string keyText(key ? key : "", sqlite3_column_bytes(select, 0));
        std::optional<PrefValue> value = DecodeValue(select);
        if (!value) {
            if (skipped++ == 0) firstSkipped = std::move(keyText);
            continue;
        }
        values_.insert_or_assign(std::move(keyText), std::move(*value));
    }
    if (rc != SQLITE_DONE) return Failure(rc, "read", reason);
    statements_->select.reset();  // only needed once
    if (skipped > 0) {
        // Rows this code never writes: they read as absent and are replaced by the next write.
        LogWarning("store: ignored " + std::to_string(skipped) + " unreadable value(s) in " + file_.string() +
                   ", first " + Quote(firstSkipped));
    }
    return OpenResult::Ok;
}

void PrefStore::CloseDb() {
    statements_.reset();  // statements are finalized before the connection closes
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

PrefStore::~PrefStore() {
    if (db_ && !unsaved_.empty() && !SaveUnsaved()) {
        LogError("store: " + std::to_string(unsaved_.size()) + " value(s) could not be saved to " + file_.string() +
                 " before closing (" + error_ + "); they are lost");
    }
    CloseDb();
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

const PrefValue* PrefStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PrefStore::GetInt(std::string_view key, int absent) const {
    const PrefValue* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : absent;
}

float PrefStore::GetFloat(std::string_view key, float absent) const {
    const PrefValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : absent;
}

std::string PrefStore::GetString(std::string_view key, std::string_view absent) const {
    const PrefValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(absent);
}

bool PrefStore::Set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    if (!db_) return true;
    unsaved_.insert(it->first);
    if (SaveUnsaved()) return true;
    // One line per streak: a full disk would otherwise log at every write of every frame.
    if (!failing_) {
        failing_ = true;
        LogError("store: could not save " + Quote(key) + " to " + file_.string() + " (" + error_ +
                 "); the game goes on with the value in memory and saves it with the next write that "
                 "succeeds (further failures are not logged until then)");
    }
    return false;
}

bool PrefStore::SaveUnsaved() {
    bool ok = true;
    if (unsaved_.size() == 1) {
        const std::string& key = *unsaved_.begin();
        ok = WriteRow(key, values_.find(key)->second);
    } else {
        ok = Step(statements_->begin.get());
        for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
            ok = WriteRow(*it, values_.find(*it)->second);
        }
        ok = ok && Step(statements_->commit.get());
        if (!ok && !sqlite3_get_autocommit(db_)) {
            const std::string error = error_;
            Step(statements_->rollback.get());
            error_ = error;
        }
    }
    if (!ok) return false;
    if (failing_) {
        LogInfo("store: saving to " + file_.string() + " works again; " + std::to_string(unsaved_.size()) +
                " value(s) kept in memory are saved");
        failing_ = false;
    }
    unsaved_.clear();
    return true;
}

namespace {
int BindValue(sqlite3_stmt* s, int index, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(s, index, *i);
    if (const float* f = std::get_if<float>(&value)) {
        // A double holds every float exactly; NaN is stored as NULL (SQLite has no NaN).
        return std::isnan(*f) ? sqlite3_bind_null(s, index) : sqlite3_bind_double(s, index, *f);
    }
    const std::string& text = std::get<std::string>(value);
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}
}  // namespace

bool PrefStore::WriteRow(const std::string& key, const PrefValue& value) {
    sqlite3_stmt* s = statements_->upsert.get();
    int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, static_cast<int>(value.index()) + 1);
    if (rc == SQLITE_OK) rc = BindValue(s, 3, value);
    bool ok = false;
    if (rc == SQLITE_OK) {
        ok = Step(s);
    } else {
        // A refused binding (a value too big for SQLite) must not let a NULL row be written instead.
        error_ = Describe(db_, rc);
    }
    sqlite3_clear_bindings(s);  // the bound bytes belong to the caller
    return ok;
}

bool PrefStore::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) error_ = Describe(db_, rc);
    sqlite3_reset(statement);
    return ok;
}

}  // namespace rs
