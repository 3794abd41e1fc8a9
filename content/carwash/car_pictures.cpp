/*
 * Paints a 420 by 260 side view of a wash car pixel by pixel and hands it out as a sprite.
 * WashCarPicture looks the sprite up by car number and dirt and runs the drawing only when that
 * pair has none yet. The car is built from a rounded-rectangle test and two wheel circles, and its
 * grime from a hash of the pixel position instead of a random generator, so the same car gets the
 * same spots on every run.
 */
#include "content/carwash/car_pictures.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/render/texture.h"

namespace content {
namespace {

// Paint of each car number, as the meshes colour them: red hatchback, blue saloon, white estate.
const rs::Color kPaint[3] = {rs::Color::Hex(0xc8322b), rs::Color::Hex(0x2f5fa8), rs::Color::Hex(0xe9ecef)};

// Works in unsigned so that the large products wrap instead of overflowing. The low 16 bits give a
// value from 0 to 1, both ends included.
float Hash(int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

// Measures the distance to the rectangle shrunk by r, which is zero except near the corners. For
// the body, (22, 57) clamps to (48, 83): 26² + 26² = 1352 exceeds 28² = 784, so it lies outside. r
// must not exceed half the shorter side.
bool InRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    float cx = std::fmin(std::fmax(x, x0 + r), x1 - r);
    float cy = std::fmin(std::fmax(y, y0 + r), y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

rs::SpritePtr Draw(size_t carNo, bool dirty) {
    const int w = 420, h = 260;
    auto tex = rs::Texture::Create(w, h, rs::Color(0, 0, 0, 0));
    rs::Color paint = kPaint[carNo % 3];
    const rs::Color glass = rs::Color::Hex(0x2a3b4a), tyre = rs::Color::Hex(0x1b1c1f), rim = rs::Color::Hex(0xc9cfd5);
    const rs::Color grime = rs::Color::Hex(0x6b5a45);
    float roofBack = carNo == 2 ? 60.0f : (carNo == 1 ? 120.0f : 95.0f);  // estate: long roof
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            rs::Color c(0, 0, 0, 0);
            bool body = InRoundRect(fx, fy, 20, 55, 400, 140, 28);
            bool cabin = InRoundRect(fx, fy, roofBack, 120, 300, 205, 30) && fx > roofBack + (205 - fy) * -0.2f;
            if (body || cabin) c = paint;
            bool window = InRoundRect(fx, fy, roofBack + 14, 138, 288, 192, 16);
            if (window) c = glass;
            if (window && std::fabs(fx - 200) < 6) c = paint;  // the pillar between the doors
            for (float wx : {100.0f, 320.0f}) {
                float d = std::hypot(fx - wx, fy - 58);
                if (d < 40) c = tyre;
                if (d < 22) c = rim;
            }
            if (c.a > 0 && dirty) {
                // Mixes blotches of 6 by 6 pixels with single-pixel grain. The threshold falls
                // from 0.75 at y = 0 to 0.5 at y = 130, so the dirt is thickest low on the car.
                float n = Hash(x / 6, y / 6) * 0.6f + Hash(x, y) * 0.4f;
                float low = 1.0f - fy / static_cast<float>(h);
                if (n < 0.25f + low * 0.5f) c = rs::Lerp(c, grime, 0.55f + 0.3f * Hash(x / 3, y / 3));
            }
            if (c.a > 0 && !dirty && window && (fx - fy) > 40 && (fx - fy) < 60) c = rs::Lerp(c, rs::Color::White(), 0.4f);
            tex->SetPixel(x, y, c);
        }
    return rs::Sprite::FromTexture(tex, dirty ? "wash-car-dirty" : "wash-car-clean");
}

}  // namespace

rs::SpritePtr WashCarPicture(size_t carNo, bool dirty) {
    static std::map<std::pair<size_t, bool>, rs::SpritePtr> cache;
    auto& s = cache[{carNo, dirty}];
    if (!s) s = Draw(carNo, dirty);
    return s;
}

}  // namespace content
