#pragma once
// Helpers shared by the shape code (shapes.cpp, shape_contacts.cpp); not for use elsewhere.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/shapes.h"

namespace rs::shape_detail {

inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kEps = 1e-6f;
// A sweep stops this close to its target (well inside any skin width a walker keeps).
inline constexpr float kTouch = 5e-4f;

inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
inline Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Any unit vector at right angles to `v`.
inline Vec3 Perpendicular(Vec3 v) {
    Vec3 c = std::fabs(v.x) < 0.6f ? Cross(v, Vec3::Right()) : Cross(v, Vec3::Up());
    Vec3 n = c.Normalized();
    return n.SqrLength() > 0 ? n : Vec3::Up();
}

// ---- boxes ----

inline Vec3 ToBox(const WorldShape& b, Vec3 p) {
    Vec3 d = p - b.center;
    return {Dot(d, b.axis[0]), Dot(d, b.axis[1]), Dot(d, b.axis[2])};
}
inline Vec3 FromBox(const WorldShape& b, Vec3 l) { return b.center + b.axis[0] * l.x + b.axis[1] * l.y + b.axis[2] * l.z; }
inline Vec3 ClosestOnBox(const WorldShape& b, Vec3 p) {
    Vec3 l = ToBox(b, p);
    for (int i = 0; i < 3; ++i) l[i] = std::clamp(l[i], -b.half[i], b.half[i]);
    return FromBox(b, l);
}
inline float BoxRadiusAlong(const WorldShape& b, Vec3 axis) {
    return std::fabs(Dot(b.axis[0], axis)) * b.half.x + std::fabs(Dot(b.axis[1], axis)) * b.half.y +
           std::fabs(Dot(b.axis[2], axis)) * b.half.z;
}

// Calls f(triangle corners in world space, index) for the mesh triangles whose box meets
// `region`; f returns false to stop.
template <class F>
void ForEachTriangleNear(const WorldShape& m, const Bounds& region, F&& f) {
    if (!m.mesh) return;
    const MeshData& md = *m.mesh;
    Bounds local = region.Transformed(m.toLocal);
    size_t n = md.positions.size();
    for (size_t t = 0; t + 2 < md.indices.size(); t += 3) {
        uint32_t i0 = md.indices[t], i1 = md.indices[t + 1], i2 = md.indices[t + 2];
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        Vec3 l0 = md.positions[i0], l1 = md.positions[i1], l2 = md.positions[i2];
        Bounds tb = Bounds::Around(l0, l1);
        tb.Encapsulate(l2);
        if (!tb.Intersects(local)) continue;
        Vec3 tri[3] = {m.toWorld.MultiplyPoint(l0), m.toWorld.MultiplyPoint(l1), m.toWorld.MultiplyPoint(l2)};
        if (!f(tri, static_cast<int>(t / 3))) return;
    }
}

inline WorldShape Moved(const WorldShape& s, Vec3 by) {
    WorldShape m = s;
    m.center += by;
    m.p0 += by;
    m.p1 += by;
    m.bounds = {s.bounds.min + by, s.bounds.max + by};
    return m;
}

}  // namespace rs::shape_detail
