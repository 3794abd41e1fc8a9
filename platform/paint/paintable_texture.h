#pragma once
// A texture that sprays paint on: RGBA8 pixels in memory, shown on the GPU as the mask of one
// material of the object's MeshRenderer (see Material::mask), so what is painted away there
// becomes see-through. It starts filled with `clearColor` and goes back to it with Clear().
//
// Counting. The texture keeps, per threshold its counters asked for, how many texels lie above
// the threshold in each channel; every change made through it (a stamp, a clear) updates those
// sums from the texels it changed, so a counter reads its ratio in O(1).
//
// Uploads. Changes are remembered as dirty 32 x 32 tiles; the paint service turns them into
// rectangles of the texture once per frame, after the frame's stamps, and the renderer then
// sends only those rectangles (glTexSubImage2D).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/paint/paint_bake.h"
#include "platform/render/texture.h"

namespace rs {

class PaintableTexture : public Component {
public:
    // Size in texels: read when the texture is made, at its first use or at Start.
    int width = 512;
    int height = 512;
    // The colour of a fresh or cleared texture.
    Color clearColor = Color::White();
    // Which material of the MeshRenderer gets the texture as its mask (its own copy).
    int materialIndex = 0;

    // The pixels (made on first use).
    const TexturePtr& texture();
    // Every texel back to clearColor.
    void Clear();

    // Counting (PaintedRatioCounter): the sums for threshold byte `threshold` (a texel counts in
    // a channel when its value is above it). The first call for a threshold counts every texel.
    int TallyFor(uint8_t threshold);
    // Texels above the tally's threshold in each channel (R, G, B, A).
    const std::array<int64_t, 4>& TallySums(int tally) const { return tallies_[static_cast<size_t>(tally)].above; }
    size_t texelCount() const { return static_cast<size_t>(width_) * height_; }

    // Painting (Paintable): the bake for `mesh` at this texture's size, made when missing or stale.
    const PaintBake* BakeFor(const MeshPtr& mesh, int seamTexels);
    // Sets pixel p (index y * width + x) to `rgba`, keeping the sums and the dirty tiles right.
    // `channels` (bits R 1, G 2, B 4, A 8) names the channels that may differ from the old
    // value; the others are written but not recounted.
    void WritePixel(uint32_t p, const uint8_t* rgba, uint8_t channels = 15) {
        if (!texture_) Create();
        if (p >= texelCount()) return;
        uint8_t* px = texture_->pixels.data() + static_cast<size_t>(p) * 4;
        for (Tally& t : tallies_)
            for (int c = 0; c < 4; ++c)
                if (channels & (1 << c))
                    t.above[static_cast<size_t>(c)] +=
                        static_cast<int>(rgba[c] > t.threshold) - static_cast<int>(px[c] > t.threshold);
        px[0] = rgba[0], px[1] = rgba[1], px[2] = rgba[2], px[3] = rgba[3];
        uint32_t x, y;
        if (widthShift_ >= 0) {
            x = p & static_cast<uint32_t>(width_ - 1), y = p >> widthShift_;
        } else {
            x = p % static_cast<uint32_t>(width_), y = p / static_cast<uint32_t>(width_);
        }
        dirtyTiles_[(y >> kTileShift) * static_cast<uint32_t>(tilesX_) + (x >> kTileShift)] = 1;
        anyDirty_ = true;
    }
    // Hands the dirty tiles to the texture as rectangles (the paint service, once a frame).
    void FlushDirty();
    bool hasDirty() const { return anyDirty_; }

    // Leaves the paint service also when it was used without ever being awoken (an object built
    // inactive and destroyed so).
    ~PaintableTexture() override;
    void Start() override;
    void OnDestroy() override;

private:
    static constexpr int kTileShift = 5;  // 32 x 32 texel tiles
    struct Tally {
        uint8_t threshold;
        std::array<int64_t, 4> above;
    };
    void Create();
    void BindToMaterial();
    void Recount(Tally& t) const;

    TexturePtr texture_;
    int width_ = 0, height_ = 0;
    int widthShift_ = -1;  // log2 of the width when it is a power of two
    std::vector<Tally> tallies_;
    std::vector<uint8_t> dirtyTiles_;
    int tilesX_ = 0, tilesY_ = 0;
    bool anyDirty_ = false;
    bool bound_ = false;
    std::shared_ptr<const PaintBake> bake_;
    const MeshData* bakeMesh_ = nullptr;
    uint64_t bakeVersion_ = 0;
};

}  // namespace rs
