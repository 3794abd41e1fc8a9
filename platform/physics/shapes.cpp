#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rs {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kEps = 1e-6f;
// A sweep stops this close to its target (well inside any skin width a walker keeps).
constexpr float kTouch = 5e-4f;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Any unit vector at right angles to `v`.
Vec3 Perpendicular(Vec3 v) {
    Vec3 c = std::fabs(v.x) < 0.6f ? Cross(v, Vec3::Right()) : Cross(v, Vec3::Up());
    Vec3 n = c.Normalized();
    return n.SqrLength() > 0 ? n : Vec3::Up();
}

Bounds TransformBounds(const Bounds& b, const Mat4& m) {
    Bounds out{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
    for (int i = 0; i < 8; ++i) {
        Vec3 p{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
        out.Encapsulate(m.MultiplyPoint(p));
    }
    return out;
}

// ---- boxes ----

Vec3 ToBox(const WorldShape& b, Vec3 p) {
    Vec3 d = p - b.center;
    return {Dot(d, b.axis[0]), Dot(d, b.axis[1]), Dot(d, b.axis[2])};
}
Vec3 FromBox(const WorldShape& b, Vec3 l) { return b.center + b.axis[0] * l.x + b.axis[1] * l.y + b.axis[2] * l.z; }
Vec3 ClosestOnBox(const WorldShape& b, Vec3 p) {
    Vec3 l = ToBox(b, p);
    for (int i = 0; i < 3; ++i) l[i] = std::clamp(l[i], -b.half[i], b.half[i]);
    return FromBox(b, l);
}
float BoxRadiusAlong(const WorldShape& b, Vec3 axis) {
    return std::fabs(Dot(b.axis[0], axis)) * b.half.x + std::fabs(Dot(b.axis[1], axis)) * b.half.y +
           std::fabs(Dot(b.axis[2], axis)) * b.half.z;
}

// ---- separating-axis test over a list of candidate axes ----
// Each side is an interval along the axis: a box (centre ± radius), a segment (its two ends)
// widened by a radius, or a triangle (its three corners).
struct Projector {
    const WorldShape* box = nullptr;
    const Vec3* pts = nullptr;  // segment or triangle corners
    int count = 0;
    float radius = 0;
    void Interval(Vec3 axis, float& lo, float& hi) const {
        if (box) {
            float c = Dot(box->center, axis), r = BoxRadiusAlong(*box, axis);
            lo = c - r;
            hi = c + r;
        } else {
            lo = hi = Dot(pts[0], axis);
            for (int i = 1; i < count; ++i) {
                float d = Dot(pts[i], axis);
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
        }
        lo -= radius;
        hi += radius;
    }
};

struct Sat {
    float separation = -kInf;
    Vec3 normal = Vec3::Up();
    // `preferred` axes (faces) keep their place unless another is clearly better, which keeps
    // resting contacts from flickering onto edge axes.
    void Test(Vec3 axis, const Projector& a, const Projector& b, bool preferred) {
        float len = axis.Length();
        if (len < 1e-5f) return;
        axis = axis / len;
        float alo, ahi, blo, bhi;
        a.Interval(axis, alo, ahi);
        b.Interval(axis, blo, bhi);
        float up = alo - bhi;  // a on the + side of b
        float down = blo - ahi;  // a on the - side
        float sep = std::max(up, down);
        float bias = preferred ? 0.0f : 1e-3f;
        if (sep > separation + bias) {
            separation = sep;
            normal = up >= down ? axis : -axis;
        }
    }
};

Vec3 OverlapCenter(const Bounds& a, const Bounds& b) { return (Max(a.min, b.min) + Min(a.max, b.max)) * 0.5f; }

// ---- segment against box: the nearest point along the segment, by golden-section search
// (the distance from a point moving along a line to a convex set is convex in the parameter) ----

float SegmentBoxDistance(const WorldShape& box, Vec3 a, Vec3 b, Vec3& onSegment, Vec3& onBox) {
    auto at = [&](float t, Vec3& p, Vec3& q) {
        p = a + (b - a) * t;
        q = ClosestOnBox(box, p);
        return (p - q).SqrLength();
    };
    if ((b - a).SqrLength() < 1e-12f) return std::sqrt(at(0, onSegment, onBox));
    constexpr float g = 0.6180339887f;
    float lo = 0, hi = 1;
    Vec3 p, q;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = at(x1, p, q), f2 = at(x2, p, q);
    for (int i = 0; i < 34; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = at(x1, p, q);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = at(x2, p, q);
        }
    }
    float best = at((lo + hi) * 0.5f, onSegment, onBox);
    // The ends, in case the minimum sits exactly on one.
    for (float t : {0.0f, 1.0f}) {
        float f = at(t, p, q);
        if (f < best) {
            best = f;
            onSegment = p;
            onBox = q;
        }
    }
    return std::sqrt(best);
}

// ---- segment against triangle ----

bool SegmentCrossesTriangle(Vec3 p, Vec3 q, Vec3 a, Vec3 b, Vec3 c, Vec3& at) {
    Vec3 d = q - p, e1 = b - a, e2 = c - a;
    Vec3 pv = Cross(d, e2);
    float det = Dot(e1, pv);
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    Vec3 tv = p - a;
    float u = Dot(tv, pv) * inv;
    if (u < 0 || u > 1) return false;
    Vec3 qv = Cross(tv, e1);
    float v = Dot(d, qv) * inv;
    if (v < 0 || u + v > 1) return false;
    float t = Dot(e2, qv) * inv;
    if (t < 0 || t > 1) return false;
    at = p + d * t;
    return true;
}

float SegmentTriangleDistance(Vec3 p, Vec3 q, const Vec3 tri[3], Vec3& onSegment, Vec3& onTri) {
    if ((q - p).SqrLength() > 1e-12f && SegmentCrossesTriangle(p, q, tri[0], tri[1], tri[2], onTri)) {
        onSegment = onTri;
        return 0;
    }
    float best = kInf;
    auto consider = [&](Vec3 s, Vec3 t) {
        float d = (s - t).SqrLength();
        if (d < best) {
            best = d;
            onSegment = s;
            onTri = t;
        }
    };
    consider(p, ClosestPointOnTriangle(p, tri[0], tri[1], tri[2]));
    consider(q, ClosestPointOnTriangle(q, tri[0], tri[1], tri[2]));
    for (int i = 0; i < 3; ++i) {
        Vec3 s, t;
        ClosestPointsSegments(p, q, tri[i], tri[(i + 1) % 3], s, t);
        consider(s, t);
    }
    return std::sqrt(best);
}

// ---- the core pairs (a never a mesh; b a shape or one triangle) ----

bool RoundRound(const WorldShape& a, const WorldShape& b, ShapeContact& c) {
    Vec3 ca, cb;
    ClosestPointsSegments(a.p0, a.p1, b.p0, b.p1, ca, cb);
    Vec3 d = ca - cb;
    float len = d.Length();
    if (len > kEps) {
        c.normal = d / len;
    } else {
        Vec3 towards = a.center - b.center;
        c.normal = towards.SqrLength() > 1e-10f ? towards.Normalized() : Perpendicular(b.p1 - b.p0);
    }
    c.separation = len - a.radius - b.radius;
    c.point = cb + c.normal * b.radius;
    return true;
}

bool RoundBox(const WorldShape& a, const WorldShape& box, ShapeContact& c) {
    Vec3 onSeg, onBox;
    float d = SegmentBoxDistance(box, a.p0, a.p1, onSeg, onBox);
    if (d > 1e-5f) {
        c.normal = (onSeg - onBox) / d;
        c.separation = d - a.radius;
        c.point = onBox;
        return true;
    }
    // The core is inside the box: find the shallowest way out.
    Vec3 seg[2] = {a.p0, a.p1};
    Projector pa{nullptr, seg, 2, a.radius}, pb{&box, nullptr, 0, 0};
    Sat sat;
    for (int i = 0; i < 3; ++i) sat.Test(box.axis[i], pa, pb, true);
    Vec3 dir = a.p1 - a.p0;
    if (dir.SqrLength() > 1e-10f)
        for (int i = 0; i < 3; ++i) sat.Test(Cross(dir, box.axis[i]), pa, pb, false);
    c.normal = sat.normal;
    c.separation = sat.separation;
    c.point = onSeg;
    return true;
}

bool BoxBox(const WorldShape& a, const WorldShape& b, ShapeContact& c) {
    Projector pa{&a, nullptr, 0, 0}, pb{&b, nullptr, 0, 0};
    Sat sat;
    for (int i = 0; i < 3; ++i) sat.Test(a.axis[i], pa, pb, true);
    for (int i = 0; i < 3; ++i) sat.Test(b.axis[i], pa, pb, true);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) sat.Test(Cross(a.axis[i], b.axis[j]), pa, pb, false);
    c.normal = sat.normal;
    c.separation = sat.separation;
    c.point = OverlapCenter(a.bounds, b.bounds);
    return true;
}

bool RoundTriangle(const WorldShape& a, const Vec3 tri[3], ShapeContact& c) {
    Vec3 onSeg, onTri;
    float d = SegmentTriangleDistance(a.p0, a.p1, tri, onSeg, onTri);
    if (d > 1e-5f) {
        c.normal = (onSeg - onTri) / d;
        c.separation = d - a.radius;
        c.point = onTri;
        return true;
    }
    Vec3 seg[2] = {a.p0, a.p1};
    Projector pa{nullptr, seg, 2, a.radius}, pb{nullptr, tri, 3, 0};
    Sat sat;
    Vec3 n = Cross(tri[1] - tri[0], tri[2] - tri[0]);
    sat.Test(n, pa, pb, true);
    Vec3 dir = a.p1 - a.p0;
    for (int i = 0; i < 3; ++i) {
        Vec3 e = tri[(i + 1) % 3] - tri[i];
        sat.Test(Cross(n, e), pa, pb, false);
        if (dir.SqrLength() > 1e-10f) sat.Test(Cross(dir, e), pa, pb, false);
    }
    c.normal = sat.normal;
    c.separation = sat.separation;
    c.point = onTri;
    return true;
}

bool BoxTriangle(const WorldShape& a, const Vec3 tri[3], ShapeContact& c) {
    Projector pa{&a, nullptr, 0, 0}, pb{nullptr, tri, 3, 0};
    Sat sat;
    Vec3 e[3] = {tri[1] - tri[0], tri[2] - tri[1], tri[0] - tri[2]};
    sat.Test(Cross(e[0], e[1]), pa, pb, true);
    for (int i = 0; i < 3; ++i) sat.Test(a.axis[i], pa, pb, true);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) sat.Test(Cross(a.axis[i], e[j]), pa, pb, false);
    c.normal = sat.normal;
    c.separation = sat.separation;
    Bounds tb = Bounds::Around(tri[0], tri[1]);
    tb.Encapsulate(tri[2]);
    c.point = OverlapCenter(a.bounds, tb);
    return true;
}

