#include "platform/ui/pad_focus.h"

#include <algorithm>
#include <cmath>

#include "platform/input/first_person_controller.h"
#include "platform/input/gamepad.h"
#include "platform/input/input.h"
#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"

namespace rs {
namespace {

// The left stick steps the focus once when pushed past this, again after a pause while held,
// then steadily (real seconds: menus pause the game).
constexpr float kStickStep = 0.6f;
constexpr float kStickRelease = 0.35f;
constexpr float kFirstRepeat = 0.45f;
constexpr float kRepeat = 0.18f;

struct FocusState {
    bool installed = false;
    std::function<PadRole(const GameObject&)> roleOf;
    Ref<Selectable> focused;
    bool shown = false;
    Rect ring;
    Ref<Selectable> southHeld;  // the control the south button holds down
    bool southIsUse = false;    // the south button holds the use key instead
    Ref<Selectable> triggerHeld;
    bool stickOut = false;
    float stickTimer = 0;
    Ref<Dropdown> padList;  // a list opened with the pad
    bool pointer = false;   // the pad drives pointer 0
    bool pointerDown = false;
    Vec2 pointerAt;
};
FocusState& F() {
    static FocusState f;
    return f;
}

Vec2 Middle(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Whether `frame` is this frame or one of the two before (a later number is a game before a
// reset of the loop).
bool Recent(long long frame) {
    long long ago = Time::frameCount - frame;
    return ago >= 0 && ago <= 2;
}

// A panel in front of other controls, or no walker at all: the player is in a menu.
bool InMenu(bool covered) { return covered || !Recent(FirstPersonController::seenFrame); }

PadRole RoleOf(const Selectable* s) {
    return F().roleOf && s ? F().roleOf(*s->gameObject()) : PadRole::None;
}

// The topmost reachable control with `role`, or null.
Selectable* WithRole(const std::vector<FocusTarget>& targets, PadRole role) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (RoleOf(it->control) == role) return it->control;
    return nullptr;
}

int IndexOf(const std::vector<FocusTarget>& targets, const Selectable* s) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].control == s) return static_cast<int>(i);
    return -1;
}

void Focus(const std::vector<FocusTarget>& targets, int i) {
    if (i < 0) return;
    F().focused = Ref<Selectable>(targets[static_cast<size_t>(i)].control);
    F().ring = targets[static_cast<size_t>(i)].screen;
}

// A press of the D-pad. The first one while the ring is hidden only shows it: where it was, or
// on the panel's first control.
void Move(const std::vector<FocusTarget>& targets, Vec2 dir, bool wasShown) {
    FocusState& f = F();
    int at = IndexOf(targets, f.focused.get());
    if (at < 0)
        Focus(targets, PadFocus::First(targets));
    else if (wasShown)
        Focus(targets, PadFocus::Neighbour(targets, targets[static_cast<size_t>(at)].screen, dir));
    f.shown = f.focused.get() != nullptr;
}

// A list opened with the pad: up and down choose, south and east close it.
bool DriveList(Dropdown& d) {
    int step = (Input::GetKeyDown(KeyCode::PadDpadDown) ? 1 : 0) - (Input::GetKeyDown(KeyCode::PadDpadUp) ? 1 : 0);
    if (step != 0 && !d.options.empty()) {
        int v = std::clamp(d.value() + step, 0, static_cast<int>(d.options.size()) - 1);
        d.SetValue(v);
        // Keep the chosen row inside the open list.
        Rect list = d.ListRect(), row = d.ItemRect(v);
        if (row.y < list.y) d.SetScroll(d.scroll() + (list.y - row.y));
        if (row.y + row.height > list.y + list.height) d.SetScroll(d.scroll() - (row.y + row.height - list.y - list.height));
    }
    if (Input::GetKeyDown(KeyCode::PadA) || Input::GetKeyDown(KeyCode::PadB)) {
        d.Hide();
        return true;
    }
    return true;
}

// The pad's pointer while the game holds the view and there is nothing to focus. True while it
// has the south button.
bool DrivePointer(const std::vector<FocusTarget>& targets, bool pad) {
    FocusState& f = F();
    const bool held = Recent(FirstPersonController::lockedFrame);
    const bool want = pad && held && targets.empty();
    const float w = static_cast<float>(ScreenSize::width), h = static_cast<float>(ScreenSize::height);
    if (want && !f.pointer) {
        f.pointer = true;
        f.pointerAt = {w / 2, h / 2};
    }
    if (!want) {
        if (f.pointer && f.pointerDown) Input::FeedPointer(f.pointerAt.x, f.pointerAt.y, false);
        f.pointer = f.pointerDown = false;
        return false;
    }
    Vec2 s = Gamepad::LeftStick();
    f.pointerAt += s * (PadFocus::kPointerSpeed * h * Time::unscaledDeltaTime);
    f.pointerAt = {std::clamp(f.pointerAt.x, 0.0f, w), std::clamp(f.pointerAt.y, 0.0f, h)};
    f.pointerDown = Input::GetKey(KeyCode::PadA);
    Input::FeedPointer(f.pointerAt.x, f.pointerAt.y, f.pointerDown);
    Input::lastDevice = InputDevice::Pad;  // the pointer is the pad's, not the mouse's
    f.shown = false;
    return true;
}

