#include "content/carwash/car_meshes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/paint/paint_bake.h"
#include "platform/render/shapes.h"

namespace content {
namespace {

using rs::Color;
using rs::Vec2;
using rs::Vec3;

// --- Islands and their packing -----------------------------------------------------------------

// Triangles with flat (unfolded) coordinates in metres, grouped into islands; Pack() places the
// islands side by side in the unit square, all at one scale, with a gap between them.
class IslandMesh {
public:
    struct Island {
        std::vector<Vec3> p, n;
        std::vector<Vec2> f;
    };
    Island& Begin() { return islands_.emplace_back(); }
    // A triangle turned so that its front (clockwise seen from outside) faces `outward`.
    static void Tri(Island& is, Vec3 a, Vec3 b, Vec3 c, Vec2 fa, Vec2 fb, Vec2 fc, Vec3 outward) {
        Vec3 n = rs::Cross(b - a, c - a);
        if (n.SqrLength() < 1e-14f) return;
        if (rs::Dot(n, outward) < 0) {
            std::swap(b, c);
            std::swap(fb, fc);
            n = -n;
        }
        n = n.Normalized();
        is.p.insert(is.p.end(), {a, b, c});
        is.n.insert(is.n.end(), {n, n, n});
        is.f.insert(is.f.end(), {fa, fb, fc});
    }
    static void Quad(Island& is, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 fa, Vec2 fb, Vec2 fc, Vec2 fd, Vec3 outward) {
        Tri(is, a, b, c, fa, fb, fc, outward);
        Tri(is, a, c, d, fa, fc, fd, outward);
    }

