#include "content/carwash/layer_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace content {
namespace {

using rs::Color;

constexpr int kSize = 256;

uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ b * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}
float Hash01(uint32_t a, uint32_t b) {
    return static_cast<float>(Hash(a, b) & 0xffffff) / static_cast<float>(0xffffff);
}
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
            int c0 = static_cast<int>(std::floor(cx));
            float w = cx - c0;
            auto streak = [&](int c) {
                uint32_t col = static_cast<uint32_t>((c % columns + columns) % columns);
                float strength = Smooth(0.55f, 0.95f, Hash01(col, 5));
                float drip = 0.5f + 0.5f * std::sin(2 * rs::kPi * (fy * 2 + Hash01(col, 6)));
                return strength * Smooth(0.2f, 0.9f, drip);
            };
            float s = streak(c0) * (1 - w) + streak(c0 + 1) * w;
            float speck = Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y) + 999) > 0.985f ? 1.0f : 0.0f;
            Color mud = rs::Lerp(Color::Hex(0x625140), Color::Hex(0x43362a), fine);
            mud = rs::Lerp(mud, Color::Hex(0x2b241c), s * 0.7f + speck * 0.6f);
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
        float r = 3.0f + 15.0f * Hash01(b, 3) * Hash01(b, 4);
        int r0 = static_cast<int>(std::ceil(r));
        for (int dy = -r0; dy <= r0; ++dy)
            for (int dx = -r0; dx <= r0; ++dx) {
                float d = std::sqrt(static_cast<float>(dx * dx + dy * dy)) / r;
                if (d > 1) continue;
                int x = ((static_cast<int>(cx) + dx) % kSize + kSize) % kSize;
                int y = ((static_cast<int>(cy) + dy) % kSize + kSize) % kSize;
                float rim = Smooth(0.72f, 0.95f, d);
                float shine = 1 - Smooth(0.0f, 0.35f,
                                         std::sqrt(static_cast<float>((dx + r * 0.35f) * (dx + r * 0.35f) +
                                                                      (dy - r * 0.35f) * (dy - r * 0.35f))) /
                                             r);
                Color c = rs::Lerp(Color(0.97f, 0.98f, 1.0f, 0.97f), Color(0.74f, 0.78f, 0.84f, 0.98f), rim);
                c = rs::Lerp(c, Color::White(), shine * 0.8f);
                t->SetPixel(x, y, c);
            }
    }
    t->Touch();
    return t;
}

// Wet paint: a faint dark film with beads of water, each dark with a bright glint.
rs::TexturePtr Wet() {
    auto t = rs::Texture::Create(kSize, kSize, Color(0.1f, 0.12f, 0.15f, 0.3f));
    for (uint32_t b = 0; b < 170; ++b) {
        float cx = Hash01(b, 11) * kSize, cy = Hash01(b, 12) * kSize;
        float r = 2.5f + 8.0f * Hash01(b, 13) * Hash01(b, 14);
        float stretch = 1.0f + 0.8f * Hash01(b, 15);  // beads run down a little
        int rx = static_cast<int>(std::ceil(r)), ry = static_cast<int>(std::ceil(r * stretch));
        for (int dy = -ry; dy <= ry; ++dy)
            for (int dx = -rx; dx <= rx; ++dx) {
                float ex = dx / r, ey = dy / (r * stretch);
                float d = std::sqrt(ex * ex + ey * ey);
                if (d > 1) continue;
                int x = ((static_cast<int>(cx) + dx) % kSize + kSize) % kSize;
                int y = ((static_cast<int>(cy) + dy) % kSize + kSize) % kSize;
                float glint =
                    1 - Smooth(0.0f, 0.32f, std::sqrt((ex + 0.35f) * (ex + 0.35f) + (ey - 0.4f) * (ey - 0.4f)));
                Color c =
                    rs::Lerp(Color(0.05f, 0.07f, 0.1f, 0.78f), Color(0.2f, 0.25f, 0.3f, 0.6f), Smooth(0.6f, 1.0f, d));
                c = rs::Lerp(c, Color(0.95f, 0.97f, 1.0f, 0.95f), glint);
                t->SetPixel(x, y, c);
            }
    }
    t->Touch();
    return t;
}

}  // namespace

rs::TexturePtr WashLayerTexture(WashLayer layer) {
    static const rs::TexturePtr dirt = Dirt(), foam = Foam(), wet = Wet();
    switch (layer) {
        case WashLayer::Foam: return foam;
        case WashLayer::Wet: return wet;
        default: return dirt;
    }
}

rs::MaterialPtr WashLayerMaterial(WashLayer layer, const WashPartMesh& part) {
    auto m = std::make_shared<rs::Material>();
    m->blend = rs::BlendMode::Transparent;
    m->texture = WashLayerTexture(layer);
    float tile = 1.0f;  // metres per repeat of the pattern
    switch (layer) {
        case WashLayer::Dirt:
            m->name = "wash-dirt";
            m->smoothness = 0.05f;
            tile = 1.1f;
            break;
        case WashLayer::Foam:
            m->name = "wash-foam";
            m->smoothness = 0.3f;
            tile = 1.2f;
            break;
        case WashLayer::Wet:
            m->name = "wash-wet";
            m->smoothness = 0.95f;
            tile = 0.9f;
            break;
    }
    float repeats = part.metresPerUv / tile;
    m->textureScale = {repeats, repeats};
    return m;
}

rs::MaterialPtr WashCoatMaterial(const WashPartMesh& part, WashCarPart which) {
    auto m = std::make_shared<rs::Material>();
    m->name = "wash-coat-" + part.name;
    m->texture = part.coat;
    m->smoothness = which == kWashGlass ? 0.9f : (which == kWashBody ? 0.6f : 0.2f);
    return m;
}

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
    if (solid) g->AddComponent<rs::MeshCollider>()->sharedMesh = part.liners;
}

}  // namespace content
