#pragma once
// Mip levels made on the CPU and uploaded with the texture. A software rasteriser makes them far
// slower than this (its glGenerateMipmap draws every level as a frame of its own: the bulk of
// the first frame's time on such a machine), and the same code gives the same levels on every
// driver.
//
// Each level halves the one above (rounding down, never below 1) and each of its pixels is the
// rounded mean of the 2x2 block it covers, channel by channel, alpha included. An odd size leaves
// its last row or column out; a side of 1 stays 1 and its pixels count twice.
#include <cstdint>
#include <vector>

#include "platform/render/texture.h"

namespace rs {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, bottom row first, like Texture
};

// The level below a w x h RGBA8 image.
MipLevel HalveImage(const uint8_t* pixels, int w, int h);
// Every level below a w x h image, the next one first, down to 1 x 1.
std::vector<MipLevel> MakeMipChain(const uint8_t* pixels, int w, int h);
// Works out again the part of `below` (the level under a w x h image) that `changed` (a rectangle
// of the image) covers, and returns that part, in `below`'s pixels.
PixelRect UpdateHalf(const uint8_t* pixels, int w, int h, PixelRect changed, MipLevel& below);

}  // namespace rs
