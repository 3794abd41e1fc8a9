// Recast pipeline: source triangles -> voxels -> regions -> polygons -> Detour mesh and crowd.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "platform/log/log.h"
#include "platform/nav/nav_cache.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_world.h"

namespace rs::nav {
namespace {

// Keeps Recast's own complaints so the build can say why it failed.
class BuildContext : public rcContext {
public:
    // The log stays on, since doLog is fed through it; the timers are off because no timing is
    // read back.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    // Warnings and progress notes are dropped. Several errors from one build are joined with "; "
    // in the order they came, and Fail appends the result to its own text.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(msg, static_cast<size_t>(len));
    }
};

// Owns one Recast object and frees it with the matching rcFree function, so every early return of
// the build releases what was made so far. The pointer may be null after a failed allocation: test
// `p` before using * or ->, which do not check.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p;
    explicit RcPtr(T* q) : p(q) {}
    ~RcPtr() {
        if (p) Free(p);
    }
    // A copy would free the same object twice.
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
};
using Heightfield = RcPtr<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = RcPtr<rcContourSet, rcFreeContourSet>;
using PolyMesh = RcPtr<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// The bit the build sets on walkable polygons and the filters in SetUpWorld ask for. A polygon
// without it is not considered by path queries or by the crowd.
constexpr unsigned short kWalkFlag = 1;
// A station is tens of metres across; this many columns means a wrong scale or cell size.
constexpr long long kMaxColumns = 4096LL * 4096LL;

// Leaves "what: first; second" in `error`, or just `what` when Recast logged no error, and returns
// Failed so that a caller can return the call itself.
BuildResult Fail(const char* what, const BuildContext& ctx, std::string& error) {
    error = std::string(what) + (ctx.errors.empty() ? "" : ": " + ctx.errors);
    return BuildResult::Failed;
}

// Returns the first complaint, or an empty string when the settings can be used. Zero is allowed
// for the agent's radius, climb and slope, but not for the cell sizes or the height, which later
// steps divide by or need as headroom.
std::string CheckSettings(const NavMeshSettings& s) {
    // Written as !(v > 0) rather than v <= 0 so that a NaN, which fails every comparison, counts
    // as bad too.
    auto bad = [](float v) { return !(v > 0.0f) || !std::isfinite(v); };
    if (bad(s.cellSize) || bad(s.cellHeight)) return "cell size and height must be positive";
    if (bad(s.agentHeight) || s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f) return "agent sizes must be positive";
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return "agent slope must be in [0, 90)";
    if (s.maxAgents < 1) return "the crowd needs room for at least one agent";
    return {};
}

// The last mesh built and everything that went into it. Recast is deterministic, so the same
// triangles, areas and settings give the same tile; a scene built again as it was (loading the
// same level twice) takes a copy instead of voxelising everything anew.
struct LastBuild {
    // Set last, once every other field belongs to the same build. While it is false, Same refuses
    // whatever the rest holds.
    bool valid = false;
    std::vector<Vec3> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Kept apart from `areas`, since a walkable source's face that is too steep has the same null
    // area as an obstacle and the split between the two cannot be read from there.
    int walkTris = 0;
    rcConfig cfg{};
    // The exact sizes, because `cfg` holds them rounded to voxels: with 0.25 cells, radii 0.4 and
    // 0.5 both become 2, yet the tile stores the radius itself.
    float agentHeight = 0, agentRadius = 0, agentMaxClimb = 0;
    std::vector<unsigned char> data;  // the Detour tile
    int polygons = 0;
    Vec3 boundsMin{}, boundsMax{};

    // True when a build from these inputs would give the stored tile again. Sizes are compared
    // before the vertex bytes, so memcmp does not run past the shorter array. Anything new that
    // influences the tile has to be compared here and hashed in MakeCacheKey as well.
    bool Same(const std::vector<Vec3>& v, const std::vector<int>& t, const std::vector<unsigned char>& a, int walk,
              const rcConfig& c, const NavMeshSettings& s) const {
        // Compares bits, not values. Vertices of a broken source may hold NaN, which is unequal to
        // itself and would make every repeat look like a new scene.
        auto bits = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
        return valid && walk == walkTris && v.size() == verts.size() && t == tris && a == areas &&
               std::memcmp(v.data(), verts.data(), v.size() * sizeof(Vec3)) == 0 &&
               std::memcmp(&c, &cfg, sizeof c) == 0 && bits(s.agentHeight, agentHeight) &&
               bits(s.agentRadius, agentRadius) && bits(s.agentMaxClimb, agentMaxClimb);
    }
};
// Room for one build: with two agent types built in turn, each replaces the other's entry and the
// second look goes to the disk cache.
LastBuild g_last;
BuildCounts g_counts;

