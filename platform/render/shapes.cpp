/*
 * Generates meshes on the CPU: basic solids, a grid, extruded outlines and profiles turned around
 * the y axis, plus a builder that merges parts into one mesh. The shape functions append vertices
 * and index triples to a local Builder, whose Done hands the data over as a shared mesh. Triangles
 * are wound so that Cross(b - a, c - a) points to the side they face, and new code must keep to
 * that order. Vertices are repeated wherever normals or texture coordinates differ, so hard edges
 * and texture seams stay sharp. Round shapes measure angles from +x toward +z.
 */
#include "platform/render/shapes.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {

// Appends vertices and triangles; normals and uvs are given per vertex.
struct Builder {
    // The three vertex arrays grow together in Vertex, so one index serves them all.
    MeshData m;
    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    // A flat quad centred at `c` with half-axes `u` (right) and `v` (up) as seen from outside;
    // its normal is Cross(v, u).
    void Quad(Vec3 c, Vec3 u, Vec3 v) {
        // The corners run a, b, d, e around the quad, and Cross(b - a, d - a) is 4 * Cross(v, u),
        // so the winding agrees with this normal. Negating u or v turns the quad to face the other
        // way.
        Vec3 n = Cross(v, u).Normalized();
        uint32_t a = Vertex(c - u - v, n, {0, 0}), b = Vertex(c - u + v, n, {0, 1}), d = Vertex(c + u + v, n, {1, 1}),
                 e = Vertex(c + u - v, n, {1, 0});
        Tri(a, b, d);
        Tri(a, d, e);
    }
    // A flat triangle (outward when Cross(b - a, c - a) is).
    void FlatTri(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
        // The compiler may evaluate the three Vertex calls below in any order. Each returns its
        // own index, so the triangle is right even if the vertices are stored in another order.
        Vec3 n = Cross(b - a, c - a).Normalized();
        Tri(Vertex(a, n, ua), Vertex(b, n, ub), Vertex(c, n, uc));
    }
    // Moves the data out, so call it last and once per Builder.
    MeshPtr Done(const char* name) {
        auto p = std::make_shared<MeshData>(std::move(m));
        p->name = name;
        return p;
    }
};

// With r = 1 and y = 0 this is also the unit normal pointing out from the axis.
Vec3 Ring(float r, float y, float a) { return {r * std::cos(a), y, r * std::sin(a)}; }

// Side of a circle of radius r at height y facing up (or down), as a fan.
void Cap(Builder& b, float r, float y, int segments, bool up) {
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    // Goes one past the last segment so that rim[i + 1] exists for every i; the last rim vertex
    // repeats the first.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        rim.push_back(b.Vertex(Ring(r, y, a), n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
    }
    // Angles run from +x toward +z, and Cross(z, x) is +y, so the upward cap takes the later rim
    // vertex first and the downward one the earlier.
    for (int i = 0; i < segments; ++i) up ? b.Tri(centre, rim[i + 1], rim[i]) : b.Tri(centre, rim[i], rim[i + 1]);
}

// Shoelace formula, positive for a counter-clockwise outline (x right, y up): the square (0,0),
// (1,0), (1,1), (0,1) gives 1, and the same points reversed give -1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

}  // namespace

