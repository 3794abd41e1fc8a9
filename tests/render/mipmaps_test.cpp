// Mip levels made on the CPU: each level is the box-filtered image above it, a change by
// rectangles gives the same levels as making them afresh, and the GPU shows changed levels on
// something drawn small.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/mesh_renderer.h"
#include "platform/render/mipmaps.h"
#include "platform/render/shapes.h"
#include "render_fixture.h"

namespace {

using rs::MipLevel;
using rs::PixelRect;

// A w x h image of unrelated values (a small hash per byte), so no two blocks average alike.
std::vector<uint8_t> Noise(int w, int h, uint32_t seed) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    uint32_t s = seed * 2654435761u + 1;
    for (auto& b : px) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        b = static_cast<uint8_t>(s >> 24);
    }
    return px;
}

TEST(MipmapTest, EveryLevelIsTheBoxFilteredImageAndTheChainEndsAtOnePixel) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{16, 16}, Case{64, 8}, Case{1, 32}, Case{7, 5}, Case{13, 1}, Case{256, 256}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<uint8_t> img = Noise(c.w, c.h, static_cast<uint32_t>(c.w * 31 + c.h));
        std::vector<MipLevel> chain = rs::MakeMipChain(img.data(), c.w, c.h);
        int w = c.w, h = c.h;
        for (const MipLevel& m : chain) {
            w = std::max(1, w / 2), h = std::max(1, h / 2);
            ASSERT_EQ(m.width, w);
            ASSERT_EQ(m.height, h);
            ASSERT_EQ(m.pixels.size(), static_cast<size_t>(w) * h * 4);
        }
        if (c.w == 1 && c.h == 1) {
            EXPECT_TRUE(chain.empty());
            continue;
        }
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(chain.back().width, 1);
        EXPECT_EQ(chain.back().height, 1);
        // Against a plain box filter of the full image: level L's pixel is the mean of the
        // block of 2^L x 2^L pixels it covers (a side that reached 1 stops halving), within the
        // rounding of L halvings. Odd sides drop pixels along the way, so only powers of two.
        auto pow2 = [](int v) { return (v & (v - 1)) == 0; };
        if (!pow2(c.w) || !pow2(c.h)) continue;
        for (size_t L = 0; L < chain.size(); ++L) {
            const MipLevel& m = chain[L];
            const int bx = c.w / m.width, by = c.h / m.height;
            for (int y = 0; y < m.height; ++y)
                for (int x = 0; x < m.width; ++x)
                    for (int ch = 0; ch < 4; ++ch) {
                        double sum = 0;
                        for (int yy = 0; yy < by; ++yy)
                            for (int xx = 0; xx < bx; ++xx)
                                sum += img[((static_cast<size_t>(y) * by + yy) * c.w + x * bx + xx) * 4 + ch];
                        double mean = sum / (bx * by);
                        int got = m.pixels[(static_cast<size_t>(y) * m.width + x) * 4 + ch];
                        ASSERT_LE(std::fabs(got - mean), 1.0 + 0.5 * L)
                            << "level " << L + 1 << " pixel " << x << "," << y << " channel " << ch;
                    }
        }
    }
}

TEST(MipmapTest, LevelsUpdatedUnderAChangedRectangleEqualLevelsMadeAfresh) {
    const int w = 64, h = 32;
    for (PixelRect r : {PixelRect{0, 0, 1, 1}, PixelRect{5, 3, 7, 9}, PixelRect{63, 31, 1, 1},
                        PixelRect{31, 0, 2, 32}, PixelRect{0, 0, 64, 32}}) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                     std::to_string(r.height));
        std::vector<uint8_t> img = Noise(w, h, 1);
        std::vector<MipLevel> kept = rs::MakeMipChain(img.data(), w, h);
        std::vector<uint8_t> fresh = Noise(w, h, 2);
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                for (int c = 0; c < 4; ++c) img[(static_cast<size_t>(y) * w + x) * 4 + c] = fresh[(y * w + x) * 4 + c];
        const uint8_t* above = img.data();
        int aw = w, ah = h;
        PixelRect changed = r;
        for (MipLevel& m : kept) {
            changed = rs::UpdateHalf(above, aw, ah, changed, m);
            above = m.pixels.data(), aw = m.width, ah = m.height;
        }
        std::vector<MipLevel> remade = rs::MakeMipChain(img.data(), w, h);
        ASSERT_EQ(kept.size(), remade.size());
        for (size_t L = 0; L < kept.size(); ++L) EXPECT_EQ(kept[L].pixels, remade[L].pixels) << "level " << L + 1;
    }
}

// A red square drawn some 20 pixels wide samples a small level; after its pixels turn green by a
// rectangle (the way painting changes them), the small levels must turn green too.
TEST_F(GlTest, ATextureChangedByRectanglesLooksChangedWhenDrawnSmall) {
    rs::RenderSettings::fog = false;
    MakeCamera({0, 0, -12}, {0, 0, 0});
    auto tex = rs::Texture::Create(256, 256, rs::Color(1, 0, 0, 1));
    auto mat = std::make_shared<rs::Material>();
    mat->unlit = true;
    mat->texture = tex;
    rs::GameObject* g = rs::NewGameObject("square");
    g->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    g->AddComponent<rs::MeshRenderer>(rs::MakeBox(), mat);
    rs::Texture before = Frame();
    EXPECT_GT(At(before, {0, 0, -0.3f}).r, 0.9f);
    // Once by rectangles (the first such change), then again: both paths of the kept levels.
    for (rs::Color c : {rs::Color(0, 1, 0, 1), rs::Color(0, 0, 1, 1)}) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) tex->SetPixel(x, y, c);
        tex->TouchRect({0, 0, 128, 256});
        tex->TouchRect({128, 0, 128, 256});
        rs::Texture after = Frame();
        rs::Color seen = At(after, {0, 0, -0.3f});
        EXPECT_LT(seen.r, 0.1f);
        EXPECT_NEAR(seen.g, c.g, 0.1f);
        EXPECT_NEAR(seen.b, c.b, 0.1f);
    }
}

}  // namespace
