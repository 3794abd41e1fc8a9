// The 2D batch under the UI: few draw commands for many elements, clipping on the CPU, and the
// shapes of sliced and filled sprites.
#include <gtest/gtest.h>

#include "platform/render/ui_batch.h"

using namespace rs;

namespace {

// Fills UiBatch objects on the CPU and inspects the vertices, indices and commands they gather.
// Each vertex names its texture by a slot, so elements over as many as four textures share one
// command; a fifth texture, or free triangles under a clip, opens another. TriangleArea sums
// absolute areas over a range of indices, so winding does not matter, but overlapping triangles
// count twice.
double TriangleArea(const UiBatch& b, size_t firstIndex, size_t count) {
    double a = 0;
    for (size_t t = firstIndex; t + 2 < firstIndex + count; t += 3) {
        Vec2 p = b.vertices()[b.indices()[t]].position, q = b.vertices()[b.indices()[t + 1]].position,
             r = b.vertices()[b.indices()[t + 2]].position;
        a += std::fabs(0.5 * ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)));
    }
    return a;
}

TEST(UiBatch, TwoHundredElementsOverFourAtlasesAreOneCommand) {
    UiBatch b;
    TexturePtr atlases[4] = {Texture::Create(8, 8), Texture::Create(8, 8), Texture::Create(8, 8), Texture::Create(8, 8)};
    for (int i = 0; i < 200; ++i) {
        Rect r{static_cast<float>(i % 20) * 10, static_cast<float>(i / 20) * 10, 8, 8};
        // Every fifth element is a solid quad and the rest cycle through the atlases, so
        // neighbours keep changing texture. Drawing order must survive without splitting the
        // command.
        if (i % 5 == 4)
            b.DrawRect(r, Color{0, 0, 0, 0.5f});
        else
            b.DrawTexture(r, atlases[i % 4], {0, 0, 1, 1}, Color::White());
    }
    ASSERT_EQ(b.commands().size(), 1u);
    EXPECT_EQ(b.commands()[0].textureCount, 4);
    EXPECT_EQ(b.commands()[0].indexCount, 200u * 6);
    EXPECT_EQ(b.vertices()[4 * 4].slot, -1.0f) << "solid quads need no texture";
    // Four vertices per quad, so element 1 starts at vertex 4. It uses the second atlas met, which
    // took slot 1.
    EXPECT_EQ(b.vertices()[4 * 1].slot, 1.0f);

    b.DrawTexture({0, 0, 4, 4}, Texture::Create(2, 2), {0, 0, 1, 1}, Color::White());
    EXPECT_EQ(b.commands().size(), 2u) << "a fifth texture starts a new call";
    b.Clear();
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(b.commands().empty());
}

TEST(UiBatch, ClipCutsQuadsAndTheirTextureCoordinatesWithoutANewCommand) {
    UiBatch b;
    auto tex = Texture::Create(4, 4);
    b.DrawRect({0, 0, 10, 10}, Color::White());
    b.PushClip({50, 50, 100, 100});
    b.PushClip({0, 0, 100, 100});  // nested: the overlap 50..100
    // The quad spans x 40 to 60 and is cut at 50, so its left u becomes (50 - 40) / 20 = 0.5 while
    // the right edge keeps 1.
    b.DrawTexture({40, 60, 20, 20}, tex, {0, 0, 1, 1}, Color::White());  // half outside on the left
    b.DrawRect({0, 0, 10, 10}, Color::White());                          // wholly outside: nothing
    b.PopClip();
    b.PopClip();
    ASSERT_EQ(b.commands().size(), 1u);
    // Four vertices from the unclipped rectangle and four from the cut quad; the one wholly
    // outside adds none. Vertices 4 and 6 are opposite corners of the cut quad.
    ASSERT_EQ(b.vertices().size(), 8u);
    const UiVertex& v0 = b.vertices()[4];
    const UiVertex& v2 = b.vertices()[6];
    EXPECT_FLOAT_EQ(v0.position.x, 50);
    EXPECT_FLOAT_EQ(v0.uv.x, 0.5f);
    EXPECT_FLOAT_EQ(v2.position.x, 60);
    EXPECT_FLOAT_EQ(v2.uv.x, 1.0f);
    EXPECT_FALSE(b.clipped());
    b.PopClip();  // one too many: harmless
}

TEST(UiBatch, FreeTrianglesUnderAClipUseAScissorCommand) {
    UiBatch b;
    b.DrawRect({0, 0, 10, 10}, Color::White());
    b.PushClip({0, 0, 20, 20});
    // Two corners reach 30, past the clip's 20. Unlike quads, free triangles are not cut: the
    // three indices stay and the clip rectangle travels with the command.
    UiVertex v[3] = {{{0, 0}, {0, 0}, 0xffffffff, 0}, {{30, 0}, {1, 0}, 0xffffffff, 0}, {{0, 30}, {0, 1}, 0xffffffff, 0}};
    uint32_t idx[3] = {0, 1, 2};
    b.DrawTriangles(v, 3, idx, 3, nullptr);
    // One bad index refuses the whole call, so the command's index count stays at 3.
    uint32_t bad[3] = {0, 1, 7};
    b.DrawTriangles(v, 3, bad, 3, nullptr);  // an index past the vertices: refused
    b.PopClip();
    ASSERT_EQ(b.commands().size(), 2u);
    EXPECT_TRUE(b.commands()[1].scissor);
    EXPECT_FLOAT_EQ(b.commands()[1].clip.width, 20);
    EXPECT_EQ(b.commands()[1].indexCount, 3u);
}

