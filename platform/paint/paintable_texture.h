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
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/paint/paint_bake.h"
#include "platform/render/texture.h"

namespace rs {

// The channels named by a mask of bits R 1, G 2, B 4, A 8, as a list: loops over the channels a
// stamp touches run over these instead of testing four bits per texel.
struct ChannelList {
    int count = 0;
    int channel[4] = {0, 0, 0, 0};
};
inline const ChannelList& ChannelsOf(uint8_t mask) {
    static const std::array<ChannelList, 16> lists = [] {
        std::array<ChannelList, 16> out{};
        for (int m = 0; m < 16; ++m)
            for (int c = 0; c < 4; ++c)
                if (m & (1 << c)) out[static_cast<size_t>(m)].channel[out[static_cast<size_t>(m)].count++] = c;
        return out;
    }();
    return lists[mask & 15u];
}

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
        cells_.tracked = 0;  // the cells' counts no longer hold: counted again when asked
        Write(p, rgba, channels);
    }

    // Stamping (Paintable), cell by cell of the bake it is painted through: whether some covered
    // texel of occupied cell `slot` would change under a stamp that lowers `lower` and raises
    // `raise` (false when every one of them already stands at 0, or 255, in those channels), and
    // the write of a covered texel of that cell that keeps the count right.
    bool CellMayChange(const PaintBake& bake, uint32_t slot, uint8_t lower, uint8_t raise) {
        if (lower & raise) return true;
        for (int c = 0; c < 4; ++c) {
            if ((lower & (1 << c)) && Cells(bake, c)[slot] != 0) return true;
            if ((raise & (1 << c)) && Cells(bake, c + 4)[slot] != 0) return true;
        }
        return false;
    }
    // The same for a stamp on one channel, as one array for the whole stamp: per occupied cell
    // of `bake`, how many covered texels can still move in `channel` (above 0, or with `raise`
    // below 255). Kept right by the stamp's writes; good until the next write from outside.
    const uint32_t* CellsLeft(const PaintBake& bake, int channel, bool raise) {
        return Cells(bake, (channel & 3) + (raise ? 4 : 0)).data();
    }
    void WriteCovered(uint32_t p, uint32_t slot, const uint8_t* rgba, uint8_t channels) {
        if (cells_.tracked) {
            const uint8_t* px = texture_->pixels.data() + static_cast<size_t>(p) * 4;
            const ChannelList& list = ChannelsOf(channels);
            for (int k = 0; k < list.count; ++k) {
                const int c = list.channel[k];
                if (cells_.tracked & (1u << c))
                    cells_.left[static_cast<size_t>(c)][slot] += static_cast<int>(rgba[c] > 0) - static_cast<int>(px[c] > 0);
                if (cells_.tracked & (1u << (c + 4)))
                    cells_.left[static_cast<size_t>(c + 4)][slot] +=
                        static_cast<int>(rgba[c] < 255) - static_cast<int>(px[c] < 255);
            }
        }
        Write(p, rgba, channels);
    }
    // Stamping one channel (the usual spray): covered texels at .. at + n - 1 of occupied cell
    // `slot` move by amounts[codes[j]] in `channel`, toward 0 or (with `raise`) toward 255, and
    // their seam-fix copies follow; the sums, the cell's counts and the dirty tiles stay as
    // WriteCovered keeps them. Returns the texels changed, copies included. Only while
    // tallyCount() <= kChannelStampTallies (their sums are kept in registers across the run).
    static constexpr size_t kChannelStampTallies = 4;
    static constexpr uint32_t kChannelStampRun = 256;  // texels at most per call
    size_t tallyCount() const { return tallies_.size(); }
    size_t StampChannel(const PaintBake& bake, uint32_t slot, uint32_t at, uint32_t n, const uint8_t* codes,
                        const int* amounts, int channel, bool raise);
    // The write of a seam-fix copy of a covered texel (no covered texel: no cell counts it).
    void WriteSeamCopy(uint32_t p, const uint8_t* rgba, uint8_t channels) { Write(p, rgba, channels); }
    // Hands the dirty tiles to the texture as rectangles (the paint service, once a frame).
    void FlushDirty();
    bool hasDirty() const { return anyDirty_; }

    // Leaves the paint service also when it was used without ever being awoken (an object built
    // inactive and destroyed so).
    ~PaintableTexture() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Write(uint32_t p, const uint8_t* rgba, uint8_t channels) {
        if (!texture_) Create();
        if (p >= texelCount()) return;
        uint8_t* px = texture_->pixels.data() + static_cast<size_t>(p) * 4;
        const ChannelList& list = ChannelsOf(channels);
        for (Tally& t : tallies_)
            for (int k = 0; k < list.count; ++k) {
                const int c = list.channel[k];
                t.above[static_cast<size_t>(c)] +=
                    static_cast<int>(rgba[c] > t.threshold) - static_cast<int>(px[c] > t.threshold);
            }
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
    static constexpr int kTileShift = 5;  // 32 x 32 texel tiles
    struct Tally {
        uint8_t threshold;
        std::array<int64_t, 4> above;
    };
    void Create();
    void BindToMaterial();
    void Recount(Tally& t) const;

    // Per occupied cell of `bake`, how many covered texels are above 0 (count c, for channel c)
    // or below 255 (count c + 4) — counted for a channel when a stamp first asks about it.
    struct CellCounts {
        const PaintBake* bake = nullptr;
        std::shared_ptr<const PaintBake> hold;  // the bake the slots belong to stays alive
        uint32_t tracked = 0;  // bit k: left[k] is counted
        std::array<std::vector<uint32_t>, 8> left;
    };
    const std::vector<uint32_t>& Cells(const PaintBake& bake, int k) {
        if (cells_.bake != &bake) {
            cells_.tracked = 0;
            cells_.bake = &bake;
            cells_.hold = bake_;
        }
        if (!(cells_.tracked & (1u << k))) CountCells(bake, k);
        return cells_.left[static_cast<size_t>(k)];
    }
    void CountCells(const PaintBake& bake, int k);
    template <bool Raise, int Tallies>
    size_t StampChannelRun(const PaintBake& bake, uint32_t slot, uint32_t at, uint32_t n, const uint8_t* codes,
                           const int* amounts, int channel);
    CellCounts cells_;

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
