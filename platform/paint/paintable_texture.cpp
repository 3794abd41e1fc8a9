#include "platform/paint/paintable_texture.h"

#include <algorithm>

#include "platform/paint/paint.h"
#include "platform/render/mesh_renderer.h"

namespace rs {

void PaintableTexture::Create() {
    if (texture_) return;
    width_ = std::clamp(width, 1, 8192);
    height_ = std::clamp(height, 1, 8192);
    texture_ = Texture::Create(width_, height_, clearColor);
    texture_->name = gameObject() ? gameObject()->name + "-paint" : "paint";
    // Bilinear without mipmaps: a mip chain would have to be rebuilt whole after every stamp.
    texture_->filter = FilterMode::Bilinear;
    texture_->wrap = WrapMode::Clamp;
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
    cells_.tracked = 0;
    for (Tally& t : tallies_) Recount(t);
    std::fill(dirtyTiles_.begin(), dirtyTiles_.end(), 0);
    anyDirty_ = false;
}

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
            int end = tx;
            while (end < tilesX_ && row[end]) row[end++] = 0;
            texture_->TouchRect({tx * tile, ty * tile, (end - tx) * tile, tile});
            tx = end;
        }
    }
}

}  // namespace rs
