#include "platform/paint/paintable.h"

#include <algorithm>
#include <cmath>

#include "platform/object/transform.h"
#include "platform/paint/paint.h"
#include "platform/paint/paintable_texture.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shapes.h"

namespace rs {

namespace {

// A stamp's ball in the mesh's own space, as the per-texel test of a single-channel stamp reads it.
struct Ball {
    Vec3 centre;
    float scale2;      // mesh-space squared distances times this are world-space ones
    float r2, hard2;   // squared radius and hard core, world space
    float rimScale;    // squared distance beyond the core to a rim step
    Vec3 towards;      // facing test: kept when Dot(normal, towards) >= limit
    float limit;
};

// What the stamp gives each texel, by code: the hard core's amount, a rim step's, or nothing.
constexpr int kRimSteps = 128;
constexpr int kCoreCode = 0, kOutsideCode = kRimSteps + 1;

// The code of each covered texel at .. at + n - 1: one pass of plain arithmetic down the bake's
// coordinate arrays, with no branch, so the compiler runs it in SIMD lanes.
void BallCodes(const PaintBake& bake, uint32_t at, uint32_t n, const Ball& b, uint8_t* __restrict codes) {
    const float* __restrict x = bake.xs() + at;
    const float* __restrict y = bake.ys() + at;
    const float* __restrict z = bake.zs() + at;
    const float* __restrict nx = bake.nxs() + at;
    const float* __restrict ny = bake.nys() + at;
    const float* __restrict nz = bake.nzs() + at;
    const float cx = b.centre.x, cy = b.centre.y, cz = b.centre.z, scale2 = b.scale2, r2 = b.r2, hard2 = b.hard2,
                rimScale = b.rimScale, tx = b.towards.x, ty = b.towards.y, tz = b.towards.z, limit = b.limit;
    for (uint32_t j = 0; j < n; ++j) {
        const float dx = x[j] - cx, dy = y[j] - cy, dz = z[j] - cz;
        const float d2 = (dx * dx + dy * dy + dz * dz) * scale2;
        const float facing = nx[j] * tx + ny[j] * ty + nz[j] * tz;
        float step = (d2 - hard2) * rimScale;
        step = step < static_cast<float>(kRimSteps - 1) ? step : static_cast<float>(kRimSteps - 1);
        step = step > 0.0f ? step : 0.0f;
        const int rim = (1 + static_cast<int>(step)) & -static_cast<int>(d2 > hard2);  // kCoreCode is 0
        const int inside = -(static_cast<int>(d2 < r2) & static_cast<int>(facing >= limit));
        codes[j] = static_cast<uint8_t>((rim & inside) | (kOutsideCode & ~inside));
    }
}

}  // namespace

MeshPtr Paintable::paintedMesh() const {
    if (mesh) return mesh;
    if (auto* r = GetComponent<MeshRenderer>(); r && r->mesh) return r->mesh;
    if (auto* c = GetComponent<MeshCollider>(); c && c->sharedMesh) return c->sharedMesh;
    return nullptr;
}

Bounds Paintable::worldBounds() const {
    MeshPtr m = paintedMesh();
    Vec3 at = transform()->position();
    if (!m || m->positions.empty()) return {at, at};
    // Recomputed when another mesh is in use or the same one has a new version. Moving the object
    // needs no recompute, since the transform is applied to the cached box on each call.
    if (boundsMesh_.lock() != m || boundsVersion_ != m->version) {
        localBounds_ = ComputeBounds(*m);
        boundsMesh_ = m;
        boundsVersion_ = m->version;
    }
    return localBounds_.Transformed(transform()->localToWorldMatrix());
}

void Paintable::OnEnable() {
    Paint::Register(this);
}
void Paintable::OnDisable() {
    Paint::Unregister(this);
}

size_t Paintable::Stamp(Vec3 point, Vec3 normal, const PaintSettings& s) {
    if (!isActiveAndEnabled()) return 0;
    if (!(s.radius > 0) || !(s.strength > 0) || !std::isfinite(s.radius) || (s.lower | s.raise) == 0) return 0;
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return 0;
    MeshPtr m = paintedMesh();
    if (!m) return 0;
    auto textures = gameObject()->GetComponents<PaintableTexture>();
    if (textures.empty()) return 0;

    const Mat4& world = transform()->localToWorldMatrix();
    Mat4 inv = world.Inverse();
    Vec3 local = inv.MultiplyPoint(point);
    // The ball in mesh space: exact for rotation and uniform scale (the usual case); otherwise
    // each candidate is measured in world space, inside a box that bounds the stretched ball.
    Vec3 col[3] = {{world.at(0, 0), world.at(1, 0), world.at(2, 0)},
                   {world.at(0, 1), world.at(1, 1), world.at(2, 1)},
                   {world.at(0, 2), world.at(1, 2), world.at(2, 2)}};
    float len[3] = {col[0].Length(), col[1].Length(), col[2].Length()};
    float lo = std::fmin(len[0], std::fmin(len[1], len[2])), hi = std::fmax(len[0], std::fmax(len[1], len[2]));
    if (!(lo > 1e-12f)) return 0;
    bool similar = hi / lo - 1.0f < 1e-4f && std::fabs(Dot(col[0], col[1])) < 1e-4f * hi * hi &&
                   std::fabs(Dot(col[1], col[2])) < 1e-4f * hi * hi && std::fabs(Dot(col[0], col[2])) < 1e-4f * hi * hi;
    float frob = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) frob += inv.at(r, c) * inv.at(r, c);
    float localRadius = s.radius * (similar ? 1.0f / lo : std::sqrt(frob));
    const float r2 = s.radius * s.radius, scale2 = lo * lo;
    // Facing test in mesh space: a world normal n_w ~ M^-T n_l, so n_w . h = n_l . (M^-1 h).
    Vec3 towards = s.frontOnly ? inv.MultiplyVector(normal) : Vec3{};
    float towardsLen = towards.Length();
    bool facing = towardsLen > 1e-8f;

