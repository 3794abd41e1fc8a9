#include "platform/physics/collider_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"

namespace rs {
namespace {

// Where a coordinate falls, in cells from the grid's low edge (a float, so far values cannot
// overflow; below 0 or from kSide up is outside the grid).
float CellOf(float v) { return (v - ColliderGrid::kOrigin) * (1.0f / ColliderGrid::kCell); }
// The cell column or row of a coordinate inside the grid (truncation is the floor there).
int CellIndex(float t) { return static_cast<int>(t); }
// Clamped to the grid: what lies past an edge is looked for in the edge's cells (and wide).
int ClampedCell(float t) { return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(ColliderGrid::kSide - 1))); }

}  // namespace

ColliderGrid::ColliderGrid() : cells_(static_cast<size_t>(kSide * kSide)) {}

void ColliderGrid::Stamp(const Range& r) {
    ++clock_;
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) at(x, z).changed = clock_;
}

void ColliderGrid::Place(Collider* c, const Bounds& box, bool valid) {
    Range r;
    bool inCells = false, wide = false;
    if (valid) {
        float x0 = CellOf(box.min.x), x1 = CellOf(box.max.x), z0 = CellOf(box.min.z), z1 = CellOf(box.max.z);
        inCells = x0 >= 0 && z0 >= 0 && x1 < kSide && z1 < kSide;
        if (inCells) {
            r = {CellIndex(x0), CellIndex(z0), CellIndex(x1), CellIndex(z1)};
            inCells = r.cells() <= kMostCells;
        }
        wide = !inCells;
    }
    if (inCells && c->inCells_ && c->cells_ == r) {
        Stamp(r);
        return;
    }
    if (wide && c->wideAt_ >= 0) {
        wideChanged_ = ++clock_;
        return;
    }
    Take(c);
    if (inCells) {
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) at(x, z).items.push_back(c);
        Stamp(r);
        c->inCells_ = true;
        c->cells_ = r;
    } else if (wide) {
        c->wideAt_ = static_cast<int>(wide_.size());
        wide_.push_back(c);
        wideChanged_ = ++clock_;
    }
}

void ColliderGrid::Touch(const Collider* c) {
    if (c->inCells_) Stamp(c->cells_);
    if (c->wideAt_ >= 0) wideChanged_ = ++clock_;
}

void ColliderGrid::Take(Collider* c) {
    if (c->inCells_) {
        const Range& r = c->cells_;
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) {
                auto& items = at(x, z).items;
                auto it = std::find(items.begin(), items.end(), c);
                if (it != items.end()) {
                    *it = items.back();
                    items.pop_back();
                }
            }
        Stamp(r);
        c->inCells_ = false;
    }
    if (c->wideAt_ >= 0) {
        size_t i = static_cast<size_t>(c->wideAt_);
        wide_[i] = wide_.back();
        wide_[i]->wideAt_ = static_cast<int>(i);
        wide_.pop_back();
        c->wideAt_ = -1;
        wideChanged_ = ++clock_;
    }
}

bool ColliderGrid::RangeOf(const Bounds& region, Range& r) {
    if (!region.finite()) return false;
    float x0 = CellOf(region.min.x), x1 = CellOf(region.max.x), z0 = CellOf(region.min.z), z1 = CellOf(region.max.z);
    // A region turned inside out still meets the boxes that span it: left to a full scan.
    if (!(x0 <= x1 && z0 <= z1)) return false;
    r = {ClampedCell(x0), ClampedCell(z0), ClampedCell(x1), ClampedCell(z1)};
    return r.cells() <= kMostQueryCells;
}

void ColliderGrid::Gather(const Range& r, std::vector<Collider*>& out) {
    out.clear();
    ++gathers_;
    if (++mark_ == 0) {
        // The marks wrapped round: clear every collider's so none reads as seen.
        for (Cell& cell : cells_)
            for (Collider* c : cell.items) c->gridMark_ = 0;
        for (Collider* c : wide_) c->gridMark_ = 0;
        mark_ = 1;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x)
            for (Collider* c : at(x, z).items)
                if (c->gridMark_ != mark_) {
                    c->gridMark_ = mark_;
                    out.push_back(c);
                }
    out.insert(out.end(), wide_.begin(), wide_.end());
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
}

uint64_t ColliderGrid::LastChange(const Range& r) const {
    uint64_t last = wideChanged_;
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) last = std::max(last, at(x, z).changed);
    return last;
}

}  // namespace rs
