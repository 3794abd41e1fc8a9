// Where a stamp lands: across UV seams, never off the surface, in world units whatever the
// model's transform, and only on enabled paintables.
#include <cmath>
#include <functional>
#include <set>

#include "tests/paint/paint_fixture.h"

using namespace paintfix;
using rs::Vec2;
using rs::Vec3;

namespace {

// Turns a row-major pixel index into the UV of that texel's centre; the half texel keeps the
// result off cell borders. With a width and height of 128, pixel 130 is column 2, row 1, so the UV
// is (2.5/128, 1.5/128).
Vec2 UvOfPixel(const rs::PaintBake& b, uint32_t p) {
    return {(static_cast<float>(p % b.width()) + 0.5f) / b.width(),
            (static_cast<float>(p / b.width()) + 0.5f) / b.height()};
}

// Undoes the cell layout of Cube() by truncation: (0.83, 0.25) gives 2 + 3 * 0 = 2, the +Y face.
// It expects u and v below 1.
int CubeIsland(Vec2 uv) {
    return static_cast<int>(uv.x * 3) + 3 * static_cast<int>(uv.y * 2);
}
// Strip start, strip end (the two sides of the cut), top cap, bottom cap.
int CylinderIsland(Vec2 uv) {
    // The side strip ends at v 0.45 and the caps start at 0.73 - 0.2 = 0.53, so 0.5 parts them.
    // The strip is one island; halving it at u 0.5 lets a case demand paint on both sides of the
    // cut.
    if (uv.y < 0.5f) return uv.x < 0.5f ? 0 : 1;
    return uv.x < 0.5f ? 2 : 3;
}

// One ball and the islands it must paint. `point` is compared with bake positions directly, which
// holds because the test leaves the model at the origin, unturned and unscaled. `normal` may have
// any length above zero, as the test normalizes it.
struct SeamCase {
    const char* name;
    std::function<rs::MeshPtr()> mesh;
    std::function<int(Vec2)> island;
    Vec3 point, normal;
    float radius;
    std::set<int> islands;  // every island the ball must reach
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const SeamCase& c, std::ostream* os) {
    *os << c.name;
}

class SeamTest : public PaintTest, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(SeamTest, BallPaintsEveryIslandItMeetsAndNothingElse) {
    const SeamCase& c = GetParam();
    for (rs::PaintMesh option : {rs::PaintMesh::AsIs, rs::PaintMesh::AutoSeamFix}) {
        rs::Loop::Reset();
        Model m = MakeModel(c.mesh(), 128, option);
        const bool fix = option == rs::PaintMesh::AutoSeamFix;
        SCOPED_TRACE(fix ? "seam fix" : "as is");
        ASSERT_GT(m.paintable->Stamp(c.point, c.normal.Normalized(), Eraser(c.radius)), 0u);
        // The texel margin has to follow the option, just as the painted mesh does, or the texels
        // checked below would not be those of this model.
        const rs::PaintBake& bake =
            *m.texture->BakeFor(m.paintable->paintedMesh(), fix ? rs::PaintBake::kSeamFixTexels : 0);

        std::set<int> reached;
        for (size_t i = 0; i < bake.coveredCount(); ++i) {
            // Texels within 0.001 of the ball's surface are left unjudged, since rounding may tip
            // them either way. For radius 0.2, those nearer than 0.199 must be 0 and those beyond
            // 0.201 must be 255.
            float d = rs::Distance(bake.position(i), c.point);
            uint8_t a = AlphaAt(*m.texture, bake.pixel(i));
            if (d < c.radius - 1e-3f) {
                ASSERT_EQ(a, 0) << "texel " << bake.pixel(i) << " inside the ball, " << d << " from its centre";
                reached.insert(c.island(UvOfPixel(bake, bake.pixel(i))));
            } else if (d > c.radius + 1e-3f) {
                ASSERT_EQ(a, 255) << "texel " << bake.pixel(i) << " outside the ball was painted";
            }
        }
        EXPECT_EQ(reached, c.islands);

        // Island edges inside the ball, sampled as the GPU samples: with the seam fix nothing of
        // the old colour bleeds in; as is, the untouched texels around the islands show a line.
        const rs::MeshData& mesh = *m.paintable->paintedMesh();
        float worst = 0;
        int edges = 0;
        // This visits all triangle edges, including those inside an island; `worst` keeps the
        // highest alpha found on them.
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                uint32_t ia = mesh.indices[t + k], ib = mesh.indices[t + (k + 1) % 3];
                // 0 and 0.5 matter most: the cube edge and cylinder cut cases centre the ball on
                // an edge's midpoint, the corner and rim cases on a vertex.
                for (float s : {0.0f, 0.25f, 0.5f}) {
                    Vec3 p = rs::Lerp(mesh.positions[ia], mesh.positions[ib], s);
                    // Half the radius keeps samples clear of the ball's rim, where filtering would
                    // mix in texels that are rightly unpainted.
                    if (rs::Distance(p, c.point) > c.radius * 0.5f) continue;
                    Vec2 uv = mesh.uvs[ia] + (mesh.uvs[ib] - mesh.uvs[ia]) * s;
                    worst = std::fmax(worst, m.texture->texture()->Sample(uv).a);
                    ++edges;
                }
            }
        // With no edge sampled, `worst` would stay 0 and the seam fix check would pass without
        // testing anything.
        ASSERT_GT(edges, 0);
        if (fix)
            EXPECT_LT(worst, 0.01f) << "an island edge still shows the unpainted colour";
        else
            EXPECT_GT(worst, 0.05f) << "without the fix the fixture should show the seam line";
    }
}

