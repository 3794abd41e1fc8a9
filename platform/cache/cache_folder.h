#pragma once
// The cache folder's housekeeping, shared by every kind of file the game keeps there (nav meshes,
// shader programs). A kind's files are named "<prefix>" 16 hex digits ".bin", and a write in
// progress is that name followed by ".<pid>.part" until it is renamed into place.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rs::cache {

enum class FileKind { No, Kept, Part };
// What `name` is among the files of the kind named by `prefix`.
FileKind KindOf(std::string_view prefix, const std::string& name);

// Every change of what a file was made from leaves a file for inputs that will not come again,
// so the folder is cleared of what is stale. A file counts as used when it is read or written (its
// time is set to then). Removed: files of the kind not used for `unusedFor`, those beyond the
// `keepNewest` most recently used, and `.part` files older than `partAge` (left by a game that
// stopped while writing; a younger one may be another game's write in progress). Files in `inUse`,
// other kinds' files and every name that is not one of ours stay. Two games at once are safe: a
// file removed under the other one is only made and written again.
struct PruneRules {
    int keepNewest = 16;
    std::filesystem::file_time_type::duration unusedFor = std::chrono::hours(24 * 30);
    std::filesystem::file_time_type::duration partAge = std::chrono::minutes(10);
};
// The number of files removed.
int Prune(const std::filesystem::path& folder, std::string_view prefix, const std::vector<std::filesystem::path>& inUse,
          const PruneRules& rules = {});

// Marks `file` used now, and prunes its folder of the kind's files the first time this run uses
// that folder for that kind.
void Used(const std::filesystem::path& folder, std::string_view prefix, const std::filesystem::path& file,
          const PruneRules& rules = {});

}  // namespace rs::cache
