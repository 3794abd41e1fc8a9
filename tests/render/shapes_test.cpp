// Procedural meshes: closed shapes enclose their volume with outward, clockwise-seen-from-outside
// triangles, normals agree with the faces, texture coordinates stay in [0, 1].
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/shapes.h"

using namespace rs;

namespace {

// Signed volume by the divergence theorem: positive only when every face points outward.
double SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        // Each triangle spans a tetrahedron with the origin, of signed volume a·(b×c)/6. Faces
        // turned towards the origin subtract what lies outside the shape, so the origin need not
        // be inside, but the mesh must be closed.
        v += Dot(a, Cross(b, c)) / 6.0;
    }
    return v;
}

// The ASSERT macros leave only this function, which must return void for them; the caller carries
// on. Sizes are asserted first because the loops below index normals and uvs by position index.
void ExpectWellFormed(const MeshData& m, const std::string& what) {
    ASSERT_FALSE(m.positions.empty()) << what;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << what;
    ASSERT_EQ(m.uvs.size(), m.positions.size()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    // Faults are counted and reported once per kind, so a bad mesh gives a few messages instead of
    // one for each vertex.
    int badNormal = 0, badUv = 0, degenerate = 0, disagree = 0;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        if (std::fabs(m.normals[i].Length() - 1.0f) > 1e-3f) ++badNormal;
        Vec2 uv = m.uvs[i];
        if (uv.x < -1e-5f || uv.x > 1 + 1e-5f || uv.y < -1e-5f || uv.y > 1 + 1e-5f) ++badUv;
    }
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        // The indices are checked before they are used to read positions and normals below.
        ASSERT_LT(m.indices[t], m.positions.size());
        ASSERT_LT(m.indices[t + 1], m.positions.size());
        ASSERT_LT(m.indices[t + 2], m.positions.size());
        Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        Vec3 face = Cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. With no area there is no facing
        // to compare normals with, so the triangle is counted and skipped.
        if (face.Length() < 1e-9f) {
            ++degenerate;
            continue;
        }
        // Smooth shapes have normals that differ from the flat face, so each needs only to be less
        // than 90 degrees away from it.
        for (int k = 0; k < 3; ++k)
            if (Dot(face, m.normals[m.indices[t + k]]) <= 0) ++disagree;
    }
    EXPECT_EQ(badNormal, 0) << what << ": normals of unit length";
    EXPECT_EQ(badUv, 0) << what << ": texture coordinates in [0, 1]";
    EXPECT_EQ(degenerate, 0) << what << ": triangles with no area";
    EXPECT_EQ(disagree, 0) << what << ": vertex normals on the side the winding says is outside";
}

struct ClosedCase {
    std::string name;
    std::function<MeshPtr()> make;
    double volume;     // expected enclosed volume
    double tolerance;  // relative
};

TEST(Shapes, ClosedShapesAreWellFormedAndEncloseTheirVolume) {
    constexpr double pi = 3.14159265358979;
    // Area of a regular n-gon inscribed in radius r, as n triangles of r²·sin(2π/n)/2. Eight sides
    // at r 0.5 give 0.707, so the faceted cylinder of height 2 holds 1.414, not the round 1.571.
    // Sphere and capsule are compared with the ideal round volume instead, hence their 3 percent.
    auto polygonArea = [](int n, double r) { return 0.5 * n * r * r * std::sin(2 * pi / n); };
    // Listed counter-clockwise: a 2 by 1 foot plus a 1 by 2 upright. Extruded by 0.5 it holds 2,
    // and the reversed copy must come out the same, not inside out.
    std::vector<Vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // concave, area 4
    std::vector<ClosedCase> cases = {
        {"box", [] { return MakeBox({1, 2, 3}); }, 6.0, 1e-5},
        {"faceted cylinder", [] { return MakeCylinder(0.5f, 2, 8, false); }, polygonArea(8, 0.5) * 2, 1e-4},
        {"smooth cylinder", [] { return MakeCylinder(1, 1, 24, true); }, polygonArea(24, 1), 1e-4},
        {"cone", [] { return MakeCone(1, 3, 16); }, polygonArea(16, 1) * 3 / 3, 1e-4},
        {"sphere", [] { return MakeSphere(1, 32, 16); }, 4.0 / 3 * pi, 0.03},
        {"capsule", [] { return MakeCapsule(0.5f, 3, 24, 6); }, pi * 0.25 * 2 + 4.0 / 3 * pi * 0.125, 0.03},
        {"wedge", [] { return MakeWedge({2, 1, 4}); }, 4.0, 1e-5},
        {"extruded L", [ell] { return MakeExtrusion(ell, 0.5f); }, 2.0, 1e-5},
        {"extruded L, clockwise", [ell] { return MakeExtrusion({ell.rbegin(), ell.rend()}, 0.5f); }, 2.0, 1e-5},
        {"lathe", [] { return MakeLathe({{0, 0}, {1, 0}, {1, 2}, {0, 2}}, 16); }, polygonArea(16, 1) * 2, 1e-4},
        {"rounded slab", [] { return MakeExtrusion(RoundedRectOutline({2, 1}, 0.25f, 4), 0.1f); },
         (2 - (4 - pi) * 0.0625) * 0.1, 0.01},
    };
    for (const ClosedCase& c : cases) {
        MeshPtr m = c.make();
        ExpectWellFormed(*m, c.name);
        // The tolerance is scaled by the volume: for the sphere, 0.03 of 4.19 allows about 0.126
        // either way.
        EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.tolerance) << c.name;
    }
}

