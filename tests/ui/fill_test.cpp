// The part of an image a fill shows: straight and radial fills at 0, a half and 1.
#include <cmath>

#include "tests/ui/ui_fixture.h"

using namespace rs;

namespace {
// Adds half the absolute cross product of each vertex triple, so winding does not matter.
// Overlapping triangles count twice, which lets a comparison with the expected share catch
// overlaps as well as gaps. An empty list gives 0.
float Area(const std::vector<UiDrawVertex>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}
// Starts inside out so that the first vertex replaces all four values. For an empty list it stays
// that way and matches no expected box.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Bounds BoundsOf(const std::vector<UiDrawVertex>& v) {
    Bounds b;
    for (auto& p : v) {
        b.x0 = std::min(b.x0, p.position.x);
        b.y0 = std::min(b.y0, p.position.y);
        b.x1 = std::max(b.x1, p.position.x);
        b.y1 = std::max(b.y1, p.position.y);
    }
    return b;
}
}  // namespace

TEST(FillGeometry, CoversTheFilledShare) {
    const Rect r{100, 200, 400, 100};
    const Rect uv{0.5f, 0, 0.5f, 1};  // the right half of a texture
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Corners x0, y0, x1, y1, unlike Rect's position and size: r spans x 100 to 500 and y 200
        // to 300, so its left half is {100, 200, 300, 300}.
        Bounds expect;  // of the filled part
        const char* note;
    };
    const std::vector<Case> cases = {
        {FillMethod::Horizontal, 0, true, 0.5f, {100, 200, 300, 300}, "from the left"},
        {FillMethod::Horizontal, 1, true, 0.5f, {300, 200, 500, 300}, "from the right"},
        {FillMethod::Vertical, 0, true, 0.5f, {100, 200, 500, 250}, "from the bottom"},
        {FillMethod::Vertical, 1, true, 0.25f, {100, 275, 500, 300}, "from the top"},
        {FillMethod::Radial360, 0, true, 0.5f, {100, 200, 300, 300}, "bottom, clockwise: the left half"},
        {FillMethod::Radial360, 0, false, 0.5f, {300, 200, 500, 300}, "bottom, counter-clockwise: the right half"},
        {FillMethod::Radial360, 2, true, 0.5f, {300, 200, 500, 300}, "top, clockwise: the right half"},
        {FillMethod::Radial360, 1, true, 0.25f, {300, 200, 500, 250}, "right, clockwise quarter: bottom right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // At 0 there must be no vertices at all; triangles of zero area would fail here.
        EXPECT_TRUE(FillGeometry(r, uv, c.method, c.origin, c.clockwise, 0).empty());
        EXPECT_NEAR(Area(FillGeometry(r, uv, c.method, c.origin, c.clockwise, 1)), r.width * r.height, 0.5f);
        auto v = FillGeometry(r, uv, c.method, c.origin, c.clockwise, c.amount);
        // Bounds alone would accept a shape with holes, so the area is checked too: a quarter of
        // 400 x 100 must come to 10000.
        EXPECT_NEAR(Area(v), r.width * r.height * c.amount, 0.5f);
        Bounds b = BoundsOf(v);
        EXPECT_NEAR(b.x0, c.expect.x0, 0.01f);
        EXPECT_NEAR(b.y0, c.expect.y0, 0.01f);
        EXPECT_NEAR(b.x1, c.expect.x1, 0.01f);
        EXPECT_NEAR(b.y1, c.expect.y1, 0.01f);
        for (auto& p : v) {  // texture coordinates follow the position over the whole rectangle
            // For example x = 300 is halfway across, which is 0.5 + 0.5 * 0.5 = 0.75 in the
            // texture.
            EXPECT_NEAR(p.uv.x, 0.5f + (p.position.x - r.x) / r.width * 0.5f, 1e-5f);
            EXPECT_NEAR(p.uv.y, (p.position.y - r.y) / r.height, 1e-5f);
        }
    }
}

// Strict growth in steps of a twentieth catches a sweep that stalls or jumps back where it passes
// a corner of the square.
TEST(FillGeometry, RadialFillGrowsSteadily) {
    const Rect r{0, 0, 300, 300};
    float last = 0;
    for (int i = 1; i <= 20; ++i) {
        float a = Area(FillGeometry(r, {0, 0, 1, 1}, FillMethod::Radial360, 0, true, i / 20.0f));
        EXPECT_GT(a, last);
        last = a;
    }
    // A square's radial fill is proportional at every eighth.
    EXPECT_NEAR(Area(FillGeometry(r, {0, 0, 1, 1}, FillMethod::Radial360, 3, true, 0.125f)), 90000 / 8.0f, 0.5f);
}

TEST_F(UiTest, FillAmountIsKeptWithinZeroAndOne) {
    Canvas* c = NewCanvas("C");
    auto* img = Element("Bar", c->gameObject(), {500, 500}, {400, 40})->AddComponent<Image>();
    // NaN compares false with everything, so it needs its own case: it must read back as 0.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{1.15f, 1}, {-0.2f, 0}, {0.3f, 0.3f}, {NAN, 0}}) {
        img->SetFillAmount(in);
        EXPECT_EQ(img->fillAmount(), out) << in;
    }
    // Drawn: a filled bar at 0.5 from the left is its left half, and nothing at 0.
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->SetFillAmount(0.5f);
    UiDrawList list;
    Ui::BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_TRUE(list.items[0].isQuad);
    // The bar is 400 wide around x = 500, so it starts at 300 and its left half is 200 wide.
    EXPECT_NEAR(list.items[0].rect.x, 300, 0.01f);
    EXPECT_NEAR(list.items[0].rect.width, 200, 0.01f);
    EXPECT_NEAR(list.items[0].uv.width, 0.5f, 1e-6f);
    img->SetFillAmount(0);
    // The same list is reused, so this also shows that a build drops the items of the one before.
    Ui::BuildDrawList(list);
    EXPECT_TRUE(list.items.empty());
    img->fillMethod = FillMethod::Radial360;
    img->SetFillAmount(0.5f);
    Ui::BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 1u);
    // A straight fill is still a rectangle and stays a quad; a radial one has to be sent as
    // triangles.
    EXPECT_FALSE(list.items[0].isQuad);
    EXPECT_GT(list.items[0].vertexCount, 0u);
}
