#include "content/carwash/layer_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "content/build.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace content {
namespace {

using rs::Color;

constexpr int kSize = 256;

// Mixes two integers with wrapping unsigned arithmetic. Equal inputs give equal results, so the
// hashed details land in the same places on each run.
uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ b * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}
// Keeps 24 bits, which a float holds exactly. The result runs from 0 to 1 with both ends possible,
// so a position scaled by kSize can reach 256 and needs the wrapping done when drawing.
float Hash01(uint32_t a, uint32_t b) {
    return static_cast<float>(Hash(a, b) & 0xffffff) / static_cast<float>(0xffffff);
}
// Eased ramp from 0 at e0 to 1 at e1. The edges may be given in falling order, as the rim in Wet
// does, but must differ because their gap is the divisor.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Brown grime in patches, with darker streaks running down and a few specks.
rs::TexturePtr Dirt() {
    auto t = rs::Texture::Create(kSize, kSize, Color::Clear());
    const int columns = 48;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float fx = static_cast<float>(x) / kSize, fy = static_cast<float>(y) / kSize;
            float patch = rs::FractalNoise(fx * 4, fy * 4, 4, 4, 21);
            float fine = rs::FractalNoise(fx * 16, fy * 16, 16, 2, 22);
            // Streaks: each column has its own strength and drip phase; columns blend softly.
            float cx = fx * columns;
            // At x = 255, cx is 47.81, so the texel blends column 47 with column 48. The lambda
            // wraps 48 to 0, which lets the right edge run into the left without a seam.
            int c0 = static_cast<int>(std::floor(cx));
            float w = cx - c0;
            auto streak = [&](int c) {
                uint32_t col = static_cast<uint32_t>((c % columns + columns) % columns);
                // Hashes up to 0.55 give zero strength, so over half of the columns tend to have
                // no streak.
                float strength = Smooth(0.55f, 0.95f, Hash01(col, 5));
                // The factor 2 makes two whole waves over the height, so a streak meets itself
                // when the picture repeats. A fractional count would leave a seam.
                float drip = 0.5f + 0.5f * std::sin(2 * rs::kPi * (fy * 2 + Hash01(col, 6)));
                return strength * Smooth(0.2f, 0.9f, drip);
            };
            float s = streak(c0) * (1 - w) + streak(c0 + 1) * w;
            float speck = Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y) + 999) > 0.985f ? 1.0f : 0.0f;
            Color mud = rs::Lerp(Color::Hex(0x625140), Color::Hex(0x43362a), fine);
            mud = rs::Lerp(mud, Color::Hex(0x2b241c), s * 0.7f + speck * 0.6f);
            // Opacity starts at 0.72, so even thin patches hide most of the paint. The terms can
            // add up to 1.38, hence the clamp.
            mud.a = std::clamp(0.72f + 0.26f * Smooth(0.3f, 0.7f, patch) + 0.2f * s + 0.2f * speck, 0.0f, 1.0f);
            t->SetPixel(x, y, mud);
        }
    t->Touch();
    return t;
}

