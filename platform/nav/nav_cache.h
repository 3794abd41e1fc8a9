#pragma once
// Inside the nav service: built nav mesh tiles kept as files, so a start with the same scene
// takes its mesh from the disk (a millisecond) instead of voxelising it again (most of a
// station's start-up). A file is named by a hash of everything the build reads (triangles,
// areas, grid and agent settings) and holds that hash again, the sizes and a checksum; a file
// that is short, damaged, of another format or for other inputs is ignored (and replaced by
// the next build), never handed to Detour as it is.
#include <Recast.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/nav/nav_mesh.h"

namespace rs::nav {

struct CacheKey {
    uint64_t hash[2] = {0, 0};  // two independent hashes of the inputs
    uint32_t vertices = 0, triangles = 0;
};

struct CachedTile {
    std::vector<unsigned char> data;  // the Detour tile
    int polygons = 0;
    Vec3 boundsMin{}, boundsMax{};
};

CacheKey MakeCacheKey(const std::vector<Vec3>& verts, const std::vector<int>& tris,
                      const std::vector<unsigned char>& areas, int walkTris, const rcConfig& cfg,
                      const NavMeshSettings& settings);
// The file in `folder` that holds the tile for `key`.
std::filesystem::path CacheFile(const std::filesystem::path& folder, const CacheKey& key);
// The tile kept for `key`, or none (a file read or written here is marked used, and the first
// use of a folder in a run prunes it): no file, or one not fit to use (`why` then says what is wrong).
std::optional<CachedTile> LoadCachedTile(const std::filesystem::path& folder, const CacheKey& key, std::string& why);
// Writes the tile (whole or not at all: a new file renamed over the old one). False, with `why`,
// when the folder cannot be made or written.
bool SaveCachedTile(const std::filesystem::path& folder, const CacheKey& key, const CachedTile& tile,
                    std::string& why);

// Housekeeping: every change of a scene's walkable sources leaves a file for inputs that will
// not come again, so the folder is cleared of what is stale. A file counts as used when it is
// read or written (its time is set to then). Removed: nav mesh files not used for `unusedFor`,
// those beyond the `keepNewest` most recently used, and `.part` files older than `partAge` (left
// by a game that stopped while writing; a younger one may be another game's write in progress).
// Files in `inUse` and every name that is not one of ours stay. Two games at once are safe: a
// file removed under the other one is only built and written again.
struct PruneRules {
    int keepNewest = 16;
    std::filesystem::file_time_type::duration unusedFor = std::chrono::hours(24 * 30);
    std::filesystem::file_time_type::duration partAge = std::chrono::minutes(10);
};
// The number of files removed.
int PruneCacheFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& inUse,
                     const PruneRules& rules = {});

// Where NavMesh::SetCacheFolder said (empty: no files kept).
std::filesystem::path& CacheFolder();

}  // namespace rs::nav
