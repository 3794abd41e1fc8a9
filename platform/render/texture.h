#pragma once
// Pixels on the CPU (RGBA8) that the renderer uploads once and again whenever `version` moves.
// Row 0 is the bottom row, so pixel (x, y) sits at texture coordinate ((x+.5)/w, (y+.5)/h) and
// code that draws icons uses the same y-up axes as the screen and the UI.
// Noise makers below fill tiles for ground and wall materials (asphalt, grass, dirt, concrete).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/material.h"

namespace rs {

enum class FilterMode { Point, Bilinear, Trilinear };  // Trilinear builds mipmaps
enum class WrapMode { Repeat, Clamp };

// A rectangle of pixels: columns x .. x+width-1, rows y .. y+height-1.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, RGBA, bottom row first
    FilterMode filter = FilterMode::Trilinear;
    WrapMode wrap = WrapMode::Repeat;
    // Bumped by every change, so the GPU copy knows to re-upload.
    uint64_t version = 1;
    // Pixels changed only inside these rectangles since version `dirtySince` (TouchRect): a GPU
    // copy made at that version takes just these rows again instead of the whole texture. A
    // full Touch() empties the list; the renderer empties it once it has caught up.
    std::vector<PixelRect> dirtyRects;
    uint64_t dirtySince = 0;
    // Set by makers of pictures that never change once made (atlases, noise tiles, large
    // icons): the renderer then frees `pixels` once its GPU copy holds them, and reads them back
    // from there when it needs them again (before its GL context goes, or to rebuild the copy),
    // so the picture lives in memory once instead of twice. While they are away `pixels` is
    // empty and `pixelsOnGpu` is set: reads give transparent black, writes are ignored, and a
    // renderer other than the one holding them draws the texture white (and logs why).
    bool releasePixelsOnUpload = false;
    bool pixelsOnGpu = false;

    Texture() = default;
    Texture(int w, int h, Color fill = Color::White());
    // A new texture of w x h filled with `fill` (sizes below 1 become 1).
    static TexturePtr Create(int w, int h, Color fill = Color::White());

    bool empty() const { return width <= 0 || height <= 0; }
    // Whether `pixels` holds every pixel (false while they are on the GPU only).
    bool hasPixels() const { return !empty() && pixels.size() >= static_cast<size_t>(width) * height * 4; }
    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Bilinear sample at texture coordinates, wrapping or clamping like the GPU would.
    Color Sample(Vec2 uv) const;
    void Fill(Color c);
    void Touch() {
        ++version;
        dirtyRects.clear();
    }
    // Marks a change inside `r` only (clipped to the texture; an empty rectangle changes nothing).
    // Many rectangles collapse into the box around them, so the list stays short.
    void TouchRect(PixelRect r);
};

// Packs a colour into RGBA8 and back (clamped).
uint32_t PackRGBA8(Color c);
Color UnpackRGBA8(uint32_t rgba);

// --- Noise -----------------------------------------------------------------------------------
// Tileable gradient (Perlin) noise in [0, 1] on a `period` x `period` lattice at (x, y).
float PerlinNoise(float x, float y, int period, uint32_t seed);
// Sum of `octaves` layers of Perlin noise (each twice the frequency, half the weight), in [0, 1].
float FractalNoise(float x, float y, int period, int octaves, uint32_t seed);
// Tileable value noise in [0, 1].
float ValueNoise(float x, float y, int period, uint32_t seed);

// Ground and wall tiles, seamless when repeated. `size` is the side in pixels.
enum class NoiseStyle { Asphalt, Grass, Dirt, Concrete, Sand, Plain };
// Colours `base` with noise in the given style (speckles for asphalt, blades for grass, ...).
// The tile's pixels are the renderer's once it has drawn them (releasePixelsOnUpload).
TexturePtr MakeNoiseTexture(NoiseStyle style, int size, Color base, uint32_t seed = 1);

}  // namespace rs
