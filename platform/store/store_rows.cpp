/*
 * Converts a preference between its variant in memory and the four columns of a stored row, and
 * checks the row on the way back. BindRow writes and ReadRow reads; both call RowChecksum on the
 * variant, so a value must decode to exactly what was bound or its row fails the check. TableSql
 * and SelectAllSql supply statement text for Prepare, and the remaining helpers turn errors and
 * keys into readable text. No state is kept between calls.
 */
#include "platform/store/store_rows.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace rs::store {
namespace {

// FNV-1a, 64 bits: every step is a bijection of the state, so any one changed byte changes the
// result, and it needs no table or library.
class Fnv {
public:
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ULL;
    }
    // Shifting feeds the lowest byte first on every machine: 0x0102 goes in as 02, 01, then six
    // zeros.
    void U64(std::uint64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        Bytes(b, 8);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

std::optional<PrefValue> DecodeValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    // Asked before the value is fetched, because a converting accessor would leave the reported
    // type undefined.
    const int storage = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case 1: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            // Checked before the cast, so a stored 2147483648 is refused and not wrapped to a
            // negative int.
            if (v < INT_MIN || v > INT_MAX) return std::nullopt;
            return PrefValue(static_cast<int>(v));
        }
        case 2: {
            // SQLite stores NaN as NULL; no other float is written as NULL.
            if (storage == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            const double v = sqlite3_column_double(row, 2);
            // Infinities pass, but a finite 1e39 is refused because casting it to float would be
            // undefined.
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return std::nullopt;
            return PrefValue(static_cast<float>(v));
        }
        case 3: {
            if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return std::nullopt;
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
            // SQLite returns a null pointer for a zero-length blob, hence the fallback. The
            // explicit length keeps embedded zero bytes.
            return PrefValue(std::string(bytes ? bytes : "", sqlite3_column_bytes(row, 2)));
        }
        default: return std::nullopt;
    }
}

int BindValue(sqlite3_stmt* s, int index, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(s, index, *i);
    if (const float* f = std::get_if<float>(&value)) {
        // A double holds every float exactly; NaN is stored as NULL (SQLite has no NaN).
        return std::isnan(*f) ? sqlite3_bind_null(s, index) : sqlite3_bind_double(s, index, *f);
    }
    const std::string& text = std::get<std::string>(value);
    // SQLITE_STATIC makes no copy, so the caller's string must stay alive and unchanged while the
    // statement uses it.
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}
}  // namespace

std::string TableSql(const char* sql, const char* table) {
    std::string out = sql;
    // Replaces only the first "@"; `sql` must contain one, or replace throws.
    out.replace(out.find('@'), 1, table);
    return out;
}

const char* SelectAllSql(int format) {
    // The literal NULL keeps the column positions the same in both formats.
    return format == 0 ? "SELECT key, type, value, NULL FROM prefs" : "SELECT key, type, value, sum FROM prefs";
}

std::int64_t RowChecksum(std::string_view key, const PrefValue& value) {
    Fnv h;
    h.U64(value.index() + 1);
    // Lengths go in ahead of the bytes so that key "ab" with text "c" differs from key "a" with
    // text "bc".
    h.U64(key.size());
    h.Bytes(key.data(), key.size());
    if (const int* i = std::get_if<int>(&value)) {
        // Going through 32 bits stops sign extension: -1 enters as 0xFFFFFFFF. Changing this would
        // invalidate stored checksums.
        h.U64(static_cast<std::uint32_t>(*i));
    } else if (const float* f = std::get_if<float>(&value)) {
        // Every NaN reads back as the one quiet NaN, so that is the NaN the checksum covers.
        const float stored = std::isnan(*f) ? std::numeric_limits<float>::quiet_NaN() : *f;
        std::uint32_t bits;
        std::memcpy(&bits, &stored, sizeof bits);
        h.U64(bits);
    } else {
        const std::string& s = std::get<std::string>(value);
        h.U64(s.size());
        h.Bytes(s.data(), s.size());
    }
    return static_cast<std::int64_t>(h.value());
}

StoredRow ReadRow(sqlite3_stmt* row, int format) {
    StoredRow out;
    const auto* key = static_cast<const char*>(sqlite3_column_blob(row, 0));
    out.key.assign(key ? key : "", sqlite3_column_bytes(row, 0));
    out.value = DecodeValue(row);
    if (format >= 1) {
        // The empty test comes first and guards the dereference. An undecodable row therefore also
        // fails its checksum here, while in format 0 checksumOk stays true and only the empty
        // value shows it.
        out.checksumOk = out.value && sqlite3_column_type(row, 3) == SQLITE_INTEGER &&
                         sqlite3_column_int64(row, 3) == RowChecksum(out.key, *out.value);
    }
    return out;
}

int BindRow(sqlite3_stmt* s, const std::string& key, const PrefValue& value) {
    // Stops at the first failed bind and returns its code. The key is not copied either, so it
    // must outlive the step.
    int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, static_cast<int>(value.index()) + 1);
    if (rc == SQLITE_OK) rc = BindValue(s, 3, value);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 4, RowChecksum(key, value));
    return rc;
}

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement out(raw);
    if (rc != SQLITE_OK) out.reset();
    return out;
}

std::string Describe(sqlite3* db, int rc) {
    if (!db) return std::string(sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
    // With a connection, `rc` is ignored and its latest error is reported, so call this before
    // using `db` again.
    return std::string(sqlite3_errmsg(db)) + " (code " + std::to_string(sqlite3_extended_errcode(db)) + ")";
}

bool IsBadFileCode(int rc) {
    // Extended codes keep the primary code in the low byte: 267 becomes 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

std::string Quote(std::string_view key) {
    constexpr std::size_t kShown = 60;
    std::string out = "\"";
    for (const char c : key.substr(0, kShown)) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and be blanked as
        // control characters.
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    }
    out.append("\"");
    if (key.size() > kShown) out.append("...");
    return out;
}

}  // namespace rs::store
