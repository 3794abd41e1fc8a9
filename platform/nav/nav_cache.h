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

#include "platform/cache/cache_folder.h"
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

// Housekeeping (the cache folder's rules, platform/cache/cache_folder.h) for the nav mesh files.
using PruneRules = cache::PruneRules;
// The number of files removed.
int PruneCacheFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& inUse,
                     const PruneRules& rules = {});

// Where NavMesh::SetCacheFolder said (empty: no files kept).
std::filesystem::path& CacheFolder();

}  // namespace rs::nav