// Nothing of the pad's is under way or asked for this frame: no focus to keep on a control, no
// pointer, button, trigger or stick held, no pad button pressed. Then the frame would do nothing
// with the targets, and gathering them (a walk of every control with a hit test at each) is most
// of a frame's work in a busy station.
bool Idle(bool pad) {
    const FocusState& f = F();
    if (pad || f.focused || f.pointer || f.stickOut || f.southHeld || f.southIsUse || f.triggerHeld) return false;
    for (KeyCode k : {KeyCode::PadDpadRight, KeyCode::PadDpadLeft, KeyCode::PadDpadUp, KeyCode::PadDpadDown,
                      KeyCode::PadA, KeyCode::PadB, KeyCode::PadStart})
        if (Input::GetKeyDown(k)) return false;
    if (Gamepad::Axis(PadAxis::LeftX) != 0.0f || Gamepad::Axis(PadAxis::LeftY) != 0.0f) return false;
    return !Gamepad::TriggerHeld(PadAxis::RightTrigger) && !Gamepad::TriggerHeld(PadAxis::LeftTrigger);
}

void Frame() {
    FocusState& f = F();
    const bool pad = Input::lastDevice == InputDevice::Pad;
    if (!pad) f.shown = false;
    if (Dropdown* open = f.padList.get(); open && open->expanded()) {
        DriveList(*open);
        return;
    }
    f.padList = {};
    if (Idle(pad)) return;

    bool covered = false;
    std::vector<FocusTarget> targets = PadFocus::Targets(&covered);
    const bool menu = InMenu(covered);
    if (DrivePointer(targets, pad)) return;
    const bool wasShown = f.shown && f.focused;
    int at = IndexOf(targets, f.focused.get());
    if (at >= 0) {
        f.ring = targets[static_cast<size_t>(at)].screen;
    } else if (f.focused || (menu && pad)) {
        // The focused control went away (its panel closed, something covers it): the nearest one
        // left takes the focus, else the panel's first.
        int next = f.focused && f.shown ? PadFocus::Neighbour(targets, f.ring, {0, 0}) : -1;
        f.focused = {};
        Focus(targets, next >= 0 ? next : (menu && pad ? PadFocus::First(targets) : -1));
    }
    if (menu && pad && f.focused) f.shown = true;
    if (!menu && (Gamepad::LeftStick() != Vec2{} || Gamepad::RightStick() != Vec2{})) f.shown = false;

    // D-pad, and the left stick in menus.
    Vec2 dir{(Input::GetKeyDown(KeyCode::PadDpadRight) ? 1.0f : 0.0f) - (Input::GetKeyDown(KeyCode::PadDpadLeft) ? 1.0f : 0.0f),
             (Input::GetKeyDown(KeyCode::PadDpadUp) ? 1.0f : 0.0f) - (Input::GetKeyDown(KeyCode::PadDpadDown) ? 1.0f : 0.0f)};
    if (menu) {
        Vec2 s{Gamepad::Axis(PadAxis::LeftX), -Gamepad::Axis(PadAxis::LeftY)};
        float len = s.Length();
        if (len < kStickRelease) {
            f.stickOut = false;
        } else if (len > kStickStep) {
            f.stickTimer -= Time::unscaledDeltaTime;
            if (!f.stickOut || f.stickTimer <= 0) {
                dir = std::fabs(s.x) > std::fabs(s.y) ? Vec2{s.x > 0 ? 1.0f : -1.0f, 0} : Vec2{0, s.y > 0 ? 1.0f : -1.0f};
                f.stickTimer = f.stickOut ? kRepeat : kFirstRepeat;
                f.stickOut = true;
            }
        }
    }
    // A slider the ring is on takes left and right for itself.
    auto* slider = dynamic_cast<Slider*>(f.focused.get());
    if (slider && wasShown && dir.x != 0 && dir.y == 0)
        slider->Step(dir.x > 0 ? 1 : -1);
    else if (dir != Vec2{} && !targets.empty())
        Move(targets, dir, wasShown);

    // South: the focused control while the ring shows, else the use key.
    if (Input::GetKeyDown(KeyCode::PadA)) {
        if (f.shown && f.focused) {
            f.southHeld = f.focused;
            Ui::Press(f.focused->gameObject());
        } else {
            f.southIsUse = true;
            Input::FeedKey(KeyCode::F, true, KeySource::Pad);
        }
    }
    if (!Input::GetKey(KeyCode::PadA)) {
        if (Selectable* held = f.southHeld.get()) {
            Ui::Release(held->gameObject());
            if (auto* d = dynamic_cast<Dropdown*>(held); d && d->expanded()) f.padList = Ref<Dropdown>(d);
        }
        f.southHeld = {};
        if (f.southIsUse) Input::FeedKey(KeyCode::F, false, KeySource::Pad);
        f.southIsUse = false;
    }

    if (Input::GetKeyDown(KeyCode::PadB))
        if (Selectable* c = WithRole(targets, PadRole::Cancel)) Ui::Click(c->gameObject());
    if (Input::GetKeyDown(KeyCode::PadStart))
        if (Selectable* m = WithRole(targets, PadRole::Menu)) Ui::Click(m->gameObject());

    // Either trigger holds the hold control for as long as it is held.
    bool trigger = Gamepad::TriggerHeld(PadAxis::RightTrigger) || Gamepad::TriggerHeld(PadAxis::LeftTrigger);
    if (trigger && !f.triggerHeld) {
        if (Selectable* h = WithRole(targets, PadRole::Hold)) {
            f.triggerHeld = Ref<Selectable>(h);
            Ui::Press(h->gameObject());
        }
    } else if (!trigger && f.triggerHeld) {
        Ui::Release(f.triggerHeld->gameObject());
        f.triggerHeld = {};
    }
}