    // Shelf packing at the largest scale that fits; `gapTexels` between islands at `size`.
    rs::MeshPtr Pack(const std::string& name, int size, float gapTexels, float& metresPerUv) const {
        struct Box {
            size_t island;
            Vec2 lo, extent;
        };
        std::vector<Box> boxes;
        for (size_t i = 0; i < islands_.size(); ++i) {
            if (islands_[i].f.empty()) continue;
            Vec2 lo = islands_[i].f[0], hi = lo;
            for (Vec2 f : islands_[i].f) {
                lo = {std::min(lo.x, f.x), std::min(lo.y, f.y)};
                hi = {std::max(hi.x, f.x), std::max(hi.y, f.y)};
            }
            boxes.push_back({i, lo, hi - lo});
        }
        std::stable_sort(boxes.begin(), boxes.end(),
                         [](const Box& a, const Box& b) { return a.extent.y > b.extent.y; });
        const float gap = gapTexels / static_cast<float>(size);
        std::vector<Vec2> origin(boxes.size());
        auto place = [&](float scale) {
            float x = gap, y = gap, row = 0;
            for (size_t k = 0; k < boxes.size(); ++k) {
                Vec2 e = boxes[k].extent * scale;
                if (x + e.x + gap > 1.0f && x > gap) {
                    x = gap;
                    y += row + gap;
                    row = 0;
                }
                origin[k] = {x, y};
                x += e.x + gap;
                row = std::max(row, e.y);
                if (x > 1.0f) return false;
            }
            return y + row + gap <= 1.0f;
        };
        float lo = 0.0f, hi = 100.0f;
        for (int it = 0; it < 40; ++it) {
            float mid = 0.5f * (lo + hi);
            (place(mid) ? lo : hi) = mid;
        }
        place(lo);
        metresPerUv = 1.0f / lo;
        auto m = std::make_shared<rs::MeshData>();
        m->name = name;
        for (size_t k = 0; k < boxes.size(); ++k) {
            const Island& is = islands_[boxes[k].island];
            for (size_t v = 0; v < is.p.size(); ++v) {
                m->indices.push_back(static_cast<uint32_t>(m->positions.size()));
                m->positions.push_back(is.p[v]);
                m->normals.push_back(is.n[v]);
                m->uvs.push_back(origin[k] + (is.f[v] - boxes[k].lo) * lo);
            }
        }
        return m;
    }

private:
    std::vector<Island> islands_;
};

// Colours per texel from the surface point and normal each texel shows; texels the seam fix
// fills take their neighbour's colour, so no black seams show at island edges.
rs::TexturePtr Coat(const rs::MeshPtr& mesh, int size, const std::function<Color(Vec3, Vec3)>& colour) {
    auto bake = rs::PaintBake::Build(*mesh, size, size, rs::PaintBake::kSeamFixTexels);
    auto tex = rs::Texture::Create(size, size, Color::Black());
    tex->name = mesh->name + "-coat";
    tex->filter = rs::FilterMode::Bilinear;
    tex->wrap = rs::WrapMode::Clamp;
    for (size_t i = 0; i < bake->coveredCount(); ++i) {
        uint32_t v = rs::PackRGBA8(colour(bake->position(i), bake->normal(i)));
        auto put = [&](uint32_t p) { std::memcpy(&tex->pixels[static_cast<size_t>(p) * 4], &v, 4); };
        put(bake->pixel(i));
        for (const uint32_t* d = bake->dependentsBegin(i); d != bake->dependentsEnd(i); ++d) put(*d);
    }
    tex->Touch();
    return tex;
}

// --- Shapes ------------------------------------------------------------------------------------

struct Shape {
    const char* name;
    float length, width, belt, roof;
    float tumble;     // how much narrower the roof is than the body, each side
    float clearance;  // underside of the sills above the ground
    float wheelR, frontAxle, rearAxle;
    float noseY, tailY;        // heights of the hood's front edge and the trunk's rear edge
    std::vector<Vec2> upper;   // (z, y): windshield base at the belt, over the roof, to the rear glass base
    std::vector<float> doors;  // z of the door seams
    Color paint;
};

// A polyline with its inner corners turned into arcs of up to `radius`; each arc is cut short
// where it would eat more than `maxCut` of the edges beside it (so a pane laid on an edge still
// lies on its straight part). The end points stay.
std::vector<Vec2> RoundCorners(const std::vector<Vec2>& pts, float radius, float maxCut, int segments = 4) {
    if (pts.size() < 3) return pts;
    std::vector<Vec2> out{pts.front()};
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        Vec2 p = pts[i], a = pts[i - 1] - p, b = pts[i + 1] - p;
        float la = a.Length(), lb = b.Length();
        if (la < 1e-4f || lb < 1e-4f) continue;
        a = a / la;
        b = b / lb;
        float cosAngle = std::clamp(a.x * b.x + a.y * b.y, -1.0f, 1.0f);
        float half = std::acos(cosAngle) * 0.5f;  // half the angle between the two edges
        if (half > rs::kPi * 0.5f - 0.02f) {      // nearly straight: nothing to round
            out.push_back(p);
            continue;
        }
        // The fillet meets each edge `cut` from the corner.
        float cut = std::min({radius / std::tan(half), maxCut, la * 0.45f, lb * 0.45f});
        Vec2 from = p + a * cut, to = p + b * cut;
        // A quadratic curve through the corner's two tangent points reads as the arc at this size.
        for (int k = 0; k <= segments; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(segments);
            float u = 1 - t;
            out.push_back(from * (u * u) + p * (2 * u * t) + to * (t * t));
        }
    }
    out.push_back(pts.back());
    return out;
}

// How far in from the bumpers the body's corners start to round in plan, and by how much.
constexpr float kCornerRun = 0.45f, kCornerIn = 0.16f;

struct Body {
    const Shape& s;
    float halfW() const { return s.width * 0.5f; }
    // Half width at height y: full along the body, narrowing up the greenhouse.
    // Half width at height y and z along the car: full along the body, narrowing up the
    // greenhouse and, in plan, rounding in toward the bumpers' corners.
    float HalfAt(float y, float z) const {
        float end = std::max(0.0f, std::fabs(z) - (s.length * 0.5f - kCornerRun)) / kCornerRun;
        return halfW() - s.tumble * std::clamp((y - s.belt) / (s.roof - s.belt), 0.0f, 1.0f) -
               kCornerIn * end * end;
    }
    float ArchRadius() const { return s.wheelR + 0.07f; }

