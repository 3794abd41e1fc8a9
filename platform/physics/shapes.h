#pragma once
// Collision geometry in world space, free of components: what a collider looks like once its
// transform is applied, and the tests physics runs on such shapes. Colliders build these
// (collider.h); queries and the simulation only ever see a WorldShape.
//
// Conventions for every test below: normals are unit length; a contact normal points from
// shape `b` toward shape `a` (the way to push `a` out of `b`); `separation` is the gap between
// the surfaces, negative when they overlap (its magnitude is then the penetration depth).
#include <cstdint>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/math.h"
#include "platform/math/mesh_data.h"

namespace rs {

enum class ShapeKind : uint8_t { Sphere, Capsule, Box, Mesh };

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center{};  // sphere and box centre; capsule midpoint
    Vec3 p0{}, p1{};  // sphere and capsule: the core segment (a point for a sphere)
    float radius = 0;  // sphere and capsule
    Vec3 axis[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};  // box axes, unit length
    Vec3 half{};  // box half extents along `axis`
    const MeshData* mesh = nullptr;  // mesh: triangles in the object's local space...
    Mat4 toWorld{};  // ...placed by this matrix
    Mat4 toLocal{};  // and its inverse
    Bounds bounds{};  // world box around the whole shape

    bool round() const { return kind == ShapeKind::Sphere || kind == ShapeKind::Capsule; }
};

// Shape makers (they fill `bounds`).
WorldShape MakeSphere(Vec3 center, float radius);
WorldShape MakeCapsule(Vec3 p0, Vec3 p1, float radius);
WorldShape MakeBox(Vec3 center, Quat rotation, Vec3 halfExtents);
// A mesh placed by `toWorld`; `localBounds` is the box around its local vertices.
WorldShape MakeMesh(const MeshData* mesh, const Mat4& toWorld, const Bounds& localBounds);
// Box around a mesh's vertices in its own space.
Bounds MeshLocalBounds(const MeshData& mesh);

struct ShapeRayHit {
    float distance = 0;
    Vec3 point{};
    Vec3 normal{};  // faces back along the ray
    int triangle = -1;  // mesh: index of the triangle hit
    Vec3 barycentric{};  // mesh: weights of the triangle's three corners
    Vec2 uv{};  // mesh: interpolated texture coordinate (zero when the mesh has none)
};
// The first crossing of the surface along a unit `direction` within `maxDistance`. A ray that
// starts inside a sphere, capsule or box does not hit it (so an aim from inside a trigger
// volume sees past the volume); mesh triangles are hit from either side.
bool RayShape(const WorldShape& s, Vec3 origin, Vec3 direction, float maxDistance, ShapeRayHit& hit);

// The nearest point of the shape (its surface or inside) to `p`; `p` itself when inside.
// For a mesh, the nearest point on its surface.
Vec3 ClosestPoint(const WorldShape& s, Vec3 p);

struct ShapeContact {
    Vec3 normal{};  // from b toward a
    float separation = 0;  // negative: overlapping
    Vec3 point{};  // roughly where they touch (on b's surface)
};
// Appends a contact between `a` and `b` when they are closer than `margin` (one per touching
// triangle when either is a mesh; none for mesh against mesh). Returns true if any was added.
bool ShapeContacts(const WorldShape& a, const WorldShape& b, float margin, std::vector<ShapeContact>& out);
// True when the shapes overlap or touch.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
// The deepest overlap of `a` into `b`: the way to move `a` (unit) and how far. False when apart.
bool ShapePenetration(const WorldShape& a, const WorldShape& b, Vec3& direction, float& distance);

struct ShapeSweepHit {
    float distance = 0;  // how far `a` travels before it touches
    Vec3 point{};  // where it touches, on b
    Vec3 normal{};  // b's surface normal there (toward a)
};
// Moves a sphere or capsule `a` along unit `direction` up to `maxDistance` and reports the first
// touch with `b`. Shapes that already overlap at the start are not reported; one that touches
// at the start is reported at distance 0 only if the move goes into it.
bool SweepShape(const WorldShape& a, Vec3 direction, float maxDistance, const WorldShape& b, ShapeSweepHit& hit);

// Building blocks, exposed for tests.
Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);
// Closest points c1 on [p1,q1] and c2 on [p2,q2].
void ClosestPointsSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);

}  // namespace rs
