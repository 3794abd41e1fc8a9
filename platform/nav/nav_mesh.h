#pragma once
// The walkable area of the scene, built at run time from NavMeshSource components.
//
// When it is built: the scene builder calls NavMesh::Build() once its objects exist (sources
// inside an open BuildScope are already counted). After that, whenever the set of active
// sources changes (one enabled, disabled or destroyed), the nav update rebuilds the mesh at the
// start of its next run, with the settings last given for that agent type; agents on it rejoin
// and head for their destinations again. If no Build() was ever called, the first nav update
// that finds walkable sources builds agent type 0 with default settings. A source that only
// moves is picked up at the next build.
//
// The nav update runs in the Physics phase at order 100 (after the physics step, before the
// components' Update), so the game reads agent state of this frame. It installs itself the first
// time a source, an agent or any NavMesh call needs it; Loop::Reset() frees every mesh, crowd
// and setting.
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/math/math.h"

namespace rs {

// How one nav mesh is built, in metres and degrees.
struct NavMeshSettings {
    int agentTypeID = 0;           // the agents (NavMeshAgent::agentTypeID) that walk this mesh;
                                   // each type has its own crowd: other types are not avoided
    float agentRadius = 0.5f;      // agent centres keep this far from walls and obstacles
    float agentHeight = 2.0f;      // headroom an agent needs
    float agentMaxClimb = 0.4f;    // highest step an agent walks up
    float agentMaxSlope = 45.0f;   // steepest walkable slope
    float cellSize = 0.2f;         // horizontal voxel size: finer follows edges closer, builds slower
    float cellHeight = 0.1f;       // vertical voxel size
    float minRegionArea = 1.0f;    // m²: walkable islands smaller than this are dropped
    float mergeRegionArea = 8.0f;  // m²: regions smaller than this merge into a neighbour
    float maxEdgeLength = 12.0f;   // longest polygon edge along a border
    float maxEdgeError = 1.3f;     // how far (in cells) a border may stray from the voxel outline
    int maxAgents = 32;            // agents the crowd holds at once; more wait off the mesh (the
                                   // crowd's update walks every place, used or not: keep it near
                                   // what a scene needs)
    float maxAgentRadius = 2.0f;   // largest agent radius the crowd's neighbour search expects
};

// The corners of a path over the mesh, start and end included.
struct NavMeshPath {
    std::vector<Vec3> corners;
    bool partial = false;  // the end was unreachable: the path stops at the nearest reachable point
    float length() const;
};

class NavMesh {
public:
    // Collects the active sources and builds the mesh and crowd of `settings.agentTypeID` now.
    // False, with a logged reason, when nothing is walkable (the old mesh of that type is then
    // removed) or the build fails (the old mesh stays).
    static bool Build(const NavMeshSettings& settings = {});
    // Removes every mesh; agents leave their crowds and wait for a new build.
    static void Clear();
    // A mesh exists for this agent type.
    static bool IsBuilt(int agentTypeID = 0);
    // Number of polygons of the mesh (0 when none); for checks and tools.
    static int polygonCount(int agentTypeID = 0);
    // The point of the mesh nearest to `point` within `maxDistance`, or none.
    static std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance, int agentTypeID = 0);
    // The path from `from` to `to` (each moved onto the mesh first), or none when there is no
    // mesh or either end is too far from it.
    static std::optional<NavMeshPath> CalculatePath(Vec3 from, Vec3 to, int agentTypeID = 0);
    // Makes sure the nav update is installed (done on first use; hosts may call it early).
    static void Install();
    // Keeps every mesh built as a file in `folder` (made when needed) and takes a mesh from there
    // when the same sources and settings come again; a file that does not check out is ignored
    // and built anew. Empty (the default): nothing is kept. Outlives Loop::Reset().
    static void SetCacheFolder(const std::filesystem::path& folder);
};

}  // namespace rs
