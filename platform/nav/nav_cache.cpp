/*
 * Keeps built Detour tiles on disk between runs, each file being a Header followed by the raw tile
 * bytes. MakeCacheKey hashes the build's inputs, CacheFile turns part of that key into a name, and
 * SaveCachedTile and LoadCachedTile meet at that name. Loading compares the stored key and sizes
 * before it reads the tile, then checks the tile's checksum and its own counts. Both end by
 * marking the file as used. They work on the folder they are given and do not read CacheFolder
 * themselves.
 */
#include "platform/nav/nav_cache.h"

#include "platform/cache/cache_folder.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace rs::nav {
namespace {

// Bumped whenever the file layout or the meaning of the inputs changes.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[8] = {'R', 'S', 'N', 'A', 'V', 'T', 'I', 'L'};
// A station's tile is some tens of kilobytes; anything past this is not ours.
constexpr uint64_t kMaxTileBytes = 64ull << 20;

// Written and read as plain memory, so a change to a field's type, size or place needs a new
// kFormat. The fields before tileBytes take 68 bytes; with 8-byte alignment, four bytes of padding
// follow them.
struct Header {
    char magic[8];
    uint32_t format;
    uint32_t detourVersion;
    uint64_t hash[2];
    uint32_t vertices, triangles;
    int32_t polygons;
    float boundsMin[3], boundsMax[3];
    uint64_t tileBytes;
    uint64_t tileChecksum;
};

// FNV-1a, 64 bits, from a given start (two starts give the key's two hashes).
struct Fnv {
    uint64_t h;
    // Successive calls hash as one run of bytes: "ab" then "c" gives the same as "abc". The
    // product wraps modulo 2^64, which is well defined for unsigned numbers.
    void Add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
};

uint64_t Checksum(const std::vector<unsigned char>& data) {
    Fnv f{1469598103934665603ull};
    f.Add(data.data(), data.size());
    return f.h;
}

// The size Detour will take the tile to be from its own header's counts: a tile whose counts
// do not add up to its length would make Detour read past it.
bool TileFitsItsHeader(const std::vector<unsigned char>& data) {
    // Must come first, since the copy below reads a whole dtMeshHeader.
    if (data.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    // Checked before the sizes are worked out: a negative count would turn into a huge unsigned
    // product. The upper limit keeps each product within the int that dtAlign4 takes; 16,777,216
    // vertices make 201,326,592 bytes.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    // One term for each section of a tile, rounded up to four bytes as Detour lays them out. Ten
    // vertices, for instance, add 10 * 12 = 120 bytes.
    const long long size = dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(sizeof(float) * 3 * h.vertCount) +
                           dtAlign4(sizeof(dtPoly) * h.polyCount) + dtAlign4(sizeof(dtLink) * h.maxLinkCount) +
                           dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount) +
                           dtAlign4(sizeof(float) * 3 * h.detailVertCount) + dtAlign4(4 * h.detailTriCount) +
                           dtAlign4(sizeof(dtBVNode) * h.bvNodeCount) +
                           dtAlign4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    return size == static_cast<long long>(data.size());
}

// Must match the start of the name CacheFile writes, because marking and pruning are both given
// this prefix.
constexpr std::string_view kPrefix = "navmesh-";

void Used(const std::filesystem::path& folder, const std::filesystem::path& file) {
    cache::Used(folder, kPrefix, file);
}

}  // namespace

int PruneCacheFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& inUse,
                     const PruneRules& rules) {
    return cache::Prune(folder, kPrefix, inUse, rules);
}

std::filesystem::path& CacheFolder() {
    // Made at the first call and shared by the whole process; assigning through the returned
    // reference changes it for every later caller.
    static std::filesystem::path folder;
    return folder;
}

CacheKey MakeCacheKey(const std::vector<Vec3>& verts, const std::vector<int>& tris,
                      const std::vector<unsigned char>& areas, int walkTris, const rcConfig& cfg,
                      const NavMeshSettings& s) {
    CacheKey k;
    k.vertices = static_cast<uint32_t>(verts.size());
    k.triangles = static_cast<uint32_t>(tris.size() / 3);
    // FNV-1a and a multiply-rotate hash over the same bytes: two unrelated hashes, so a file
    // for other inputs would have to match both.
    Fnv fnv{1469598103934665603ull};
    uint64_t mix = 0x9E3779B97F4A7C15ull;
    auto add = [&](const void* p, size_t n) {
        fnv.Add(p, n);
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            // The added 1 makes a zero byte count even when mix is 0, which would otherwise stay
            // 0.
            mix = (mix + b[i] + 1) * 0xBF58476D1CE4E5B9ull;
            // Multiplying carries changes only towards the higher bits; this brings them back down
            // to the lower ones.
            mix ^= mix >> 31;
        }
    };
    // Being part of the key, a new kFormat also changes the file name, so older files are usually
    // just not found.
    add(&kFormat, sizeof kFormat);
    // Raw bytes are hashed, so the order of the vertices matters, and 0.0 and -0.0 give different
    // keys.
    add(verts.data(), verts.size() * sizeof(Vec3));
    add(tris.data(), tris.size() * sizeof(int));
    add(areas.data(), areas.size());
    add(&walkTris, sizeof walkTris);
    add(&cfg, sizeof cfg);
    // rcConfig holds agent sizes in whole cells, where different settings can round alike: with
    // cells 0.1 high, 1.95 and 2.0 both round up to 20. Hashing the metres too keeps them apart.
    const float agent[3] = {s.agentHeight, s.agentRadius, s.agentMaxClimb};
    add(agent, sizeof agent);
    k.hash[0] = fnv.h;
    k.hash[1] = mix;
    return k;
}