// Six separate quads, 24 vertices in all, because each corner needs a different normal for each of
// its three faces.
MeshPtr MakeBox(Vec3 s) {
    Builder b;
    Vec3 h = s * 0.5f;
    b.Quad({0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});
    b.Quad({0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z});
    b.Quad({h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
    b.Quad({-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});
    b.Quad({0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0});
    b.Quad({0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0});
    return b.Done("box");
}

// Centred on the origin along y. Each segment has four vertices of its own, so the last one can
// end at u = 1 where the first starts at u = 0; shared vertices would squeeze the whole texture
// backwards into that segment.
MeshPtr MakeCylinder(float r, float height, int segments, bool smooth) {
    segments = std::max(3, segments);
    Builder b;
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        Vec3 n0 = Ring(1, 0, a0), n1 = Ring(1, 0, a1);
        // Flat shading: both edges take the normal of the segment's middle, so neighbouring
        // segments meet in a visible crease.
        if (!smooth) n0 = n1 = Ring(1, 0, (a0 + a1) * 0.5f);
        uint32_t p = b.Vertex(Ring(r, y0, a0), n0, {u0, 0}), q = b.Vertex(Ring(r, y1, a0), n0, {u0, 1}),
                 s = b.Vertex(Ring(r, y1, a1), n1, {u1, 1}), t = b.Vertex(Ring(r, y0, a1), n1, {u1, 0});
        b.Tri(p, q, s);
        b.Tri(p, s, t);
    }
    // The caps add their own rims, since their normals point along y and cannot be shared with the
    // side.
    Cap(b, r, y1, segments, true);
    Cap(b, r, y0, segments, false);
    return b.Done("cylinder");
}

MeshPtr MakeCone(float r, float height, int segments, bool smooth) {
    segments = std::max(3, segments);
    Builder b;
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    float len = std::sqrt(height * height + r * r);
    // Perpendicular to the slope: for r = 3 and height = 4, len is 5 and the normal at angle 0 is
    // (0.8, 0.6, 0), at right angles to the slope direction (-3, 4, 0).
    auto normal = [&](float a) { return Vec3{std::cos(a) * height / len, r / len, std::sin(a) * height / len}; };
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments, am = (a0 + a1) * 0.5f;
        float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        Vec3 n0 = smooth ? normal(a0) : normal(am), n1 = smooth ? normal(a1) : normal(am);
        // The tip has no single normal, so each segment gets its own apex vertex with the normal
        // and u of the segment's middle, even when smooth.
        uint32_t p = b.Vertex(Ring(r, y0, a0), n0, {u0, 0}), apex = b.Vertex({0, y1, 0}, normal(am), {(u0 + u1) * 0.5f, 1}),
                 q = b.Vertex(Ring(r, y0, a1), n1, {u1, 0});
        b.Tri(p, apex, q);
    }
    Cap(b, r, y0, segments, false);
    return b.Done("cone");
}

namespace {
// Rings of a sphere split at the equator: the upper half raised by `lift`, the lower lowered.
MeshPtr RoundShape(float r, float lift, int segments, int rings, const char* name) {
    segments = std::max(3, segments);
    // For example 5 becomes 6, and anything below 2 becomes 2. With an odd count no ring would lie
    // on the equator, and the halves could not be parted there.
    rings = std::max(2, rings + rings % 2);  // even, so the equator is a ring
    Builder b;
    float total = 2 * (r + lift);
    // Each row takes the lift of its half, so the equator appears twice when lifted, with a
    // straight band between (added below).
    auto point = [&](int ring, int seg, bool upper, Vec3* n, Vec2* uv) {
        // phi runs from -90 degrees at the bottom pole (ring 0) to +90 at the top, passing 0 at
        // ring rings / 2.
        float phi = -kPi / 2 + kPi * ring / rings, a = 2 * kPi * seg / segments;
        *n = {std::cos(phi) * std::cos(a), std::sin(phi), std::cos(phi) * std::sin(a)};
        Vec3 p = *n * r;
        // Added after the normal is taken, so lifting a half does not tilt its normals.
        p.y += upper ? lift : -lift;
        *uv = {static_cast<float>(seg) / segments, total > 0 ? Clamp01((p.y + r + lift) / total) : 0.5f};
        return p;
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            // The row just below the equator still counts as lower, so its top edge lies at -lift,
            // while the next row starts at +lift.
            bool upper = ring >= rings / 2;
            Vec3 n[4];
            Vec2 uv[4];
            Vec3 p[4] = {point(ring, s, upper, &n[0], &uv[0]), point(ring + 1, s, upper, &n[1], &uv[1]),
                         point(ring + 1, s + 1, upper, &n[2], &uv[2]), point(ring, s + 1, upper, &n[3], &uv[3])};
            uint32_t i[4];
            for (int k = 0; k < 4; ++k) i[k] = b.Vertex(p[k], n[k], uv[k]);
            // The rows touching a pole are triangles.
            if (ring + 1 < rings) b.Tri(i[0], i[1], i[2]);
            // In the bottom row corners 0 and 3 are the same pole point, so this triangle would
            // have no area; in the top row corners 1 and 2 coincide, and the test above drops the
            // other triangle.
            if (ring > 0) b.Tri(i[0], i[2], i[3]);
        }
    if (lift > 0) {
        for (int s = 0; s < segments; ++s) {
            float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
            float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            // The same v the two equator rows get from point(): (-lift + r + lift) / total below
            // and (lift + r + lift) / total above, so the texture runs on without a jump.
            float v0 = r / total, v1 = (r + 2 * lift) / total;
            Vec3 n0 = Ring(1, 0, a0), n1 = Ring(1, 0, a1);
            uint32_t p = b.Vertex(Ring(r, -lift, a0), n0, {u0, v0}), q = b.Vertex(Ring(r, lift, a0), n0, {u0, v1}),
                     w = b.Vertex(Ring(r, lift, a1), n1, {u1, v1}), t = b.Vertex(Ring(r, -lift, a1), n1, {u1, v0});
            b.Tri(p, q, w);
            b.Tri(p, w, t);
        }
    }
    return b.Done(name);
}
}  // namespace

