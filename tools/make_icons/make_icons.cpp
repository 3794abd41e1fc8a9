// Draws the game's icon for the desktop: make_icons OUT NAME SIZE... writes
// OUT/hicolor/SIZExSIZE/apps/<name>.png for every size, the layout icon themes look in. The
// picture is drawn afresh at each size (not scaled down from one large one), so the small
// sizes stay sharp.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/png.h"
#include "platform/render/raster.h"

namespace {
using rs::Color;
using rs::Raster;
using rs::Rect;
using rs::Texture;
using rs::Vec2;

// The design is on a 256-unit square, y up; `k` scales it to the size drawn.
void DrawIcon(Texture& t, float k) {
    Raster r(t);
    auto p = [k](float x, float y) { return Vec2{x * k, y * k}; };
    auto rect = [k](float x, float y, float w, float h) { return Rect{x * k, y * k, w * k, h * k}; };

    // A sky over a road, in a rounded tile with a little margin for the theme's shadow.
    r.FillRoundedRect(rect(8, 8, 240, 240), 48 * k, Color::Hex(0x2f7fd0));
    r.FillGradient(rect(20, 100, 216, 120), Color::Hex(0x9fd3f5), Color::Hex(0x4a9be0));
    r.FillRoundedRect(rect(8, 8, 240, 92), 48 * k, Color::Hex(0x3a3f46));
    r.FillRect(rect(8, 56, 240, 44), Color::Hex(0x3a3f46));
    for (float x = 28; x < 236; x += 52) r.FillRoundedRect(rect(x, 50, 30, 8), 4 * k, Color::Hex(0xf4f4f4));

    // The pump: a red body with its display, a hose down its side and the nozzle on its hook.
    r.FillRoundedRect(rect(70, 60, 84, 150), 14 * k, Color::Hex(0xb8261e));
    r.FillRoundedRect(rect(74, 66, 76, 140), 12 * k, Color::Hex(0xe0392b));
    r.FillRoundedRect(rect(86, 148, 52, 40), 6 * k, Color::Hex(0xf6f7f2));
    r.FillRect(rect(94, 166, 36, 6), Color::Hex(0x3a3f46));
    r.FillRoundedRect(rect(62, 52, 100, 18), 6 * k, Color::Hex(0x2a2d33));
    r.Polyline({p(154, 170), p(178, 170), p(186, 150), p(186, 98), p(196, 86)}, 9 * k, Color::Hex(0x22252a));
    r.FillRoundedRect(rect(184, 86, 22, 40), 6 * k, Color::Hex(0x22252a));

    // A fuel drop on the pump's face.
    std::vector<Vec2> drop;
    const Vec2 c{112, 108};
    const float rad = 20;
    for (int i = 0; i <= 32; ++i) {
        float a = (32.6f - static_cast<float>(i) * (245.2f / 32.0f)) * rs::kDeg2Rad;
        drop.push_back(p(c.x + std::cos(a) * rad, c.y + std::sin(a) * rad));
    }
    drop.push_back(p(112, 146));
    r.FillPolygon(drop, Color::Hex(0xffc83a));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons OUT NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "make_icons: size %s is not between 8 and 1024\n", argv[i]);
            return 2;
        }
        Texture t(size, size, Color(1, 1, 1, 0));
        DrawIcon(t, static_cast<float>(size) / 256.0f);
        const std::string edge = std::to_string(size);
        const auto dir = out / "hicolor" / (edge + "x" + edge) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!rs::WritePng((dir / (name + ".png")).string(), t)) return 1;
    }
    return 0;
}
