#pragma once
// Geometry the nav mesh is built from. Put one on the floor, the forecourt, the shop floor
// (walkable) and on whatever agents must go around: pump islands, walls, shelves (obstacle).
// The shape is read in the object's world transform when the mesh is built (see nav_mesh.h).
// Meant for scenery that stays put: every change in the set of active sources rebuilds the
// whole mesh (tens of milliseconds for a station), so moving things are agents, not sources.
#include <vector>

#include "platform/math/math.h"
#include "platform/math/mesh_data.h"
#include "platform/object/component.h"

namespace rs {

class NavMeshSource : public Component {
public:
    // Walkable: its upward faces (up to the slope limit) become mesh. Obstacle: the space it
    // takes is cut out of the mesh, widened by the agent radius.
    bool walkable = true;
    // The shape, in the object's local space: `mesh` when set, otherwise a box of `size`
    // centred on `center`.
    MeshPtr mesh;
    Vec3 center{};
    Vec3 size{1, 1, 1};

    // Appends this source's triangles in world space (three indices per triangle).
    void CollectTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rs