// White foam: bubbles of many sizes packed close, a little grey at their rims, lit on top.
rs::TexturePtr Foam() {
    auto t = rs::Texture::Create(kSize, kSize, Color(0.93f, 0.94f, 0.96f, 0.9f));
    for (uint32_t b = 0; b < 300; ++b) {
        float cx = Hash01(b, 1) * kSize, cy = Hash01(b, 2) * kSize;
        // Multiplying two hashes favours small bubbles: radii span 3 to 18 but average near 6.75.
        float r = 3.0f + 15.0f * Hash01(b, 3) * Hash01(b, 4);
        int r0 = static_cast<int>(std::ceil(r));
        for (int dy = -r0; dy <= r0; ++dy)
            for (int dx = -r0; dx <= r0; ++dx) {
                float d = std::sqrt(static_cast<float>(dx * dx + dy * dy)) / r;
                if (d > 1) continue;
                // A bubble over an edge continues on the opposite one. C++ remainders keep the
                // sign, so -7 stays -7 until kSize is added, giving 249.
                int x = ((static_cast<int>(cx) + dx) % kSize + kSize) % kSize;
                int y = ((static_cast<int>(cy) + dy) % kSize + kSize) % kSize;
                float rim = Smooth(0.72f, 0.95f, d);
                // Distance, in radii, from a point up and to the left of the centre; the highlight
                // fades out 0.35 radii from it.
                float shine = 1 - Smooth(0.0f, 0.35f,
                                         std::sqrt(static_cast<float>((dx + r * 0.35f) * (dx + r * 0.35f) +
                                                                      (dy - r * 0.35f) * (dy - r * 0.35f))) /
                                             r);
                Color c = rs::Lerp(Color(0.97f, 0.98f, 1.0f, 0.97f), Color(0.74f, 0.78f, 0.84f, 0.98f), rim);
                c = rs::Lerp(c, Color::White(), shine * 0.8f);
                // Overwrites rather than blends, so a later bubble covers earlier ones and looks
                // to be in front.
                t->SetPixel(x, y, c);
            }
    }
    t->Touch();
    return t;
}

// Wet paint: a faint cool sheen with beads of water. A bead is nearly clear, so the paint shows
// through it; what makes it read as water is light: a bright glint near one end, a softer glow
// where light gathers at the other and a thin rim a little darker only along that other edge.
// Beads drawn dark read as dirt on any coloured car.
rs::TexturePtr Wet() {
    auto t = rs::Texture::Create(kSize, kSize, Color(0.86f, 0.92f, 0.98f, 0.07f));
    for (uint32_t b = 0; b < 170; ++b) {
        float cx = Hash01(b, 11) * kSize, cy = Hash01(b, 12) * kSize;
        float r = 2.5f + 8.0f * Hash01(b, 13) * Hash01(b, 14);
        float stretch = 1.0f + 0.8f * Hash01(b, 15);  // beads run down a little
        int rx = static_cast<int>(std::ceil(r)), ry = static_cast<int>(std::ceil(r * stretch));
        for (int dy = -ry; dy <= ry; ++dy)
            for (int dx = -rx; dx <= rx; ++dx) {
                // Dividing by each half-axis turns the stretched bead into a unit circle, so one
                // test against 1 trims it and the light positions below suit beads of all sizes.
                float ex = dx / r, ey = dy / (r * stretch);
                float d = std::sqrt(ex * ex + ey * ey);
                if (d > 1) continue;
                int x = ((static_cast<int>(cx) + dx) % kSize + kSize) % kSize;
                int y = ((static_cast<int>(cy) + dy) % kSize + kSize) % kSize;
                float glint =
                    1 - Smooth(0.0f, 0.34f, std::sqrt((ex + 0.3f) * (ex + 0.3f) + (ey - 0.42f) * (ey - 0.42f)));
                float glow = 1 - Smooth(0.0f, 0.55f, std::sqrt(ex * ex * 0.6f + (ey + 0.5f) * (ey + 0.5f)));
                // The second ramp falls: it is 0 from ey = 0.1 upwards and 1 from ey = -0.6
                // downwards, which keeps the dark rim to the lower edge.
                float rim = Smooth(0.7f, 0.95f, d) * Smooth(0.1f, -0.6f, ey);
                Color c = Color(0.88f, 0.94f, 1.0f, 0.16f);
                c = rs::Lerp(c, Color(0.3f, 0.36f, 0.42f, 0.34f), rim);
                c = rs::Lerp(c, Color(1.0f, 1.0f, 1.0f, 0.4f), glow * 0.7f);
                // Mixed last so that the glint wins: at its centre the texel is nearly opaque
                // white whatever the earlier steps gave.
                c = rs::Lerp(c, Color(1.0f, 1.0f, 1.0f, 0.96f), glint);
                t->SetPixel(x, y, c);
            }
    }
    t->Touch();
    return t;
}

}  // namespace

