/*
 * Keeps one navigation world per agent type in step with the scene and answers position and path
 * queries on it. The shared registry holds the wanted settings, the built worlds and the agents;
 * Install hooks Update and ResetAll into the loop. Each Update first rebuilds worlds whose set of
 * sources has changed, then lets agents join, and finally steps the crowds between the agents'
 * PreUpdate and PostUpdate. Agents refer to a world inside the registry, so they are made to leave
 * before it is erased.
 */
#include "platform/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/nav/nav_cache.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_world.h"
#include "platform/object/world.h"

namespace rs {

// The corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7. No corners or a single one give 0.
float NavMeshPath::length() const {
    float sum = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) sum += Distance(corners[i - 1], corners[i]);
    return sum;
}

namespace nav {
namespace {

// Longer frames are split so that avoidance never looks further ahead than it was tuned for.
constexpr float kMaxStep = 1.0f / 30.0f;

std::string TypeName(int agentTypeID) { return "nav mesh for agent type " + std::to_string(agentTypeID); }

// Builds (or removes) the mesh of one agent type; agents on it leave first and rejoin after.
// `asked`: a direct Build() call, which is told when nothing is walkable; a scene that simply
// has no walkable ground (after a scene change) is not worth a warning.
bool Rebuild(const NavMeshSettings& settings, const std::vector<NavMeshSource*>& sources, bool asked) {
    Registry& r = Reg();
    const int type = settings.agentTypeID;
    NavWorld fresh;
    std::string error;
    BuildResult result = BuildNavWorld(sources, settings, fresh, error);
    if (result == BuildResult::Failed) {
        LogError(TypeName(type) + " not built: " + error);
        return false;
    }
    for (NavMeshAgent* a : r.agents)
        if (a->navWorld() && a->navWorld()->settings.agentTypeID == type) a->Leave(true);
    // Only after the agents have left, as they hold pointers to this world.
    r.worlds.erase(type);
    if (result == BuildResult::NothingWalkable) {
        Log(asked ? LogLevel::Warning : LogLevel::Debug, TypeName(type) + " is empty: " + error);
        return false;
    }
    // Remembered so that RebuildChanged can tell whether this world still fits the scene.
    fresh.sources = SourceIdentity(sources);
    r.worlds.emplace(type, std::move(fresh));
    for (NavMeshAgent* a : r.agents) a->TryJoin();
    return true;
}

// Rebuilds the types whose sources differ from those they were built from. A type without a world,
// because its last build failed or found no ground, is tried again at each change.
void RebuildChanged() {
    Registry& r = Reg();
    std::vector<NavMeshSource*> sources = ActiveSources();
    if (r.settings.empty()) {
        // Nobody asked for a mesh: build the default one once there is something to walk on.
        if (std::none_of(sources.begin(), sources.end(), [](NavMeshSource* s) { return s->walkable; })) return;
        r.settings[0] = NavMeshSettings{};
    }
    std::vector<uint64_t> id = SourceIdentity(sources);
    // Settings are copied out, so the rebuilds run after the walk over the registry's map has
    // ended.
    std::vector<NavMeshSettings> todo;
    for (auto& [type, settings] : r.settings) {
        auto it = r.worlds.find(type);
        if (it == r.worlds.end() || it->second.sources != id) todo.push_back(settings);
    }
    for (const NavMeshSettings& s : todo) Rebuild(s, sources, false);
}

// Sources and joining are handled even when time stands still; PreUpdate, the crowd steps and
// PostUpdate run only when time has passed.
void Update() {
    Registry& r = Reg();
    if (r.sourcesChanged) {
        // Cleared before the rebuild, so a change reported during it is kept for the next frame.
        r.sourcesChanged = false;
        RebuildChanged();
    }
    for (NavMeshAgent* a : r.agents)
        if (!a->isOnNavMesh()) a->TryJoin();
    const float dt = Time::deltaTime;
    if (!(dt > 0.0f)) return;  // time scale 0: agents stand still

    for (NavMeshAgent* a : r.agents)
        if (a->isOnNavMesh()) a->PreUpdate();
    // Only these agents are in the crowds (a PreUpdate may have moved one to another place).
    for (auto& [type, w] : r.worlds) w.slotsInUse = 0;
    for (NavMeshAgent* a : r.agents)
        if (a->isOnNavMesh()) a->navWorld()->slotsInUse = std::max(a->navWorld()->slotsInUse, a->crowdSlot() + 1);
    // A frame of 0.05 s is 1.5 times kMaxStep and becomes 2 steps of 0.025 s. The steps add up to
    // the whole frame.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep)));
    const float step = dt / static_cast<float>(steps);
    for (auto& [type, w] : r.worlds)
        for (int i = 0; i < steps; ++i) w.rest.Update(*w.crowd, step, w.slotsInUse);
    for (NavMeshAgent* a : r.agents)
        if (a->isOnNavMesh()) a->PostUpdate();
}

// The last build and the cache folder are not touched, so loading the same scene again can reuse
// its tile.
void ResetAll() {
    Registry& r = Reg();
    for (NavMeshAgent* a : r.agents) a->Leave(false);
    r.worlds.clear();
    r.settings.clear();
    r.sourcesChanged = false;
}

}  // namespace

Registry& Reg() {
    static Registry r;
    return r;
}

// May be called repeatedly, as NavMesh::Build does; the flag keeps the hooks from being added
// twice.
void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Loop::AddHook(Slot::Navigation, Update);
    Loop::AddResetHook(ResetAll);
}