bool ShapeShape(const WorldShape& a, const WorldShape& b, ShapeContact& c) {
    if (a.round() && b.round()) return RoundRound(a, b, c);
    if (a.round() && b.kind == ShapeKind::Box) return RoundBox(a, b, c);
    if (a.kind == ShapeKind::Box && b.round()) {
        RoundBox(b, a, c);
        c.point = c.point + c.normal * c.separation;  // onto the round side
        c.normal = -c.normal;
        return true;
    }
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxBox(a, b, c);
    return false;
}

bool ShapeTriangle(const WorldShape& a, const Vec3 tri[3], ShapeContact& c) {
    if (a.round()) return RoundTriangle(a, tri, c);
    if (a.kind == ShapeKind::Box) return BoxTriangle(a, tri, c);
    return false;
}

// Calls f(triangle corners in world space, index) for the mesh triangles whose box meets
// `region`; f returns false to stop.
template <class F>
void ForEachTriangleNear(const WorldShape& m, const Bounds& region, F&& f) {
    if (!m.mesh) return;
    const MeshData& md = *m.mesh;
    Bounds local = TransformBounds(region, m.toLocal);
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

WorldShape Moved(const WorldShape& s, Vec3 by) {
    WorldShape m = s;
    m.center += by;
    m.p0 += by;
    m.p1 += by;
    m.bounds = {s.bounds.min + by, s.bounds.max + by};
    return m;
}

}  // namespace

