#include "platform/input/touch_controls.h"

#include <algorithm>
#include <vector>

#include "platform/input/input_internal.h"

namespace rs {
namespace {
// Enabled controls, in the order they were switched on; each removes itself in OnDisable.
std::vector<TouchControl*>& Controls() {
    static std::vector<TouchControl*> c;
    return c;
}
}  // namespace

void TouchControl::OnEnable() {
    Input::Install();
    Controls().push_back(this);
}

void TouchControl::OnDisable() {
    Let();
    auto& c = Controls();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void TouchControl::Claim(const PointerState& p) {
    pointer_ = p.id;
    OnPress(p);
}

void TouchControl::Follow(const PointerState& p) { OnHold(p); }

void TouchControl::Let() {
    if (pointer_ < 0) return;
    pointer_ = -1;
    OnRelease();
}

// ---- Buttons

void KeyButton::OnPress(const PointerState&) {
    heldKey_ = key;
    Input::FeedKey(heldKey_, true, KeySource::Touch);
}

void KeyButton::OnRelease() {
    if (heldKey_ < 0) return;
    Input::FeedKey(heldKey_, false, KeySource::Touch);
    heldKey_ = -1;
}

// ---- Walking stick

float WalkStick::effectiveRadius() const {
    if (radius > 0.0f) return radius;
    Rect r = screenArea();
    float half = 0.5f * std::min(r.width, r.height);
    return half > 1.0f ? half : 1.0f;
}

void WalkStick::OnPress(const PointerState& p) {
    Rect r = screenArea();
    origin_ = floating ? p.pressPosition : Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Track(p.position);
}

void WalkStick::OnHold(const PointerState& p) { Track(p.position); }

void WalkStick::OnRelease() { axis_ = {}; }

void WalkStick::Track(Vec2 position) {
    Vec2 v = (position - origin_) / effectiveRadius();
    float len = v.Length();
    if (len > 1.0f) v = v / len;
    axis_ = len < deadZone ? Vec2{} : v;
}

Vec2 WalkStick::knobOffset() const {
    if (!pressed()) return {};
    return axis_ * effectiveRadius();
}

// ---- Look area

Vec2 LookArea::TotalDelta() {
    Vec2 sum;
    for (TouchControl* c : Controls())
        if (auto* l = GameObject::As<LookArea>(c)) sum += l->delta();
    return sum;
}

// ---- The kit's share of the Input phase

namespace input_detail {

void UpdateTouchControls() {
    // Most frames no finger is on a control and none goes down: then there is nothing to follow
    // or hand out, and the frame costs a look at each control and pointer.
    const bool anyPress = !Input::modal() && std::any_of(Input::pointers().begin(), Input::pointers().end(),
                                                         [](const PointerState& p) { return p.down; });
    if (!anyPress && std::none_of(Controls().begin(), Controls().end(), [](TouchControl* c) { return c->pressed(); }))
        return;
    // Copy, highest priority first: a control's press may switch other controls on or off. The
    // buffers are kept from frame to frame (a held stick passes here every frame); a press never
    // comes back in here, so one set is enough.
    static std::vector<TouchControl*> sorted;
    static std::vector<Ref<TouchControl>> order;
    static std::vector<PointerState> presses;
    sorted.clear();
    for (TouchControl* c : Controls()) {
        // Stable: among equal priorities the one switched on first stays first.
        auto at = std::upper_bound(sorted.begin(), sorted.end(), c->priority,
                                   [](int priority, const TouchControl* o) { return priority > o->priority; });
        sorted.insert(at, c);
    }
    order.assign(sorted.begin(), sorted.end());
    // Follow the fingers already claimed; let go of the lifted ones.
    for (auto& ref : order) {
        TouchControl* c = ref.get();
        if (!c || !c->pressed()) continue;
        const PointerState* p = Input::GetPointer(c->pointerId());
        if (p && p->held && !p->down) c->Follow(*p);
        else c->Let();
    }
    // Hand out this frame's presses. Kit buttons and sticks first, then an interface control
    // under the finger, then the look area.
    // While a full-screen card has the screen the kit lies under it and takes no new finger.
    presses.clear();
    for (const PointerState& p : Input::pointers())
        if (p.down && !Input::modal()) presses.push_back(p);
    for (const PointerState& p : presses) {
        auto claim = [&](bool blocking) {
            for (auto& ref : order) {
                TouchControl* c = ref.get();
                if (!c || c->pressed() || !c->isActiveAndEnabled() || c->blocksPointer() != blocking) continue;
                if (!c->screenArea().Contains(p.position)) continue;
                if (blocking) MarkOverControl(p.id);
                c->Claim(p);
                return true;
            }
            return false;
        };
        if (claim(true)) continue;
        if (BlockedByInterface(p.position)) {
            MarkOverControl(p.id);
            continue;
        }
        claim(false);
    }
}

void ResetTouchControls() { Controls().clear(); }

Vec2 StickAxis() {
    Vec2 sum;
    for (TouchControl* c : Controls())
        if (auto* s = GameObject::As<WalkStick>(c)) sum += s->axis();
    return sum;
}

}  // namespace input_detail
}  // namespace rs
