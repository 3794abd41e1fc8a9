#pragma once
// Inside the nav service (not for game code): one NavWorld per agent type holding its Detour
// mesh, query and crowd; the registry of agents; the Recast build from sources.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/crowd_rest.h"
#include "platform/nav/nav_mesh.h"

namespace rs {
class NavMeshAgent;
class NavMeshSource;
}  // namespace rs

namespace rs::nav {

struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

inline void ToDt(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vec3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

struct NavWorld {
    NavMeshSettings settings;
    // Declared in this order so that the crowd goes first, then the query, then the mesh.
    std::unique_ptr<dtNavMesh, DetourFree> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourFree> query;
    std::unique_ptr<dtCrowd, DetourFree> crowd;
    CrowdRest rest;      // runs the crowd's updates
    int slotsInUse = 0;  // the crowd's places up to the last one an agent holds
    dtQueryFilter filter;
    Vec3 boundsMin{}, boundsMax{};
    int polygons = 0;
    std::vector<uint64_t> sources;  // identity of the sources it was built from

    // The mesh point nearest `p` among polygons within `halfExtents` of it.
    bool Nearest(Vec3 p, Vec3 halfExtents, dtPolyRef* ref, Vec3* out) const;
    // The mesh point nearest `p`, however far: a close search first, then the whole mesh.
    bool NearestAnywhere(Vec3 p, dtPolyRef* ref, Vec3* out) const;
    // Half extents within which an agent's object counts as standing on the mesh.
    Vec3 PlacementExtents() const;
};

struct Registry {
    std::map<int, NavWorld> worlds;             // built meshes by agent type
    std::map<int, NavMeshSettings> settings;    // settings last asked for, by agent type
    std::vector<NavMeshAgent*> agents;          // enabled agents
    bool sourcesChanged = false;
};

Registry& Reg();
void Install();
// The built world of an agent type, or null.
NavWorld* WorldFor(int agentTypeID);
// Enabled sources on active objects (also those of a scene still being built).
std::vector<NavMeshSource*> ActiveSources();
std::vector<uint64_t> SourceIdentity(const std::vector<NavMeshSource*>& sources);

enum class BuildResult { Built, NothingWalkable, Failed };
// How the meshes built so far were made: voxelised by Recast, copied from the last build in
// memory, or read from the cache folder.
struct BuildCounts {
    int voxelised = 0, fromMemory = 0, fromDisk = 0;
};
BuildCounts& Counts();
// Drops the in-memory copy of the last build (so the next one looks at the disk).
void ForgetLastBuild();
// Runs Recast over `sources` and sets up the Detour mesh, query and crowd in `out`.
BuildResult BuildNavWorld(const std::vector<NavMeshSource*>& sources, const NavMeshSettings& settings,
                          NavWorld& out, std::string& error);

}  // namespace rs::nav
