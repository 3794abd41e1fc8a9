#pragma once
// What the interface's drawn-by-code pictures start from: a clear texture, a star's outline, the
// white rounded square that panels and buttons stretch.
#include <cmath>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "content/pictures.h"
#include "platform/math/math.h"
#include "platform/render/raster.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace content {

// A fully transparent white texture of w x h pixels (drawn shapes blend their colour onto it).
inline rs::Texture BlankTexture(int w, int h) { return rs::Texture(w, h, rs::Color(1, 1, 1, 0)); }

// Starts `draw(t)` on a worker thread of its own (here and now when no thread can be had) over a
// clear w x h texture t, and gives t: a set of pictures is drawn side by side and then added to
// its atlas in a fixed order, which gives the same atlas as drawing them one after another. When
// pictures are not drawn (headless) t stays clear and no thread is started.
template <class Draw>
std::future<rs::Texture> DrawLater(int w, int h, Draw draw) {
    auto make = [w, h, draw] {
        rs::Texture t = BlankTexture(w, h);
        draw(t);
        return t;
    };
    if (!PicturesDrawn()) return std::async(std::launch::deferred, [w, h] { return BlankTexture(w, h); });
    try {
        return std::async(std::launch::async, make);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, make);
    }
}

// The outline of a star of `points` points about `c`, tips at `outer` and dents at `inner`, the
// first tip straight up.
inline std::vector<rs::Vec2> StarPoints(rs::Vec2 c, float outer, float inner, int points = 5) {
    std::vector<rs::Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : outer;
        float a = rs::kPi * 0.5f + static_cast<float>(i) * rs::kPi / static_cast<float>(points);
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

// A white 64-pixel rounded square with corners of `radius`, added to `atlas` as `name` and
// nine-sliced `border` pixels in from each edge, so it stretches to any size without blurring
// its corners.
inline rs::SpritePtr AddRoundedSquare(rs::TextureAtlas& atlas, const std::string& name, float radius, float border) {
    rs::Texture t = BlankTexture(64, 64);
    rs::Raster(t).FillRoundedRect({1, 1, 62, 62}, radius, rs::Color::White());
    return atlas.Add(name, t, {border, border, border, border});
}

}  // namespace content
