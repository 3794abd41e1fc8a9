/*
 * Builds smaller versions of an RGBA8 image by averaging 2x2 blocks, either as a whole chain or
 * just for a changed rectangle. All paths end in HalveInto, so a partial update gives the same
 * bytes as a full rebuild.
 */
#include "platform/render/mipmaps.h"

#include <algorithm>

namespace rs {
namespace {

// Fills rows y0..y1-1, columns x0..x1-1 of `below` from the image above it.
void HalveInto(const uint8_t* src, int w, int h, MipLevel& below, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        // Clamping matters only for a side of 1, where 2 * y + 1 would read past the image; row 0
        // is then used twice.
        const int sy0 = std::min(2 * y, h - 1), sy1 = std::min(2 * y + 1, h - 1);
        const uint8_t* row0 = src + static_cast<size_t>(sy0) * w * 4;
        const uint8_t* row1 = src + static_cast<size_t>(sy1) * w * 4;
        uint8_t* out = below.pixels.data() + (static_cast<size_t>(y) * below.width + x0) * 4;
        for (int x = x0; x < x1; ++x, out += 4) {
            const size_t a = static_cast<size_t>(std::min(2 * x, w - 1)) * 4;
            const size_t b = static_cast<size_t>(std::min(2 * x + 1, w - 1)) * 4;
            // Adding 2 before dividing by 4 rounds to nearest: a sum of 7 gives 2, not 1.
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<uint8_t>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
        }
    }
}

}  // namespace

MipLevel HalveImage(const uint8_t* pixels, int w, int h) {
    MipLevel m;
    m.width = std::max(1, w / 2);
    m.height = std::max(1, h / 2);
    m.pixels.resize(static_cast<size_t>(m.width) * m.height * 4);
    HalveInto(pixels, w, h, m, 0, 0, m.width, m.height);
    return m;
}

std::vector<MipLevel> MakeMipChain(const uint8_t* pixels, int w, int h) {
    std::vector<MipLevel> chain;
    while (w > 1 || h > 1) {
        chain.push_back(HalveImage(pixels, w, h));
        // The next round reads the level just stored; a 5 x 3 image gives 2 x 1, then 1 x 1.
        pixels = chain.back().pixels.data();
        w = chain.back().width;
        h = chain.back().height;
    }
    return chain;
}

PixelRect UpdateHalf(const uint8_t* pixels, int w, int h, PixelRect changed, MipLevel& below) {
    // Every pixel below whose 2x2 block touches the rectangle.
    int x0 = std::max(0, changed.x / 2), y0 = std::max(0, changed.y / 2);
    // The end rounds up so a half-covered block counts: columns 3 and 4 of a wide image give x0 =
    // 1 and x1 = 3, that is pixels 1 and 2. The limit drops the unused last column of an odd
    // width.
    int x1 = std::min(below.width, (changed.x + changed.width + 1) / 2);
    int y1 = std::min(below.height, (changed.y + changed.height + 1) / 2);
    if (x1 <= x0 || y1 <= y0) return {};
    HalveInto(pixels, w, h, below, x0, y0, x1, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace rs
