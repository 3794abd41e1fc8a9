/*
 * Turns a mesh's UV triangles into the flat arrays that the bake's grid queries read. Build first
 * rasterises into a list in triangle order, sizes a grid from the positions found, and then moves
 * the list into cell order. From then on a covered texel is known by its place in that order, and
 * the seam rings and dependent lists refer to it that way. Get sits in front of Build and holds
 * only weak references, so a bake lives as long as its users keep it.
 */
#include "platform/paint/paint_bake.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace rs {

namespace {

// One covered texel in the order triangles produced it. Its index in the list is what `owner`
// stores, and it is not the final covered-texel index.
struct Raw {
    uint32_t pixel;
    Vec3 position, normal;
};

// Every texel whose centre lies inside a triangle in UV space; where islands overlap, the
// first triangle keeps the texel.
std::vector<Raw> Rasterise(const MeshData& m, int w, int h, std::vector<int32_t>& owner) {
    std::vector<Raw> out;
    owner.assign(static_cast<size_t>(w) * h, -1);
    // Without one UV per position nothing is covered: `owner` stays all -1 and the bake comes out
    // empty.
    if (m.uvs.size() != m.positions.size()) return out;
    const bool smooth = m.normals.size() == m.positions.size();
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        if (ia >= m.positions.size() || ib >= m.positions.size() || ic >= m.positions.size()) continue;
        // Texel space: texel (x, y) has its centre at integer coordinates.
        auto tex = [&](uint32_t i) { return Vec2{m.uvs[i].x * w - 0.5f, m.uvs[i].y * h - 0.5f}; };
        Vec2 a = tex(ia), b = tex(ib), c = tex(ic);
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Either winding passes, because dividing by the signed area makes the weights positive
        // inside the triangle in both cases.
        if (!(std::fabs(area) > 1e-9f)) continue;  // degenerate in UV space (or NaN)
        float inv = 1.0f / area;
        // Clipping to the texture means UVs outside 0..1 are cut off, not wrapped.
        int x0 = std::max(0, static_cast<int>(std::ceil(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(w - 1, static_cast<int>(std::floor(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::ceil(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(h - 1, static_cast<int>(std::floor(std::max({a.y, b.y, c.y}))));
        Vec3 pa = m.positions[ia], pb = m.positions[ib], pc = m.positions[ic];
        Vec3 face = Cross(pb - pa, pc - pa).Normalized();
        // The slight tolerance keeps centres that lie on an edge shared by two triangles from
        // being lost by both through rounding.
        const float eps = -1e-5f;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Vec2 p{static_cast<float>(x), static_cast<float>(y)};
                float wa = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) * inv;
                float wb = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) * inv;
                float wc = 1.0f - wa - wb;
                if (wa < eps || wb < eps || wc < eps) continue;
                size_t pix = static_cast<size_t>(y) * w + x;
                if (owner[pix] >= 0) continue;
                Vec3 n = smooth ? (m.normals[ia] * wa + m.normals[ib] * wb + m.normals[ic] * wc).Normalized() : face;
                // A unit normal has squared length 1, so a result under 0.5 means the vertex
                // normals cancelled out, and the face normal stands in.
                if (n.SqrLength() < 0.5f) n = face;
                owner[pix] = static_cast<int32_t>(out.size());
                out.push_back({static_cast<uint32_t>(pix), pa * wa + pb * wb + pc * wc, n});
            }
    }
    return out;
}

}  // namespace

std::shared_ptr<const PaintBake> PaintBake::Build(const MeshData& mesh, int width, int height, int seamTexels) {
    auto bake = std::make_shared<PaintBake>();
    PaintBake& b = *bake;
    b.width_ = std::max(1, width);
    b.height_ = std::max(1, height);
    b.seam_ = std::max(0, seamTexels);
    const int w = b.width_, h = b.height_;
    const size_t n = static_cast<size_t>(w) * h;

    std::vector<int32_t> owner;
    std::vector<Raw> raw = Rasterise(mesh, w, h, owner);
    b.kind_.assign(n, static_cast<uint8_t>(Kind::Outside));
    for (const Raw& r : raw) b.kind_[r.pixel] = static_cast<uint8_t>(Kind::Covered);

    // The grid: about 32 texels per occupied cell on a surface, at most 96 cells along an axis.
    Bounds bounds{};
    // Starting from a real position keeps the mesh origin out of the bounds when no texel lies
    // there.
    if (!raw.empty()) bounds = {raw[0].position, raw[0].position};
    for (const Raw& r : raw) bounds.Encapsulate(r.position);
    b.bounds_ = bounds;
    Vec3 size = bounds.size();
    // The floor keeps the cell size above zero for an empty bake or one whose texels share a
    // single point.
    float longest = std::max({size.x, size.y, size.z, 1e-4f});
    // For example, 65536 covered texels give sqrt(2048), about 45 cells along the longest axis.
    int along = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(raw.size()) / 32.0)), 1, 96);
    float cell = longest / static_cast<float>(along);
    b.invCell_ = 1.0f / cell;
    b.origin_ = bounds.min;
    // The extra cell takes positions on the far face, hence 97 as the limit when `along` stops at
    // 96. A flat axis gets one cell.
    for (int a = 0; a < 3; ++a) b.dims_[a] = std::clamp(static_cast<int>(size[a] / cell) + 1, 1, 97);
    const size_t cells = static_cast<size_t>(b.dims_[0]) * b.dims_[1] * b.dims_[2];
    // x runs fastest, then y, then z; ForEachCellNear computes its rows the same way, so both must
    // change together.
    auto cellOf = [&](Vec3 p) {
        size_t c[3];
        for (int a = 0; a < 3; ++a)
            c[a] = static_cast<size_t>(
                std::clamp(static_cast<int>((p[a] - b.origin_[a]) * b.invCell_), 0, b.dims_[a] - 1));
        return (c[2] * b.dims_[1] + c[1]) * b.dims_[0] + c[0];
    };

