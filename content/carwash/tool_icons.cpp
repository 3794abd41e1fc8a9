#include "content/carwash/tool_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "content/icon_kit.h"
#include "platform/render/raster.h"

namespace content {
namespace {
using rs::Color;
using rs::Raster;
using rs::Texture;
using rs::Vec2;

constexpr int kSize = 160;
const Color kInk = Color::Hex(0x1d2630), kSteel = Color::Hex(0x9aa3ad), kSteelDark = Color::Hex(0x5d6670);
const Color kKind[3] = {Color::Hex(0xf2b705), Color::Hex(0x2f9fd8), Color::Hex(0xd9473a)};

Color Darker(Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// Dots under the picture: one per model number.
void Pips(Raster& r, int number, Color c) {
    const float gap = 16, y = 12;
    float x0 = 80 - gap * 0.5f * static_cast<float>(number);
    for (int i = 0; i <= number; ++i) {
        r.FillCircle({x0 + gap * static_cast<float>(i), y}, 6.5f, kInk);
        r.FillCircle({x0 + gap * static_cast<float>(i), y}, 4.5f, c);
    }
}

// A pistol grip and a body pointing right, the trigger under it; `bodyLen` from x = 30.
void GunBody(Raster& r, Color body, float bodyLen, float y) {
    r.FillPolygon({{38, y + 2}, {58, y + 2}, {50, y - 44}, {30, y - 44}}, Darker(body, 0.72f));  // grip
    r.Polyline({{60, y - 2}, {64, y - 18}, {56, y - 20}}, 5, kInk);                              // trigger
    r.FillRoundedRect({28, y - 6, bodyLen, 30}, 10, body);
    r.FillRoundedRect({34, y + 14, bodyLen - 14, 6}, 3, Color(1, 1, 1, 0.35f));  // a shine along the top
}

void Foam(Raster& r, int n) {
    const Color c = kKind[0];
    const float y = 76, len = 56 + 6 * static_cast<float>(n);
    GunBody(r, c, len, y);
    // The bottle on top: bigger on better models.
    const float bw = 30 + 6 * static_cast<float>(n), bh = 30 + 8 * static_cast<float>(n);
    r.FillRoundedRect({40, y + 22, bw, bh}, 8, Color::Hex(0xf4f6f8));
    r.StrokeRoundedRect({40, y + 22, bw, bh}, 8, 3, kSteelDark);
    r.FillRoundedRect({42, y + 24, bw - 4, bh * 0.45f}, 6, Color::Hex(0xbfe3f5));  // the soap inside
    // The nozzle: a lance from the second model, a widening cannon from the third.
    const float x = 28 + len;
    const float lance = n == 0 ? 10 : 22 + 4 * static_cast<float>(n);
    r.Line({x - 2, y + 9}, {x + lance, y + 9}, 8, kSteelDark);
    float mouth = x + lance;
    if (n >= 2) {
        r.FillPolygon({{mouth - 4, y + 3}, {mouth + 12, y - 4}, {mouth + 12, y + 22}, {mouth - 4, y + 15}}, kInk);
        mouth += 12;
    }
    // Foam bubbles from the mouth, more of them on better models.
    const int bubbles = 3 + 2 * n;
    for (int i = 0; i < bubbles; ++i) {
        float a = (static_cast<float>(i) / static_cast<float>(std::max(1, bubbles - 1)) - 0.5f) * 1.6f;
        float d = 14 + 9 * static_cast<float>(i % 3);
        Vec2 p{std::min(150.0f, mouth + 6 + d * std::cos(a)), y + 9 + d * std::sin(a) * 1.4f};
        float rad = 5.0f + static_cast<float>((i * 7) % 4);
        r.FillCircle(p, rad, Color::White());
        r.StrokeCircle(p, rad, 2, Color::Hex(0x8fb8cc));
    }
}

void Water(Raster& r, int n) {
    const Color c = kKind[1];
    const float y = 70, len = 42 + 4 * static_cast<float>(n);
    // The hose into the grip's foot.
    r.Polyline({{40, y - 44}, {34, y - 56}, {14, y - 58}, {6, y - 50}}, 7, kInk);
    GunBody(r, c, len, y);
    // The lance, longer on better models; a turbo head from the third, two lances on the last.
    const float x = 28 + len, lance = 40 + 12 * static_cast<float>(n);
    const float end = std::min(x + lance, 136.0f);
    r.Line({x - 2, y + 9}, {end, y + 9}, 7, kSteel);
    if (n == 3) r.Line({x - 2, y + 20}, {end - 8, y + 20}, 6, kSteel);
    if (n >= 2) {
        r.FillRoundedRect({end - 10, y + 1, 16, 16}, 4, kInk);
        r.StrokeCircle({end - 2, y + 9}, 11, 3, c);
    } else {
        r.FillRoundedRect({end - 6, y + 4, 10, 10}, 3, kInk);
    }
    // The jet: lines fanning out, more and wider with the model.
    const int lines = 2 + n;
    for (int i = 0; i < lines; ++i) {
        float t = lines == 1 ? 0 : static_cast<float>(i) / static_cast<float>(lines - 1) - 0.5f;
        Vec2 a{end + 8, y + 9}, b{156, y + 9 + t * (16 + 8 * static_cast<float>(n))};
        r.Line(a, b, 4, Color::Hex(0x8fd3f5));
    }
    // Drops falling from the jet.
    for (int i = 0; i <= n; ++i) r.FillCircle({132 + 8 * static_cast<float>(i % 2), y - 12 - 9 * static_cast<float>(i)}, 4, Color::Hex(0x8fd3f5));
}

void Fan(Raster& r, Vec2 c, float rad, Color body) {
    r.FillCircle(c, rad, body);
    r.FillCircle(c, rad - 6, Color::Hex(0x2a2f36));
    for (int k = 0; k < 4; ++k) {
        float a = static_cast<float>(k) * rs::kPi * 0.5f + 0.4f;
        Vec2 tip{c.x + std::cos(a) * (rad - 9), c.y + std::sin(a) * (rad - 9)};
        Vec2 side{c.x + std::cos(a + 0.7f) * (rad - 14), c.y + std::sin(a + 0.7f) * (rad - 14)};
        r.FillPolygon({c, tip, side}, kSteel);
    }
    r.FillCircle(c, 5, kSteelDark);
}

void Dryer(Raster& r, int n) {
    const Color c = kKind[2];
    const float y = 84;
    // A blower: a barrel with the fan at its back, the grip under it, air out of its mouth.
    const float barrel = 48 + 8 * static_cast<float>(n), fanR = 24 + 3 * static_cast<float>(n);
    r.FillPolygon({{46, y - 4}, {64, y - 4}, {58, y - 50}, {40, y - 50}}, Darker(c, 0.72f));  // grip
    const float top = n == 2 ? 14.0f : 0.0f;                                                    // the twin's second
    for (int twin = 0; twin < (n == 2 ? 2 : 1); ++twin) {
        float yy = y + (twin == 0 ? -top * 0.5f : top * 1.5f);
        r.FillRoundedRect({34, yy - 12, barrel, 26}, 10, c);
        r.FillPolygon({{34 + barrel - 4, yy - 12}, {34 + barrel + 14, yy - 18}, {34 + barrel + 14, yy + 20},
                       {34 + barrel - 4, yy + 14}},
                      Darker(c, 0.8f));
        Fan(r, {38, yy + 1}, fanR - (twin == 1 ? 6.0f : 0.0f), c);
    }
    // The air: wavy lines out of the mouth, more on better models; the last one also swirls.
    const float mouth = 34 + barrel + 18;
    const int lines = 2 + n;
    for (int i = 0; i < lines; ++i) {
        float t = lines == 1 ? 0 : static_cast<float>(i) / static_cast<float>(lines - 1) - 0.5f;
        float yy = y + 1 + t * 34;
        std::vector<Vec2> wave;
        for (int k = 0; k <= 8; ++k) {
            float x = mouth + 4 + static_cast<float>(k) * (150 - mouth) / 8.0f;
            wave.push_back({x, yy + std::sin(static_cast<float>(k) * 1.3f + t * 3) * 4});
        }
        r.Polyline(wave, 3.5f, Color(1, 1, 1, 0.95f));
        r.Polyline(wave, 1.5f, Color::Hex(0xb8c4cf));
    }
    if (n == 3) r.StrokeCircle({126, y + 38}, 10, 3, Color::Hex(0xb8c4cf));
}

// The twelve models, then the three kinds (the first model's picture without its dots).
std::array<rs::SpritePtr, 15> Make() {
    std::vector<std::future<Texture>> drawn;
    auto draw = [](int kind, int n, bool pips) {
        return DrawLater(kSize, kSize, [kind, n, pips](Texture& t) {
            Raster r(t);
            if (kind == 0) Foam(r, n);
            if (kind == 1) Water(r, n);
            if (kind == 2) Dryer(r, n);
            if (pips) Pips(r, n, kKind[kind]);
        });
    };
    for (int kind = 0; kind < 3; ++kind)
        for (int n = 0; n < 4; ++n) drawn.push_back(draw(kind, n, true));
    for (int kind = 0; kind < 3; ++kind) drawn.push_back(draw(kind, 0, false));
    rs::TextureAtlas atlas("wash-tool-icons");
    std::array<rs::SpritePtr, 15> out;
    const char* kinds[3] = {"foam", "water", "dryer"};
    for (size_t i = 0; i < 12; ++i)
        out[i] = atlas.Add(std::string(kinds[i / 4]) + std::to_string(i % 4 + 1), drawn[i].get());
    for (size_t k = 0; k < 3; ++k) out[12 + k] = atlas.Add(kinds[k], drawn[12 + k].get());
    atlas.Build(1024);
    return out;
}

const std::array<rs::SpritePtr, 15>& Icons() {
    static const std::array<rs::SpritePtr, 15> icons = Make();
    return icons;
}

}  // namespace

const rs::SpritePtr& WashToolIcon(int kind, int number) {
    return Icons()[static_cast<size_t>(std::clamp(kind, 0, 2) * 4 + std::clamp(number, 0, 3))];
}

const rs::SpritePtr& WashToolKindIcon(int kind) { return Icons()[static_cast<size_t>(12 + std::clamp(kind, 0, 2))]; }

}  // namespace content