    const uint8_t channels = s.lower | s.raise;
    const float strength = std::fmin(s.strength, 1.0f);
    const int fullAmount = std::max(1, static_cast<int>(strength * 255.0f + 0.5f));
    const float hardR = s.radius * std::clamp(s.hardness, 0.0f, 1.0f);
    const float hard2 = hardR * hardR;
    // How much the soft rim paints, in steps of squared distance between the hard core and the
    // edge: a square root and a smoothstep per texel otherwise.
    int rim[kRimSteps];
    const float rimScale = r2 > hard2 ? kRimSteps / (r2 - hard2) : 0.0f;
    for (int k = 0; k < kRimSteps; ++k) {
        float d = std::sqrt(hard2 + (static_cast<float>(k) + 0.5f) / rimScale);
        float f = r2 > hard2 ? PaintFalloff(s, d) * strength : 0.0f;
        rim[k] = f > 0 ? std::max(1, static_cast<int>(f * 255.0f + 0.5f)) : 0;
    }
    // Per channel the stamp touches, its move as plain arithmetic: next = min(max(old - amount *
    // down, floor) + amount * up, ceiling), the old value kept in every other channel.
    const ChannelList& touched = ChannelsOf(s.lower | s.raise);
    int down[4], up[4], floor[4], ceiling[4];
    for (int c = 0; c < 4; ++c) {
        const bool lower = s.lower & (1 << c), raise = s.raise & (1 << c);
        down[c] = lower ? 1 : 0;
        up[c] = raise ? 1 : 0;
        floor[c] = lower ? 0 : -1024;
        ceiling[c] = raise ? 255 : 1024;
    }
    const int seam = meshOption == PaintMesh::AutoSeamFix ? PaintBake::kSeamFixTexels : 0;
    // One channel one way (every spray of the car wash), on a model that is not stretched: the
    // texels' codes for the ball in one arithmetic pass, then the writes of the ones that move.
    const bool oneChannel = similar && touched.count == 1 && (s.lower & s.raise) == 0;
    int amounts[kOutsideCode + 1];
    amounts[kCoreCode] = fullAmount;
    for (int k = 0; k < kRimSteps; ++k) amounts[1 + k] = rim[k];
    amounts[kOutsideCode] = 0;
    const Ball ball{local, scale2, r2, hard2, rimScale, towards, facing ? -0.2f * towardsLen : -INFINITY};
    size_t changed = 0;
    for (PaintableTexture* tex : textures) {
        const PaintBake* bake = tex->BakeFor(m, seam);
        if (!bake) continue;
        if (oneChannel && tex->tallyCount() <= PaintableTexture::kChannelStampTallies) {
            // Held on one spot most cells have nothing left: one load tells.
            const uint32_t* left = tex->CellsLeft(*bake, touched.channel[0], s.raise != 0);
            bake->ForEachCellNear(local, localRadius, [&](uint32_t slot, uint32_t begin, uint32_t end) {
                if (left[slot] == 0) return;
                constexpr uint32_t kRun = PaintableTexture::kChannelStampRun;
                alignas(16) uint8_t codes[kRun];
                for (uint32_t at = begin; at < end; at += kRun) {
                    const uint32_t n = std::min(kRun, end - at);
                    BallCodes(*bake, at, n, ball, codes);
                    changed += tex->StampChannel(*bake, slot, at, n, codes, amounts, touched.channel[0], s.raise != 0);
                }
            });
            continue;
        }
        const uint8_t* pixels = tex->texture()->pixels.data();
        bake->ForEachCellNear(local, localRadius, [&](uint32_t slot, uint32_t begin, uint32_t end) {
            // A cell whose every texel already stands where the stamp would take it: nothing to
            // look at (held on one spot, a spray meets mostly such cells).
            if (!tex->CellMayChange(*bake, slot, s.lower, s.raise)) return;
            for (uint32_t i = begin; i < end; ++i) {
                Vec3 p = bake->position(i);
                float d2 = similar ? (p - local).SqrLength() * scale2 : (world.MultiplyPoint(p) - point).SqrLength();
                if (d2 >= r2) continue;
                if (facing && Dot(bake->normal(i), towards) < -0.2f * towardsLen) continue;
                int amount = fullAmount;
                if (d2 > hard2) {  // the soft rim, from a table by squared distance
                    amount = rim[std::min(kRimSteps - 1, static_cast<int>((d2 - hard2) * rimScale))];
                    if (amount == 0) continue;
                }
                uint32_t pix = bake->pixel(i);
                const uint8_t* old = pixels + static_cast<size_t>(pix) * 4;
                uint8_t next[4] = {old[0], old[1], old[2], old[3]};
                int differs = 0;
                for (int k = 0; k < touched.count; ++k) {
                    const int c = touched.channel[k];
                    int v = std::min(std::max(old[c] - amount * down[c], floor[c]) + amount * up[c], ceiling[c]);
                    next[c] = static_cast<uint8_t>(v);
                    differs |= v ^ old[c];
                }
                if (!differs) continue;
                tex->WriteCovered(pix, slot, next, channels);
                ++changed;
                for (const uint32_t* d = bake->dependentsBegin(i); d != bake->dependentsEnd(i); ++d) {
                    tex->WriteSeamCopy(*d, next, channels);  // copies always equal their source
                    ++changed;
                }
            }
        });
    }
    return changed;
}

}  // namespace rs
