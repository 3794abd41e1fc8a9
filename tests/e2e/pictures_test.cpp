// A headless run makes the pictures drawn by code blank: every sprite keeps its size and its
// place in the atlas (what the interface lays out by), only the drawing is left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/icon_kit.h"
#include "content/pictures.h"

namespace {

struct Made {
    std::vector<rs::SpritePtr> sprites;
    rs::TexturePtr atlas;
};

// A few pictures of different sizes, drawn side by side and packed as the game's icons are.
Made MakeIcons(bool drawn) {
    content::SetPicturesDrawn(drawn);
    auto disc = content::DrawLater(96, 96, [](rs::Texture& t) { rs::Raster(t).FillCircle({48, 48}, 40, rs::Color::White()); });
    auto needle = content::DrawLater(24, 128, [](rs::Texture& t) {
        rs::Raster(t).FillPolygon({{12, 126}, {20, 14}, {12, 4}, {4, 14}}, rs::Color::White());
    });
    auto star = content::DrawLater(128, 128, [](rs::Texture& t) {
        rs::Raster(t).FillPolygon(content::StarPoints({64, 62}, 60, 26), rs::Color::Hex(0xd99a0e));
    });
    rs::TextureAtlas atlas("test-icons");
    Made m;
    m.sprites.push_back(content::AddRoundedSquare(atlas, "panel", 18, 22));
    m.sprites.push_back(atlas.Add("disc", disc.get()));
    m.sprites.push_back(atlas.Add("needle", needle.get()));
    m.sprites.push_back(atlas.Add("star", star.get()));
    EXPECT_TRUE(atlas.Build(512));
    m.atlas = atlas.texture();
    content::SetPicturesDrawn(true);
    return m;
}

// The most opaque pixel of the part of `t` that `s` covers (0..255).
int MostOpaque(const rs::Texture& t, const rs::Sprite& s) {
    int x0 = static_cast<int>(s.uv.x * t.width), y0 = static_cast<int>(s.uv.y * t.height);
    int most = 0;
    for (int y = y0; y < y0 + static_cast<int>(s.size.y); ++y)
        for (int x = x0; x < x0 + static_cast<int>(s.size.x); ++x)
            most = std::max(most, static_cast<int>(t.GetPixel(x, y).a * 255.0f + 0.5f));
    return most;
}

}  // namespace

TEST(BlankPictures, KeepEverySpritesSizeAndPlaceAndDrawNothing) {
    const Made drawn = MakeIcons(true);
    const Made blank = MakeIcons(false);
    ASSERT_EQ(drawn.sprites.size(), blank.sprites.size());
    EXPECT_EQ(drawn.atlas->width, blank.atlas->width);
    EXPECT_EQ(drawn.atlas->height, blank.atlas->height);
    for (size_t i = 0; i < drawn.sprites.size(); ++i) {
        const rs::Sprite& d = *drawn.sprites[i];
        const rs::Sprite& b = *blank.sprites[i];
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.size.x, b.size.x);
        EXPECT_EQ(d.size.y, b.size.y);
        EXPECT_EQ(d.uv.x, b.uv.x);
        EXPECT_EQ(d.uv.y, b.uv.y);
        EXPECT_EQ(d.uv.width, b.uv.width);
        EXPECT_EQ(d.uv.height, b.uv.height);
        EXPECT_EQ(d.border.x, b.border.x);
        EXPECT_EQ(d.border.w, b.border.w);
        EXPECT_EQ(255, MostOpaque(*drawn.atlas, d)) << "drawn";
        if (i > 0) {  // the rounded square is a few pixels of drawing; it is always drawn
            EXPECT_EQ(0, MostOpaque(*blank.atlas, b)) << "left clear";
        }
    }
}
