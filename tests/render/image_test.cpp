// Pixels made by code: PNG files, the anti-aliased raster, noise tiles and the sprite atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/png.h"
#include "platform/render/raster.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

using namespace rs;

namespace {

// Builds images in memory and compares their pixels with values worked out separately: a known
// formula, an exact area, a distance to an edge or the bytes a format prescribes. Pattern gives
// each channel its own mix of x and y, so a swapped row, column or channel changes the result. The
// raster tests draw into a texture through a Raster, then read that texture directly, with
// CoveredArea turning alpha into an area. Each test makes its own textures, so their order does
// not matter.
Texture Pattern(int w, int h) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.SetPixel(x, y, {static_cast<float>(x) / w, static_cast<float>(y) / h, ((x * 7 + y * 3) % 11) / 10.0f,
                              ((x + y) % 4) / 3.0f});
    return t;
}

// For a white shape drawn once on a clear texture, alpha is the share of the pixel covered, so the
// sum is the shape's area in pixels, soft edges included.
double CoveredArea(const Texture& t) {
    double a = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) a += t.GetPixel(x, y).a;
    return a;
}

TEST(Png, RoundTripsPixelsAndKeepsRowOrder) {
    Texture img = Pattern(37, 23);
    std::vector<uint8_t> bytes = EncodePng(img);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    // A PNG starts with an 8-byte signature and a 4-byte chunk length, so the first chunk's type
    // sits at bytes 12 to 15. Width fills 16 to 19 and height 20 to 23; both are below 256 here,
    // so the last byte of each holds the whole number.
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(bytes[19], 37) << "width, big-endian";
    EXPECT_EQ(bytes[23], 23);
    Texture back;
    std::string error;
    ASSERT_TRUE(DecodePng(bytes, back, &error)) << error;
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 23);
    // Exact equality is possible because both sides hold bytes: PNG is lossless, and Pattern's
    // values were already rounded when they were stored.
    EXPECT_EQ(back.pixels, img.pixels);
}