    // The profile in three runs, rounded: the nose from the front sill over the bonnet to the
    // windshield's foot, the greenhouse over the roof to the rear glass's foot, and the tail from
    // there over the boot down to the rear sill. The feet, where the greenhouse meets the body
    // at the belt, stay sharp: the body's sides below the belt are cut along the line between
    // them.
    std::vector<Vec2> Nose() const {
        float L = s.length * 0.5f;
        return RoundCorners({{L - 0.06f, s.clearance + 0.06f},
                             {L + 0.02f, s.clearance + 0.26f},
                             {L - 0.02f, s.noseY - 0.1f},
                             {L - 0.22f, s.noseY},
                             s.upper.front()},
                            0.22f, 0.2f);
    }
    std::vector<Vec2> Greenhouse() const { return RoundCorners(s.upper, 0.3f, 0.06f); }
    std::vector<Vec2> Tail() const {
        float L = s.length * 0.5f;
        return RoundCorners({s.upper.back(),
                             {-L + 0.18f, s.tailY},
                             {-L - 0.01f, s.tailY - 0.1f},
                             {-L + 0.02f, s.clearance + 0.28f},
                             {-L + 0.07f, s.clearance + 0.06f}},
                            0.18f, 0.16f);
    }
    // The outline over the top: front sill, nose, bonnet, greenhouse, boot, tail, rear sill.
    std::vector<Vec2> TopOutline() const {
        std::vector<Vec2> nose = Nose(), green = Greenhouse(), tail = Tail();
        std::vector<Vec2> o(nose.begin(), nose.end() - 1);
        o.insert(o.end(), green.begin(), green.end());
        o.insert(o.end(), tail.begin() + 1, tail.end());
        return o;
    }
    // The arch over an axle, from its rear foot over the top to its front foot.
    std::vector<Vec2> Arch(float axle) const {
        std::vector<Vec2> a;
        float r = ArchRadius();
        for (int k = 0; k <= 6; ++k) {
            float t = rs::kPi * static_cast<float>(k) / 6.0f;
            a.push_back({axle - r * std::cos(t), s.wheelR + r * std::sin(t) * 0.92f});
        }
        return a;
    }
    // The body side below the belt, as one closed outline (nose to tail over the top, back along
    // the sills with the arches cut in).
    std::vector<Vec2> LowerSide() const {
        // The greenhouse's inner points sit above the belt: the side runs from foot to foot.
        std::vector<Vec2> nose = Nose(), tail = Tail();
        std::vector<Vec2> o(nose.begin(), nose.end());
        o.insert(o.end(), tail.begin(), tail.end());
        // Back along the sills from the tail to the nose, over the arches.
        float c = s.clearance;
        float r = ArchRadius();
        o.push_back({s.rearAxle - r, c});
        for (Vec2 p : Arch(s.rearAxle)) o.push_back(p);
        o.push_back({s.rearAxle + r, c});
        o.push_back({s.frontAxle - r, c});
        for (Vec2 p : Arch(s.frontAxle)) o.push_back(p);
        o.push_back({s.frontAxle + r, c});
        return o;
    }
};

Vec3 SidePoint(const Body& b, Vec2 zy, float side, float out = 0) {
    return {side * (b.HalfAt(zy.y, zy.x) + out), zy.y, zy.x};
}

std::vector<Vec2> ClipZ(const std::vector<Vec2>& poly, float cut, bool above);

// A closed outline in (z, y) on one side of the car as triangles of an island. It is cut across
// into slabs where the body rounds in toward its corners, so that the side follows that curve
// instead of cutting straight through it.
void SideFace(IslandMesh::Island& is, const Body& b, const std::vector<Vec2>& outline, float side, float out) {
    const float L = b.s.length * 0.5f;
    std::vector<float> cuts;
    for (int k = 0; k < 3; ++k) cuts.push_back(-L + kCornerRun - 0.15f * static_cast<float>(k));
    std::reverse(cuts.begin(), cuts.end());
    for (int k = 0; k < 3; ++k) cuts.push_back(L - kCornerRun + 0.15f * static_cast<float>(k));
    for (size_t slab = 0; slab <= cuts.size(); ++slab) {
        std::vector<Vec2> piece = outline;
        if (slab > 0) piece = ClipZ(piece, cuts[slab - 1], true);
        if (slab < cuts.size()) piece = ClipZ(piece, cuts[slab], false);
        if (piece.size() < 3) continue;
        std::vector<uint32_t> tris = rs::TriangulatePolygon(piece);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            Vec2 a = piece[tris[t]], c = piece[tris[t + 1]], d = piece[tris[t + 2]];
            // Flat coordinates: along the car and up; mirrored on the left so both read the same way.
            auto flat = [&](Vec2 p) { return Vec2{side * p.x, p.y}; };
            IslandMesh::Tri(is, SidePoint(b, a, side, out), SidePoint(b, c, side, out), SidePoint(b, d, side, out),
                            flat(a), flat(c), flat(d), {side, 0, 0});
        }
    }
}