// Null when the type has no mesh. Do not hold the pointer across a rebuild, Clear or reset, which
// erase the world.
NavWorld* WorldFor(int agentTypeID) {
    auto& worlds = Reg().worlds;
    auto it = worlds.find(agentTypeID);
    return it == worlds.end() ? nullptr : &it->second;
}

std::vector<NavMeshSource*> ActiveSources() {
    std::vector<NavMeshSource*> out;
    for (NavMeshSource* s : FindObjectsOfType<NavMeshSource>())
        if (s->enabled()) out.push_back(s);
    return out;
}

// Packs slot index and generation into one number per source: index 3, generation 2 gives
// 0x300000002. Sorting makes the result independent of the order found. Position and shape are not
// part of it, so moving a source does not change its identity.
std::vector<uint64_t> SourceIdentity(const std::vector<NavMeshSource*>& sources) {
    std::vector<uint64_t> id;
    id.reserve(sources.size());
    for (NavMeshSource* s : sources)
        id.push_back(static_cast<uint64_t>(s->slotIndex()) << 32 | s->slotGeneration());
    std::sort(id.begin(), id.end());
    return id;
}

// Looks for the polygon nearest to p within a box reaching halfExtents to each side. False without
// a query, for input that is not finite, or when the box holds no polygon. `ref` and `out` may be
// null and are written only on success.
bool NavWorld::Nearest(Vec3 p, Vec3 halfExtents, dtPolyRef* ref, Vec3* out) const {
    auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!query || !finite(p) || !finite(halfExtents)) return false;
    float c[3], e[3], n[3];
    ToDt(p, c);
    ToDt(halfExtents, e);
    dtPolyRef found = 0;
    // An empty box is no error to Detour: it succeeds and leaves the reference 0, hence the second
    // test.
    if (dtStatusFailed(query->findNearestPoly(c, e, &filter, &found, n)) || !found) return false;
    if (ref) *ref = found;
    if (out) *out = FromDt(n);
    return true;
}

// Tries the small box first, as searching the whole mesh costs more.
bool NavWorld::NearestAnywhere(Vec3 p, dtPolyRef* ref, Vec3* out) const {
    if (Nearest(p, PlacementExtents(), ref, out)) return true;
    // A box around p that holds the whole mesh.
    Vec3 mid = (boundsMin + boundsMax) * 0.5f;
    Vec3 half = (boundsMax - boundsMin) * 0.5f;
    // For a mesh from x 0 to 10 and p.x 25, the middle is 5 and the half width 5, so the reach is
    // 20 + 5 = 25 and covers 0 to 50. The extra 1 allows for rounding.
    Vec3 reach{std::fabs(p.x - mid.x) + half.x, std::fabs(p.y - mid.y) + half.y, std::fabs(p.z - mid.z) + half.z};
    return Nearest(p, reach + Vec3{1, 1, 1}, ref, out);
}

