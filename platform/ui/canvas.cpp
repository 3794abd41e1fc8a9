/*
 * Maps between canvas units and screen pixels, and keeps the list of enabled canvases from which
 * the sorted root canvases are drawn. Overlay canvases convert with a scale factor alone; the
 * other modes go through the main camera and the canvas transform. Enabling a canvas adds it to
 * the shared list with a fresh sequence number, disabling removes it, and RootCanvases filters and
 * sorts that list anew on each call.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/settings.h"
#include "platform/object/camera.h"
#include "platform/object/world.h"
#include "platform/ui/ui.h"

namespace rs {
namespace {
// Refs, so a canvas freed without being disabled reads as gone instead of dangling.
std::vector<Ref<Canvas>>& Enabled() {
    static std::vector<Ref<Canvas>> v;
    return v;
}
unsigned long long g_seq = 0;
}  // namespace

float Canvas::ScaleFactorFor(float w, float h, Vec2 reference, float match) {
    // Written as negated comparisons so that NaN is caught as well as zero and negative sizes,
    // none of which have a usable logarithm.
    if (!(w > 0) || !(h > 0) || !(reference.x > 0) || !(reference.y > 0)) return 1.0f;
    match = Clamp01(match);
    // Blending the logarithms makes doubling and halving weigh the same. With a 1920x1080
    // reference on a 3840x1080 screen, lw is 1 and lh is 0: match 0 gives 2, match 1 gives 1, and
    // 0.5 gives about 1.41.
    float lw = std::log2(w / reference.x), lh = std::log2(h / reference.y);
    return std::exp2(Lerp(lw, lh, match));
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    return ScaleFactorFor(static_cast<float>(ScreenSize::width), static_cast<float>(ScreenSize::height),
                          referenceResolution, matchWidthOrHeight);
}

Rect Canvas::rect() const {
    if (renderMode == RenderMode::WorldSpace) {
        auto* rt = GetComponent<RectTransform>();
        Vec2 size = rt ? rt->sizeDelta : referenceResolution;
        Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        // The origin lies at the pivot: a size of 200x100 with a centred pivot gives x −100, y
        // −50.
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    float s = scaleFactor();
    return {0, 0, ScreenSize::width / s, ScreenSize::height / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return p * scaleFactor();
    Camera* cam = Camera::main();
    if (!cam) return p;
    Vec3 s = cam->WorldToScreenPoint(transform()->TransformPoint({p.x, p.y, 0}));
    return {s.x, s.y};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return screen / scaleFactor();
    Camera* cam = Camera::main();
    if (!cam) return screen;
    // Where the screen ray meets the canvas plane, in canvas units.
    Ray ray = cam->ScreenPointToRay(screen);
    Vec3 o = transform()->InverseTransformPoint(ray.origin);
    // Transforming a second point of the ray, not the direction, lets the canvas's position,
    // rotation and scale all cancel correctly in the subtraction.
    Vec3 e = transform()->InverseTransformPoint(ray.origin + ray.direction);
    Vec3 d = e - o;
    // The ray runs along the canvas plane, so there is no single crossing and the division below
    // would blow up.
    if (std::fabs(d.z) < 1e-8f) return {o.x, o.y};
    // Solves o.z + t * d.z = 0, the canvas plane being local z = 0. With o.z = −10 and d.z = 2, t
    // is 5.
    float t = -o.z / d.z;
    return {o.x + d.x * t, o.y + d.y * t};
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* p = gameObject()->parentObject(); p; p = p->parentObject())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    Ui::Install();
    // Renewed on each enable, so a canvas switched off and on again sorts after its equals.
    enableSeq_ = ++g_seq;
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.emplace_back(this);
}

void Canvas::OnDisable() {
    auto& v = Enabled();
    // Also sweeps out entries whose canvas has been freed.
    v.erase(std::remove_if(v.begin(), v.end(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; }),
            v.end());
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : Enabled())
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // World-space canvases come first whatever their sortingOrder; within each group the order is
    // by sortingOrder, then by enabling.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool wa = a->renderMode == RenderMode::WorldSpace, wb = b->renderMode == RenderMode::WorldSpace;
        if (wa != wb) return wa;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSeq_ < b->enableSeq_;
    });
    return out;
}

GameObject* NewUiObject(std::string name, Transform* parent) {
    GameObject* g = NewGameObject(std::move(name), parent);
    g->AddComponent<RectTransform>();
    return g;
}

Canvas* NewCanvas(std::string name, int sortingOrder) {
    GameObject* g = NewUiObject(std::move(name));
    auto* c = g->AddComponent<Canvas>();
    // May be set after the component is added, since sortingOrder is read only when RootCanvases
    // sorts.
    c->sortingOrder = sortingOrder;
    return c;
}

}  // namespace rs