    // Texels in pixel order, then counting-sorted by cell (stable: pixel order within a cell,
    // so a stamp writes memory mostly forward).
    std::vector<uint32_t> byPixel;
    byPixel.reserve(raw.size());
    for (size_t p = 0; p < n; ++p)
        if (owner[p] >= 0) byPixel.push_back(static_cast<uint32_t>(owner[p]));
    b.cellStart_.assign(cells + 1, 0);
    std::vector<uint32_t> cellOfRaw(raw.size());
    // Counts go one entry ahead so that the running sum leaves each cell's start in place: counts
    // 2, 0, 3 become 0, 2, 2, 5.
    for (uint32_t r : byPixel) ++b.cellStart_[(cellOfRaw[r] = static_cast<uint32_t>(cellOf(raw[r].position))) + 1];
    for (size_t c = 0; c < cells; ++c) b.cellStart_[c + 1] += b.cellStart_[c];
    b.slot_.assign(cells, 0);
    // Drops the member's initial 0, which would shift every slot by one. With starts 0, 2, 2, 5
    // the occupied cells 0 and 2 get slots 0 and 1, and slotStart_ ends as 0, 2, 5.
    b.slotStart_.clear();
    for (size_t c = 0; c < cells; ++c)
        if (b.cellStart_[c + 1] != b.cellStart_[c]) {
            b.slot_[c] = static_cast<uint32_t>(b.slotStart_.size());
            b.slotStart_.push_back(b.cellStart_[c]);
        }
    b.slotStart_.push_back(b.cellStart_[cells]);
    // A copy serves as the write cursors, since cellStart_ itself must keep the starts for
    // queries.
    std::vector<uint32_t> fill(b.cellStart_.begin(), b.cellStart_.end() - 1);
    for (std::vector<float>* v : {&b.x_, &b.y_, &b.z_, &b.nx_, &b.ny_, &b.nz_}) v->resize(raw.size());
    b.pixel_.resize(raw.size());
    std::vector<int32_t> indexOfPixel(n, -1);
    for (uint32_t r : byPixel) {
        uint32_t i = fill[cellOfRaw[r]]++;
        b.pixel_[i] = raw[r].pixel;
        b.x_[i] = raw[r].position.x, b.y_[i] = raw[r].position.y, b.z_[i] = raw[r].position.z;
        b.nx_[i] = raw[r].normal.x, b.ny_[i] = raw[r].normal.y, b.nz_[i] = raw[r].normal.z;
        indexOfPixel[raw[r].pixel] = static_cast<int32_t>(i);
    }

