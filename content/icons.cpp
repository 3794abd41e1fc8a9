#include "content/icons.h"

#include <cmath>

#include "content/icon_kit.h"
#include "platform/render/raster.h"

namespace content {
namespace {
using rs::Color;
using rs::Raster;
using rs::Rect;
using rs::Texture;
using rs::Vec2;

Icons Make() {
    // Every picture is drawn on a worker of its own, the large star too (a third of the work),
    // and the atlas takes them in a fixed order.
    // Shown some 600 pixels tall: drawn near that size, with mipmaps for smaller windows, so its
    // edges stay smooth instead of magnifying the small star's pixels.
    auto starLarge = DrawLater(512, 512, [](Texture& t) {
        Raster r(t);
        r.FillPolygon(StarPoints({256, 248}, 240, 104), Color::Hex(0xd99a0e));
        r.FillPolygon(StarPoints({256, 264}, 224, 96), Color::Hex(0xffd23f));
    });
    auto circle = DrawLater(128, 128, [](Texture& t) {
        Raster(t).FillCircle({64, 64}, 62, Color::White());
    });
    auto ring = DrawLater(128, 128, [](Texture& t) {
        Raster(t).StrokeCircle({64, 64}, 58, 6, Color::White());
    });
    auto coin = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        r.FillCircle({48, 46}, 44, Color::Hex(0xc98b12));
        r.FillCircle({48, 49}, 42, Color::Hex(0xf7c431));
        r.StrokeCircle({48, 49}, 34, 3, Color::Hex(0xe0a41f));
        r.Line({48, 25}, {48, 73}, 5, Color::Hex(0xb5770c));
        r.Polyline({{62, 62}, {54, 66}, {40, 66}, {34, 58}, {40, 51}, {56, 47}, {62, 40}, {56, 32}, {42, 32}, {34, 36}},
                   6, Color::Hex(0xb5770c));
    });
    auto fuel = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        // A drop: a round belly and a point at the top, joined by tangent lines.
        const Vec2 c{48, 38};
        const float rad = 28;
        std::vector<Vec2> drop;
        // The arc runs from one tangent point, down around the bottom, to the other.
        for (int i = 0; i <= 48; ++i) {
            float a = (32.6f - i * (245.2f / 48.0f)) * rs::kDeg2Rad;
            drop.push_back({c.x + std::cos(a) * rad, c.y + std::sin(a) * rad});
        }
        drop.push_back({48, 90});
        r.FillPolygon(drop, Color::Hex(0xf2a51c));
        r.FillCircle({40, 38}, 8, Color(1, 1, 1, 0.55f));
    });
    auto star = DrawLater(128, 128, [](Texture& t) {
        Raster r(t);
        r.FillPolygon(StarPoints({64, 62}, 60, 26), Color::Hex(0xd99a0e));
        r.FillPolygon(StarPoints({64, 66}, 56, 24), Color::Hex(0xffd23f));
    });
    auto starEmpty = DrawLater(128, 128, [](Texture& t) {
        Raster r(t);
        r.FillPolygon(StarPoints({64, 62}, 60, 26), Color::Hex(0x8a8f96));
        r.FillPolygon(StarPoints({64, 64}, 52, 22), Color::Hex(0xd9dde2));
    });
    auto cross = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        r.Line({26, 26}, {70, 70}, 12, Color::White());
        r.Line({70, 26}, {26, 70}, 12, Color::White());
    });
    auto hand = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        // A tap: a fingertip dot with two ripples around it.
        r.FillCircle({48, 48}, 13, Color::White());
        r.StrokeCircle({48, 48}, 24, 5, Color(1, 1, 1, 0.85f));
        r.StrokeCircle({48, 48}, 38, 4, Color(1, 1, 1, 0.55f));
    });
    auto dial = DrawLater(256, 256, [](Texture& t) {
        Raster r(t);
        r.FillCircle({128, 128}, 126, Color::Hex(0x1d232b));
        r.StrokeCircle({128, 128}, 118, 6, Color::Hex(0xf2f2f2));
        // Ticks every 10 degrees over the upper half and a bit more.
        for (int i = 0; i <= 24; ++i) {
            float a = rs::kPi * (1.0f + 0.0f) - i * (rs::kPi / 24.0f) * 1.0f;
            float len = i % 4 == 0 ? 20.0f : 10.0f;
            Vec2 o{128 + std::cos(a) * 108, 128 + std::sin(a) * 108};
            Vec2 in{128 + std::cos(a) * (108 - len), 128 + std::sin(a) * (108 - len)};
            r.Line(in, o, i % 4 == 0 ? 4.0f : 2.0f, Color::Hex(0xdedede));
        }
        r.FillRoundedRect({80, 40, 96, 36}, 8, Color::Hex(0x0c1014));
    });
    auto needle = DrawLater(24, 128, [](Texture& t) {
        Raster r(t);
        r.FillPolygon({{12, 126}, {20, 14}, {12, 4}, {4, 14}}, Color::White());
    });
    auto nozzle = DrawLater(128, 128, [](Texture& t) {
        Raster r(t);
        r.FillRoundedRect({30, 24, 40, 64}, 10, Color::White());
        r.FillRoundedRect({44, 80, 52, 18}, 8, Color::White());
        r.Line({92, 90}, {110, 70}, 10, Color::White());
        r.FillRoundedRect({36, 56, 28, 10}, 4, Color(0.2f, 0.2f, 0.2f, 0.35f));
    });
    auto arrowUp = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        r.FillPolygon({{48, 82}, {80, 46}, {60, 46}, {60, 16}, {36, 16}, {36, 46}, {16, 46}}, Color::White());
    });
    // The pad's prompts: dark caps with a light rim, their letters set on them in the font.
    auto padButton = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        r.FillCircle({48, 46}, 44, Color::Hex(0x0d1014));
        r.FillCircle({48, 49}, 41, Color::Hex(0x2b3038));
        r.StrokeCircle({48, 49}, 38, 3, Color(1, 1, 1, 0.35f));
    });
    auto padTrigger = DrawLater(128, 96, [](Texture& t) {
        Raster r(t);
        r.FillRoundedRect({6, 4, 116, 86}, 30, Color::Hex(0x0d1014));
        r.FillRoundedRect({9, 8, 110, 80}, 28, Color::Hex(0x2b3038));
        r.FillRect({9, 8, 110, 20}, Color::Hex(0x2b3038));
        r.StrokeRoundedRect({12, 11, 104, 74}, 25, 3, Color(1, 1, 1, 0.35f));
    });
    rs::TextureAtlas atlas("ui-icons");
    Icons ic;
    ic.panel = AddRoundedSquare(atlas, "panel", 18, 22);
    ic.pill = AddRoundedSquare(atlas, "pill", 31, 31);
    ic.circle = atlas.Add("circle", circle.get());
    ic.ring = atlas.Add("ring", ring.get());
    ic.coin = atlas.Add("coin", coin.get());
    ic.fuel = atlas.Add("fuel", fuel.get());
    ic.star = atlas.Add("star", star.get());
    ic.starEmpty = atlas.Add("star-empty", starEmpty.get());
    ic.cross = atlas.Add("cross", cross.get());
    ic.hand = atlas.Add("hand", hand.get());
    ic.dial = atlas.Add("dial", dial.get());
    ic.needle = atlas.Add("needle", needle.get());
    ic.nozzle = atlas.Add("nozzle", nozzle.get());
    ic.arrowUp = atlas.Add("arrow-up", arrowUp.get());
    ic.padButton = atlas.Add("pad-button", padButton.get());
    ic.padTrigger = atlas.Add("pad-trigger", padTrigger.get());
    atlas.Build(1024);
    auto large = std::make_shared<Texture>(starLarge.get());
    large->name = "ui-star-large";
    large->wrap = rs::WrapMode::Clamp;
    large->releasePixelsOnUpload = true;
    ic.starLarge = rs::Sprite::FromTexture(large, "star-large");
    return ic;
}

}  // namespace

const Icons& UiIcons() {
    static const Icons icons = Make();
    return icons;
}

}  // namespace content
