// Contacts, overlaps, penetration and sweeps between world shapes.
#include <algorithm>
#include <cmath>

#include "platform/physics/shape_detail.h"
#include "platform/physics/shapes.h"

namespace rs {

using namespace shape_detail;

namespace {

// ---- separating-axis test over a list of candidate axes ----
// Each side is an interval along the axis: a box (centre ± radius), a segment (its two ends)
// widened by a radius, or a triangle (its three corners).
struct Projector {
    // One of box and pts is set and the other is null; with pts, count must be at least 1, since
    // Interval reads pts[0] unchecked. Interval needs a unit axis, because radius is added to both
    // ends unscaled.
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

// Keeps the axis along which the shapes are furthest apart or, when no axis parts them, overlap
// least; normal points from b toward a. Test calls depend on their order: the preferred face axes
// go first, so a later edge axis has to beat them by the bias.
struct Sat {
    float separation = -kInf;
    Vec3 normal = Vec3::Up();
    // `preferred` axes (faces) keep their place unless another is clearly better, which keeps
    // resting contacts from flickering onto edge axes.
    void Test(Vec3 axis, const Projector& a, const Projector& b, bool preferred) {
        float len = axis.Length();
        // The cross product of parallel edges is close to zero and names no direction; dividing by
        // its length would bring noise or NaN into the result.
        if (len < 1e-5f) return;
        axis = axis / len;
        float alo, ahi, blo, bhi;
        a.Interval(axis, alo, ahi);
        b.Interval(axis, blo, bhi);
        // With a spanning 0 to 2 and b 1.5 to 4, up is -4 and down is -0.5: the short way out is
        // 0.5 against the axis, so separation becomes -0.5 and normal -axis.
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

// Per coordinate, the middle of the shared stretch: 0 to 2 against 1 to 4 gives 1.5. For boxes
// that are apart it lands midway in the gap.
Vec3 OverlapCenter(const Bounds& a, const Bounds& b) { return (Max(a.min, b.min) + Min(a.max, b.max)) * 0.5f; }

// ---- segment against box: the nearest point along the segment, by golden-section search
// (the distance from a point moving along a line to a convex set is convex in the parameter) ----

float SegmentBoxDistance(const WorldShape& box, Vec3 a, Vec3 b, Vec3& onSegment, Vec3& onBox) {
    auto at = [&](float t, Vec3& p, Vec3& q) {
        p = a + (b - a) * t;
        q = ClosestOnBox(box, p);
        return (p - q).SqrLength();
    };
    // A segment without length is a point, so one evaluation settles it.
    if ((b - a).SqrLength() < 1e-12f) return std::sqrt(at(0, onSegment, onBox));
    constexpr float g = 0.6180339887f;
    float lo = 0, hi = 1;
    Vec3 p, q;
    // The golden ratio lets one old probe serve in the narrowed range, so a round costs one new
    // evaluation. A round keeps 0.618 of the range, and 34 rounds leave about 8e-8 of the segment,
    // close to float precision. Squared distances are compared, as they have their minimum at the
    // same place; the root waits until the return.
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
    // Solves p + d*t = a + e1*u + e2*v (Möller-Trumbore): the segment crosses when u and v are not
    // negative, u + v is at most 1 and t lies between 0 and 1.
    Vec3 d = q - p, e1 = b - a, e2 = c - a;
    Vec3 pv = Cross(d, e2);
    float det = Dot(e1, pv);
    // Near zero means a segment parallel to the triangle's plane, or a triangle without area.
    // Answering no is enough for SegmentTriangleDistance: a segment lying in the plane and meeting
    // the triangle still gets distance 0 from the end and edge checks.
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

// If the segment does not pass through the triangle, a nearest pair includes an end of the segment
// or a point on a triangle edge, so two end checks and three edge checks find it. best stays a
// squared distance until the return.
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
        // Crossing cores leave no direction between their nearest points. The line between the
        // centres stands in, and if those coincide as well, a direction square to b's core.
        Vec3 towards = a.center - b.center;
        c.normal = towards.SqrLength() > 1e-10f ? towards.Normalized() : Perpendicular(b.p1 - b.p0);
    }
    // Cores 0.9 apart with radii of 0.5 each give -0.1, an overlap of 0.1.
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
    // The segment is widened by its radius, so separation already includes it. A sphere of radius
    // 0.5 centred 0.2 below the top of a unit box spans -0.2 to 0.8 against -0.5 to 0.5, which
    // gives -0.7 with the normal up: 0.2 to the face plus the radius.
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
    // Three face normals of each box and nine edge crossings are enough to tell whether two boxes
    // are apart. When they are, separation is the gap along the best of these axes, which can be
    // less than the true distance, for example corner to corner.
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
    // Along its own normal the triangle is a single value, so the shape is pushed out on whichever
    // side is nearer; the winding does not make one side solid.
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
        // RoundBox wants the round shape first, so its answer is for the swapped pair and has to
        // be turned back: normal must point from b toward a, and point moves from the box to b.
        // With the core 0.6 from the box and a radius of 0.5, it moves by 0.1.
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

}  // namespace

// ---- contacts ----

bool ShapeContacts(const WorldShape& a, const WorldShape& b, float margin, std::vector<ShapeContact>& out) {
    // Growing one box by margin keeps pairs that do not overlap yet but are closer than margin,
    // which are wanted as contacts too.
    if (!a.bounds.Expanded(margin).Intersects(b.bounds)) return false;
    if (a.kind == ShapeKind::Mesh && b.kind == ShapeKind::Mesh) return false;
    if (a.kind == ShapeKind::Mesh) {
        // out may already hold contacts of other pairs; the loop below must flip just those added
        // here.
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
            // Each triangle within reach adds its own contact, so a shape resting across two
            // triangles of a floor can report two.
            if (ShapeTriangle(a, tri, c) && c.separation < margin) {
                out.push_back(c);
                any = true;
            }
            return true;
        });
        return any;
    }
    ShapeContact c;
    // Written as a negation so that a NaN separation is turned down as well. With margin 0, shapes
    // that exactly touch give no contact here, while ShapesOverlap counts them.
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
            // hit is overwritten at each call, so the result relies on the walk ending when the
            // callback returns false.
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
    // Moving a by distance along direction clears the deepest contact. Against a mesh that is one
    // triangle's worth, so overlaps with others may remain.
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
    // A sphere of radius 0.5 falling from 3 m above a floor has a gap of 2.5; t becomes 2.5, the
    // next round finds it touching, and that is the hit distance. Slanted approaches take several
    // shrinking steps.
    float t = 0;
    for (int i = 0; i < 64; ++i) {
        ShapeContact c;
        if (!gap(Moved(a, dir * t), c)) return false;
        // Only the starting position is turned down for overlap; in later rounds a slightly
        // negative gap, from rounding, still counts as a hit.
        if (i == 0 && c.separation < -kTouch) return false;  // overlapping at the start
        if (c.separation <= kTouch) {
            // Without this, a shape resting on a surface could not leave it or slide along it: it
            // would hit at distance 0.
            if (i == 0 && Dot(dir, c.normal) >= 0) return false;  // touching, but moving away
            hit.distance = t;
            hit.point = c.point;
            hit.normal = c.normal;
            return true;
        }
        // dir has to be of unit length for this: at length 2, a gap of 1 would move the shape by 2
        // and could carry it past the target.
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
    // SweepOne reports a hit from kTouch away, so the region has to reach a little past the
    // shape's own path.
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
        // best is also the limit for the triangles still to come, which cuts their sweeps short.
        // The !found case matters for a first hit at exactly maxDistance, which is not less than
        // best.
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