// Part of a polygon on one side of the line z = cut (keep z >= cut when `above`).
std::vector<Vec2> ClipZ(const std::vector<Vec2>& poly, float cut, bool above) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        bool ina = above ? a.x >= cut : a.x <= cut, inb = above ? b.x >= cut : b.x <= cut;
        if (ina) out.push_back(a);
        if (ina != inb) {
            float t = (cut - a.x) / (b.x - a.x);
            out.push_back({cut, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

// Shrinks a convex outline toward its centre by about `by` metres.
std::vector<Vec2> Inset(const std::vector<Vec2>& poly, float by) {
    Vec2 c{};
    for (Vec2 p : poly) c += p;
    c = c / static_cast<float>(poly.size());
    std::vector<Vec2> out;
    for (Vec2 p : poly) {
        Vec2 d = p - c;
        float l = d.Length();
        out.push_back(l > by * 1.5f ? c + d * ((l - by) / l) : c + d * 0.3f);
    }
    return out;
}

WashPartMesh BodyPart(const Shape& s, int textureSize) {
    Body b{s};
    IslandMesh im;
    // The two sides: the lower body and the greenhouse as one island each side.
    for (float side : {-1.0f, 1.0f}) {
        IslandMesh::Island& is = im.Begin();
        SideFace(is, b, b.LowerSide(), side, 0);
        SideFace(is, b, b.Greenhouse(), side, 0);
    }
    // Over the top, nose to tail, cut into islands of about 1.7 m.
    std::vector<Vec2> top = b.TopOutline();
    Vec2 centre{(s.frontAxle + s.rearAxle) * 0.5f, (s.clearance + s.roof) * 0.5f};
    IslandMesh::Island* is = &im.Begin();
    float along = 0;
    for (size_t i = 0; i + 1 < top.size(); ++i) {
        Vec2 a = top[i], c = top[i + 1];
        float len = (c - a).Length();
        if (along > 0 && along + len > 1.7f) {
            is = &im.Begin();
            along = 0;
        }
        Vec2 mid = (a + c) * 0.5f, d = c - a;
        Vec2 perp{-d.y, d.x};
        if (perp.x * (mid.x - centre.x) + perp.y * (mid.y - centre.y) < 0) perp = perp * -1.0f;
        Vec3 outward{0, perp.y, perp.x};
        float wa = b.HalfAt(a.y, a.x), wc = b.HalfAt(c.y, c.x);
        IslandMesh::Quad(*is, {-wa, a.y, a.x}, {wa, a.y, a.x}, {wc, c.y, c.x}, {-wc, c.y, c.x}, {-wa, along},
                         {wa, along}, {wc, along + len}, {-wc, along + len}, outward);
        along += len;
    }
    WashPartMesh part;
    // Arch liners, a hand's depth into the body from each side. They face the wheels, where no
    // spray from a standing player reaches, so they are a mesh of their own that takes no layer.
    auto liners = std::make_shared<rs::MeshData>();
    liners->name = std::string(s.name) + "-liners";
    for (float axle : {s.frontAxle, s.rearAxle})
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Vec2> arch = b.Arch(axle);
            float x0 = side * b.halfW(), x1 = side * (b.halfW() - 0.3f);
            for (size_t i = 0; i + 1 < arch.size(); ++i) {
                Vec2 a = arch[i], c = arch[i + 1];
                Vec2 mid = (a + c) * 0.5f;
                Vec3 inward = Vec3{0, s.wheelR - mid.y, axle - mid.x}.Normalized();  // faces the wheel
                Vec3 q[4] = {{x0, a.y, a.x}, {x1, a.y, a.x}, {x1, c.y, c.x}, {x0, c.y, c.x}};
                if (rs::Dot(rs::Cross(q[1] - q[0], q[2] - q[0]), inward) < 0) std::swap(q[1], q[3]);
                for (int t : {0, 1, 2, 0, 2, 3}) {
                    liners->indices.push_back(static_cast<uint32_t>(liners->positions.size()));
                    liners->positions.push_back(q[t]);
                    liners->normals.push_back(inward);
                    liners->uvs.push_back({0, 0});
                }
            }
        }
    part.liners = liners;
    part.name = "Body";
    part.textureSize = textureSize;
    part.mesh = im.Pack(std::string(s.name) + "-body", part.textureSize, 10, part.metresPerUv);
    const float hw = b.halfW();
    part.coat = Coat(part.mesh, part.textureSize, [&s, hw](Vec3 p, Vec3 n) {
        const Color trim = Color::Hex(0x2a2c30), lamp = Color::Hex(0xfff3c4), tail = Color::Hex(0xc0201a);
        float ax = std::fabs(p.x);
        if (p.y < s.clearance + 0.12f) return trim;  // sills and bumper bottoms
        if (n.z > 0.35f) {
            if (p.y > s.noseY - 0.22f && p.y < s.noseY - 0.06f && ax > hw - 0.5f && ax < hw - 0.1f) return lamp;
            if (p.y > s.clearance + 0.16f && p.y < s.noseY - 0.14f && ax < hw - 0.55f) return trim;  // grille
        }
        if (n.z < -0.35f && p.y > s.tailY - 0.24f && p.y < s.tailY - 0.08f && ax > hw - 0.42f && ax < hw - 0.08f)
            return tail;
        if (std::fabs(n.x) > 0.8f && p.y < s.belt - 0.03f && p.y > s.clearance + 0.12f) {
            for (float z : s.doors)
                if (std::fabs(p.z - z) < 0.012f) return s.paint * 0.55f + Color(0, 0, 0, 0.45f);
            if (s.doors.size() > 1 && p.y > s.belt - 0.2f && p.y < s.belt - 0.14f &&
                std::fabs(p.z - (s.doors[1] + 0.2f)) < 0.09f)
                return trim;  // door handle
        }
        return s.paint;
    });
    return part;
}

WashPartMesh GlassPart(const Shape& s, int textureSize) {
    Body b{s};
    IslandMesh im;
    const float out = 0.012f;
    // Windshield and rear glass: the first and last greenhouse edges, inset.
    auto pane = [&](Vec2 a, Vec2 c) {
        Vec2 d = c - a;
        float len = d.Length();
        Vec2 u = d / len;
        a = a + u * 0.07f;
        c = c - u * 0.07f;
        len -= 0.14f;
        Vec2 perp{-d.y, d.x};
        if (perp.y < 0) perp = perp * -1.0f;  // the glass faces up and out
        perp = perp / perp.Length();
        Vec3 outward{0, perp.y, perp.x};
        Vec3 lift = outward * out;
        float wa = b.HalfAt(a.y, a.x) - 0.08f, wc = b.HalfAt(c.y, c.x) - 0.08f;
        IslandMesh::Island& is = im.Begin();
        IslandMesh::Quad(is, Vec3{-wa, a.y, a.x} + lift, Vec3{wa, a.y, a.x} + lift, Vec3{wc, c.y, c.x} + lift,
                         Vec3{-wc, c.y, c.x} + lift, {-wa, 0}, {wa, 0}, {wc, len}, {-wc, len}, outward);
    };
    pane(s.upper[0], s.upper[1]);
    pane(s.upper[s.upper.size() - 2], s.upper.back());
    // Side windows: the greenhouse cut at the pillar behind the front door.
    float pillar = s.doors.size() > 1 ? s.doors[1] : 0.0f;
    for (float side : {-1.0f, 1.0f})
        for (bool front : {true, false}) {
            std::vector<Vec2> w = ClipZ(b.Greenhouse(), front ? pillar + 0.05f : pillar - 0.05f, front);
            // The greenhouse is closed along the belt; lift the sill line a little.
            for (Vec2& p : w) p.y = std::max(p.y, s.belt + 0.04f);
            w = Inset(w, 0.06f);
            if (w.size() < 3) continue;
            SideFace(im.Begin(), b, w, side, out);
        }
    WashPartMesh part;
    part.name = "Glass";
    part.textureSize = textureSize;
    part.mesh = im.Pack(std::string(s.name) + "-glass", part.textureSize, 8, part.metresPerUv);
    part.coat = Coat(part.mesh, part.textureSize, [](Vec3 p, Vec3) {
        // A faint gradient, darker at the top, as tinted glass reads.
        return Lerp(Color::Hex(0x3a5566), Color::Hex(0x18242e), std::clamp((p.y - 0.9f) / 0.7f, 0.0f, 1.0f));
    });
    return part;
}

WashPartMesh WheelPart(const Shape& s, const char* name, float side, float axle, int textureSize) {
    const float R = s.wheelR, width = 0.24f;
    const float xOut = side * (s.width * 0.5f - 0.02f), xIn = xOut - side * width;
    const Vec3 centre{xOut, R, axle};
    const int segments = 18;
    IslandMesh im;
    auto at = [&](float angle, float r, float x) {
        return Vec3{x, R + r * std::sin(angle), axle + r * std::cos(angle)};
    };
    // Tread in two halves (a band unrolled, cut across twice).
    for (int half = 0; half < 2; ++half) {
        IslandMesh::Island& is = im.Begin();
        for (int k = half * segments / 2; k < (half + 1) * segments / 2; ++k) {
            float a0 = 2 * rs::kPi * k / segments, a1 = 2 * rs::kPi * (k + 1) / segments;
            Vec3 outward{0, std::sin((a0 + a1) * 0.5f), std::cos((a0 + a1) * 0.5f)};
            float u0 = R * a0, u1 = R * a1;
            IslandMesh::Quad(is, at(a0, R, xOut), at(a0, R, xIn), at(a1, R, xIn), at(a1, R, xOut), {u0, 0}, {u0, width},
                             {u1, width}, {u1, 0}, outward);
        }
    }
    // Outer face: tyre wall, then the rim set in a little, then the hub.
    {
        IslandMesh::Island& is = im.Begin();
        const float rim = R * 0.64f, hub = R * 0.2f, inset = side * -0.035f;
        Vec3 outward{side, 0, 0};
        auto flat = [&](Vec3 p) { return Vec2{side * (p.z - axle), p.y - R}; };
        for (int k = 0; k < segments; ++k) {
            float a0 = 2 * rs::kPi * k / segments, a1 = 2 * rs::kPi * (k + 1) / segments;
            Vec3 o0 = at(a0, R, xOut), o1 = at(a1, R, xOut), r0 = at(a0, rim, xOut), r1 = at(a1, rim, xOut);
            Vec3 i0 = at(a0, rim * 0.96f, xOut + inset), i1 = at(a1, rim * 0.96f, xOut + inset);
            Vec3 h0 = at(a0, hub, xOut + inset * 0.6f), h1 = at(a1, hub, xOut + inset * 0.6f);
            Vec3 c = centre + Vec3{inset * 0.5f, 0, 0};
            IslandMesh::Quad(is, o0, o1, r1, r0, flat(o0), flat(o1), flat(r1), flat(r0), outward);
            IslandMesh::Quad(is, r0, r1, i1, i0, flat(r0), flat(r1), flat(i1), flat(i0), outward);
            IslandMesh::Quad(is, i0, i1, h1, h0, flat(i0), flat(i1), flat(h1), flat(h0), outward);
            IslandMesh::Tri(is, h0, h1, c, flat(h0), flat(h1), flat(c), outward);
        }
    }
    WashPartMesh part;
    part.name = name;
    part.textureSize = textureSize;
    part.mesh = im.Pack(std::string(s.name) + "-" + name, part.textureSize, 8, part.metresPerUv);
    part.coat = Coat(part.mesh, part.textureSize, [=](Vec3 p, Vec3 n) {
        const Color tyre = Color::Hex(0x1d1e21), rimSilver = Color::Hex(0xc4cad0), rimDark = Color::Hex(0x55595e);
        float dy = p.y - R, dz = p.z - axle, r = std::sqrt(dy * dy + dz * dz);
        if (std::fabs(n.x) < 0.5f) return tyre * 1.15f + Color(0, 0, 0, -0.15f);  // the tread
        if (r > R * 0.66f) return r > R * 0.95f ? tyre * 1.3f + Color(0, 0, 0, -0.3f) : tyre;
        if (r < R * 0.12f) return rimDark;
        // Five spokes with dark gaps between them.
        float a = std::atan2(dy, dz) / (2 * rs::kPi) * 5.0f;
        float f = a - std::floor(a);
        if (r > R * 0.26f && r < R * 0.58f && std::fabs(f - 0.5f) < 0.28f) return rimDark;
        return rimSilver;
    });
    return part;
}

// `detail` 1 gives the painted parts' textures (the body at 512, the rest at 256); the station's
// fuel cars, which nobody paints on, take half.
WashCarModel Build(const Shape& s, int detail = 2) {
    WashCarModel car;
    car.name = s.name;
    car.size = {s.width, s.roof, s.length};
    car.parts[kWashBody] = BodyPart(s, 256 * detail);
    const float hw = 1.0f;
    const int small = 128 * detail;
    car.parts[kWashBackLeft] = WheelPart(s, "BackLeft", -hw, s.rearAxle, small);
    car.parts[kWashBackRight] = WheelPart(s, "BackRight", hw, s.rearAxle, small);
    car.parts[kWashFrontLeft] = WheelPart(s, "FrontLeft", -hw, s.frontAxle, small);
    car.parts[kWashFrontRight] = WheelPart(s, "FrontRight", hw, s.frontAxle, small);
    car.parts[kWashGlass] = GlassPart(s, small);
    return car;
}

std::vector<Shape> Shapes() {
    std::vector<Shape> v;
    // A small hatchback: short nose, the roof running nearly to the tail.
    v.push_back({"WashHatchback",
                 3.9f,
                 1.74f,
                 0.98f,
                 1.48f,
                 0.13f,
                 0.24f,
                 0.31f,
                 1.26f,
                 -1.2f,
                 0.86f,
                 0.98f,
                 {{0.75f, 0.98f}, {-0.05f, 1.48f}, {-1.35f, 1.46f}, {-1.7f, 0.98f}},
                 {0.62f, -0.5f},
                 Color::Hex(0xd23b2f)});
    // A saloon: long hood and a separate boot.
    v.push_back({"WashSedan",
                 4.5f,
                 1.8f,
                 0.96f,
                 1.44f,
                 0.14f,
                 0.22f,
                 0.33f,
                 1.45f,
                 -1.35f,
                 0.84f,
                 0.92f,
                 {{0.9f, 0.96f}, {0.1f, 1.44f}, {-0.85f, 1.44f}, {-1.45f, 0.96f}},
                 {0.6f, -0.4f, -1.05f},
                 Color::Hex(0x2f6fc0)});
    // An estate on big wheels, boxy to the back. Like every wash car its roof stays below a
    // standing player's eyes (1.62 m), or no spray from the floor could reach the top of it.
    v.push_back({"WashSuv",
                 4.6f,
                 1.9f,
                 1.0f,
                 1.54f,
                 0.12f,
                 0.3f,
                 0.38f,
                 1.45f,
                 -1.45f,
                 0.95f,
                 1.0f,
                 {{1.0f, 1.0f}, {0.4f, 1.54f}, {-1.95f, 1.52f}, {-2.1f, 1.02f}},
                 {0.75f, -0.3f, -1.2f},
                 Color::Hex(0xe9e6df)});
    return v;
}

}  // namespace

// The fuel customers' bodies: the hatchback and the saloon of the wash a little wider (the
// nozzle's filler hole sits on the flank at the station's width), and a tall van.
Shape FuelShape(FuelCarShape which, Color paint) {
    std::vector<Shape> wash = Shapes();
    Shape s = which == FuelCarShape::Sedan ? wash[1] : wash[0];
    if (which == FuelCarShape::Van)
        s = {"FuelVan", 4.6f, 1.86f, 1.05f, 1.95f, 0.08f, 0.26f, 0.36f, 1.5f, -1.5f, 1.0f, 1.02f,
             {{1.15f, 1.05f}, {0.45f, 1.9f}, {-1.95f, 1.93f}, {-2.05f, 1.08f}}, {0.75f, -0.4f}, paint};
    s.width = 1.86f;
    s.name = which == FuelCarShape::Hatch ? "FuelHatch" : which == FuelCarShape::Sedan ? "FuelSedan" : "FuelVan";
    s.paint = paint;
    return s;
}

const WashCarModel& FuelCarModel(FuelCarShape shape, Color paint) {
    static std::mutex lock;
    static std::map<std::pair<int, uint32_t>, std::unique_ptr<WashCarModel>> made;
    std::lock_guard<std::mutex> hold(lock);
    auto& slot = made[{static_cast<int>(shape), rs::PackRGBA8(paint)}];
    if (!slot) slot = std::make_unique<WashCarModel>(Build(FuelShape(shape, paint), 1));
    return *slot;
}

const std::vector<WashCarModel>& WashCarModels() {
    static const std::vector<WashCarModel> models = [] {
        std::vector<WashCarModel> out;
        for (const Shape& s : Shapes()) out.push_back(Build(s));
        return out;
    }();
    return models;
}

}  // namespace content