void Reset() {
    FocusState& f = F();
    f.focused = {};
    f.shown = false;
    f.southHeld = {};
    f.southIsUse = false;
    f.triggerHeld = {};
    f.stickOut = false;
    f.padList = {};
    f.pointer = f.pointerDown = false;
}

}  // namespace

void PadFocus::Install() {
    FocusState& f = F();
    if (f.installed) return;
    f.installed = true;
    Loop::AddHook(Slot::UiInput, Frame);
    Loop::AddResetHook(Reset);
}

void PadFocus::SetRoleOf(std::function<PadRole(const GameObject&)> roleOf) { F().roleOf = std::move(roleOf); }

std::vector<FocusTarget> PadFocus::Targets(bool* covered) {
    std::vector<FocusTarget> out;
    if (covered) *covered = false;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        WalkCanvas(canvas, [&](const UiVisit& v) {
            auto* s = v.object->GetComponent<Selectable>();
            if (!s || !s->IsInteractable()) return;
            const Rect& r = v.frame.rect;
            Vec2 a = canvas->CanvasToScreen(v.frame.toCanvas.Apply({r.x, r.y}));
            Vec2 b = canvas->CanvasToScreen(v.frame.toCanvas.Apply({r.x + r.width, r.y + r.height}));
            Rect screen{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
            Vec2 at = Middle(screen);
            bool inside = !v.clipped || v.clip.Contains(canvas->ScreenToCanvas(at));
            bool reachable = inside && Ui::ControlAt(at) == s;
            if (reachable) out.push_back({s, screen});
            if (inside && !reachable && covered) *covered = true;
        });
    }
    return out;
}

int PadFocus::Neighbour(const std::vector<FocusTarget>& targets, Rect from, Vec2 dir) {
    Vec2 o = Middle(from);
    float len = dir.Length();
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        Vec2 d = Middle(targets[i].screen) - o;
        float dist = d.Length();
        if (dist < 1.0f) continue;  // the one we are on
        float score = dist;
        if (len > 0) {
            Vec2 u = dir / len;
            float ahead = d.x * u.x + d.y * u.y;
            if (ahead <= dist * 0.5f) continue;  // more than 60 degrees off
            float side = std::fabs(d.x * u.y - d.y * u.x);
            score = ahead + 2.0f * side;
        }
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

int PadFocus::First(const std::vector<FocusTarget>& targets) {
    int best = -1;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Rect& r = targets[i].screen;
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const Rect& b = targets[static_cast<size_t>(best)].screen;
        // Rows a control's height apart count as one row.
        float top = r.y + r.height, bestTop = b.y + b.height;
        if (top > bestTop + std::min(r.height, b.height) * 0.5f || (std::fabs(top - bestTop) <= std::min(r.height, b.height) * 0.5f && r.x < b.x))
            best = static_cast<int>(i);
    }
    return best;
}

bool PadFocus::pointerShown() { return F().pointer; }
Vec2 PadFocus::pointerPosition() { return F().pointerAt; }
Selectable* PadFocus::focused() { return F().focused.get(); }
bool PadFocus::ringShown() { return F().shown && F().focused; }
Rect PadFocus::ringRect() { return F().ring; }

}  // namespace rs
