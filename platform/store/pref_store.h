#pragma once
// The preference store: saved progress as int, float and string values by string key, kept in
// one SQLite file (WAL mode, one row per key with its type).
//
// - Reads are served from memory: the whole file is loaded when the store opens.
// - Every write is a committed, synced transaction before the call returns, so a process killed
//   at any instant (or a power cut) loses no write that returned true.
// - A file that is not a sound database is moved aside under a dated name, never deleted; the
//   store then starts empty and one error line is logged.
// - A write that cannot reach the disk (full disk, read-only file) keeps the value in memory,
//   logs one error line per streak of failures and is retried with every later write.
// - A key holds one type at a time; writing another type replaces value and type. A typed read
//   of a key that holds another type answers like a read of an absent key.
// Keys and string values are arbitrary bytes (UTF-8 in practice) of any length; NaN and
// infinite floats are stored like any other float. Main thread only: no call is thread-safe.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace rs {

// One stored value; the alternative held is the key's type.
using PrefValue = std::variant<int, float, std::string>;

// The folder for the game's saved data: $XDG_DATA_HOME/roadside, else ~/.local/share/roadside.
std::filesystem::path DefaultDataDir();

class PrefStore {
public:
    // The file name of the store inside its data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens dir/prefs.sqlite3, creating the folder and the file as needed, and loads it. nullptr,
    // with an error logged, when no file can be used (folder cannot be created, file cannot be
    // opened, a bad file cannot be moved aside); the file is then left as it was.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& dir);
    // A store that lives in memory only: writes succeed and nothing is saved.
    static std::unique_ptr<PrefStore> InMemory();
    // Makes a last attempt to save values whose writes failed, then closes the file.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    // The value held by the key, or nullptr when absent (valid until the next write).
    const PrefValue* Find(std::string_view key) const;
    // Typed reads: `absent` when the key is absent or holds another type.
    int GetInt(std::string_view key, int absent = 0) const;
    float GetFloat(std::string_view key, float absent = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view absent = {}) const;

    // Writes give the key this value and its type. True once the value is on disk (always true
    // in memory); false when it could not be saved: it is then kept in memory, readable as
    // usual, and saved by the next write that succeeds.
    bool Set(std::string_view key, PrefValue value);
    bool SetInt(std::string_view key, int value) { return Set(key, value); }
    bool SetFloat(std::string_view key, float value) { return Set(key, value); }
    bool SetString(std::string_view key, std::string_view value) { return Set(key, std::string(value)); }

    // False for a store made by InMemory().
    bool IsPersistent() const { return db_ != nullptr; }
    // Keys whose latest value is in memory only because its write failed.
    std::size_t UnsavedCount() const { return unsaved_.size(); }
    // Number of keys held.
    std::size_t Size() const { return values_.size(); }
    // The database file (empty for a memory-only store).
    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file found at open was moved (empty when none was), so the game can tell
    // the player that their old progress was kept there.
    const std::filesystem::path& SetAsideFile() const { return setAside_; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;
    using ValueMap = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;
    struct Statements;
    enum class OpenResult : int;

    PrefStore();
    // Opens file_, checks it, prepares the statements and loads every row into values_. On
    // failure nothing stays open and `reason` says what went wrong.
    OpenResult Connect(std::string& reason);
    // The steps of Connect: a check that writes nothing, then the setup for writing, then the load.
    OpenResult CheckFile(std::string& reason);
    OpenResult PrepareWriting(std::string& reason);
    OpenResult LoadRows(std::string& reason);
    // Sets `reason` from SQLite's error and tells a damaged file from another failure.
    OpenResult Failure(int rc, const char* step, std::string& reason) const;
    void CloseDb();
    // Writes every unsaved key (one transaction when there are several); true on success.
    bool SaveUnsaved();
    bool WriteRow(const std::string& key, const PrefValue& value);
    // Runs a prepared statement to its end and resets it; false (error_ set) when it fails.
    bool Step(sqlite3_stmt* statement);

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    ValueMap values_;
    KeySet unsaved_;
    bool failing_ = false;  // inside a streak of failed writes (its first failure was logged)
    std::string error_;     // what SQLite said about the last failed step
};

}  // namespace rs
