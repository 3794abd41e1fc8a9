/*
 * Turns element geometry into the items of a draw list. The builder keeps a transform, a clip and
 * a source until they are set again, and each Quad or Triangles call stamps them on what it adds.
 * Upright quads on a screen canvas become plain rectangles; turned ones, and all geometry on a
 * world canvas, go through Map corner by corner into the shared vertex array. Set the transform
 * before the clip, because SetClip depends on which kind is active.
 */
#include "platform/ui/ui_mesh.h"

#include <algorithm>
#include <utility>

#include "platform/object/camera.h"
#include "platform/object/transform.h"
#include "platform/ui/canvas.h"

namespace rs {

void UiMeshBuilder::SetTransform(const Affine2& toScreen) {
    m_ = toScreen;
    world_ = nullptr;
}

void UiMeshBuilder::SetProjected(const Affine2& toCanvas, const Canvas* worldCanvas) {
    m_ = toCanvas;
    world_ = worldCanvas;
    // Computed once here rather than for each corner. With no camera the old matrix stays, but Map
    // then fails before reading it.
    if (Camera* cam = Camera::main()) worldToClip_ = cam->projectionMatrix() * cam->worldToCameraMatrix();
}

void UiMeshBuilder::SetClip(bool clipped, Rect screenClip) {
    clipped_ = clipped && !world_;  // a scissor rectangle means nothing for a tilted plane
    clip_ = screenClip;
}

// False means the point has no place on screen and the caller must not use it. On a screen canvas
// `depth` is left untouched.
bool UiMeshBuilder::Map(Vec2 p, Vec2* s, float* depth) const {
    if (!world_) {
        *s = m_.Apply(p);
        return true;
    }
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vec2 c = m_.Apply(p);
    Vec3 world = world_->transform()->TransformPoint({c.x, c.y, 0});
    Vec3 sp = cam->WorldToScreenPoint(world);
    if (sp.z <= 0) return false;  // behind the camera
    *s = {sp.x, sp.y};
    // Normalised depth of -1 to 1 becomes 0 to 1, so 0.5 is stored as 0.75.
    if (depth) {
        Vec4 clip = worldToClip_ * Vec4{world.x, world.y, world.z, 1};
        *depth = clip.w != 0 ? std::clamp(clip.z / clip.w * 0.5f + 0.5f, 0.0f, 1.0f) : 0.0f;
    }
    return true;
}

float UiMeshBuilder::PixelScale() const {
    if (!world_) return m_.ScaleY();
    Vec2 a, b;
    // Measures one unit step up from the element's origin, so under perspective the result holds
    // exactly only there.
    if (!Map({0, 0}, &a) || !Map({0, 1}, &b)) return 1.0f;
    return (b - a).Length();
}

UiDrawItem UiMeshBuilder::Item(Color color, const TexturePtr& texture) const {
    UiDrawItem it;
    it.source = source_;
    it.texture = texture;
    it.color = color;
    it.clipped = clipped_;
    it.clip = clip_;
    it.depthTested = world_ != nullptr;
    return it;
}

void UiMeshBuilder::Quad(Rect r, Rect uv, Color color, const TexturePtr& texture) {
    if (r.width <= 0 || r.height <= 0) return;
    if (!world_ && m_.AxisAligned()) {
        UiDrawItem it = Item(color, texture);
        Vec2 a = m_.Apply({r.x, r.y}), b = m_.Apply({r.x + r.width, r.y + r.height});
        // A mirrored element (negative scale) flips its texture coordinates with it.
        if (a.x > b.x) {
            std::swap(a.x, b.x);
            // For example, x 0.25 with width 0.5 becomes x 0.75 with width -0.5.
            uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
        }
        if (a.y > b.y) {
            std::swap(a.y, b.y);
            uv = {uv.x, uv.y + uv.height, uv.width, -uv.height};
        }
        it.rect = {a.x, a.y, b.x - a.x, b.y - a.y};
        it.uv = uv;
        out_.items.push_back(it);
        return;
    }
    Vec2 p0{r.x, r.y}, p1{r.x + r.width, r.y}, p2{r.x + r.width, r.y + r.height}, p3{r.x, r.y + r.height};
    Vec2 t0{uv.x, uv.y}, t1{uv.x + uv.width, uv.y}, t2{uv.x + uv.width, uv.y + uv.height}, t3{uv.x, uv.y + uv.height};
    UiDrawVertex v[6] = {{p0, t0}, {p1, t1}, {p2, t2}, {p0, t0}, {p2, t2}, {p3, t3}};
    Triangles(v, 6, color, texture);
}

void UiMeshBuilder::Triangles(const UiDrawVertex* corners, size_t count, Color color, const TexturePtr& texture) {
    // Leftover corners that make no full triangle are ignored: 8 become 6.
    count -= count % 3;
    if (count == 0) return;
    UiDrawItem it = Item(color, texture);
    it.isQuad = false;
    it.firstVertex = static_cast<uint32_t>(out_.vertices.size());
    for (size_t i = 0; i < count; i += 3) {
        UiDrawVertex tri[3];
        bool ok = true;
        for (size_t k = 0; k < 3; ++k) {
            tri[k].uv = corners[i + k].uv;
            ok = ok && Map(corners[i + k].position, &tri[k].position, &tri[k].depth);
        }
        // One corner that cannot be mapped drops the whole triangle.
        if (!ok) continue;
        out_.vertices.insert(out_.vertices.end(), tri, tri + 3);
    }
    // Counted from what was really stored, as triangles may have been dropped; a run left empty
    // adds no item.
    it.vertexCount = static_cast<uint32_t>(out_.vertices.size()) - it.firstVertex;
    if (it.vertexCount > 0) out_.items.push_back(it);
}

}  // namespace rs