// ---- makers ----

WorldShape MakeSphere(Vec3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = s.p0 = s.p1 = center;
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
    s.mesh = mesh;
    s.toWorld = toWorld;
    s.toLocal = toWorld.Inverse();
    s.center = s.p0 = s.p1 = toWorld.MultiplyPoint(localBounds.center());
    s.bounds = TransformBounds(localBounds, toWorld);
    return s;
}

Bounds MeshLocalBounds(const MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    Bounds b{mesh.positions[0], mesh.positions[0]};
    for (Vec3 p : mesh.positions) b.Encapsulate(p);
    return b;
}

// ---- building blocks ----

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = ab.SqrLength();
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
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-12f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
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
    if ((o - ClosestPointOnSegment(o, s.p0, s.p1)).SqrLength() <= r * r) return false;
    float best = kInf, tt;
    if (RaySphere(s.p0, r, o, d, maxT, tt)) best = std::min(best, tt);
    if (RaySphere(s.p1, r, o, d, maxT, tt)) best = std::min(best, tt);
    Vec3 ba = s.p1 - s.p0;
    float len = ba.Length();
    if (len > kEps) {
        Vec3 u = ba / len, oc = o - s.p0;
        Vec3 dp = d - u * Dot(d, u), op = oc - u * Dot(oc, u);
        float a = dp.SqrLength(), b = Dot(op, dp), c = op.SqrLength() - r * r;
        if (a > 1e-12f && c > 0) {
            float disc = b * b - a * c;
            if (disc >= 0) {
                tt = (-b - std::sqrt(disc)) / a;
                float y = Dot(oc + d * tt, u);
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
        if (std::fabs(ld[i]) < 1e-12f) {
            if (std::fabs(lo[i]) > b.half[i]) return false;
            continue;
        }
        float t1 = (-b.half[i] - lo[i]) / ld[i], t2 = (b.half[i] - lo[i]) / ld[i];
        float s = -1;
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
        bestTri = static_cast<int>(t / 3);
        bu = u;
        bv = v;
    }
    if (bestTri < 0) return false;
    uint32_t i0 = md.indices[bestTri * 3], i1 = md.indices[bestTri * 3 + 1], i2 = md.indices[bestTri * 3 + 2];
    Vec3 w0 = m.toWorld.MultiplyPoint(md.positions[i0]), w1 = m.toWorld.MultiplyPoint(md.positions[i1]),
         w2 = m.toWorld.MultiplyPoint(md.positions[i2]);
    Vec3 nrm = Cross(w1 - w0, w2 - w0).Normalized();
    if (Dot(nrm, d) > 0) nrm = -nrm;
    hit.distance = best;
    hit.point = o + d * best;
    hit.normal = nrm;
    hit.triangle = bestTri;
    hit.barycentric = {1 - bu - bv, bu, bv};
    hit.uv = {};
    if (md.uvs.size() == n)
        hit.uv = md.uvs[i0] * hit.barycentric.x + md.uvs[i1] * hit.barycentric.y + md.uvs[i2] * hit.barycentric.z;
    return true;
}

}  // namespace

