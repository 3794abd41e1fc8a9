#pragma once
// The physics world's index of its colliders by where they stand: square cells over the ground
// (x and z; heights are not looked at), each listing the colliders whose boxes reach into it,
// and a list of the wide ones (over more than kMostCells cells, or reaching past the grid's
// edge: floors, far things). A query asks only the cells its region meets, plus the wide list.
// Every cell and the wide list keep the time (a count of changes) of their last change, so a
// question asked again can tell from a few cells that nothing near it has changed.
//
// What the grid holds is each collider's last built shape: the physics world keeps it right by
// placing a collider again whenever its shape is rebuilt, it joins, leaves, or its place in the
// registry or its stamp (PhysicsWorld::ShapeStamp) changes.
#include <cstdint>
#include <vector>

#include "platform/math/bounds.h"

namespace rs {

class Collider;

class ColliderGrid {
public:
    static constexpr float kCell = 4.0f;  // metres
    static constexpr int kSide = 128;  // cells along x and along z: 512 m, centred on the origin
    static constexpr float kOrigin = -kCell * kSide / 2;
    static constexpr int kMostCells = 64;  // a collider over more cells is kept in the wide list
    static constexpr int kMostQueryCells = 96;  // a region over more is answered by a full scan

    // Cells [x0, x1] x [z0, z1].
    struct Range {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool operator==(const Range&) const = default;
        int cells() const { return (x1 - x0 + 1) * (z1 - z0 + 1); }
    };

    ColliderGrid();

    // Puts the collider where `box` is (nowhere when not `valid`): it joins, moves, or changed
    // in place; the cells it leaves and the cells it is in count as changed either way.
    void Place(Collider* c, const Bounds& box, bool valid);
    // The collider changed without moving: its cells count as changed.
    void Touch(const Collider* c);
    void Take(Collider* c);

    // The cells a query region meets (clamped to the grid: what lies past its edge is wide).
    // False when the region is not finite or meets more than kMostQueryCells cells.
    static bool RangeOf(const Bounds& region, Range& r);
    // Every collider in the range's cells or wide, once, in registry order (by slot).
    void Gather(const Range& r, std::vector<Collider*>& out);
    // The time of the latest change in the range's cells or the wide list.
    uint64_t LastChange(const Range& r) const;
    // The time now: every change after this one is later.
    uint64_t now() const { return clock_; }
    // Gatherings so far (a watch whose cells did not change gathers nothing).
    uint64_t gathers() const { return gathers_; }

private:
    struct Cell {
        std::vector<Collider*> items;
        uint64_t changed = 0;
    };
    Cell& at(int x, int z) { return cells_[static_cast<size_t>(z * kSide + x)]; }
    const Cell& at(int x, int z) const { return cells_[static_cast<size_t>(z * kSide + x)]; }
    void Stamp(const Range& r);

    std::vector<Cell> cells_;
    std::vector<Collider*> wide_;
    uint64_t wideChanged_ = 0;
    uint64_t clock_ = 0;
    uint32_t mark_ = 0;
    uint64_t gathers_ = 0;
};

}  // namespace rs