// Detour mesh, query and crowd over the tile `data` (Detour takes the bytes over).
BuildResult SetUpWorld(unsigned char* data, int dataSize, const NavMeshSettings& s, NavWorld& out,
                       std::string& error) {
    // Mesh, query and crowd are made in this order because the last two are initialised with the
    // mesh. After a failure `out` may be partly filled and is to be thrown away.
    out.settings = s;
    out.mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the bytes once init succeeds. If it does not, they are
    // freed here, so the caller gives `data` up in either case.
    if (!out.mesh || dtStatusFailed(out.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour refused the mesh data";
        return BuildResult::Failed;
    }
    out.query.reset(dtAllocNavMeshQuery());
    // 4096 is the size of the search node pool, which bounds how far one path search can spread.
    if (!out.query || dtStatusFailed(out.query->init(out.mesh.get(), 4096))) {
        error = "no memory for path queries";
        return BuildResult::Failed;
    }
    out.crowd.reset(dtAllocCrowd());
    // The crowd sizes its neighbour grid and its placement box from the largest radius it is told,
    // so this must not be below the radius the mesh was built for.
    if (!out.crowd || !out.crowd->init(s.maxAgents, std::max(s.maxAgentRadius, s.agentRadius), out.mesh.get())) {
        error = "no memory for the crowd";
        return BuildResult::Failed;
    }
    // Avoidance quality levels, cheapest first (ObstacleAvoidance::Low, Medium, High).
    const unsigned char levels[3][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}};
    // Each pass copies slot 0 and then sets the same four fields anew, so overwriting slot 0 in
    // the first pass does not leak into the later levels.
    for (int i = 0; i < 3; ++i) {
        dtObstacleAvoidanceParams oa = *out.crowd->getObstacleAvoidanceParams(0);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = levels[i][0];
        oa.adaptiveRings = levels[i][1];
        oa.adaptiveDepth = levels[i][2];
        out.crowd->setObstacleAvoidanceParams(i, &oa);
    }
    // The crowd steers with filters of its own while path queries use out.filter; both need the
    // flag or they would disagree about what is walkable.
    out.crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    out.filter.setIncludeFlags(kWalkFlag);
    return BuildResult::Built;
}

// A Detour-owned copy of the cached tile, or null when out of memory.
unsigned char* CopyOfLast() {
    // The memory must come from dtAlloc, since the mesh releases it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(g_last.data.size()), DT_ALLOC_PERM));
    if (data) std::memcpy(data, g_last.data.data(), g_last.data.size());
    return data;
}

}  // namespace

BuildCounts& Counts() { return g_counts; }
// The next build then goes to the disk cache or voxelises. Cached files and the counters are left
// alone.
void ForgetLastBuild() { g_last = LastBuild{}; }