// One over the square root of two: {kS, kS, 0} is a unit normal leaning equally towards the +X and
// +Y faces, so a front-only stamp can reach both.
const float kS = 0.70710678f;
// Expected sets use the island functions' numbers. The rim point lies a quarter turn round, at u =
// 0.05 + 0.9 * 0.25 = 0.275, hence strip half 0 plus top cap 2.
INSTANTIATE_TEST_SUITE_P(
    Seams, SeamTest,
    ::testing::Values(
        SeamCase{"CubeEdge", [] { return Cube(); }, CubeIsland, {0.5f, 0.5f, 0}, {kS, kS, 0}, 0.2f, {0, 2}},
        SeamCase{"CubeCorner", [] { return Cube(); }, CubeIsland, {0.5f, 0.5f, 0.5f}, {1, 1, 1}, 0.25f, {0, 2, 4}},
        SeamCase{"CylinderCut", [] { return Cylinder(); }, CylinderIsland, {0.5f, 0, 0}, {1, 0, 0}, 0.15f, {0, 1}},
        SeamCase{"CylinderRim", [] { return Cylinder(); }, CylinderIsland, {0, 0.5f, 0.5f}, {0, 1, 1}, 0.15f, {0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, BallThatMissesTheSurfacePaintsNothing) {
    struct Miss {
        const char* name;
        Vec3 point;
        float radius;
    };
    // Beside the model, and deep inside it (a surface, not a solid).
    const Miss misses[] = {{"above", {0, 1.0f, 0}, 0.3f}, {"beside", {0.9f, 0, 0}, 0.35f}, {"inside", {0, 0, 0}, 0.4f}};
    // Each ball stops short of the nearest face at 0.5: "above" reaches down to 0.7, "beside"
    // reaches in to 0.55, and "inside" reaches out only to 0.4.
    Model m = MakeModel(Cube());
    for (const Miss& miss : misses) {
        SCOPED_TRACE(miss.name);
        EXPECT_EQ(rs::Paint::StampSphere(miss.point, {0, 1, 0}, Eraser(miss.radius)), 0u);
        EXPECT_EQ(m.paintable->Stamp(miss.point, {}, Eraser(miss.radius)), 0u);
    }
    // Checks the whole texture, including texels outside the islands, which a walk over the bake's
    // covered texels could pass by.
    for (size_t p = 0; p < m.texture->texelCount(); ++p) ASSERT_EQ(AlphaAt(*m.texture, static_cast<uint32_t>(p)), 255);
    EXPECT_FALSE(m.texture->hasDirty());
}

TEST_F(PaintTest, StampMeasuresTheBallInWorldUnitsWhateverTheTransform) {
    struct Pose {
        const char* name;
        Vec3 position, euler, scale;
    };
    const Pose poses[] = {{"moved and turned", {3, 1, -2}, {10, 35, 0}, {1, 1, 1}},
                          {"scaled", {0, 0, 0}, {0, 20, 0}, {2, 2, 2}},
                          {"stretched", {1, 0, 0}, {0, 0, 0}, {2.5f, 1, 0.5f}}};
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        rs::Loop::Reset();
        Model m = MakeModel(Cube(), 128);
        m.object->transform()->SetPosition(pose.position);
        m.object->transform()->SetRotation(rs::Quat::Euler(pose.euler));
        m.object->transform()->SetLocalScale(pose.scale);
        const rs::Mat4& w = m.object->transform()->localToWorldMatrix();
        Vec3 hit = w.MultiplyPoint({0.2f, 0.5f, 0.1f});  // on the top face
        const float r = 0.3f;
        // No normal is given, and the loop below expects paint on whatever lies in the ball,
        // whichever way it faces. In the stretched pose the hit is 0.25 - 0.05 = 0.2 from the +Z
        // side, so that side is painted too.
        ASSERT_GT(m.paintable->Stamp(hit, {}, Eraser(r)), 0u);
        const rs::PaintBake& bake = *m.texture->BakeFor(m.paintable->paintedMesh(), rs::PaintBake::kSeamFixTexels);
        for (size_t i = 0; i < bake.coveredCount(); ++i) {
            // Bake positions are in model space, so they go through the matrix before measuring.
            // At scale 2 the 0.3 ball covers only 0.15 in model units.
            float d = rs::Distance(w.MultiplyPoint(bake.position(i)), hit);
            uint8_t a = AlphaAt(*m.texture, bake.pixel(i));
            if (d < r - 1e-3f) {
                ASSERT_EQ(a, 0) << d;
            } else if (d > r + 1e-3f) {
                ASSERT_EQ(a, 255) << d;
            }
        }
    }
}

TEST_F(PaintTest, FrontOnlyStampLeavesTheFarSideOfAThinModelAlone) {
    // A cube squashed into a 2 cm plate: the ball reaches both faces, the spray only the top.
    Model m = MakeModel(Cube(), 128);
    // The top is now at 0.5 * 0.02 = 0.01, where the stamps are centred, and the underside is 0.02
    // below it, well within the 0.2 radius.
    m.object->transform()->SetLocalScale({1, 0.02f, 1});
    rs::PaintSettings s = Eraser(0.2f);
    ASSERT_GT(m.paintable->Stamp({0, 0.01f, 0}, {0, 1, 0}, s), 0u);
    auto alphaAt = [&](Vec2 uv) { return m.texture->texture()->Sample(uv).a; };
    // Island centres: +Y is atlas cell (2, 0), -Y is cell (0, 1).
    EXPECT_LT(alphaAt({2.5f / 3, 0.25f}), 0.01f);
    EXPECT_GT(alphaAt({0.5f / 3, 0.75f}), 0.99f);
    // The same stamp on the same model, with only this flag changed, so the underside's new alpha
    // comes from the flag alone.
    s.frontOnly = false;
    m.paintable->Stamp({0, 0.01f, 0}, {0, 1, 0}, s);
    EXPECT_LT(alphaAt({0.5f / 3, 0.75f}), 0.01f);
}

TEST_F(PaintTest, SprayRayPaintsTheTexelTheColliderReportsUnderTheHit) {
    Model m = MakeModel(Cylinder(), 128);
    rs::RaycastHit hit;
    rs::Ray ray{{-2, 0.1f, 0.3f}, Vec3{1, 0, -0.1f}.Normalized()};
    ASSERT_TRUE(rs::Paint::SprayRay(ray, 10, Eraser(0.05f), rs::Physics::DefaultRaycastLayers, &hit));
    EXPECT_EQ(hit.collider->gameObject(), m.object);
    ASSERT_GE(hit.triangleIndex, 0);
    // Ties the two lookups together: the UV physics reports for the hit must fall on a texel that
    // the paint code reached through its bake.
    EXPECT_LT(m.texture->texture()->Sample(hit.textureCoord).a, 0.01f);
    rs::Ray miss{{-2, 3, 0}, {1, 0, 0}};
    EXPECT_FALSE(rs::Paint::SprayRay(miss, 10, Eraser(0.05f)));
}

TEST_F(PaintTest, DisabledPaintableTakesNoPaint) {
    struct Off {
        const char* name;
        std::function<void(Model&, rs::GameObject* parent, bool on)> set;
    };
    const Off cases[] = {
        {"paintable disabled", [](Model& m, rs::GameObject*, bool on) { m.paintable->SetEnabled(on); }},
        {"object inactive", [](Model& m, rs::GameObject*, bool on) { m.object->SetActive(on); }},
        {"parent inactive", [](Model&, rs::GameObject* parent, bool on) { parent->SetActive(on); }},
    };
    for (const Off& off : cases) {
        SCOPED_TRACE(off.name);
        // StampSphere names no target, and each case ends with its model switched back on, so the
        // reset must come before the next model is made.
        rs::Loop::Reset();
        rs::GameObject* parent = rs::NewGameObject("parent");
        Model m = MakeModel(Cube());
        m.object->transform()->SetParent(parent->transform());
        off.set(m, parent, false);
        EXPECT_EQ(m.paintable->Stamp({0, 0.5f, 0}, {0, 1, 0}, Eraser(0.3f)), 0u);
        EXPECT_EQ(rs::Paint::StampSphere({0, 0.5f, 0}, {0, 1, 0}, Eraser(0.3f)), 0u);
        EXPECT_FALSE(m.texture->hasDirty());
        off.set(m, parent, true);
        // Paint must land once the switch is back on, which shows that the zeros above came from
        // the switch and not from a ball that missed.
        EXPECT_GT(rs::Paint::StampSphere({0, 0.5f, 0}, {0, 1, 0}, Eraser(0.3f)), 0u);
    }
}

}  // namespace
