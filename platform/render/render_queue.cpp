/*
 * Culling, sorting and batching work on plain data, without drawing anything. A matrix becomes six
 * planes for testing boxes, and the items kept are sorted so that equal ones lie side by side.
 * BatchRuns joins neighbours only, so it depends on the sorting before it.
 */
#include "platform/render/render_queue.h"

#include <algorithm>
#include <cmath>

namespace rs {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Gribb-Hartmann: each plane is the fourth row of the matrix plus or minus another row.
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    Frustum f;
    f.planes[0] = add(r3, r0, 1);
    f.planes[1] = add(r3, r0, -1);
    f.planes[2] = add(r3, r1, 1);
    f.planes[3] = add(r3, r1, -1);
    f.planes[4] = add(r3, r2, 1);
    f.planes[5] = add(r3, r2, -1);
    // A unit normal changes no side test but makes the result a distance in world units; a plane
    // without a usable normal is left as it is.
    for (Vec4& p : f.planes) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 1e-12f) p = {p.x / len, p.y / len, p.z / len, p.w / len};
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    Vec3 c = b.center(), e = b.extents();
    for (const Vec4& p : planes) {
        // The box's reach along the normal: extents (1, 2, 3) against (0, 1, 0) give 2, so the box
        // is rejected once its centre is more than 2 behind the plane.
        float r = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
    }
    return true;
}

void SortOpaque(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layerIndex != b.layerIndex) return a.layerIndex < b.layerIndex;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.order < b.order;
    });
}

void SortTransparent(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
        if (a.order != b.order) return a.order < b.order;
        return a.layerIndex < b.layerIndex;
    });
}

std::vector<Run> BatchRuns(const std::vector<DrawItem>& items) {
    std::vector<Run> runs;
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        // Shadow receiving is a uniform for the whole draw call, so a difference in it ends the
        // run.
        while (j < items.size() && items[j].mesh == items[i].mesh && items[j].material == items[i].material &&
               items[j].receiveShadows == items[i].receiveShadows)
            ++j;
        runs.push_back({i, j});
        i = j;
    }
    return runs;
}

}  // namespace rs