// Half sizes. A radius of 0.5 gives 2 across, a radius of 1 gives 4.
Vec3 NavWorld::PlacementExtents() const {
    float across = std::max(2.0f, settings.agentRadius * 4.0f);
    return {across, std::max(1.0f, settings.agentHeight), across};
}

}  // namespace nav

// The settings are registered before building and stay even if it fails, so a later change of
// sources tries again. Unlike RebuildChanged, this builds even when the sources are the same.
bool NavMesh::Build(const NavMeshSettings& settings) {
    nav::Install();
    nav::Reg().settings[settings.agentTypeID] = settings;
    return nav::Rebuild(settings, nav::ActiveSources(), true);
}

// The settings go too, so a later change of sources starts over with the default mesh if there is
// walkable ground.
void NavMesh::Clear() {
    nav::Registry& r = nav::Reg();
    for (NavMeshAgent* a : r.agents) a->Leave(true);
    r.worlds.clear();
    r.settings.clear();
}

bool NavMesh::IsBuilt(int agentTypeID) { return nav::WorldFor(agentTypeID) != nullptr; }

int NavMesh::polygonCount(int agentTypeID) {
    const nav::NavWorld* w = nav::WorldFor(agentTypeID);
    return w ? w->polygons : 0;
}

std::optional<Vec3> NavMesh::SamplePosition(Vec3 point, float maxDistance, int agentTypeID) {
    const nav::NavWorld* w = nav::WorldFor(agentTypeID);
    // Written this way round to refuse a NaN along with negative distances.
    if (!w || !(maxDistance >= 0.0f)) return std::nullopt;
    Vec3 found;
    if (!w->Nearest(point, {maxDistance, maxDistance, maxDistance}, nullptr, &found)) return std::nullopt;
    // The search covers a box, whose corners lie further off than its sides: for a distance of 1,
    // up to about 1.73.
    if (Distance(found, point) > maxDistance) return std::nullopt;
    return found;
}

// Both ends are first moved to the nearest place on the mesh, however far away. The search yields
// a corridor of polygons, which is then pulled tight into corners. None means there is no mesh or
// no corridor, while an unreachable goal gives a partial path.
std::optional<NavMeshPath> NavMesh::CalculatePath(Vec3 from, Vec3 to, int agentTypeID) {
    const nav::NavWorld* w = nav::WorldFor(agentTypeID);
    if (!w) return std::nullopt;
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    if (!w->NearestAnywhere(from, &startRef, &start) || !w->NearestAnywhere(to, &endRef, &end)) return std::nullopt;

    constexpr int kMaxPolys = 512;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    float s[3], e[3];
    nav::ToDt(start, s);
    nav::ToDt(end, e);
    dtStatus status = w->query->findPath(startRef, endRef, s, e, &w->filter, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(status) || npolys == 0) return std::nullopt;

    NavMeshPath path;
    // Covers an unreachable goal and a route longer than kMaxPolys alike: in both cases the
    // corridor ends on a polygon other than the goal's.
    path.partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    if (path.partial) {
        // Moves the end onto the last polygon reached, so the corners lead to the closest point
        // there and not to the goal.
        float closest[3];
        if (dtStatusSucceed(w->query->closestPointOnPoly(polys[npolys - 1], e, closest, nullptr)))
            std::copy(closest, closest + 3, e);
    }
    float straight[kMaxPolys * 3];
    int ncorners = 0;
    w->query->findStraightPath(s, e, polys, npolys, straight, nullptr, nullptr, &ncorners, kMaxPolys);
    for (int i = 0; i < ncorners; ++i) path.corners.push_back(nav::FromDt(straight + i * 3));
    return path;
}

void NavMesh::Install() { nav::Install(); }

// Takes effect with the next build; an empty path turns the files off.
void NavMesh::SetCacheFolder(const std::filesystem::path& folder) { nav::CacheFolder() = folder; }

}  // namespace rs