bool RayShape(const WorldShape& s, Vec3 o, Vec3 d, float maxT, ShapeRayHit& hit) {
    if (!(maxT >= 0)) return false;
    float entry = s.bounds.RayEntry(o, d, maxT);
    if (entry < 0) return false;
    float t = 0;
    switch (s.kind) {
        case ShapeKind::Sphere:
            if (!RaySphere(s.center, s.radius, o, d, maxT, t)) return false;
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
            return len <= s.radius ? p : q + d / len * s.radius;
        }
        case ShapeKind::Box:
            return ClosestOnBox(s, p);
        case ShapeKind::Mesh: {
            Vec3 best = p;
            float bestD = kInf;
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

// ---- contacts ----

bool ShapeContacts(const WorldShape& a, const WorldShape& b, float margin, std::vector<ShapeContact>& out) {
    if (!a.bounds.Expanded(margin).Intersects(b.bounds)) return false;
    if (a.kind == ShapeKind::Mesh && b.kind == ShapeKind::Mesh) return false;
    if (a.kind == ShapeKind::Mesh) {
        size_t first = out.size();
        if (!ShapeContacts(b, a, margin, out)) return false;
        for (size_t i = first; i < out.size(); ++i) {
            out[i].point = out[i].point + out[i].normal * out[i].separation;
            out[i].normal = -out[i].normal;
        }
        return true;
    }
    if (b.kind == ShapeKind::Mesh) {
        bool any = false;
        ForEachTriangleNear(b, a.bounds.Expanded(margin), [&](const Vec3* tri, int) {
            ShapeContact c;
            if (ShapeTriangle(a, tri, c) && c.separation < margin) {
                out.push_back(c);
                any = true;
            }
            return true;
        });
        return any;
    }
    ShapeContact c;
    if (!ShapeShape(a, b, c) || !(c.separation < margin)) return false;
    out.push_back(c);
    return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (!a.bounds.Intersects(b.bounds)) return false;
    if (a.kind == ShapeKind::Mesh && b.kind == ShapeKind::Mesh) return false;
    const WorldShape& solid = a.kind == ShapeKind::Mesh ? b : a;
    const WorldShape& other = a.kind == ShapeKind::Mesh ? a : b;
    if (other.kind == ShapeKind::Mesh) {
        bool hit = false;
        ForEachTriangleNear(other, solid.bounds, [&](const Vec3* tri, int) {
            ShapeContact c;
            hit = ShapeTriangle(solid, tri, c) && c.separation <= 0;
            return !hit;
        });
        return hit;
    }
    ShapeContact c;
    return ShapeShape(a, b, c) && c.separation <= 0;
}

bool ShapePenetration(const WorldShape& a, const WorldShape& b, Vec3& direction, float& distance) {
    std::vector<ShapeContact> cs;
    if (!ShapeContacts(a, b, 0.0f, cs)) return false;
    const ShapeContact* deepest = nullptr;
    for (auto& c : cs)
        if (c.separation < 0 && (!deepest || c.separation < deepest->separation)) deepest = &c;
    if (!deepest) return false;
    direction = deepest->normal;
    distance = -deepest->separation;
    return true;
}

namespace {

// ---- sweeps (conservative advancement: step by the current gap, which can never overshoot
// because the gap shrinks at most as fast as the shape moves) ----

// One target: conservative advancement along `dir` while `gap(shape at t)` says how far apart
// they are.
template <class Gap>
bool SweepOne(const WorldShape& a, Vec3 dir, float maxDistance, Gap&& gap, ShapeSweepHit& hit) {
    float t = 0;
    for (int i = 0; i < 64; ++i) {
        ShapeContact c;
        if (!gap(Moved(a, dir * t), c)) return false;
        if (i == 0 && c.separation < -kTouch) return false;  // overlapping at the start
        if (c.separation <= kTouch) {
            if (i == 0 && Dot(dir, c.normal) >= 0) return false;  // touching, but moving away
            hit.distance = t;
            hit.point = c.point;
            hit.normal = c.normal;
            return true;
        }
        t += c.separation;
        if (!(t <= maxDistance)) return false;
    }
    return false;  // grazing along the surface all the way: no hit
}

}  // namespace

bool SweepShape(const WorldShape& a, Vec3 dir, float maxDistance, const WorldShape& b, ShapeSweepHit& hit) {
    if (!a.round() || !(maxDistance >= 0) || !Finite(dir)) return false;
    Bounds swept = a.bounds;
    swept.Encapsulate(Bounds{a.bounds.min + dir * maxDistance, a.bounds.max + dir * maxDistance});
    swept = swept.Expanded(kTouch * 2);
    if (!swept.Intersects(b.bounds)) return false;
    if (b.kind != ShapeKind::Mesh)
        return SweepOne(a, dir, maxDistance, [&](const WorldShape& m, ShapeContact& c) { return ShapeShape(m, b, c); }, hit);
    // Each triangle on its own, so one the shape grazes does not hide one it runs into.
    bool found = false;
    float best = maxDistance;
    ForEachTriangleNear(b, swept, [&](const Vec3* tri, int) {
        ShapeSweepHit h;
        auto gap = [&](const WorldShape& m, ShapeContact& c) { return RoundTriangle(m, tri, c); };
        if (SweepOne(a, dir, best, gap, h) && (!found || h.distance < best)) {
            found = true;
            best = h.distance;
            hit = h;
        }
        return true;
    });
    return found;
}

}  // namespace rs