// Gathers and classifies the triangles, fixes the grid, then takes the tile from the last build,
// from the cache folder or from a full Recast run, in that order. Failed means bad settings or a
// step that broke; NothingWalkable means the input was fine but leaves no ground. Both put the
// reason in `error`, and `out` is complete on Built alone.
BuildResult BuildNavWorld(const std::vector<NavMeshSource*>& sources, const NavMeshSettings& s, NavWorld& out,
                          std::string& error) {
    if (std::string bad = CheckSettings(s); !bad.empty()) {
        error = bad;
        return BuildResult::Failed;
    }

    // Walkable triangles first: obstacles are rasterised over them afterwards, so that where
    // an obstacle stands its (unwalkable) top wins.
    std::vector<Vec3> verts;
    // Three vertex indices per triangle. From here on, walkable triangles come first and obstacles
    // after them; `walkTris` marks the border.
    std::vector<int> tris;
    for (NavMeshSource* src : sources)
        if (src->walkable) src->CollectTriangles(verts, tris);
    const int firstObstacleTri = static_cast<int>(tris.size() / 3);
    for (NavMeshSource* src : sources)
        if (!src->walkable) src->CollectTriangles(verts, tris);
    // A source with a broken transform or mesh (not a number, infinite) adds nothing.
    auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // Recounted while filtering, since dropped triangles move the border: with 10 floor triangles
    // of which one is broken, walkTris is 9 and the first obstacle sits at index 9.
    int walkTris = 0;
    {
        std::vector<int> kept;
        kept.reserve(tris.size());
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            // Just the triangle is dropped. Its vertices stay in `verts`, so the indices of the
            // others remain right.
            if (!finite(verts[tris[t]]) || !finite(verts[tris[t + 1]]) || !finite(verts[tris[t + 2]])) continue;
            kept.insert(kept.end(), {tris[t], tris[t + 1], tris[t + 2]});
            if (static_cast<int>(t / 3) < firstObstacleTri) ++walkTris;
        }
        tris.swap(kept);
    }
    const int allTris = static_cast<int>(tris.size() / 3);

    // Either side up counts, so a floor mesh is walkable whichever way it was wound.
    const float minUp = std::cos(s.agentMaxSlope * kDeg2Rad);
    // Everything starts unwalkable and the loop stops at walkTris, so obstacle faces keep the null
    // area however flat they are.
    std::vector<unsigned char> areas(static_cast<size_t>(allTris), RC_NULL_AREA);
    int walkable = 0;
    for (int t = 0; t < walkTris; ++t) {
        Vec3 a = verts[tris[t * 3]], b = verts[tris[t * 3 + 1]], c = verts[tris[t * 3 + 2]];
        Vec3 n = Cross(b - a, c - a).Normalized();
        // The length test drops degenerate triangles, whose cross product is zero and has no
        // direction.
        if (std::fabs(n.y) >= minUp && n.SqrLength() > 0.5f) {
            areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
            ++walkable;
        }
    }
    // Leaving here also guarantees that the bounds below are taken from real vertices and that
    // `verts` has a first element.
    if (walkable == 0) {
        error = "no walkable source faces";
        return BuildResult::NothingWalkable;
    }

    // Bounds: the walkable geometry across, everything up to the headroom above it.
    Vec3 bmin{1e30f, 1e30f, 1e30f}, bmax = -bmin;
    for (int i = 0; i < walkTris * 3; ++i)
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], verts[tris[i]][k]);
            bmax[k] = std::max(bmax[k], verts[tris[i]][k]);
        }
    // Obstacles may raise the top but do not widen the grid or lower its floor; what lies outside
    // is clipped when rasterised.
    float top = bmax.y + s.agentHeight;
    for (int i = walkTris * 3; i < allTris * 3; ++i) top = std::max(top, verts[tris[i]].y);
    // Recast rounds a surface up to the next voxel boundary. The grid is laid so that heights on
    // whole voxels fall mid-voxel, and the half voxel is taken back from the finished mesh:
    // floors at round heights come out exact, any other within half a voxel.
    bmin.y = (std::floor(bmin.y / s.cellHeight) - 1.5f) * s.cellHeight;
    bmin = bmin - Vec3{s.cellSize, 0, s.cellSize};
    bmax = Vec3{bmax.x + s.cellSize, top + s.cellHeight, bmax.z + s.cellSize};

    // Zeroed as a whole, because Same and MakeCacheKey read its raw bytes, including the fields
    // not set here.
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    ToDt(bmin, cfg.bmin);
    ToDt(bmax, cfg.bmax);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounded against the agent: height and radius up, climb down. With 0.2 voxels and cells, a
    // climb of 0.5 gives 2 and a radius of 0.5 gives 3, so the mesh does not promise room that is
    // missing.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    // World area to cells: 2 square units with 0.25 cells are 2 / 0.0625 = 32 cells. Negative
    // settings count as 0.
    cfg.minRegionArea = static_cast<int>(std::max(0.0f, s.minRegionArea) / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(std::max(0.0f, s.mergeRegionArea) / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long, since the product of two large ints could overflow before the
    // comparison. With 0.25 cells the limit is a square of 1024 units a side.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxColumns) {
        error = "walkable area of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                " cells is too large for one mesh (check the scale or the cell size)";
        return BuildResult::Failed;
    }

    // If the copy cannot be allocated, control falls through to the ordinary build.
    if (g_last.Same(verts, tris, areas, walkTris, cfg, s)) {
        if (unsigned char* data = CopyOfLast()) {
            BuildResult r = SetUpWorld(data, static_cast<int>(g_last.data.size()), s, out, error);
            if (r != BuildResult::Built) return r;
            out.boundsMin = g_last.boundsMin;
            out.boundsMax = g_last.boundsMax;
            out.polygons = g_last.polygons;
            ++g_counts.fromMemory;
            return BuildResult::Built;
        }
    }
    // From here the stored data may be replaced; a failure further down must not leave a new tile
    // beside old inputs that still count as valid.
    g_last.valid = false;

    const std::filesystem::path folder = CacheFolder();
    CacheKey key;
    if (!folder.empty()) {
        key = MakeCacheKey(verts, tris, areas, walkTris, cfg, s);
        std::string why;
        std::optional<CachedTile> kept = LoadCachedTile(folder, key, why);
        // `why` stays empty when there simply is no file, so an ordinary first build logs nothing.
        if (!why.empty()) LogInfo("nav mesh cache: " + CacheFile(folder, key).string() + " ignored (" + why + ")");
        auto* data = kept ? static_cast<unsigned char*>(dtAlloc(static_cast<int>(kept->data.size()), DT_ALLOC_PERM))
                          : nullptr;
        if (data) {
            std::memcpy(data, kept->data.data(), kept->data.size());
            // Set up in a local world, so a tile Detour refuses leaves `out` untouched for the
            // full build below.
            NavWorld world;
            std::string setUpError;
            if (SetUpWorld(data, static_cast<int>(kept->data.size()), s, world, setUpError) == BuildResult::Built) {
                out = std::move(world);
                out.boundsMin = kept->boundsMin;
                out.boundsMax = kept->boundsMax;
                out.polygons = kept->polygons;
                ++g_counts.fromDisk;
                return BuildResult::Built;
            }
            LogInfo("nav mesh cache: " + CacheFile(folder, key).string() + " ignored (" + setUpError + ")");
        }
    }

    BuildContext ctx;
    const float* vp = &verts[0].x;
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 must be three packed floats");
    const int nverts = static_cast<int>(verts.size());

    Heightfield solid(rcAllocHeightfield());
    if (!solid.p || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("no memory for the voxel grid", ctx, error);
    if (!rcRasterizeTriangles(&ctx, vp, nverts, tris.data(), areas.data(), walkTris, *solid, cfg.walkableClimb))
        return Fail("rasterising walkable faces failed", ctx, error);
    // Steps and kerbs of the walkable sources stay walkable; obstacles, added after this, do not.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // Merge threshold 0, where the walkable pass used the climb: with the climb, an obstacle top
    // just above the floor would inherit the floor's walkable area.
    if (allTris > walkTris &&
        !rcRasterizeTriangles(&ctx, vp, nverts, tris.data() + walkTris * 3, areas.data() + walkTris,
                              allTris - walkTris, *solid, 0))
        return Fail("rasterising obstacles failed", ctx, error);
    // These two run after the obstacles are in, so that drops beside them and low headroom under
    // them count.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("compacting the voxel grid failed", ctx, error);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return Fail("widening obstacles by the agent radius failed", ctx, error);
    // The watershed split into regions works on the distance field, which in turn must be measured
    // after the erosion.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail("splitting the walkable area into regions failed", ctx, error);

    ContourSet cset(rcAllocContourSet());
    if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Fail("tracing region outlines failed", ctx, error);
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return Fail("building polygons failed", ctx, error);
    // Not a failure: Rebuild drops the old mesh for this result, but keeps it for Failed.
    if (pmesh->npolys == 0) {
        error = "nothing walkable is left once obstacles and the agent radius are cut out";
        return BuildResult::NothingWalkable;
    }
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh.p ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Fail("building surface heights failed", ctx, error);

    const float halfVoxel = 0.5f * cfg.ch;
    // Detail vertices are world positions and are shifted one by one. Polygon vertices are whole
    // voxels counted from bmin, so moving params.bmin below shifts them all at once.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= halfVoxel;
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    // Zero also means no off-mesh connections and tile 0, 0 of a single-tile mesh.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the voxel counts in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.bmin[1] -= halfVoxel;
    params.bmax[1] -= halfVoxel;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the polygons do not fit one Detour tile (" + std::to_string(pmesh->nverts) + " vertices)";
        return BuildResult::Failed;
    }

    // Keep the tile (Detour frees its own copy with the mesh) and what it was made from.
    g_last.data.assign(data, data + dataSize);
    ++g_counts.voxelised;
    BuildResult result = SetUpWorld(data, dataSize, s, out, error);
    if (result != BuildResult::Built) return result;
    out.boundsMin = FromDt(params.bmin);
    out.boundsMax = FromDt(params.bmax);
    out.polygons = pmesh->npolys;
    // A failed save is just logged, since the world is already usable.
    if (!folder.empty()) {
        CachedTile tile{g_last.data, out.polygons, out.boundsMin, out.boundsMax};
        std::string why;
        if (!SaveCachedTile(folder, key, tile, why)) LogInfo("nav mesh cache: " + why);
    }
    g_last.verts = verts;
    g_last.tris = tris;
    g_last.areas = areas;
    g_last.walkTris = walkTris;
    g_last.cfg = cfg;
    g_last.agentHeight = s.agentHeight;
    g_last.agentRadius = s.agentRadius;
    g_last.agentMaxClimb = s.agentMaxClimb;
    g_last.polygons = out.polygons;
    g_last.boundsMin = out.boundsMin;
    g_last.boundsMax = out.boundsMax;
    g_last.valid = true;
    return BuildResult::Built;
}

}  // namespace rs::nav