std::filesystem::path CacheFile(const std::filesystem::path& folder, const CacheKey& key) {
    char name[48];
    // Only the first hash is in the name, so keys that share it share a file, and the second hash
    // inside tells them apart. The name takes 28 characters and its terminator.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key.hash[0]));
    return folder / name;
}

std::optional<CachedTile> LoadCachedTile(const std::filesystem::path& folder, const CacheKey& key, std::string& why) {
    const std::filesystem::path file = CacheFile(folder, key);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // not made yet: nothing wrong
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
        why = "shorter than its header";
        return std::nullopt;
    }
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
        why = "not a nav mesh cache file";
        return std::nullopt;
    }
    // The Detour version is not in the key, so a file from another one has the same name and is
    // turned away here.
    if (h.format != kFormat || h.detourVersion != static_cast<uint32_t>(DT_NAVMESH_VERSION)) {
        why = "made by another version";
        return std::nullopt;
    }
    if (h.hash[0] != key.hash[0] || h.hash[1] != key.hash[1] || h.vertices != key.vertices ||
        h.triangles != key.triangles) {
        why = "made for other sources or settings";
        return std::nullopt;
    }
    // Has to precede the resize, which takes its size from the file: at most 67,108,864 bytes are
    // allocated.
    if (h.tileBytes == 0 || h.tileBytes > kMaxTileBytes || h.polygons <= 0) {
        why = "sizes out of range";
        return std::nullopt;
    }
    CachedTile t;
    t.data.resize(static_cast<size_t>(h.tileBytes));
    if (!in.read(reinterpret_cast<char*>(t.data.data()), static_cast<std::streamsize>(t.data.size()))) {
        why = "shorter than its tile";
        return std::nullopt;
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        why = "longer than its tile";
        return std::nullopt;
    }
    if (Checksum(t.data) != h.tileChecksum) {
        why = "tile checksum does not match";
        return std::nullopt;
    }
    if (!TileFitsItsHeader(t.data)) {
        why = "tile does not match its own header";
        return std::nullopt;
    }
    t.polygons = h.polygons;
    t.boundsMin = {h.boundsMin[0], h.boundsMin[1], h.boundsMin[2]};
    t.boundsMax = {h.boundsMax[0], h.boundsMax[1], h.boundsMax[2]};
    in.close();
    Used(folder, file);
    return t;
}

bool SaveCachedTile(const std::filesystem::path& folder, const CacheKey& key, const CachedTile& tile,
                    std::string& why) {
    std::error_code ec;
    // The error is not looked at here; if the folder is missing, opening the part file fails and
    // the flush below reports it.
    std::filesystem::create_directories(folder, ec);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.detourVersion = static_cast<uint32_t>(DT_NAVMESH_VERSION);
    h.hash[0] = key.hash[0];
    h.hash[1] = key.hash[1];
    h.vertices = key.vertices;
    h.triangles = key.triangles;
    h.polygons = tile.polygons;
    for (int i = 0; i < 3; ++i) {
        h.boundsMin[i] = tile.boundsMin[i];
        h.boundsMax[i] = tile.boundsMax[i];
    }
    h.tileBytes = tile.data.size();
    h.tileChecksum = Checksum(tile.data);
    // A name of its own per process, renamed into place: two games starting at once never see
    // each other's half-written file.
    const std::filesystem::path file = CacheFile(folder, key);
    std::filesystem::path part = file;
    part += "." + std::to_string(::getpid()) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(tile.data.data()), static_cast<std::streamsize>(tile.data.size()));
        // A failed open or write leaves the stream in a failed state, and flushing brings out
        // errors still held back by buffering, so this one test covers them all.
        if (!out.flush()) {
            why = "cannot write " + part.string();
            out.close();
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    // The block above has closed the stream by now, so the complete file is what gets the final
    // name.
    std::filesystem::rename(part, file, ec);
    if (ec) {
        // The message is built before the removal, which overwrites ec.
        why = "cannot rename " + part.string() + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    Used(folder, file);
    return true;
}

}  // namespace rs::nav