// The first call paints all three pictures, whichever layer is asked for. Later calls return the
// same shared textures, so editing one changes it for all its users.
rs::TexturePtr WashLayerTexture(WashLayer layer) {
    static const rs::TexturePtr dirt = Dirt(), foam = Foam(), wet = Wet();
    switch (layer) {
        case WashLayer::Foam: return foam;
        case WashLayer::Wet: return wet;
        default: return dirt;
    }
}

namespace {
// Metres per repeat of a layer's pattern.
float Tile(WashLayer layer) {
    switch (layer) {
        case WashLayer::Foam: return 1.2f;
        case WashLayer::Wet: return 0.9f;
        default: return 1.1f;
    }
}

// The layer's pattern averaged over squares of `box` texels (wrapping round, as the pattern
// repeats), kept per layer and size: one read of it gives what a texel `box` pattern texels wide
// shows, so small bubbles do not sparkle.
const std::vector<uint8_t>& Blurred(WashLayer layer, int box) {
    // An empty vector means not made yet. Map entries do not move when others are added and none
    // is erased, so the returned reference stays valid.
    static std::map<std::pair<int, int>, std::vector<uint8_t>> made;
    std::vector<uint8_t>& out = made[{static_cast<int>(layer), box}];
    if (!out.empty()) return out;
    const rs::Texture& t = *WashLayerTexture(layer);
    const int w = t.width, h = t.height;
    // Blurs in two passes, across and then down, costing 2 * box reads per texel instead of box *
    // box. This buffer holds sums, not averages, which is why the division by box * box comes once
    // at the end.
    std::vector<float> rows(static_cast<size_t>(w) * h * 4, 0.0f);
    out.assign(rows.size(), 0);
    // Centres the window: box 1 reads just the texel itself, box 4 reads offsets -1 to 2.
    const int lo = -(box - 1) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < box; ++k) {
                const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * w + ((x + lo + k) % w + w) % w) * 4];
                for (int c = 0; c < 4; ++c) rows[(static_cast<size_t>(y) * w + x) * 4 + c] += p[c];
            }
    const float scale = 1.0f / static_cast<float>(box * box);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                float sum = 0;
                for (int k = 0; k < box; ++k) sum += rows[(static_cast<size_t>(((y + lo + k) % h + h) % h) * w + x) * 4 + c];
                out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(std::lround(sum * scale));
            }
    return out;
}

// The coat with the layer's pattern drawn over it, texel by texel, at the size the layer's
// material shows it.
rs::TexturePtr CoatUnder(const WashPartMesh& part, WashLayer next) {
    const rs::Texture& coat = *part.coat;
    const rs::Texture& pattern = *WashLayerTexture(next);
    const int w = coat.width, h = coat.height, pw = pattern.width, ph = pattern.height;
    auto out = rs::Texture::Create(w, h, Color::Black());
    out->name = coat.name + "-under";
    out->filter = coat.filter;
    out->wrap = coat.wrap;
    const float repeats = part.metresPerUv / Tile(next);
    // Pattern texels covered by one coat texel. With 4.8 metres per UV and foam at 1.2, there are
    // 4 repeats; a 256 pattern on a 512 coat then gives box 2. The lower limit keeps a plain copy
    // when the pattern is enlarged, the upper one bounds the blur's cost.
    const int box = std::clamp(static_cast<int>(std::lround(repeats * static_cast<float>(pw) / static_cast<float>(w))), 1, 8);
    const std::vector<uint8_t>& blurred = Blurred(next, box);
    for (int y = 0; y < h; ++y) {
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * repeats;
        // Keeps the fraction of the current repeat. For 4 repeats, h = 512 and y = 200, v is 1.566
        // and the row is 145.
        int py = static_cast<int>((v - std::floor(v)) * static_cast<float>(ph)) % ph;
        for (int x = 0; x < w; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * repeats;
            int px = static_cast<int>((u - std::floor(u)) * static_cast<float>(pw)) % pw;
            const uint8_t* p = &blurred[(static_cast<size_t>(py) * pw + px) * 4];
            uint8_t* o = &out->pixels[(static_cast<size_t>(y) * w + x) * 4];
            const uint8_t* c = &coat.pixels[(static_cast<size_t>(y) * w + x) * 4];
            const int a = p[3];
            // Integer blend with weights adding to 255, so the result fits a byte; 127 rounds to
            // nearest. Coat 100 under pattern 240 at alpha 128 gives 170.
            for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>((c[k] * (255 - a) + p[k] * a + 127) / 255);
            // The pattern's alpha serves just as the mixing weight; the coat's own alpha passes
            // through unchanged.
            o[3] = c[3];
        }
    }
    out->Touch();
    return out;
}
}  // namespace