TEST(Shapes, PlaneFacesUpAndCoversItsSize) {
    MeshPtr p = MakePlane({4, 2}, 3, 2);
    ExpectWellFormed(*p, "plane");
    // 3 by 2 cells of two triangles each.
    EXPECT_EQ(p->triangleCount(), 12u);
    Bounds b = ComputeBounds(*p);
    // The plane is centred on the origin, so size 4 by 2 runs from -2 to 2 in x and -1 to 1 in z.
    EXPECT_FLOAT_EQ(b.min.x, -2);
    EXPECT_FLOAT_EQ(b.max.z, 1);
    for (Vec3 n : p->normals) EXPECT_EQ(n, Vec3(0, 1, 0));
    Vec3 a = p->positions[p->indices[0]], c = p->positions[p->indices[1]], d = p->positions[p->indices[2]];
    EXPECT_GT(Cross(c - a, d - a).y, 0) << "clockwise seen from above";
}

TEST(Shapes, TriangulationCoversConcavePolygonsInEitherWinding) {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Radii alternate between 1 and 0.4 every 36 degrees, which makes a five-pointed star
        // whose inner corners are reflex.
        float a = i * 3.14159265f / 5, r = i % 2 ? 0.4f : 1.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    auto area = [](const std::vector<Vec2>& p, const std::vector<uint32_t>& tris) {
        double s = 0;
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            Vec2 a = p[tris[t]], b = p[tris[t + 1]], c = p[tris[t + 2]];
            // Signed area: a clockwise triangle would subtract and pull the sum below the
            // polygon's own area.
            s += 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        }
        return s;
    };
    double polygon = 0;
    // Shoelace sum; j trails i by one and starts at the last point, so the closing edge is counted
    // too.
    for (size_t i = 0, j = star.size() - 1; i < star.size(); j = i++) polygon += 0.5 * (star[j].x * star[i].y - star[i].x * star[j].y);
    for (bool reversed : {false, true}) {
        std::vector<Vec2> p = star;
        if (reversed) std::reverse(p.begin(), p.end());
        auto tris = TriangulatePolygon(p);
        // A simple polygon of n corners splits into n - 2 triangles: 10 corners give 8, or 24
        // indices.
        EXPECT_EQ(tris.size(), (p.size() - 2) * 3);
        EXPECT_NEAR(area(p, tris), std::fabs(polygon), 1e-4) << "every triangle counter-clockwise, none overlapping";
    }
    // Two points enclose nothing, so the result is an empty list.
    EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 1}}).empty());
}

TEST(Shapes, BuilderMergesPartsAndKeepsMirroredPartsOutward) {
    MeshBuilder b;
    b.Add(MakeBox(), {0, 0, 0}, Quat::Identity(), {1, 1, 1}, Color{1, 0, 0, 1});
    // A negative scale on one axis reverses the winding, so the builder has to turn these
    // triangles back. The volumes are then 1 + 2 = 3; left inside out, the second box would give 1
    // - 2 = -1.
    b.Add(MakeBox(), {3, 0, 0}, Quat::Euler(0, 30, 0), {-1, 2, 1}, Color{0, 0, 1, 1});  // mirrored
    MeshPtr m = b.Build("two");
    ExpectWellFormed(*m, "merged");
    EXPECT_NEAR(SignedVolume(*m), 3.0, 1e-4);
    ASSERT_EQ(m->colors.size(), m->positions.size());
    // Parts are appended in the order added, so the first vertex is red and the last blue.
    EXPECT_EQ(m->colors.front(), Color(1, 0, 0, 1));
    EXPECT_EQ(m->colors.back(), Color(0, 0, 1, 1));
    Bounds bb = ComputeBounds(*m);
    // The second box is 2 high and centred on y 0, so its top is at 1; turning about y leaves
    // heights alone.
    EXPECT_NEAR(bb.max.y, 1.0f, 1e-5f);
}

}  // namespace
