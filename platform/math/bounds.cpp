/*
 * Grows, transforms and ray-tests axis-aligned boxes one axis at a time.
 */
#include "platform/math/bounds.h"

#include <algorithm>
#include <cmath>

namespace rs {
namespace {
Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void Bounds::Encapsulate(Vec3 p) {
    min = Min(min, p);
    max = Max(max, p);
}

void Bounds::Encapsulate(const Bounds& b) {
    min = Min(min, b.min);
    max = Max(max, b.max);
}

Bounds Bounds::Transformed(const Mat4& m) const {
    Vec3 c = m.MultiplyPoint(center()), e = extents();
    // The centre moves as a point, while the half-size is summed through absolute matrix entries,
    // which covers every corner without visiting them. Half-size (2, 1, 1) turned 90 degrees about
    // z becomes (1, 2, 1).
    Vec3 out;
    for (int r = 0; r < 3; ++r)
        out[r] = std::fabs(m.at(r, 0)) * e.x + std::fabs(m.at(r, 1)) * e.y + std::fabs(m.at(r, 2)) * e.z;
    return {c - out, c + out};
}

bool Bounds::finite() const { return Finite(min) && Finite(max); }

Bounds Bounds::Around(Vec3 a, Vec3 b) { return {Min(a, b), Max(a, b)}; }

float Bounds::RayEntry(Vec3 o, Vec3 d, float maxDistance) const {
    // Narrows the range of distances at which the ray is inside all three slabs. Starting at 0
    // makes a ray that begins inside return 0.
    float tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab, so dividing is useless; the origin must already lie within it.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < min[i] || o[i] > max[i]) return -1;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (min[i] - o[i]) * inv, t2 = (max[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    return tmin;
}

}  // namespace rs
