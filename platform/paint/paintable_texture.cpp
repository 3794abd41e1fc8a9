#include "platform/paint/paintable_texture.h"

#include <algorithm>

#include "platform/paint/paint.h"
#include "platform/render/mesh_renderer.h"

namespace rs {

// The size is fixed by the first call; changing width or height afterwards has no effect, since
// width_ and height_ keep the clamped values used for the texture.
void PaintableTexture::Create() {
    if (texture_) return;
    width_ = std::clamp(width, 1, 8192);
    height_ = std::clamp(height, 1, 8192);
    texture_ = Texture::Create(width_, height_, clearColor);
    texture_->name = gameObject() ? gameObject()->name + "-paint" : "paint";
    // Bilinear without mipmaps: a mip chain would have to be rebuilt whole after every stamp.
    texture_->filter = FilterMode::Bilinear;
    texture_->wrap = WrapMode::Clamp;
    // Stays -1 unless the width is a power of two: 1024 gives 10, 1000 gives -1. The loop ends at
    // 1 << 13, which is the 8192 limit.
    widthShift_ = -1;
    for (int k = 0; k < 14; ++k)
        if (width_ == 1 << k) widthShift_ = k;
    tilesX_ = (width_ + 31) >> kTileShift;
    tilesY_ = (height_ + 31) >> kTileShift;
    dirtyTiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
    Paint::Register(this);
}

const TexturePtr& PaintableTexture::texture() {
    Create();
    return texture_;
}

void PaintableTexture::Start() {
    BindToMaterial();
}

void PaintableTexture::OnDestroy() {
    Paint::Unregister(this);
}

PaintableTexture::~PaintableTexture() {
    Paint::Unregister(this);
}

// Each early return leaves bound_ false, so a renderer or material that appears later is picked up
// when FlushDirty next has dirty tiles.
void PaintableTexture::BindToMaterial() {
    if (bound_) return;
    auto* r = GetComponent<MeshRenderer>();
    if (!r || materialIndex < 0) return;
    const auto& mats = r->materials();
    if (static_cast<size_t>(materialIndex) >= mats.size() || !mats[static_cast<size_t>(materialIndex)]) return;
    mats[static_cast<size_t>(materialIndex)]->mask = texture();
    bound_ = true;
}

void PaintableTexture::Clear() {
    Create();
    texture_->Fill(clearColor);  // a full Touch: the next upload is the whole texture
    // Every covered texel now holds the clear colour: a cell's count is all of it or none.
    if (cells_.bake && cells_.tracked) {
        const uint8_t* clear = texture_->pixels.data();
        for (int k = 0; k < 8; ++k) {
            if (!(cells_.tracked & (1u << k))) continue;
            const uint8_t v = clear[k & 3];
            const bool all = k < 4 ? v > 0 : v < 255;
            std::vector<uint32_t>& left = cells_.left[static_cast<size_t>(k)];
            for (uint32_t slot = 0; slot < left.size(); ++slot)
                left[slot] = all ? cells_.bake->slotBegin(slot + 1) - cells_.bake->slotBegin(slot) : 0;
        }
    }
    for (Tally& t : tallies_) Recount(t);
    std::fill(dirtyTiles_.begin(), dirtyTiles_.end(), 0);
    anyDirty_ = false;
}

// Scans the whole image and counts, per channel, the values strictly above the threshold: at 127,
// a value of 127 is left out and 128 is counted.
void PaintableTexture::Recount(Tally& t) const {
    t.above = {0, 0, 0, 0};
    const uint8_t* px = texture_->pixels.data();
    const size_t n = texelCount() * 4;
    for (size_t i = 0; i < n; i += 4)
        for (size_t c = 0; c < 4; ++c) t.above[c] += px[i + c] > t.threshold;
}

void PaintableTexture::CountCells(const PaintBake& bake, int k) {
    Create();
    const int c = k & 3;
    const bool above = k < 4;
    std::vector<uint32_t>& left = cells_.left[static_cast<size_t>(k)];
    const uint32_t slots = bake.occupiedCells();
    left.assign(slots, 0);
    const uint8_t* px = texture_->pixels.data();
    for (uint32_t slot = 0; slot < slots; ++slot) {
        uint32_t n = 0;
        for (uint32_t i = bake.slotBegin(slot); i < bake.slotBegin(slot + 1); ++i) {
            uint8_t v = px[static_cast<size_t>(bake.pixel(i)) * 4 + static_cast<size_t>(c)];
            n += above ? v > 0 : v < 255;
        }
        left[slot] = n;
    }
    cells_.tracked |= 1u << k;
}

size_t PaintableTexture::StampChannel(const PaintBake& bake, uint32_t slot, uint32_t at, uint32_t n,
                                      const uint8_t* codes, const int* amounts, int channel, bool raise) {
    if (n == 0 || channel < 0 || channel > 3 || tallies_.size() > kChannelStampTallies) return 0;
    Create();
    // The counters' number fixed at compile time, so their sums stay in registers.
    auto run = [&]<int Tallies>() {
        return raise ? StampChannelRun<true, Tallies>(bake, slot, at, n, codes, amounts, channel)
                     : StampChannelRun<false, Tallies>(bake, slot, at, n, codes, amounts, channel);
    };
    static_assert(kChannelStampTallies == 4);
    switch (tallies_.size()) {
        case 0: return run.operator()<0>();
        case 1: return run.operator()<1>();
        case 2: return run.operator()<2>();
        case 3: return run.operator()<3>();
        default: return run.operator()<4>();
    }
}

// Everything the loop keeps is a local: a store through the pixels (bytes, which may alias
// anything) would otherwise make the compiler reload every member after each write.
template <bool Raise, int Tallies>
size_t PaintableTexture::StampChannelRun(const PaintBake& bake, uint32_t slot, uint32_t at, uint32_t n,
                                         const uint8_t* codes, const int* amounts, int channel) {
    uint8_t* __restrict const px = texture_->pixels.data();
    uint8_t* __restrict const tiles = dirtyTiles_.data();
    const uint32_t* __restrict const pixel = bake.pixels() + at;
    const uint32_t* __restrict const depStart = bake.dependentStarts() + at;
    const uint32_t* __restrict const depPixel = bake.dependentPixels();
    const size_t c = static_cast<size_t>(channel);
    int threshold[Tallies + 1] = {};
    int64_t sum[Tallies + 1] = {};
    for (int t = 0; t < Tallies; ++t) threshold[t] = tallies_[static_cast<size_t>(t)].threshold;
    // The tile of pixel p: (y / 32) * tilesX + x / 32, by shifts when the width is a power of two.
    const bool pow2 = widthShift_ >= 0;
    const uint32_t rowShift = pow2 ? static_cast<uint32_t>(widthShift_ + kTileShift) : 0;
    const uint32_t xMask = static_cast<uint32_t>(width_ - 1), width = static_cast<uint32_t>(width_);
    const uint32_t tilesX = static_cast<uint32_t>(tilesX_);
    auto tileOf = [&](uint32_t p) {
        if (pow2) [[likely]]
            return (p >> rowShift) * tilesX + ((p & xMask) >> kTileShift);
        return (p / width >> kTileShift) * tilesX + (p % width >> kTileShift);
    };
    auto count = [&](int before, int after) {
        for (int t = 0; t < Tallies; ++t)
            sum[t] += static_cast<int>(after > threshold[t]) - static_cast<int>(before > threshold[t]);
    };
    // First the writes alone, with no branch (a texel outside the ball has amount 0 and is
    // written back as it was), listing the texels that moved and their old values; then the
    // bookkeeping for those only.
    uint32_t movedAt[kChannelStampRun];
    uint8_t movedFrom[kChannelStampRun];
    uint32_t moves = 0;
    n = std::min(n, kChannelStampRun);
    for (uint32_t j = 0; j < n; ++j) {
        const int amount = amounts[codes[j]];
        uint8_t* q = px + static_cast<size_t>(pixel[j]) * 4 + c;
        const int old = *q;
        const int next = Raise ? std::min(old + amount, 255) : std::max(old - amount, 0);
        *q = static_cast<uint8_t>(next);
        movedAt[moves] = j;
        movedFrom[moves] = static_cast<uint8_t>(old);
        moves += static_cast<uint32_t>(next != old);
    }
    // The cell's counts of texels left to move: above 0 (a lowering stamp's) and below 255 (a
    // raising one's).
    int aboveZero = 0, belowFull = 0;
    size_t changed = moves;
    for (uint32_t k = 0; k < moves; ++k) {
        const uint32_t j = movedAt[k], p = pixel[j];
        const uint8_t* source = px + static_cast<size_t>(p) * 4;
        const int old = movedFrom[k], next = source[c];
        count(old, next);
        // A moved texel crosses 0 or 255 only on the way there: it leaves the count of its
        // starting side's opposite when it arrives, joins the other when it leaves its end.
        if (Raise) {
            aboveZero += static_cast<int>(old == 0);
            belowFull -= static_cast<int>(next == 255);
        } else {
            aboveZero -= static_cast<int>(next == 0);
            belowFull += static_cast<int>(old == 255);
        }
        tiles[tileOf(p)] = 1;
        for (uint32_t d = depStart[j]; d != depStart[j + 1]; ++d) {
            uint8_t* copy = px + static_cast<size_t>(depPixel[d]) * 4;
            count(copy[c], next);
            copy[0] = source[0], copy[1] = source[1], copy[2] = source[2], copy[3] = source[3];  // copies equal their source
            tiles[tileOf(depPixel[d])] = 1;
            ++changed;
        }
    }
    if (changed == 0) return 0;
    for (int t = 0; t < Tallies; ++t) tallies_[static_cast<size_t>(t)].above[c] += sum[t];
    if (cells_.tracked & (1u << c)) cells_.left[c][slot] += static_cast<uint32_t>(aboveZero);
    if (cells_.tracked & (1u << (c + 4))) cells_.left[c + 4][slot] += static_cast<uint32_t>(belowFull);
    anyDirty_ = true;
    return changed;
}

// Callers asking for the same threshold share one tally. The result is an index because push_back
// may move the tallies in memory.
int PaintableTexture::TallyFor(uint8_t threshold) {
    Create();
    for (size_t i = 0; i < tallies_.size(); ++i)
        if (tallies_[i].threshold == threshold) return static_cast<int>(i);
    tallies_.push_back({threshold, {}});
    Recount(tallies_.back());
    return static_cast<int>(tallies_.size() - 1);
}

const PaintBake* PaintableTexture::BakeFor(const MeshPtr& mesh, int seamTexels) {
    Create();
    if (!mesh) return nullptr;
    // The bake is kept until the mesh, its version or the seam setting changes, so repeated stamps
    // skip the shared cache's lookup.
    if (!bake_ || bakeMesh_ != mesh.get() || bakeVersion_ != mesh->version || bake_->seamTexels() != seamTexels) {
        bake_ = PaintBake::Get(mesh, width_, height_, seamTexels);
        bakeMesh_ = mesh.get();
        bakeVersion_ = mesh->version;
    }
    return bake_.get();
}

void PaintableTexture::FlushDirty() {
    if (!anyDirty_) return;
    anyDirty_ = false;
    BindToMaterial();
    const int tile = 1 << kTileShift;
    // One rectangle per run of dirty tiles in a tile row.
    for (int ty = 0; ty < tilesY_; ++ty) {
        uint8_t* row = &dirtyTiles_[static_cast<size_t>(ty) * tilesX_];
        for (int tx = 0; tx < tilesX_;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            // Flags are cleared as the run is measured. Dirty tiles 2, 3 and 4 leave end at 5 and
            // give one rectangle, three tiles wide, starting at tile 2.
            int end = tx;
            while (end < tilesX_ && row[end]) row[end++] = 0;
            texture_->TouchRect({tx * tile, ty * tile, (end - tx) * tile, tile});
            tx = end;
        }
    }
}

}  // namespace rs