MeshPtr MakeSphere(float r, int segments, int rings) { return RoundShape(r, 0, segments, rings, "sphere"); }

// height is the full height, round ends included: r = 0.5 and height = 2 give a lift of 0.5. A
// height of 2 * r or less gives a plain sphere of radius r. rings counts one half, hence the
// doubling.
MeshPtr MakeCapsule(float r, float height, int segments, int rings) {
    float lift = std::max(0.0f, height * 0.5f - r);
    return RoundShape(r, lift, segments, rings * 2, "capsule");
}

MeshPtr MakeWedge(Vec3 s) {
    Builder b;
    Vec3 h = s * 0.5f;
    b.Quad({0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z});   // bottom
    b.Quad({0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0});    // back, full height
    b.Quad({0, 0, 0}, {h.x, 0, 0}, {0, h.y, h.z});     // slope from the back's top edge to the front's bottom edge
    Vec3 bb{0, -h.y, -h.z}, bt{0, h.y, -h.z}, fb{0, -h.y, h.z};
    Vec3 r{h.x, 0, 0};
    // The two ends list their corners in opposite order so that one faces +x and the other -x.
    // Their u is reversed as well, so the texture is not mirrored on one of them.
    b.FlatTri(r + bb, r + bt, r + fb, {0, 0}, {0, 1}, {1, 0});
    b.FlatTri(bb - r, fb - r, bt - r, {1, 0}, {0, 0}, {1, 1});
    return b.Done("wedge");
}

// A flat grid in the xz plane facing +y; size.y is the extent along z. Cells share their corners,
// as all normals are equal, so cx = 2 and cz = 1 make 6 vertices and 4 triangles.
MeshPtr MakePlane(Vec2 size, int cx, int cz) {
    cx = std::max(1, cx);
    cz = std::max(1, cz);
    Builder b;
    Vec3 up{0, 1, 0};
    for (int z = 0; z <= cz; ++z)
        for (int x = 0; x <= cx; ++x) {
            float u = static_cast<float>(x) / cx, v = static_cast<float>(z) / cz;
            b.Vertex({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, up, {u, v});
        }
    // Must match the order of the loops above, row by row along x: with cx = 2, at(1, 1) is 1 * 3
    // + 1 = 4.
    auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (cx + 1) + x); };
    for (int z = 0; z < cz; ++z)
        for (int x = 0; x < cx; ++x) {
            b.Tri(at(x, z), at(x, z + 1), at(x + 1, z + 1));
            b.Tri(at(x, z), at(x + 1, z + 1), at(x + 1, z));
        }
    return b.Done("plane");
}