TEST(Png, DamagedFilesAreRefusedWithAReason) {
    std::vector<uint8_t> good = EncodePng(Pattern(8, 8));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> flipped = good;
    flipped[40] ^= 0x55;  // inside the image data: its checksum no longer matches
    // The closing IEND chunk takes 12 bytes, so losing 20 also bites 8 bytes out of the chunk
    // before it.
    std::vector<uint8_t> cut(good.begin(), good.end() - 20);
    for (const Case& c : {Case{"checksum", flipped}, Case{"truncated", cut}, Case{"not png", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                          Case{"empty", {}}}) {
        Texture t;
        std::string error;
        EXPECT_FALSE(DecodePng(c.bytes, t, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // An image without pixels encodes to no bytes at all, and a path that cannot be opened comes
    // back as false.
    EXPECT_TRUE(EncodePng(Texture()).empty());
    EXPECT_FALSE(WritePng("/nonexistent-dir/a.png", Pattern(2, 2)));
}

TEST(Raster, ShapesCoverTheirAreaWithSoftEdges) {
    struct Case {
        const char* what;
        std::function<void(Raster&)> draw;
        double area;
    };
    std::vector<Vec2> tri = {{10, 10}, {50, 10}, {10, 40}};
    // Expected areas come from plain geometry. The rounded rectangle is 40 x 30 less what four
    // corners of radius 6 lose, 1200 - 30.9 = 1169.1. The line is 40 x 4 plus two half-circle caps
    // of radius 2, about 172.6. The ring lies between radii 18 and 22, half its width on either
    // side of 20.
    std::vector<Case> cases = {
        {"circle", [](Raster& r) { r.FillCircle({32, 32}, 20, Color::White()); }, 3.14159265 * 400},
        {"rounded rect", [](Raster& r) { r.FillRoundedRect({8, 8, 40, 30}, 6, Color::White()); }, 1200 - (4 - 3.14159265) * 36},
        {"triangle", [tri](Raster& r) { r.FillPolygon(tri, Color::White()); }, 600},
        {"line", [](Raster& r) { r.Line({10, 32}, {50, 32}, 4, Color::White()); }, 160 + 3.14159265 * 4},
        {"ring", [](Raster& r) { r.StrokeCircle({32, 32}, 20, 4, Color::White()); }, 3.14159265 * (22 * 22 - 18 * 18)},
    };
    for (const Case& c : cases) {
        Texture t(64, 64, Color::Clear());
        Raster r(t);
        c.draw(r);
        EXPECT_NEAR(CoveredArea(t), c.area, c.area * 0.02) << c.what;
    }
    Texture t(64, 64, Color::Clear());
    Raster(t).FillCircle({32, 32}, 20.3f, Color{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(t.GetPixel(32, 32).a, 1);
    EXPECT_FLOAT_EQ(t.GetPixel(2, 2).a, 0);
    // The edge is at x = 52.3 and this pixel's centre at (52.5, 32.5), about 0.2 outside it, so
    // roughly 0.3 of the pixel is covered.
    float edge = t.GetPixel(52, 32).a;  // the circle's edge crosses this pixel
    EXPECT_GT(edge, 0.05f);
    EXPECT_LT(edge, 0.95f);
}

// Big shapes are drawn tile by tile (whole tiles inside or outside at once): every pixel must
// still get exactly the cover its own distance to the edge gives it.
TEST(Raster, EveryPixelGetsTheCoverOfItsOwnDistanceToTheEdge) {
    // The distance is signed, negative inside the shape, and must describe the same outline that
    // draw fills.
    struct Case {
        const char* what;
        std::function<void(Raster&)> draw;
        std::function<float(Vec2)> distance;
    };
    const std::vector<Vec2> star = {{128, 250}, {150, 160}, {245, 160}, {168, 105}, {198, 12},
                                    {128, 70},  {58, 12},   {88, 105},  {11, 160},  {106, 160}};
    const std::vector<Vec2> crossing = {{20, 20}, {236, 236}, {236, 20}, {20, 236}};
    const std::vector<Vec2> path = {{10, 10}, {120, 200}, {250, 30}};
    const Rect box{30.3f, 40.7f, 190, 150};
    // A stroke is the band within half its width of the outline, hence |distance| - 15 for width
    // 30 and - 10 for width 20. The lambdas capturing by reference need the point lists and the
    // box to outlive this vector.
    const std::vector<Case> cases = {
        {"disc", [](Raster& r) { r.FillCircle({127.3f, 128.6f}, 101.2f, Color::White()); },
         [](Vec2 p) { return Raster::CircleDistance(p, {127.3f, 128.6f}, 101.2f); }},
        {"star", [&](Raster& r) { r.FillPolygon(star, Color::White()); },
         [&](Vec2 p) { return Raster::PolygonDistance(p, star); }},
        {"self-crossing", [&](Raster& r) { r.FillPolygon(crossing, Color::White()); },
         [&](Vec2 p) { return Raster::PolygonDistance(p, crossing); }},
        {"ring", [](Raster& r) { r.StrokeCircle({128, 128}, 90, 30, Color::White()); },
         [](Vec2 p) { return std::fabs(Raster::CircleDistance(p, {128, 128}, 90)) - 15; }},
        {"rounded frame", [&](Raster& r) { r.StrokeRoundedRect(box, 24, 20, Color::White()); },
         [&](Vec2 p) { return std::fabs(Raster::RoundedRectDistance(p, box, 24)) - 10; }},
        {"path", [&](Raster& r) { r.Polyline(path, 26, Color::White()); },
         [&](Vec2 p) {
             // The nearer segment decides, which joins the two round-ended strokes into one shape
             // without counting their overlap twice.
             return std::min(Raster::SegmentDistance(p, path[0], path[1]), Raster::SegmentDistance(p, path[1], path[2])) -
                    13;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture t(256, 256, Color::Clear());
        Raster r(t);
        c.draw(r);
        int wrong = 0, covered = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Cover is measured at the pixel's centre and falls over one pixel: full at -0.5,
                // half on the edge, none at 0.5. On the edge, 0.5 * 255 = 127.5 rounds to 128.
                float cover = std::clamp(0.5f - c.distance({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
                int want = static_cast<int>(std::lround(cover * 255.0f));
                int got = t.pixels[(static_cast<size_t>(y) * 256 + x) * 4 + 3];
                // Mismatches are counted rather than asserted one by one, so a broken shape gives
                // one failure instead of up to 65536.
                wrong += got != want;
                covered += want == 255;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(covered, 2000) << "big enough to have whole tiles inside";
    }
}

TEST(Raster, BlendsOverWhatIsThere) {
    Texture t(4, 4, Color{0, 0, 1, 1});
    Raster(t).FillRect({0, 0, 4, 4}, Color{1, 0, 0, 0.5f});
    Color c = t.GetPixel(1, 1);
    // Half red over opaque blue leaves half of each, while alpha stays 1 because the background
    // was already opaque.
    EXPECT_NEAR(c.r, 0.5f, 0.01f);
    EXPECT_NEAR(c.b, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(c.a, 1);
}

TEST(Noise, TilesRepeatSeamlesslyAndStayInRange) {
    for (int period : {4, 8}) {
        for (float y : {0.3f, 2.7f})
            for (float x : {0.1f, 1.5f, 3.9f}) {
                // Shifting a coordinate by a whole period must give the same value; Perlin noise
                // is checked along x and value noise along y.
                EXPECT_NEAR(PerlinNoise(x, y, period, 9), PerlinNoise(x + period, y, period, 9), 1e-5f);
                EXPECT_NEAR(ValueNoise(x, y, period, 9), ValueNoise(x, y + period, period, 9), 1e-5f);
                float f = FractalNoise(x, y, period, 4, 9);
                EXPECT_GE(f, 0);
                EXPECT_LE(f, 1);
            }
    }
    for (NoiseStyle style : {NoiseStyle::Asphalt, NoiseStyle::Grass, NoiseStyle::Dirt, NoiseStyle::Concrete, NoiseStyle::Sand}) {
        TexturePtr t = MakeNoiseTexture(style, 64, Color::Hex(0x808080), 3);
        ASSERT_EQ(t->width, 64);
        // Across the wrap seam the colours change no more than between neighbours inside.
        double seam = 0, inside = 0;
        for (int y = 0; y < 64; ++y) {
            Color a = t->GetPixel(63, y), b = t->GetPixel(0, y), c = t->GetPixel(31, y), d = t->GetPixel(32, y);
            seam += std::fabs(a.g - b.g);
            inside += std::fabs(c.g - d.g);
        }
        // The fixed 0.5 is spread over 64 rows, about two byte steps each, so a nearly flat
        // texture does not fail on rounding.
        EXPECT_LT(seam, inside * 2.5 + 0.5) << static_cast<int>(style);
    }
}

TEST(Texture, SamplingWrapsOrClampsAndBadCoordinatesAreHarmless) {
    Texture t(2, 1);
    t.SetPixel(0, 0, {1, 0, 0, 1});
    t.SetPixel(1, 0, {0, 0, 1, 1});
    t.wrap = WrapMode::Repeat;
    // Texel centres lie at u = 0.25 and 0.75, so u = 0 is the left edge of the red texel. Repeat
    // blends it equally with the blue one from the far side; Clamp finds only red.
    EXPECT_NEAR(t.Sample({0.0f, 0.5f}).r, 0.5f, 1e-4f) << "halfway between the last and the first texel";
    t.wrap = WrapMode::Clamp;
    EXPECT_NEAR(t.Sample({0.0f, 0.5f}).r, 1.0f, 1e-4f);
    EXPECT_EQ(t.GetPixel(5, 5), Color::Clear());
    uint64_t v = t.version;
    t.SetPixel(-1, 0, Color::White());
    t.Fill(Color::White());
    EXPECT_GT(t.version, v);
    // 0.5 becomes byte 128, not exactly one half, and the alpha of 2 is clamped to 1.
    EXPECT_EQ(UnpackRGBA8(PackRGBA8({1, 0.5f, 0, 2})), Color(1, 128 / 255.0f, 0, 1));
}

TEST(Atlas, PacksImagesApartAndFindsThemByName) {
    TextureAtlas atlas("icons", 2);
    std::vector<SpritePtr> sprites;
    for (int i = 0; i < 12; ++i) {
        // Widths run from 10 to 43 and heights cycle through 8, 13, 18 and 23, so the packer gets
        // uneven shapes. Red rises by 1/12 per image and later tells which one was found.
        Texture img(10 + i * 3, 8 + (i % 4) * 5, Color{i / 12.0f, 1 - i / 12.0f, 0.5f, 1});
        // Add hands out the sprite before the sheet exists, and Build fills in that same object,
        // so pointers taken early stay usable. Only the first image gets a nonzero Vec4, which
        // makes it sliced.
        sprites.push_back(atlas.Add("icon" + std::to_string(i), img, i == 0 ? Vec4{2, 2, 2, 2} : Vec4{}));
    }
    EXPECT_FALSE(sprites[0]->texture) << "empty until built";
    ASSERT_TRUE(atlas.Build(256));
    const Texture& sheet = *atlas.texture();
    for (int i = 0; i < 12; ++i) {
        const Sprite& s = *sprites[i];
        EXPECT_EQ(s.texture, atlas.texture());
        EXPECT_GE(s.uv.x, 0);
        EXPECT_LE(s.uv.x + s.uv.width, 1.0f + 1e-6f);
        // The middle of a plain-coloured image is far from its borders. Neighbouring images differ
        // by 0.083 in red, well beyond the tolerance, so a mixed-up rectangle shows.
        Color c = sheet.Sample({s.uv.x + s.uv.width * 0.5f, s.uv.y + s.uv.height * 0.5f});
        EXPECT_NEAR(c.r, i / 12.0f, 0.01f) << i;
        for (int j = 0; j < i; ++j) {
            const Sprite& o = *sprites[j];
            // Two rectangles are apart when one begins at or after the other's end on either axis;
            // touching is allowed. With j below i, each pair is compared once.
            bool apart = s.uv.x >= o.uv.x + o.uv.width || o.uv.x >= s.uv.x + s.uv.width || s.uv.y >= o.uv.y + o.uv.height ||
                         o.uv.y >= s.uv.y + s.uv.height;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    EXPECT_EQ(atlas.Find("icon3"), sprites[3]);
    EXPECT_EQ(atlas.Find("nope"), nullptr);
    EXPECT_TRUE(sprites[0]->sliced());

    TextureAtlas tooSmall;
    // A 100 x 100 image cannot fit a limit of 64, and Build reports that by returning false.
    tooSmall.Add("big", Texture(100, 100));
    EXPECT_FALSE(tooSmall.Build(64));
}

}  // namespace
