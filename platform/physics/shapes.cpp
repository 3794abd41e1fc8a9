/*
 * Builds world-space shapes and answers ray casts and closest-point queries on them. The makers
 * turn a collider's size and placement into a WorldShape and fill its bounds. RayShape uses those
 * bounds to turn away misses cheaply before it picks the exact test for the kind, so bounds that
 * are too small would lose real hits. Round shapes are handled as a core segment plus a radius,
 * with a sphere as a segment of zero length, which lets both share the segment code. Mesh rays are
 * solved in the mesh's local space and reported in world space.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/shape_detail.h"

namespace rs {

using namespace shape_detail;

// ---- makers ----

WorldShape MakeSphere(Vec3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = s.p0 = s.p1 = center;
    // A negative radius is folded to positive, so the bounds can't turn inside out and later tests
    // may rely on radius >= 0.
    s.radius = std::fabs(radius);
    s.bounds = Bounds::FromCenterExtents(center, {s.radius, s.radius, s.radius});
    return s;
}

WorldShape MakeCapsule(Vec3 p0, Vec3 p1, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.p0 = p0;
    s.p1 = p1;
    s.center = (p0 + p1) * 0.5f;
    s.radius = std::fabs(radius);
    s.bounds = Bounds::Around(p0, p1).Expanded(s.radius);
    return s;
}

WorldShape MakeBox(Vec3 center, Quat rotation, Vec3 halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = s.p0 = s.p1 = center;
    s.axis[0] = rotation * Vec3::Right();
    s.axis[1] = rotation * Vec3::Up();
    s.axis[2] = rotation * Vec3::Forward();
    s.half = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    // Each world extent sums how far the three half axes reach along that world axis. Half extents
    // (2, 1, 1) turned 45 degrees about Y give x = 0.707 * 2 + 0.707 * 1 = 2.12, while y stays 1.
    Vec3 e;
    for (int i = 0; i < 3; ++i)
        e[i] = std::fabs(s.axis[0][i]) * s.half.x + std::fabs(s.axis[1][i]) * s.half.y +
               std::fabs(s.axis[2][i]) * s.half.z;
    s.bounds = Bounds::FromCenterExtents(center, e);
    return s;
}

WorldShape MakeMesh(const MeshData* mesh, const Mat4& toWorld, const Bounds& localBounds) {
    WorldShape s;
    s.kind = ShapeKind::Mesh;
    // Only the pointer is kept, so the MeshData must outlive the shape and every copy of it.
    s.mesh = mesh;
    s.toWorld = toWorld;
    s.toLocal = toWorld.Inverse();
    s.center = s.p0 = s.p1 = toWorld.MultiplyPoint(localBounds.center());
    s.bounds = localBounds.Transformed(toWorld);
    return s;
}

Bounds MeshLocalBounds(const MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    // Seeded with the first vertex rather than a default box, which could pull the origin into the
    // bounds of a mesh that lies far from it.
    Bounds b{mesh.positions[0], mesh.positions[0]};
    for (Vec3 p : mesh.positions) b.Encapsulate(p);
    return b;
}

// ---- building blocks ----

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = ab.SqrLength();
    // A segment this short counts as a point. This avoids dividing by zero and is the path every
    // sphere takes, since its p0 equals its p1.
    if (len2 < 1e-12f) return a;
    return a + ab * std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    // Voronoi regions of the corners, then the edges, then the face.
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, vb and va are unscaled barycentric weights of c, b and a; one that is not positive puts
    // p beyond the opposite edge. With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-1,0): d1
    // = 4, d3 = -12, vc = -64, so the answer is a + ab * 4/16 = (1,0,0).
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float sum = va + vb + vc;
    if (std::fabs(sum) < 1e-20f) return a;  // degenerate triangle
    // The face case: dividing by the sum makes the three weights add up to 1, and a's weight is
    // implied by starting from a.
    float v = vb / sum, w = vc / sum;
    return a + ab * v + ac * w;
}

void ClosestPointsSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.SqrLength(), e = d2.SqrLength(), f = Dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= 1e-12f) {
        // The first segment is a point, so s stays 0 and only t needs solving.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Dot(d1, d2), denom = a * e - b * b;
            // For parallel segments the denominator vanishes and many pairs are equally close, so
            // s = 0 is taken and the steps below fit t to it.
            s = denom > 1e-12f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t falls outside the second segment it is pinned to that end, and s must then be
            // solved again for that end point; keeping the old s would give a pair that is not the
            // closest.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// ---- ray casts ----

namespace {

// Solves the quadratic with a leading coefficient of 1, so `d` must be unit length. From (0,0,-5)
// along +Z at a unit sphere on the origin: b = -5, cc = 24, disc = 1, t = 4. `t` may be written
// even when the result is false.
bool RaySphere(Vec3 c, float r, Vec3 o, Vec3 d, float maxT, float& t) {
    Vec3 m = o - c;
    float b = Dot(m, d), cc = m.SqrLength() - r * r;
    if (cc <= 0 || b > 0) return false;  // inside, or pointing away
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t <= maxT;
}

bool RayCapsule(const WorldShape& s, Vec3 o, Vec3 d, float maxT, float& t) {
    float r = s.radius;
    // The whole capsule is checked first. A ray starting between the caps is outside both end
    // spheres and would otherwise report the far one from within.
    if ((o - ClosestPointOnSegment(o, s.p0, s.p1)).SqrLength() <= r * r) return false;
    float best = kInf, tt;
    if (RaySphere(s.p0, r, o, d, maxT, tt)) best = std::min(best, tt);
    if (RaySphere(s.p1, r, o, d, maxT, tt)) best = std::min(best, tt);
    Vec3 ba = s.p1 - s.p0;
    float len = ba.Length();
    if (len > kEps) {
        Vec3 u = ba / len, oc = o - s.p0;
        // Removing the part along the core axis leaves a ray against a circle. `dp` is no longer
        // unit length, hence the division by `a` below.
        Vec3 dp = d - u * Dot(d, u), op = oc - u * Dot(oc, u);
        float a = dp.SqrLength(), b = Dot(op, dp), c = op.SqrLength() - r * r;
        // A ray parallel to the axis, or one starting within the endless cylinder, can enter only
        // through a cap, which the sphere tests cover.
        if (a > 1e-12f && c > 0) {
            float disc = b * b - a * c;
            if (disc >= 0) {
                tt = (-b - std::sqrt(disc)) / a;
                float y = Dot(oc + d * tt, u);
                // A crossing beyond either end of the core is on the endless cylinder but not on
                // the capsule.
                if (tt >= 0 && tt <= maxT && y >= 0 && y <= len) best = std::min(best, tt);
            }
        }
    }
    if (best == kInf) return false;
    t = best;
    return true;
}

bool RayBox(const WorldShape& b, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) {
    Vec3 lo = ToBox(b, o);
    Vec3 ld{Dot(d, b.axis[0]), Dot(d, b.axis[1]), Dot(d, b.axis[2])};
    if (std::fabs(lo.x) <= b.half.x && std::fabs(lo.y) <= b.half.y && std::fabs(lo.z) <= b.half.z) return false;
    float tmin = 0, tmax = maxT;
    int enter = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it either misses outright or
        // the pair sets no limit.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (std::fabs(lo[i]) > b.half[i]) return false;
            continue;
        }
        float t1 = (-b.half[i] - lo[i]) / ld[i], t2 = (b.half[i] - lo[i]) / ld[i];
        float s = -1;
        // Swapping means the ray enters by the positive face, so the normal is +axis. With half 1,
        // start 5 and direction -1, t1 = 6 and t2 = 4 swap, giving entry at 4 and sign +1.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 >= tmin) {  // the last slab entered is the face the ray comes through
            tmin = t1;
            enter = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (enter < 0) return false;
    t = tmin;
    normal = b.axis[enter] * sign;
    return true;
}

bool RayMesh(const WorldShape& m, Vec3 o, Vec3 d, float maxT, ShapeRayHit& hit) {
    if (!m.mesh) return false;
    const MeshData& md = *m.mesh;
    Vec3 lo = m.toLocal.MultiplyPoint(o);
    Vec3 ld = m.toLocal.MultiplyVector(d);  // not unit: local t then equals world distance
    // Starts as the range limit and shrinks with each hit, so one comparison handles both range
    // and nearest.
    float best = maxT;
    int bestTri = -1;
    float bu = 0, bv = 0;
    size_t n = md.positions.size();
    for (size_t t = 0; t + 2 < md.indices.size(); t += 3) {
        uint32_t i0 = md.indices[t], i1 = md.indices[t + 1], i2 = md.indices[t + 2];
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        Vec3 v0 = md.positions[i0], e1 = md.positions[i1] - v0, e2 = md.positions[i2] - v0;
        Vec3 pv = Cross(ld, e2);
        float det = Dot(e1, pv);
        // The tolerance scales with the edges and the ray, so small triangles are not dropped for
        // their size. The sign of `det` is ignored, which is what lets either side be hit.
        if (std::fabs(det) <= 1e-12f * (e1.Length() * e2.Length() * ld.Length()) || det == 0) continue;
        float inv = 1.0f / det;
        Vec3 tv = lo - v0;
        float u = Dot(tv, pv) * inv;
        if (u < 0 || u > 1) continue;
        Vec3 qv = Cross(tv, e1);
        float v = Dot(ld, qv) * inv;
        if (v < 0 || u + v > 1) continue;
        float dist = Dot(e2, qv) * inv;
        if (dist < 0 || dist > best) continue;
        best = dist;
        // Counts skipped triangles too, so the number still leads back to the right place in
        // `indices`.
        bestTri = static_cast<int>(t / 3);
        bu = u;
        bv = v;
    }
    if (bestTri < 0) return false;
    uint32_t i0 = md.indices[bestTri * 3], i1 = md.indices[bestTri * 3 + 1], i2 = md.indices[bestTri * 3 + 2];
    Vec3 w0 = m.toWorld.MultiplyPoint(md.positions[i0]), w1 = m.toWorld.MultiplyPoint(md.positions[i1]),
         w2 = m.toWorld.MultiplyPoint(md.positions[i2]);
    // Taken from the world corners because a local normal carried through an uneven scale would no
    // longer be at right angles to the face.
    Vec3 nrm = Cross(w1 - w0, w2 - w0).Normalized();
    if (Dot(nrm, d) > 0) nrm = -nrm;
    hit.distance = best;
    hit.point = o + d * best;
    hit.normal = nrm;
    hit.triangle = bestTri;
    // `bu` weighs the second corner and `bv` the third; the first gets what is left.
    hit.barycentric = {1 - bu - bv, bu, bv};
    hit.uv = {};
    if (md.uvs.size() == n)
        hit.uv = md.uvs[i0] * hit.barycentric.x + md.uvs[i1] * hit.barycentric.y + md.uvs[i2] * hit.barycentric.z;
    return true;
}

}  // namespace

bool RayShape(const WorldShape& s, Vec3 o, Vec3 d, float maxT, ShapeRayHit& hit) {
    // Written as a negation so that NaN is refused along with negative ranges.
    if (!(maxT >= 0)) return false;
    float entry = s.bounds.RayEntry(o, d, maxT);
    if (entry < 0) return false;
    float t = 0;
    switch (s.kind) {
        case ShapeKind::Sphere:
            if (!RaySphere(s.center, s.radius, o, d, maxT, t)) return false;
            // `hit` is written only on success, so a miss leaves the caller's earlier result
            // intact.
            hit = {};
            hit.distance = t;
            hit.point = o + d * t;
            hit.normal = (hit.point - s.center).Normalized();
            return true;
        case ShapeKind::Capsule:
            if (!RayCapsule(s, o, d, maxT, t)) return false;
            hit = {};
            hit.distance = t;
            hit.point = o + d * t;
            // The direction from the nearest core point is right for the caps and the side alike.
            hit.normal = (hit.point - ClosestPointOnSegment(hit.point, s.p0, s.p1)).Normalized();
            return true;
        case ShapeKind::Box: {
            Vec3 n;
            if (!RayBox(s, o, d, maxT, t, n)) return false;
            hit = {};
            hit.distance = t;
            hit.point = o + d * t;
            hit.normal = n;
            return true;
        }
        case ShapeKind::Mesh:
            return RayMesh(s, o, d, maxT, hit);
    }
    return false;
}

// ---- closest point ----

Vec3 ClosestPoint(const WorldShape& s, Vec3 p) {
    switch (s.kind) {
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: {
            Vec3 q = ClosestPointOnSegment(p, s.p0, s.p1);
            Vec3 d = p - q;
            float len = d.Length();
            // The inside test also guards the division: with radius >= 0, a zero `len` always
            // returns here.
            return len <= s.radius ? p : q + d / len * s.radius;
        }
        case ShapeKind::Box:
            return ClosestOnBox(s, p);
        case ShapeKind::Mesh: {
            // Stays `p` if no triangle is visited, as with a null mesh.
            Vec3 best = p;
            float bestD = kInf;
            // The region is the shape's own box, slightly grown, because the nearest triangle may
            // be far from `p`.
            ForEachTriangleNear(s, s.bounds.Expanded(1e-3f), [&](const Vec3* tri, int) {
                                    Vec3 q = ClosestPointOnTriangle(p, tri[0], tri[1], tri[2]);
                                    float d = (q - p).SqrLength();
                                    if (d < bestD) {
                                        bestD = d;
                                        best = q;
                                    }
                                    return true;
                                });
            return best;
        }
    }
    return p;
}

}  // namespace rs