rs::MaterialPtr WashLayerMaterial(WashLayer layer, const WashPartMesh& part) {
    auto m = std::make_shared<rs::Material>();
    m->blend = rs::BlendMode::Transparent;
    m->texture = WashLayerTexture(layer);
    switch (layer) {
        case WashLayer::Dirt:
            m->name = "wash-dirt";
            m->smoothness = 0.05f;
            break;
        case WashLayer::Foam:
            m->name = "wash-foam";
            m->smoothness = 0.3f;
            break;
        case WashLayer::Wet:
            m->name = "wash-wet";
            m->smoothness = 0.95f;
            break;
    }
    float repeats = part.metresPerUv / Tile(layer);
    m->textureScale = {repeats, repeats};
    return m;
}

rs::MaterialPtr WashCoatUnderMaterial(const WashPartMesh& part, WashCarPart which, WashLayer next) {
    // One picture per part and layer while a car uses it (a visit builds one car).
    static std::map<std::pair<const rs::Texture*, int>, std::weak_ptr<rs::Texture>> made;
    auto key = std::make_pair(part.coat.get(), static_cast<int>(next));
    // The cache holds weak pointers, so a picture is freed once no material uses it. A null lock
    // covers both a first request and an expired picture, and both lead to a rebuild. The local
    // pointer keeps the new picture alive until the material takes it.
    rs::TexturePtr under = made[key].lock();
    if (!under) made[key] = under = CoatUnder(part, next);
    // Starts from the plain coat's material so the part keeps its smoothness when the picture is
    // swapped.
    rs::MaterialPtr m = WashCoatMaterial(part, which);
    m->name += next == WashLayer::Foam ? "-foamed" : "-wet";
    m->texture = under;
    return m;
}

rs::MaterialPtr WashCoatMaterial(const WashPartMesh& part, WashCarPart which) {
    auto m = std::make_shared<rs::Material>();
    m->name = "wash-coat-" + part.name;
    m->texture = part.coat;
    m->smoothness = which == kWashGlass ? 0.9f : (which == kWashBody ? 0.6f : 0.2f);
    return m;
}

// Built on the first call and then shared by all liners, so changing the returned material changes
// each of them.
rs::MaterialPtr WashLinerMaterial() {
    static const rs::MaterialPtr m = [] {
        auto made = std::make_shared<rs::Material>();
        made->name = "wash-liner";
        made->color = Color::Hex(0x18191b);
        made->smoothness = 0.1f;
        return made;
    }();
    return m;
}

void AddWashLiners(rs::GameObject* body, const WashPartMesh& part, bool solid) {
    if (!part.liners) return;
    rs::GameObject* g = rs::NewGameObject("ArchLiners", body->transform());
    auto* r = g->AddComponent<rs::MeshRenderer>();
    r->mesh = part.liners;
    r->sharedMaterials = {WashLinerMaterial()};
    if (!solid) return;
    g->AddComponent<rs::MeshCollider>()->sharedMesh = part.liners;
    // The liners face the wheels and are drawn from that side only: seen past an arch's edge from
    // ahead of a wheel or behind it they are not there to the eye, and an aim or a spray stopped
    // on them met nothing the player could see, with the wheel in plain view behind. Rays pass.
    g->layer = kLayerIgnoreRaycast;
}

}  // namespace content
