#pragma once
// The texel bake of a mesh: for every texel of a width x height texture that a triangle covers
// in UV space (its centre inside the triangle), the surface point and normal it shows, in the
// mesh's own space. A brush in world space then finds the texels it touches by position alone,
// so a stamp reaches every UV island its ball meets, with no stretching across seams.
//
// The covered texels are indexed by a uniform grid over the mesh's bounds (sorted cell by
// cell), so a stamp visits only the cells its ball overlaps.
//
// Seam fix: with `seamTexels` > 0, every texel within that many steps outside an island copies
// its nearest covered texel (dilation), so bilinear sampling at island edges never reads the
// untouched colour around an island. Those copies are listed per covered texel ("dependents").
//
// Bakes are immutable and shared: Get() hands out one bake per mesh version, size and seam
// setting for as long as someone holds it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/math.h"
#include "platform/math/mesh_data.h"

namespace rs {

class PaintBake {
public:
    // Texels within this many steps of an island are filled by the automatic seam fix.
    static constexpr int kSeamFixTexels = 3;

    static std::shared_ptr<const PaintBake> Build(const MeshData& mesh, int width, int height, int seamTexels);
    // The shared bake for `mesh` as it is now (rebuilt after the mesh's version moves).
    static std::shared_ptr<const PaintBake> Get(const MeshPtr& mesh, int width, int height, int seamTexels);

    int width() const { return width_; }
    int height() const { return height_; }
    int seamTexels() const { return seam_; }
    // Covered texels (inside a triangle), and the texels filled by the seam fix.
    size_t coveredCount() const { return pixel_.size(); }
    size_t dilatedCount() const { return depPixel_.size(); }
    // Covered texel i (in grid order): its pixel index (y * width + x), surface point, normal.
    uint32_t pixel(size_t i) const { return pixel_[i]; }
    Vec3 position(size_t i) const { return {x_[i], y_[i], z_[i]}; }
    Vec3 normal(size_t i) const { return {nx_[i], ny_[i], nz_[i]}; }
    // The same, one array per coordinate (a stamp's distance test runs down them in SIMD lanes).
    const uint32_t* pixels() const { return pixel_.data(); }
    const float* xs() const { return x_.data(); }
    const float* ys() const { return y_.data(); }
    const float* zs() const { return z_.data(); }
    const float* nxs() const { return nx_.data(); }
    const float* nys() const { return ny_.data(); }
    const float* nzs() const { return nz_.data(); }
    // The same as two arrays: the copies of covered texel i are dependentPixels()[k] for k from
    // dependentStarts()[i] to dependentStarts()[i + 1] - 1.
    const uint32_t* dependentStarts() const { return depStart_.data(); }
    const uint32_t* dependentPixels() const { return depPixel_.data(); }
    // Pixel indices that copy covered texel i (seam fix).
    const uint32_t* dependentsBegin(size_t i) const { return depPixel_.data() + depStart_[i]; }
    const uint32_t* dependentsEnd(size_t i) const { return depPixel_.data() + depStart_[i + 1]; }
    // Whether pixel p is covered, filled by the seam fix, or neither (0 / 1 / 2 below).
    enum class Kind : uint8_t { Covered, Dilated, Outside };
    Kind kind(uint32_t p) const { return static_cast<Kind>(kind_[p]); }
    const Bounds& bounds() const { return bounds_; }

    // The grid's cells that hold covered texels, numbered 0 .. occupiedCells() - 1 ("slots"):
    // slot k holds covered texels slotBegin(k) .. slotBegin(k + 1) - 1.
    uint32_t occupiedCells() const { return static_cast<uint32_t>(slotStart_.size()) - 1; }
    uint32_t slotBegin(uint32_t k) const { return slotStart_[k]; }

    // Calls fn(slot, begin, end) for every occupied cell the ball of `radius` around `centre`
    // (mesh space) overlaps, with its covered texels begin .. end - 1, and for no cell outside it.
    template <class Fn>
    void ForEachCellNear(Vec3 centre, float radius, Fn&& fn) const {
        if (pixel_.empty() || !(radius > 0)) return;
        int c0[3], c1[3];
        float g[3];  // the centre in cell units
        for (int a = 0; a < 3; ++a) {
            g[a] = (centre[a] - origin_[a]) * invCell_;
            float f0 = g[a] - radius * invCell_, f1 = g[a] + radius * invCell_;
            if (f1 < 0 || f0 >= static_cast<float>(dims_[a])) return;
            c0[a] = f0 < 0 ? 0 : static_cast<int>(f0);
            c1[a] = f1 >= static_cast<float>(dims_[a]) ? dims_[a] - 1 : static_cast<int>(f1);
        }
        const float r = radius * invCell_, r2 = r * r;
        auto gap = [](float p, int c) {  // from p to the cell [c, c + 1] along one axis
            return p < c ? c - p : (p > c + 1 ? p - (c + 1) : 0.0f);
        };
        for (int z = c0[2]; z <= c1[2]; ++z) {
            float dz = gap(g[2], z);
            for (int y = c0[1]; y <= c1[1]; ++y) {
                float dy = gap(g[1], y), dyz = dy * dy + dz * dz;
                if (dyz > r2) continue;
                // The run of cells along x the ball reaches on this row.
                float half = std::sqrt(r2 - dyz);
                int x0 = std::max(c0[0], static_cast<int>(std::floor(g[0] - half)));
                int x1 = std::min(c1[0], static_cast<int>(std::floor(g[0] + half)));
                if (x0 > x1) continue;
                size_t row = (static_cast<size_t>(z) * dims_[1] + y) * dims_[0];
                for (size_t c = row + x0; c <= row + x1; ++c) {
                    uint32_t b = cellStart_[c], e = cellStart_[c + 1];
                    if (b != e) fn(slot_[c], b, e);
                }
            }
        }
    }
    // Calls fn(i) for every covered texel of those cells, in the same order.
    template <class Fn>
    void ForEachNear(Vec3 centre, float radius, Fn&& fn) const {
        ForEachCellNear(centre, radius, [&](uint32_t, uint32_t b, uint32_t e) {
            for (uint32_t i = b; i < e; ++i) fn(static_cast<size_t>(i));
        });
    }

private:
    int width_ = 0, height_ = 0, seam_ = 0;
    std::vector<uint32_t> pixel_;
    std::vector<float> x_, y_, z_, nx_, ny_, nz_;
    std::vector<uint32_t> depStart_, depPixel_;
    std::vector<uint8_t> kind_;
    Bounds bounds_{};
    Vec3 origin_{};
    float invCell_ = 1;
    int dims_[3] = {1, 1, 1};
    std::vector<uint32_t> cellStart_;  // cells + 1 entries, x fastest
    std::vector<uint32_t> slot_;       // per cell: its slot (meaningful for occupied cells only)
    std::vector<uint32_t> slotStart_ = {0};  // occupied cells + 1 entries
};

}  // namespace rs
