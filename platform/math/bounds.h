#pragma once
// An axis-aligned box, shared by the renderer (culling, mesh bounds) and physics (broad phase).
#include "platform/math/math.h"

namespace rs {

struct Bounds {
    Vec3 min{}, max{};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    Bounds Expanded(float by) const { return {min - Vec3{by, by, by}, max + Vec3{by, by, by}}; }
    void Encapsulate(Vec3 p);
    void Encapsulate(const Bounds& b);
    // The box around these bounds after `m` (corners transformed).
    Bounds Transformed(const Mat4& m) const;
    // All six coordinates are finite numbers.
    bool finite() const;
    // Entry distance of the ray into the box within [0, maxDistance], or a negative value.
    float RayEntry(Vec3 origin, Vec3 direction, float maxDistance) const;
    static Bounds Around(Vec3 a, Vec3 b);
    static Bounds FromCenterExtents(Vec3 c, Vec3 e) { return {c - e, c + e}; }
};

}  // namespace rs