// Ear clipping: cuts off a convex corner whose triangle holds no other outline point, until three
// points remain. The indices refer to the outline as passed in, but the triangles come out
// counter-clockwise whichever way it ran. A simple polygon of n points without flat corners gives
// n - 2 triangles; fewer than three points give none. The square 0, 1, 2, 3 yields (3, 0, 1), then
// (1, 2, 3).
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec2>& outline) {
    std::vector<uint32_t> out;
    size_t n = outline.size();
    if (n < 3) return out;
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
    // The tests below take a positive cross product as convex, which holds only when walking
    // counter-clockwise.
    if (SignedArea(outline) < 0) std::reverse(idx.begin(), idx.end());
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    auto inside = [&](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        // Points on an edge count as inside, so an ear that merely touches another vertex is
        // refused.
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    size_t guard = 0;
    // A pass either removes one corner or ends the loop, so the guard is only a backstop. Each
    // pass may test every corner against every point, so the cost grows steeply with long
    // outlines.
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
            Vec2 a = outline[idx[ip]], b = outline[idx[i]], c = outline[idx[in]];
            if (cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner: not an ear
            bool empty = true;
            for (size_t k = 0; k < idx.size() && empty; ++k)
                if (k != ip && k != i && k != in && inside(outline[idx[k]], a, b, c)) empty = false;
            if (!empty) continue;
            out.insert(out.end(), {idx[ip], idx[i], idx[in]});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon: keep what was found
    }
    if (idx.size() == 3 && cross(outline[idx[0]], outline[idx[1]], outline[idx[2]]) > 0)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

// The outline lies in the xy plane and is extruded along z, centred on 0. Fewer than three points
// give an empty mesh, not a null pointer.
MeshPtr MakeExtrusion(const std::vector<Vec2>& outlineIn, float depth, bool capped) {
    Builder b;
    if (outlineIn.size() < 3) return b.Done("extrusion");
    std::vector<Vec2> outline = outlineIn;
    // The side normals and the cap winding both rely on a counter-clockwise outline.
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    Vec2 lo = outline[0], hi = outline[0];
    float perimeter = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        lo = {std::min(lo.x, outline[i].x), std::min(lo.y, outline[i].y)};
        hi = {std::max(hi.x, outline[i].x), std::max(hi.y, outline[i].y)};
        perimeter += (outline[(i + 1) % outline.size()] - outline[i]).Length();
    }
    float run = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        float len = (q - p).Length();
        // An edge without length, as when the outline repeats its first point at the end, has no
        // direction to take a normal from.
        if (len < 1e-7f) continue;
        // The edge turned clockwise by a quarter, which points outward on a counter-clockwise
        // outline: the bottom edge from (0, 0) to (1, 0) gives (0, -1).
        Vec3 n = Vec3{q.y - p.y, -(q.x - p.x), 0}.Normalized();
        float u0 = perimeter > 0 ? run / perimeter : 0, u1 = perimeter > 0 ? (run + len) / perimeter : 1;
        run += len;
        uint32_t a = b.Vertex({p.x, p.y, z1}, n, {u0, 1}), c = b.Vertex({p.x, p.y, z0}, n, {u0, 0}),
                 d = b.Vertex({q.x, q.y, z0}, n, {u1, 0}), e = b.Vertex({q.x, q.y, z1}, n, {u1, 1});
        b.Tri(a, c, d);
        b.Tri(a, d, e);
    }
    if (capped) {
        // Run on the reoriented outline, since its indices must match the cap vertices added below
        // in that same order.
        std::vector<uint32_t> tris = TriangulatePolygon(outline);
        // The lower limit avoids dividing by zero when the outline has no width or height.
        Vec2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
        auto uv = [&](Vec2 p) { return Vec2{(p.x - lo.x) / span.x, (p.y - lo.y) / span.y}; };
        uint32_t front = static_cast<uint32_t>(b.m.positions.size());
        for (Vec2 p : outline) b.Vertex({p.x, p.y, z0}, {0, 0, -1}, uv(p));
        uint32_t back = static_cast<uint32_t>(b.m.positions.size());
        for (Vec2 p : outline) b.Vertex({p.x, p.y, z1}, {0, 0, 1}, uv(p));
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            // Counter-clockwise triangles face +z, so the cap at z1 keeps their order and the one
            // at z0 swaps two corners to face -z.
            b.Tri(back + tris[t], back + tris[t + 1], back + tris[t + 2]);
            b.Tri(front + tris[t], front + tris[t + 2], front + tris[t + 1]);
        }
    }
    return b.Done("extrusion");
}

// Profile points are (radius, y) and should climb for the surface to face outward; a falling
// profile faces the axis. The points (0, 0), (1, 0), (1, 2) make a disc facing down and then a
// wall, with v reaching 1/3 at the corner and 1 at the top. Each profile step has its own normals,
// so the surface is smooth around the axis but creased at the profile points. Fewer than two
// points give an empty mesh.
MeshPtr MakeLathe(const std::vector<Vec2>& profile, int segments) {
    segments = std::max(3, segments);
    Builder b;
    if (profile.size() < 2) return b.Done("lathe");
    float total = 0;
    for (size_t j = 0; j + 1 < profile.size(); ++j) total += (profile[j + 1] - profile[j]).Length();
    float run = 0;
    for (size_t j = 0; j + 1 < profile.size(); ++j) {
        Vec2 p = profile[j], q = profile[j + 1];
        float len = (q - p).Length();
        if (len < 1e-7f) continue;
        // Outward in the (radius, y) half-plane for a profile climbing upward.
        Vec2 n2 = Vec2{q.y - p.y, -(q.x - p.x)} / len;
        float v0 = total > 0 ? run / total : 0, v1 = total > 0 ? (run + len) / total : 1;
        run += len;
        for (int i = 0; i < segments; ++i) {
            float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
            float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
            Vec3 n0{n2.x * std::cos(a0), n2.y, n2.x * std::sin(a0)}, n1{n2.x * std::cos(a1), n2.y, n2.x * std::sin(a1)};
            uint32_t a = b.Vertex(Ring(p.x, p.y, a0), n0, {u0, v0}), c = b.Vertex(Ring(q.x, q.y, a0), n0, {u0, v1}),
                     d = b.Vertex(Ring(q.x, q.y, a1), n1, {u1, v1}), e = b.Vertex(Ring(p.x, p.y, a1), n1, {u1, v0});
            // Where an end of the step lies on the axis, its two vertices coincide. The triangle
            // that uses both of them would have no area and is left out.
            if (q.x > 1e-6f) b.Tri(a, c, d);
            if (p.x > 1e-6f) b.Tri(a, d, e);
        }
    }
    return b.Done("lathe");
}

