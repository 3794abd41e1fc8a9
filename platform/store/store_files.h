#pragma once
// File chores of the preference store: the lock on the data folder, setting a bad store file
// aside, copies kept for inspection, and making renames and new files durable.
#include <filesystem>
#include <optional>
#include <string>

namespace rs {

// One running game per data folder: an exclusive lock (flock) on the folder itself, so it works
// in a folder the game may not write to and leaves no file behind. Released when destroyed or
// when the process ends, however it ends.
class FolderLock {
public:
    enum class Result {
        Taken,         // this process holds the folder
        HeldElsewhere, // another process (or another lock in this one) holds it
        Unsupported,   // the folder cannot be locked (opened or flocked): the caller goes on without
    };
    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    ~FolderLock();
    // Takes the lock on `dir` without waiting.
    static FolderLock Take(const std::filesystem::path& dir, Result& result, std::string& error);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// True when something stands under `file`'s name that the store cannot use as a file: a
// directory, a named pipe, a device or a socket (links followed). Such a thing is never opened: a pipe or a device would hold the open or the reads for good.
bool IsUnusableFile(const std::filesystem::path& file);
// What `file` is, in words for the log ("a named pipe, not a file").
std::string FileKind(const std::filesystem::path& file);
// True when `file` is a regular file of 0 bytes.
bool IsEmptyFile(const std::filesystem::path& file);
// True when `file` is a regular file of more than 0 bytes.
bool IsNonEmptyFile(const std::filesystem::path& file);
// The path with `suffix` appended to its file name.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix);
// The whole content of `file`; nullopt when it cannot be read or is no regular file (it is then
// not waited for), "" when it does not exist.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& error);
// Copies `from` to `to` (replaced if it exists) and syncs the copy; false with `error` set.
bool CopyFileSynced(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
// A free name for keeping `file` aside: file.corrupt-YYYYMMDD-HHMMSS (local time; -2, -3... if
// that name, or its -wal or -shm, is taken).
std::filesystem::path AsideName(const std::filesystem::path& file);
// Renames `file` (if it exists) to AsideName(file) together with its -wal and -shm side files,
// which keep their suffixes so the set still opens as one database. Returns the new name of
// `file`, or nullopt with `error` set when a rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);
// Copies `file` and its -wal (when not empty) to AsideName(file), leaving the originals in use.
// Returns the copy's name, or nullopt with `error` set (a partial copy is removed).
std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string& error);
// Flushes the folder's entries to disk, so a file just created or renamed in it stays put after a
// power cut. Best effort: a folder that cannot be synced is not an error worth stopping for.
void SyncDir(const std::filesystem::path& dir);

}  // namespace rs
