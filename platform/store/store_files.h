#pragma once
// File chores of the preference store: setting a bad store file aside and making renames and new
// files durable.
#include <filesystem>
#include <optional>
#include <string>

namespace rs {

// True when `file` is a regular file of 0 bytes.
bool IsEmptyFile(const std::filesystem::path& file);
// True when `file`-wal or `file`-shm exists.
bool HasSideFiles(const std::filesystem::path& file);
// Renames `file` (if it exists) to file.corrupt-YYYYMMDD-HHMMSS (local time; -2, -3... if taken) together with
// its -wal and -shm side files, which keep their suffixes so the set still opens as one database.
// Returns the new name of `file`, or nullopt with `error` set when a rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);
// Flushes the folder's entries to disk, so a file just created or renamed in it stays put after a
// power cut. Best effort: a folder that cannot be synced is not an error worth stopping for.
void SyncDir(const std::filesystem::path& dir);

}  // namespace rs
