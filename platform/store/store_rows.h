#pragma once
// The row format of the preference store file: one row per key with its type, its value and a
// checksum over all three, in a table `prefs`; the file's format number is SQLite's user_version.
//
// Format 0 (files made before values carried checksums) has no `sum` column; it is read as is and
// brought up to format 1 when the file is next opened for writing. A file of a higher format was
// written by a newer game and is only ever read.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/store/pref_store.h"

namespace rs::store {

constexpr int kFormat = 1;

// The `type` column holds the variant index + 1; the `value` column has no declared type, so
// SQLite keeps every value exactly as it was bound (no affinity conversions).
// Statements name their table "@": see TableSql.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS @("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL, "  // 1 int, 2 float, 3 string
    "value, "
    "sum INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO @(key, type, value, sum) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value, sum = excluded.sum";
// `sql` with its table named.
std::string TableSql(const char* sql, const char* table);
// Selects key, type, value and the checksum (NULL in format 0).
const char* SelectAllSql(int format);

// The checksum of a row as it is stored: covers the key, the type and the stored form of the
// value, so a changed byte in any of them (or in the checksum) is found.
std::int64_t RowChecksum(std::string_view key, const PrefValue& value);

// One row read back. `value` is empty when the row holds something this code never writes (a
// type or storage it does not know); `checksumOk` is false when the row fails its checksum.
struct StoredRow {
    std::string key;
    std::optional<PrefValue> value;
    bool checksumOk = true;
};
// Reads the current row of a statement made from SelectAllSql(format).
StoredRow ReadRow(sqlite3_stmt* row, int format);

// Binds key, type, value and checksum to a statement made from kUpsert.
int BindRow(sqlite3_stmt* upsert, const std::string& key, const PrefValue& value);

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Prepares `sql` to be kept and reused; null with `rc` set when it fails.
Statement Prepare(sqlite3* db, const char* sql, int& rc);

// SQLite's message and extended code for `rc` (`db` may be null).
std::string Describe(sqlite3* db, int rc);
// True for the codes that mean the bytes are not a sound database.
bool IsBadFileCode(int rc);
// A key as shown in a log line: at most 60 bytes, control characters blanked, quoted.
std::string Quote(std::string_view key);

}  // namespace rs::store