TEST(UiBatch, NineSliceKeepsCornersAndShrinksThemWhenTooSmall) {
    UiBatch b;
    Sprite s;
    s.texture = Texture::Create(32, 32);
    s.uv = {0, 0, 1, 1};
    s.size = {32, 32};
    s.border = {8, 8, 8, 8};
    b.DrawSprite({0, 0, 200, 100}, s, Color::White());
    // Nine slices of four vertices each; the slices do not share vertices.
    ASSERT_EQ(b.vertices().size(), 36u);
    const UiVertex& corner = b.vertices()[2];  // top-right of the bottom-left slice
    EXPECT_FLOAT_EQ(corner.position.x, 8);
    EXPECT_FLOAT_EQ(corner.position.y, 8);
    // The 8 pixel border of a 32 pixel sprite ends at u 8 / 32 = 0.25, however wide the drawn
    // rectangle is.
    EXPECT_FLOAT_EQ(corner.uv.x, 0.25f);
    b.Clear();
    b.DrawSprite({0, 0, 10, 100}, s, Color::White());  // narrower than both borders together
    // Borders of 8 + 8 do not fit in 10, so both shrink in proportion and meet at 5.
    EXPECT_FLOAT_EQ(b.vertices()[2].position.x, 5);
}

TEST(UiBatch, FilledSpritesCoverTheirShare) {
    Sprite s;
    s.texture = Texture::Create(4, 4);
    // Radial fills go by angle, so the area matches the amount at eighths of a turn on a square.
    struct Case {
        FillMethod method;
        float amount;
        bool reverse;
        Rect r;
    };
    // On the 80 by 80 square, an eighth of a turn runs from an edge's middle to a corner, a
    // triangle of 800, just 0.125 of 6400. On the wide rectangle only half and full turns are
    // tried, where symmetry makes the shares exact.
    Rect wide{10, 10, 100, 50}, square{0, 0, 80, 80};
    for (Case c : {Case{FillMethod::Horizontal, 0.3f, false, wide}, Case{FillMethod::Vertical, 0.6f, true, wide},
                   Case{FillMethod::Radial360, 0.5f, false, wide}, Case{FillMethod::Radial360, 0.125f, false, square},
                   Case{FillMethod::Radial360, 0.625f, true, square}, Case{FillMethod::Radial360, 1.0f, false, wide}}) {
        UiBatch b;
        b.DrawSpriteFilled(c.r, s, Color::White(), c.method, c.amount, c.reverse);
        ASSERT_FALSE(b.commands().empty());
        // The margin is one square unit, not a ratio: the first case expects 100 × 50 × 0.3 =
        // 1500.
        EXPECT_NEAR(TriangleArea(b, 0, b.indices().size()), c.r.width * c.r.height * c.amount, 1.0)
            << static_cast<int>(c.method) << " " << c.amount;
    }
    UiBatch none;
    // An amount of zero leaves the batch empty, with no zero-area triangles behind.
    none.DrawSpriteFilled({0, 0, 10, 10}, s, Color::White(), FillMethod::Radial360, 0);
    EXPECT_TRUE(none.empty());
}

TEST(UiBatch, RadialFillStartsAtTwelveOClockAndRunsClockwise) {
    Sprite s;
    s.texture = Texture::Create(4, 4);
    UiBatch b;
    b.DrawSpriteFilled({0, 0, 100, 100}, s, Color::White(), FillMethod::Radial360, 0.25f);
    // y grows upward here, so the top-right quadrant has both coordinates at 50 or more. The small
    // slack absorbs rounding in the computed points.
    for (const UiVertex& v : b.vertices()) {
        EXPECT_GE(v.position.x, 50 - 1e-3f) << "a quarter clockwise from the top is the top-right quadrant";
        EXPECT_GE(v.position.y, 50 - 1e-3f);
    }
}

TEST(UiBatch, DebugTextIsSolidQuadsOfTheAskedColour) {
    UiBatch b;
    float w = b.DrawDebugText({10, 10}, "FPS 60", Color{1, 1, 0, 1}, 2);
    // The returned width covers six characters at scale 2, so it has to exceed 40.
    EXPECT_GT(w, 40);
    ASSERT_FALSE(b.vertices().empty());
    for (const UiVertex& v : b.vertices()) {
        // Slot -1 marks a vertex without a texture, so the text needs no font atlas and takes no
        // texture slot.
        EXPECT_EQ(v.slot, -1.0f);
        EXPECT_EQ(v.color, PackRGBA8(Color{1, 1, 0, 1}));
        // The given y is the bottom of the text; the glyphs rise from it.
        EXPECT_GE(v.position.y, 10 - 1e-3f);
    }
}

}  // namespace
