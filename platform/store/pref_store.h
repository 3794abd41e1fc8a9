#pragma once
// The preference store: saved progress as int, float and string values by string key, kept in
// one SQLite file in its data folder (WAL mode, exclusive locking, one row per key with its type
// and a checksum).
//
// Reads and writes never wait for the disk:
// - Reads are served from memory: the whole file is loaded when the store opens.
// - A write changes the value in memory at once and is queued. EndFrame(), called once at the end
//   of every frame, hands the frame's writes to the store thread, which commits them as one
//   transaction and syncs the log to disk (synchronous=FULL: a power cut loses nothing committed
//   either). Frames handed over while a commit is under way go together into the next one.
// - The window: a write is on disk once the commit that carries it has finished, that is after
//   the end of its frame plus one commit (about 0.1 to 10 ms on a sound disk; two commits when
//   one was already under way). A process killed inside that window loses the writes of the
//   frames not yet committed, always whole frames, never an older write. Flush() closes the
//   window: it returns once everything written so far is on disk (scene changes, quitting, and
//   every automation `store set` use it).
// A write that cannot reach the disk (full disk, I/O error) keeps its value in memory; the failure
// is logged once per streak, State() turns Failing, Flush() answers false with the reason, and the
// value goes again with the next commit.
//
// Opening never loses saved progress:
// - One running game per data folder: the folder is locked; a second Open fails at once, touching
//   nothing.
// - A file that is not a sound database is moved aside under a dated name, never deleted; the
//   store then starts empty. A value whose checksum fails reads as absent; the file is copied aside
//   before anything is written over it, and the line that says so names the copy.
// - After an unclean stop, the log of recent commits (-wal) is copied before the file is opened;
//   if the log turns out damaged (SQLite would silently drop its later commits) the copy is kept
//   with a copy of the file, and the loss is logged.
// - A file that can be read but not written (read-only file or folder, full disk, locked by another
//   program, written by a newer game) is read without being touched: its progress shows, writes
//   stay in memory, and State() says why nothing is saved.
// A key holds one type at a time; writing another type replaces value and type. A typed read of a
// key that holds another type answers like a read of an absent key. Keys and string values are
// arbitrary bytes (UTF-8 in practice) of any length; NaN and infinite floats are stored like any
// other float. Every call is for one thread (the main thread); the store thread is its own.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace rs {

// One stored value; the alternative held is the key's type.
using PrefValue = std::variant<int, float, std::string>;

// Values by key, found by a string_view without making a string.
struct PrefKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using PrefMap = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;

// The folder for the game's saved data: $XDG_DATA_HOME/roadside, else ~/.local/share/roadside.
std::filesystem::path DefaultDataDir();

class FolderLock;
namespace store {
class Writer;
struct Opened;
}  // namespace store

enum class StoreState {
    Saving,       // writes reach the file
    Failing,      // the last commit failed (full disk, I/O error); values wait in memory for the next
    ReadOnly,     // the file was read but cannot be written this session; nothing is saved
    NewerFormat,  // the file was written by a newer game: read where possible, never written
    MemoryOnly,   // there is no file: nothing is saved
};

class PrefStore {
public:
    // The file name of the store inside its data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    struct OpenProblem {
        bool folderInUse = false;  // another running game holds the folder
        std::string why;           // what went wrong, for the player or the log
    };
    // Opens dir/prefs.sqlite3, creating the folder and the file as needed, and loads it. nullptr
    // when no file can be used at all (the folder cannot be created or is in use by another game,
    // the file cannot be created, a bad file cannot be moved aside): `problem` says which, and
    // every case but a folder in use has been logged. A folder in use is left exactly as it was.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& dir, OpenProblem* problem = nullptr);
    // A store that lives in memory only: writes are kept, nothing is saved; `why` is what State()
    // problems report.
    static std::unique_ptr<PrefStore> InMemory(std::string why = "saved progress is kept in memory only");
    // Commits everything written (one last try for failed values), then closes the file.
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

    // Writes give the key this value and its type, in memory at once, on disk after EndFrame (see
    // the window above). False when the store is known not to save it (State() is not Saving).
    bool Set(std::string_view key, PrefValue value);
    bool SetInt(std::string_view key, int value) { return Set(key, value); }
    bool SetFloat(std::string_view key, float value) { return Set(key, value); }
    bool SetString(std::string_view key, std::string_view value) { return Set(key, std::string(value)); }

    // Hands this frame's writes to the store thread and picks up what it reported (failures are
    // logged here, on the calling thread). Never waits for the disk. A frame without writes hands
    // nothing over: values whose commit failed go again with the next write or Flush.
    void EndFrame();
    // Waits until every write so far is on disk. False, with `why` set, when it could not be saved
    // (State() says whether it will be retried).
    bool Flush(std::string* why = nullptr);

    StoreState State() const { return state_; }
    bool CanSave() const { return state_ == StoreState::Saving; }
    // Why the store does not save (empty while Saving).
    const std::string& Problem() const { return problem_; }
    // True when values come from a file (writable or not).
    bool IsPersistent() const { return state_ != StoreState::MemoryOnly; }
    // Number of keys held.
    std::size_t Size() const { return values_.size(); }
    // The database file (empty for a memory-only store).
    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file found at open was moved (empty when none was): its progress is not in
    // this store, so the game can tell the player where it was kept.
    const std::filesystem::path& SetAsideFile() const { return setAside_; }
    // Where a copy of the file was kept because some of its values (or of its log's commits) were
    // damaged and read as absent (empty when none was); the rest of the progress is in this store.
    const std::filesystem::path& DamageCopy() const { return damageCopy_; }

private:
    PrefStore();
    explicit PrefStore(store::Opened&& opened);
    // Hands frame_ to the store thread, logs what it reported, updates the state; returns the
    // ticket of the hand-over (0 when there is no thread).
    std::uint64_t HandOver();

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    std::filesystem::path damageCopy_;
    std::unique_ptr<FolderLock> lock_;
    std::unique_ptr<store::Writer> writer_;
    PrefMap values_;
    PrefMap frame_;  // written since the last EndFrame
    StoreState state_ = StoreState::MemoryOnly;
    std::string problem_;
};

}  // namespace rs