    // Seam fix: rings outward from the islands, each texel taking its neighbour's source.
    std::vector<uint32_t> sourceOf;  // per dilated texel, parallel to `dilated`
    std::vector<uint32_t> dilated;
    if (b.seam_ > 0 && !raw.empty()) {
        // Holds final covered-texel indices, -1 where nothing has been claimed yet.
        std::vector<int32_t> source = indexOfPixel;
        std::vector<uint32_t> frontier;
        for (size_t p = 0; p < n; ++p)
            if (source[p] >= 0) frontier.push_back(static_cast<uint32_t>(p));
        std::vector<uint32_t> next;
        for (int ring = 0; ring < b.seam_ && !frontier.empty(); ++ring) {
            next.clear();
            for (uint32_t p : frontier) {
                int px = static_cast<int>(p % w), py = static_cast<int>(p / w);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int qx = px + dx, qy = py + dy;
                        // Neighbours include diagonals and stop at the texture border.
                        if ((dx == 0 && dy == 0) || qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
                        size_t q = static_cast<size_t>(qy) * w + qx;
                        if (source[q] >= 0) continue;
                        // Passing the source along makes outer rings refer to a covered texel,
                        // never to another copy. Setting it at once also keeps a texel from being
                        // listed twice.
                        source[q] = source[p];
                        b.kind_[q] = static_cast<uint8_t>(Kind::Dilated);
                        next.push_back(static_cast<uint32_t>(q));
                        dilated.push_back(static_cast<uint32_t>(q));
                        sourceOf.push_back(static_cast<uint32_t>(source[p]));
                    }
            }
            // Swapping only after the whole frontier is done limits each pass to one step outward.
            frontier.swap(next);
        }
    }
    b.depStart_.assign(b.pixel_.size() + 1, 0);
    // The same counting sort, keyed by source: sources 1, 0, 1 over two covered texels give starts
    // 0, 1, 3. Inner rings come first within each list.
    for (uint32_t s : sourceOf) ++b.depStart_[s + 1];
    for (size_t i = 0; i < b.pixel_.size(); ++i) b.depStart_[i + 1] += b.depStart_[i];
    b.depPixel_.resize(dilated.size());
    std::vector<uint32_t> at(b.depStart_.begin(), b.depStart_.end() - 1);
    for (size_t k = 0; k < dilated.size(); ++k) b.depPixel_[at[sourceOf[k]]++] = dilated[k];
    return bake;
}

std::shared_ptr<const PaintBake> PaintBake::Get(const MeshPtr& mesh, int width, int height, int seamTexels) {
    if (!mesh) return nullptr;
    struct Entry {
        std::weak_ptr<MeshData> mesh;
        std::weak_ptr<const PaintBake> bake;
    };
    using Key = std::tuple<const MeshData*, uint64_t, int, int, int>;
    static std::map<Key, Entry> cache;
    // Clears entries whose mesh or bake is gone, so the map does not grow with dead keys.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.bake.expired() || it->second.mesh.expired() ? cache.erase(it) : std::next(it);
    Key key{mesh.get(), mesh->version, width, height, seamTexels};
    auto it = cache.find(key);
    // The key holds a bare address, which a later mesh could reuse, so the entry must also still
    // point to this very mesh.
    if (it != cache.end() && it->second.mesh.lock() == mesh)
        if (auto held = it->second.bake.lock()) return held;
    auto made = Build(*mesh, width, height, seamTexels);
    cache[key] = {mesh, made};
    return made;
}

}  // namespace rs