// Returns the outline counter-clockwise, starting at the bottom right corner. A positive radius
// gives cornerSegments + 1 points per corner, so 4 segments make 20 points; radius 0 gives just
// the four corners.
std::vector<Vec2> RoundedRectOutline(Vec2 size, float radius, int cornerSegments) {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // size must not be negative, as std::clamp needs an upper bound no smaller than the lower one.
    radius = std::clamp(radius, 0.0f, std::min(hx, hy));
    cornerSegments = std::max(1, cornerSegments);
    std::vector<Vec2> pts;
    Vec2 centres[4] = {{hx - radius, -hy + radius}, {hx - radius, hy - radius}, {-hx + radius, hy - radius},
                       {-hx + radius, -hy + radius}};
    for (int c = 0; c < 4; ++c) {
        // Each arc covers a quarter turn and starts at the angle where the previous one ended: -90
        // degrees for the first corner, then 0, 90 and 180.
        float start = -kPi / 2 + c * kPi / 2;
        if (radius <= 0) {
            pts.push_back(centres[c]);
            continue;
        }
        for (int i = 0; i <= cornerSegments; ++i) {
            float a = start + (kPi / 2) * i / cornerSegments;
            pts.push_back(centres[c] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    return pts;
}

// Fills in what the part lacks (normal up, uv 0, white) for each vertex, so the builder's arrays
// stay equally long whatever mix of parts is added. The tint multiplies the part's colours.
MeshBuilder& MeshBuilder::Add(const MeshData& part, const Mat4& m, Color tint) {
    // Taken before any vertex is appended: after a part of 24 vertices, index 5 of the next one
    // becomes 29.
    auto base = static_cast<uint32_t>(data_.positions.size());
    // Normals by the inverse transpose, so non-uniform scale keeps them perpendicular.
    Mat4 inv = m.Inverse();
    bool hasColors = !part.colors.empty();
    for (size_t i = 0; i < part.positions.size(); ++i) {
        data_.positions.push_back(m.MultiplyPoint(part.positions[i]));
        Vec3 n = i < part.normals.size() ? part.normals[i] : Vec3{0, 1, 0};
        Vec3 tn{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z};
        data_.normals.push_back(tn.Normalized());
        data_.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2{0, 0});
        Color c = hasColors && i < part.colors.size() ? part.colors[i] : Color::White();
        data_.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    // A mirroring transform turns triangles inside out; flip them back.
    Vec3 c0{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, c1{m.at(0, 1), m.at(1, 1), m.at(2, 1)}, c2{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    // The determinant of the three axis columns; a scale of (-1, 1, 1) makes it -1. Two negative
    // axes cancel out, being only a rotation.
    bool mirrored = Dot(Cross(c0, c1), c2) < 0;
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
        if (mirrored) std::swap(b, c);
        data_.indices.insert(data_.indices.end(), {base + a, base + b, base + c});
    }
    return *this;
}

// A null part is skipped, so calls can be chained without checking each one.
MeshBuilder& MeshBuilder::Add(const MeshPtr& part, Vec3 position, Quat rotation, Vec3 scale, Color tint) {
    if (part) Add(*part, Mat4::TRS(position, rotation, scale), tint);
    return *this;
}

// Copies the data, so the builder can go on adding parts afterwards without changing meshes
// already built.
MeshPtr MeshBuilder::Build(std::string name) const {
    auto p = std::make_shared<MeshData>(data_);
    p->name = std::move(name);
    return p;
}

// Starts from the first point and not from a default box, which might take in a place the mesh
// never reaches. An empty mesh gives the default Bounds.
Bounds ComputeBounds(const MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    Bounds b{mesh.positions[0], mesh.positions[0]};
    for (Vec3 p : mesh.positions) b.Encapsulate(p);
    return b;
}

}  // namespace rs
