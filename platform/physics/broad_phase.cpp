// The broad phase: which boxes are close enough to be worth a closer look.
#include <algorithm>
#include <limits>

#include "platform/physics/physics_world.h"

namespace rs {

void BroadPhase::Find(const std::vector<Bounds>& boxes, const std::vector<char>& valid,
                      const std::vector<char>& active, std::vector<std::pair<int, int>>& out) {
    constexpr float kBig = 8.0f;
    out.clear();
    int n = static_cast<int>(boxes.size());
    auto at = [](auto& v, int i) -> decltype(auto) { return v[static_cast<size_t>(i)]; };
    if (static_cast<int>(order_.size()) != n) {
        order_.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) at(order_, i) = i;
    }
    // Sweep along the axis where the centres spread most.
    Vec3 sum{}, sq{};
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (!at(valid, i)) continue;
        Vec3 c = at(boxes, i).center();
        sum += c;
        sq += Scale(c, c);
        ++count;
    }
    int axis = 0;
    if (count > 0) {
        float k = static_cast<float>(count);
        Vec3 var = sq / k - Scale(sum, sum) / (k * k);
        axis = var.x >= var.y && var.x >= var.z ? 0 : (var.y >= var.z ? 1 : 2);
    }
    big_.clear();
    activeSmall_.clear();
    keys_.resize(static_cast<size_t>(n));
    float reach = 0;  // the longest small box: how far back a sweep has to look
    for (int i = 0; i < n; ++i) {
        float key = std::numeric_limits<float>::infinity();
        if (at(valid, i)) {
            const Bounds& b = at(boxes, i);
            float len = b.max[axis] - b.min[axis];
            if (len > kBig) {
                big_.push_back(i);
            } else {
                key = b.min[axis];
                reach = std::max(reach, len);
                if (at(active, i)) activeSmall_.push_back(i);
            }
        }
        at(keys_, i) = key;
    }
    // Insertion sort: the order from the last call is nearly right.
    for (int i = 1; i < n; ++i) {
        int v = at(order_, i);
        float k = at(keys_, v);
        int j = i - 1;
        while (j >= 0 && at(keys_, at(order_, j)) > k) {
            at(order_, j + 1) = at(order_, j);
            --j;
        }
        at(order_, j + 1) = v;
    }
    position_.resize(static_cast<size_t>(n));
    sortedKeys_.resize(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
        at(position_, at(order_, p)) = p;
        at(sortedKeys_, p) = at(keys_, at(order_, p));
    }
    auto emit = [&](int i, int j) { out.emplace_back(std::min(i, j), std::max(i, j)); };
    // Each active small box looks ahead over everything, and back over still boxes only (an
    // active box behind it finds this one itself).
    for (int i : activeSmall_) {
        const Bounds& bi = at(boxes, i);
        int p = at(position_, i);
        for (int q = p + 1; q < n && at(sortedKeys_, q) <= bi.max[axis]; ++q) {  // stops at the big, invalid tail
            int j = at(order_, q);
            if (bi.Intersects(at(boxes, j))) emit(i, j);
        }
        float from = bi.min[axis] - reach;
        for (int q = p - 1; q >= 0 && at(sortedKeys_, q) >= from; --q) {
            int j = at(order_, q);
            if (!at(active, j) && bi.Intersects(at(boxes, j))) emit(i, j);
        }
    }
    // Big boxes: against every small one when active, else against the active ones; and each
    // other.
    for (size_t a = 0; a < big_.size(); ++a) {
        int b = big_[a];
        const Bounds& bb = at(boxes, b);
        if (at(active, b)) {
            for (int q = 0; q < n; ++q) {
                int j = at(order_, q);
                if (at(keys_, j) == std::numeric_limits<float>::infinity()) break;
                if (bb.Intersects(at(boxes, j))) emit(b, j);
            }
        } else {
            for (int j : activeSmall_)
                if (bb.Intersects(at(boxes, j))) emit(b, j);
        }
        for (size_t c = a + 1; c < big_.size(); ++c) {
            int o = big_[c];
            if ((at(active, b) || at(active, o)) && bb.Intersects(at(boxes, o))) emit(b, o);
        }
    }
}

}  // namespace rs
