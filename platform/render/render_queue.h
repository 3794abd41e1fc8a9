#pragma once
// The pure parts of drawing a frame, kept apart from OpenGL so they can be tested alone:
// which objects the camera can see, and in which order they are drawn.
#include <cstdint>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/shapes.h"  // Bounds

namespace rs {

// Six planes (inward normals, xyz, and offset w) of a view volume.
struct Frustum {
    Vec4 planes[6];
    // The volume that `viewProjection` maps into GL clip space.
    static Frustum FromMatrix(const Mat4& viewProjection);
    // False only when the box is entirely outside one plane (may keep a few boxes just outside).
    bool Intersects(const Bounds& b) const;
};

// One thing to draw: a mesh with one material, at a place. `mesh` and `material` are only
// compared (batching keys), never dereferenced here.
struct DrawItem {
    const void* mesh = nullptr;
    const void* material = nullptr;
    Mat4 model;
    Bounds bounds;         // world space
    float viewDepth = 0;   // distance along the camera's forward to the bounds' centre
    uint32_t order = 0;    // submission order, the tie-breaker that keeps sorting stable
    int layerIndex = 0;    // which of the renderer's materials (later layers draw later)
    bool castShadows = true;
    bool receiveShadows = true;
};

// Depth of `p` in front of a camera at `eye` looking along unit `forward`.
inline float ViewDepth(Vec3 p, Vec3 eye, Vec3 forward) { return Dot(p - eye, forward); }

// Opaque: grouped by material, then mesh, so shared ones draw as one instanced call; layers
// keep their order within the same object.
void SortOpaque(std::vector<DrawItem>& items);
// Transparent: farthest first (back to front); equal depths keep submission order, and a later
// material layer of the same object draws after the earlier one.
void SortTransparent(std::vector<DrawItem>& items);

// Runs of consecutive items with the same mesh and material: [begin, end) index pairs.
struct Run {
    size_t begin, end;
};
std::vector<Run> BatchRuns(const std::vector<DrawItem>& items);

}  // namespace rs
