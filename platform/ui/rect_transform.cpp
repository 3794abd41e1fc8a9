/*
 * Finds where an object lies by walking its parents. ResolveFrame recurses up to a root canvas, or
 * to a virtual one when there is none, and on the way back Place turns each parent's frame into
 * its child's. No result is kept, so a query repeats the walk and sees the current anchors, scale
 * and rotation.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/loop/settings.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"

namespace rs {

// Maps all four corners, since under rotation any of them can be the extreme one, and returns the
// upright box around them.
Rect TransformRect(const Affine2& m, const Rect& r) {
    Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                 m.Apply({r.x + r.width, r.y + r.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a zero size, not a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The frame every tree hangs from when no canvas is above it: the window in canvas units of the
// common scaler.
UiFrame VirtualCanvasFrame() {
    float s = Canvas::ScaleFactorFor(static_cast<float>(ScreenSize::width), static_cast<float>(ScreenSize::height));
    return {{0, 0, ScreenSize::width / s, ScreenSize::height / s}, {}};
}

bool HasCanvasAbove(const GameObject* o) {
    for (const GameObject* p = o->parentObject(); p; p = p->parentObject())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}
}  // namespace

// In a parent of 1920x1080 at (0, 0), centre anchors and pivot, sizeDelta 100x100 and
// anchoredPosition (10, 0) give a zero span, the pivot at (970, 540) and the rectangle (-50, -50,
// 100, 100). With anchors apart, sizeDelta is added to the span between them.
UiFrame RectTransform::Place(const UiFrame& parent) const {
    Vec2 pmin{parent.rect.x, parent.rect.y};
    Vec2 psize{parent.rect.width, parent.rect.height};
    Vec2 aMin = pmin + Mul(anchorMin, psize);
    Vec2 aMax = pmin + Mul(anchorMax, psize);
    Vec2 span = aMax - aMin;
    Vec2 sz = span + sizeDelta;
    Vec2 pivotPos = aMin + Mul(span, pivot) + anchoredPosition;
    Vec3 s = transform()->localScale();
    float rot = WrapAngle(transform()->localEulerAngles().z);
    // The rightmost factor applies first: scale, then rotation, both about the pivot at the
    // origin, then the move into the parent.
    Affine2 local = Affine2::Translate(pivotPos);
    if (std::fabs(rot) > 1e-4f) local = local * Affine2::Rotate(rot);
    local = local * Affine2::Scale({s.x, s.y});
    return {{-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y}, parent.toCanvas * local};
}

// Only reached for objects below a canvas (walks start at a root canvas, ResolveFrame handles
// the root itself), so a Canvas met here is a plain element.
UiFrame ChildFrame(const GameObject* child, const UiFrame& parentFrame) {
    if (auto* rt = child->GetComponent<RectTransform>()) return rt->Place(parentFrame);
    return parentFrame;
}

UiFrame ResolveFrame(const GameObject* object) {
    if (!object) return VirtualCanvasFrame();
    // A canvas below another canvas fails this test and is placed like any other element.
    if (auto* c = object->GetComponent<Canvas>(); c && !HasCanvasAbove(object)) return {c->rect(), {}};
    const GameObject* parent = object->parentObject();
    UiFrame pf = parent ? ResolveFrame(parent) : VirtualCanvasFrame();
    return ChildFrame(object, pf);
}

Rect RectTransform::WorldRect() const {
    UiFrame f = ResolveFrame(gameObject());
    return TransformRect(f.toCanvas, f.rect);
}

Vec2 RectTransform::size() const {
    Rect r = rect();
    return {r.width, r.height};
}

Rect RectTransform::rect() const { return ResolveFrame(gameObject()).rect; }

Affine2 RectTransform::localToCanvas() const { return ResolveFrame(gameObject()).toCanvas; }

Vec2 RectTransform::position() const { return localToCanvas().Apply({0, 0}); }

void RectTransform::SetPosition(Vec2 p) {
    const GameObject* parent = gameObject()->parentObject();
    UiFrame pf = parent ? ResolveFrame(parent) : VirtualCanvasFrame();
    if (!pf.toCanvas.Invertible()) return;  // a parent scaled to nothing: no place to move to
    // Both points are taken into the parent's space, where the pivot moves one for one with
    // anchoredPosition, so adding their difference is enough and the anchors stay as they are.
    Vec2 want = pf.toCanvas.Inverse().Apply(p);
    Vec2 now = Place(pf).toCanvas.Apply({0, 0});
    Vec2 nowInParent = pf.toCanvas.Inverse().Apply(now);
    anchoredPosition += want - nowInParent;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk goes on past the first canvas found, so the outermost one wins.
    for (const GameObject* g = gameObject(); g; g = g->parentObject())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(left + right), -(bottom + top)};
    // The offset depends on the current pivot, so a later pivot change shifts the element. With
    // left 10, right 30 and pivot 0.5, sizeDelta.x is -40 and the offset -10; in a parent 200 wide
    // the element spans 10 to 170.
    anchoredPosition = {left + sizeDelta.x * pivot.x, bottom + sizeDelta.y * pivot.y};
}

}  // namespace rs
