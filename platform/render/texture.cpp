/*
 * Holds RGBA pixel images on the CPU, with reading, writing, filtered sampling and change
 * tracking, and generates tiling noise textures on top of them. Writing a pixel does not mark the
 * texture as changed; callers finish a batch of writes with Touch or TouchRect. The noise
 * functions are pure functions of coordinates, period and seed, which lets MakeNoiseTexture split
 * a tile into bands of rows on several threads. Each band caches its gradients in its own
 * Lattices, and the cached path must stay in step with PerlinNoise to give equal pixels.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace rs {

// Sides below 1 are raised to 1, and the buffer is sized from the clamped members, four bytes per
// pixel.
Texture::Texture(int w, int h, Color fill) : width(std::max(1, w)), height(std::max(1, h)) {
    pixels.resize(static_cast<size_t>(width) * height * 4);
    Fill(fill);
}

TexturePtr Texture::Create(int w, int h, Color fill) { return std::make_shared<Texture>(w, h, fill); }

uint32_t PackRGBA8(Color c) {
    // Clamping first keeps each channel within 8 bits, so it cannot spill into its neighbour;
    // rounding is to nearest, so 0.5 becomes 128.
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Color UnpackRGBA8(uint32_t v) {
    return {(v & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 24) & 0xff) / 255.0f};
}

Color Texture::GetPixel(int x, int y) const {
    // Coordinates outside the image, or pixels already released, read as clear rather than
    // failing.
    if (x < 0 || y < 0 || x >= width || y >= height || !hasPixels()) return Color::Clear();
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    // Ignores writes outside the image. The version stays as it is, so the caller has to touch the
    // texture afterwards.
    if (x < 0 || y < 0 || x >= width || y >= height || !hasPixels()) return;
    uint32_t v = PackRGBA8(c);
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    // Splitting by shifts puts red first in memory whatever the machine's byte order.
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
    p[2] = (v >> 16) & 0xff;
    p[3] = (v >> 24) & 0xff;
}

Color Texture::Sample(Vec2 uv) const {
    if (empty()) return Color::Clear();
    // Pixel centres lie at half coordinates: with width 4, u = 0.375 gives fx = 1, exactly pixel
    // 1, while u = 0 gives -0.5, halfway between pixel -1 and pixel 0.
    float fx = uv.x * width - 0.5f, fy = uv.y * height - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) {
        if (wrap == WrapMode::Repeat) {
            // The second modulo handles negatives: for width 4, -1 % 4 is -1, then 3 after adding
            // 4.
            x = ((x % width) + width) % width;
            y = ((y % height) + height) % height;
        } else {
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, height - 1);
        }
        return GetPixel(x, y);
    };
    return Lerp(Lerp(at(x0, y0), at(x0 + 1, y0), tx), Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

void Texture::Fill(Color c) {
    uint32_t v = PackRGBA8(c);
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = v & 0xff;
        pixels[i + 1] = (v >> 8) & 0xff;
        pixels[i + 2] = (v >> 16) & 0xff;
        pixels[i + 3] = (v >> 24) & 0xff;
    }
    Touch();
}

void Texture::TouchRect(PixelRect r) {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(width, r.x + r.width), y1 = std::min(height, r.y + r.height);
    // A rectangle wholly outside the texture leaves the version alone.
    if (x1 <= x0 || y1 <= y0) return;
    // Remembers the version that the pending rectangles build on, taken before this change raises
    // it.
    if (dirtyRects.empty()) dirtySince = version;
    // Past this many pieces one upload of their bounding box costs less than the calls.
    constexpr size_t kMaxRects = 64;
    if (dirtyRects.size() >= kMaxRects) {
        // The new rectangle's edges seed the union, so it is included in the box. The front entry
        // is overwritten only after the loop has read it. For example, (0, 0, 10, 10) and (20, 5,
        // 4, 4) merge into (0, 0, 24, 10).
        PixelRect& box = dirtyRects.front();
        for (const PixelRect& d : dirtyRects) {
            x0 = std::min(x0, d.x), y0 = std::min(y0, d.y);
            x1 = std::max(x1, d.x + d.width), y1 = std::max(y1, d.y + d.height);
        }
        box = {x0, y0, x1 - x0, y1 - y0};
        dirtyRects.resize(1);
    } else {
        dirtyRects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    ++version;
}

// --- Noise -----------------------------------------------------------------------------------

namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products are well
    // defined and a given input hashes the same on every run.
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
// Uses 24 bits because a float holds integers of that size exactly; both 0 and 1 can occur.
float Hash01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) & 0xffffff) / 16777215.0f; }
// Wrap(-1, 4) is 3; a period of 0 or less means no wrapping.
int Wrap(int v, int period) { return period > 0 ? ((v % period) + period) % period : v; }
// Runs from 0 to 1 with zero slope and curvature at both ends, so cells join without visible
// creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float PerlinNoise(float x, float y, int period, uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Dot product of the corner's unit gradient with the offset from that corner to the point; the
    // far corners are therefore given fx - 1 or fy - 1.
    auto grad = [&](int ix, int iy, float dx, float dy) {
        float a = Hash01(Wrap(ix, period), Wrap(iy, period), seed) * 2.0f * kPi;
        return std::cos(a) * dx + std::sin(a) * dy;
    };
    float u = Fade(fx), v = Fade(fy);
    float n = Lerp(Lerp(grad(x0, y0, fx, fy), grad(x0 + 1, y0, fx - 1, fy), u),
                   Lerp(grad(x0, y0 + 1, fx, fy - 1), grad(x0 + 1, y0 + 1, fx - 1, fy - 1), u), v);
    // With unit gradients n peaks near 0.7071 in either direction, so this scale maps it to about
    // 0..1. On a lattice point n is 0 and the result is 0.5.
    return Clamp01(0.5f + n * 0.7071f);
}

float ValueNoise(float x, float y, int period, uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float u = Fade(x - x0), v = Fade(y - y0);
    // Blends random corner values instead of gradients, so the result already lies in 0..1 and
    // needs no clamp.
    auto at = [&](int ix, int iy) { return Hash01(Wrap(ix, period), Wrap(iy, period), seed); };
    return Lerp(Lerp(at(x0, y0), at(x0 + 1, y0), u), Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), u), v);
}

namespace {
// Octaves of `perlin` summed at doubling frequency; the one recipe behind FractalNoise and the
// cached tile path, so both give the same pixels.
template <class Perlin>
float Fractal(Perlin&& perlin, float x, float y, int period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves; ++o) {
        // Centring on 0 lets octaves cancel as well as add. Each octave gets another seed so that
        // their patterns do not line up.
        sum += (perlin(x, y, period, seed + o * 101u) - 0.5f) * amp;
        weight += amp;
        x *= 2;
        y *= 2;
        // The period must double along with the coordinates, or the higher octaves would no longer
        // repeat at the tile's edge.
        period *= 2;
        amp *= 0.5f;
    }
    // Dividing by the total weight keeps the range independent of the octave count; 1.6 then
    // raises the contrast. With three octaves the weight is 1.75, so a sum of 0.2 gives about
    // 0.68. Zero octaves give 0.5.
    return Clamp01(0.5f + sum / (weight > 0 ? weight : 1) * 1.6f);
}
}  // namespace

float FractalNoise(float x, float y, int period, int octaves, uint32_t seed) {
    return Fractal(PerlinNoise, x, y, period, octaves, seed);
}

namespace {

// The gradients of one wrapped lattice (period x period cells, one seed), each worked out once
// per tile rather than at the four corners of every pixel of every octave. Gives exactly what
// PerlinNoise gives for the same period and seed; a tile needs a handful of lattices.
class Lattice {
public:
    // Needs a positive period, and costs period squared entries in each table. The angle formula
    // has to match the one in PerlinNoise.
    Lattice(int period, uint32_t seed) : period_(period), seed_(seed) {
        size_t n = static_cast<size_t>(period) * static_cast<size_t>(period);
        cos_.resize(n);
        sin_.resize(n);
        for (int iy = 0; iy < period; ++iy)
            for (int ix = 0; ix < period; ++ix) {
                float a = Hash01(ix, iy, seed) * 2.0f * kPi;
                cos_[Index(ix, iy)] = std::cos(a);
                sin_[Index(ix, iy)] = std::sin(a);
            }
    }
    bool Is(int period, uint32_t seed) const { return period == period_ && seed == seed_; }

    // PerlinNoise(x, y, period, seed), step for step.
    float Noise(float x, float y) const {
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        // Offsets come from the unwrapped cell; only the table lookups below use wrapped indices.
        float fx = x - x0, fy = y - y0;
        // The next lattice line after a wrapped one is one further on, or back at 0.
        int ax = Wrap(x0, period_), ay = Wrap(y0, period_);
        // For period 4, x0 = 7 wraps to ax = 3 and bx = 0, as wrapping 8 would give.
        int bx = ax + 1 == period_ ? 0 : ax + 1, by = ay + 1 == period_ ? 0 : ay + 1;
        auto grad = [&](int ix, int iy, float dx, float dy) {
            size_t i = Index(ix, iy);
            return cos_[i] * dx + sin_[i] * dy;
        };
        float u = Fade(fx), v = Fade(fy);
        float n = Lerp(Lerp(grad(ax, ay, fx, fy), grad(bx, ay, fx - 1, fy), u),
                       Lerp(grad(ax, by, fx, fy - 1), grad(bx, by, fx - 1, fy - 1), u), v);
        return Clamp01(0.5f + n * 0.7071f);
    }

private:
    size_t Index(int ix, int iy) const {
        return static_cast<size_t>(iy) * static_cast<size_t>(period_) + static_cast<size_t>(ix);
    }
    int period_;
    uint32_t seed_;
    std::vector<float> cos_, sin_;
};

// The lattices one tile has used so far (a few), found by period and seed.
class Lattices {
public:
    const Lattice& Get(int period, uint32_t seed) {
        for (const auto& l : list_)
            if (l->Is(period, seed)) return *l;
        // Held by pointer, so growing the list moves no lattice and references returned earlier
        // stay valid.
        list_.push_back(std::make_unique<Lattice>(period, seed));
        return *list_.back();
    }
    float Perlin(float x, float y, int period, uint32_t seed) {
        // Without a period the lattice is unbounded and cannot be tabulated, so it is computed
        // directly.
        return period > 0 ? Get(period, seed).Noise(x, y) : PerlinNoise(x, y, period, seed);
    }
    // FractalNoise(x, y, period, octaves, seed), step for step.
    float Fractal(float x, float y, int period, int octaves, uint32_t seed) {
        // The rs:: prefix is needed because this member's own name hides the free template.
        return rs::Fractal([this](float px, float py, int p, uint32_t sd) { return Perlin(px, py, p, sd); }, x, y,
                           period, octaves, seed);
    }

private:
    std::vector<std::unique_ptr<Lattice>> list_;
};

// Runs rows(y0, y1) over [0, height), in a few threads when the tile is big enough to pay for
// them (start-up makes several 256-pixel tiles), on this thread alone when threads cannot be had.
template <class F>
void InBands(int height, F& rows) {
    unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // band.
    int bands = height >= 128 ? static_cast<int>(std::clamp(cores, 1u, 4u)) : 1;
    std::vector<std::thread> helpers;
    for (int b = 1; b < bands; ++b) {
        // Neighbouring bands compute their shared edge with the same formula, so no row is lost or
        // done twice: 256 rows in 3 bands split at 85 and 170.
        int y0 = height * b / bands, y1 = height * (b + 1) / bands;
        try {
            // The bounds are copied because they end with this loop pass; rows is borrowed, which
            // holds because every helper is joined before returning.
            helpers.emplace_back([&rows, y0, y1] { rows(y0, y1); });
        } catch (const std::system_error&) {
            rows(y0, y1);
        }
    }
    // The calling thread takes the first band itself, after the helpers have started.
    rows(0, height / bands);
    for (auto& h : helpers) h.join();
}

}  // namespace

TexturePtr MakeNoiseTexture(NoiseStyle style, int size, Color base, uint32_t seed) {
    size = std::max(4, size);
    auto tex = Texture::Create(size, size, base);
    tex->releasePixelsOnUpload = true;  // a finished tile: only the GPU needs it
    tex->name = "noise";
    auto shade = [](Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; };
    Texture* t = tex.get();
    // Each pixel depends on its own coordinates only, so bands of rows can be made side by side.
    auto rows = [&](int y0, int y1) {
        // One cache per band: Get can append to the list, so sharing it between threads would be a
        // data race.
        Lattices lattices;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < size; ++x) {
                // Lattice coordinates: `cells` cells across the tile, so the pattern repeats seamlessly.
                auto n = [&](int cells, int octaves, uint32_t s) {
                    float f = static_cast<float>(cells) / size;
                    return lattices.Fractal(x * f, y * f, cells, octaves, seed * 7919u + s);
                };
                // Independent grain for each pixel; the styles compare it with thresholds, so
                // speck > 0.93 picks about 7% of the pixels.
                float speck = Hash01(x, y, seed + 77u);
                Color c = base;
                switch (style) {
                    case NoiseStyle::Asphalt: {
                        float k = 0.9f + 0.2f * n(4, 3, 1);
                        // Bright chips ramp from no change at 0.93 up to +0.25 at 1, while the
                        // dark pits below are a flat step.
                        if (speck > 0.93f) k += 0.25f * (speck - 0.93f) / 0.07f;
                        if (speck < 0.05f) k -= 0.15f;
                        c = shade(base, k);
                        break;
                    }
                    case NoiseStyle::Grass: {
                        float patch = n(3, 3, 2);
                        Color dry{base.r * 1.18f + 0.04f, base.g * 1.04f, base.b * 0.8f, base.a};
                        // Patches at or below 0.4 keep the base colour; a patch of 0.65 gives 0.4,
                        // so a 28% blend towards dry.
                        c = Lerp(base, dry, 0.7f * Clamp01((patch - 0.4f) * 1.6f));
                        // Blades: fine noise over the patches.
                        float f = 64.0f / size;
                        float blade = lattices.Perlin(x * f, y * f, 64, seed + 5u);
                        c = shade(c, 0.9f + 0.2f * blade + 0.08f * (speck - 0.5f));
                        break;
                    }
                    case NoiseStyle::Dirt: {
                        float k = 0.75f + 0.45f * n(4, 4, 3);
                        if (speck > 0.96f) k *= 1.25f;
                        c = shade(base, k);
                        break;
                    }
                    case NoiseStyle::Concrete: {
                        // Broad two-cell stains set the tone, and a finer 16-cell layer shifts it
                        // by at most 0.025 either way.
                        float k = 0.92f + 0.12f * n(2, 3, 4) + 0.05f * (n(16, 2, 5) - 0.5f);
                        if (speck < 0.02f) k -= 0.12f;
                        c = shade(base, k);
                        break;
                    }
                    case NoiseStyle::Sand: {
                        // Six whole waves fit down the tile, so the ripples meet at the seam; the
                        // noise, itself periodic, bends them by up to 0.3 of a wave.
                        float ripple = std::sin((y * 6.0f / size + 0.3f * n(3, 2, 6)) * 2 * kPi) * 0.04f;
                        c = shade(base, 0.92f + ripple + 0.12f * speck);
                        break;
                    }
                    case NoiseStyle::Plain: c = shade(base, 0.96f + 0.08f * n(4, 2, 7)); break;
                }
                c.a = base.a;
                // Bands write separate pixels and SetPixel leaves the version alone, so the
                // threads need no lock.
                t->SetPixel(x, y, c);
            }
    };
    InBands(size, rows);
    // Called once after all bands have joined, covering every pixel written above.
    tex->Touch();
    return tex;
}

}  // namespace rs
