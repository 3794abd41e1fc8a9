#include "platform/input/input.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/input/gamepad.h"
#include "platform/input/input_internal.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"

namespace rs {
namespace {

// A script or a stuck host feeding without frames must not grow the queues without bound.
constexpr size_t kMaxPending = 256;

// A two-state button (a key or a mouse button) with its changes queued between frames.
struct Latch {
    uint8_t sources = 0;      // raw: which sources hold it now
    std::deque<bool> queue;   // raw level changes not yet shown, oldest first
    bool held = false, down = false, up = false;
    bool listed = false;   // in State::liveKeys
    bool dropped = false;  // pressed while a card had the screen: unseen until it is let go

    bool rawLevel() const { return sources != 0; }
    void Feed(KeySource source, bool on) {
        bool before = rawLevel();
        uint8_t bit = static_cast<uint8_t>(1u << static_cast<int>(source));
        sources = on ? (sources | bit) : (sources & ~bit);
        if (rawLevel() == before) return;  // auto-repeat, or another source still holds it
        if (queue.size() >= kMaxPending) {
            // Drop the oldest press-release pair; the order of what stays is kept.
            queue.pop_front();
            queue.pop_front();
        }
        queue.push_back(rawLevel());
    }
    // Shows at most one change per frame, so a tap gives a Down frame and then an Up frame. With
    // `dropNew` a press that begins now is dropped, its release with it.
    void Step(bool dropNew = false) {
        down = up = false;
        if (queue.empty()) return;
        bool level = queue.front();
        queue.pop_front();
        if (dropped) {
            if (!level) dropped = false;
            return;
        }
        if (level && dropNew) {
            dropped = true;
            return;
        }
        held = level;
        down = held;
        up = !held;
    }
    void Release() {
        if (rawLevel()) {
            sources = 0;
            queue.push_back(false);
        }
    }
};

struct PointerEvent {
    Vec2 pos;
    bool down;
    bool edge;  // changes the pressed state
};

struct PointerSlot {
    PointerState state;
    std::deque<PointerEvent> queue;
    bool rawDown = false;
    Vec2 rawPos;

    void Feed(Vec2 pos, bool down) {
        bool edge = down != rawDown;
        rawDown = down;
        rawPos = pos;
        // Plain moves fold into the last queued move: only the latest position matters.
        if (!edge && !queue.empty() && !queue.back().edge) {
            queue.back().pos = pos;
            return;
        }
        if (!edge && queue.empty() && pos == state.position) return;
        if (queue.size() >= kMaxPending) {
            LogWarning("input: too many pointer events between two frames; the oldest are dropped");
            queue.pop_front();
        }
        queue.push_back({pos, down, edge});
    }
    // Moves up to (not past) the second change of the pressed state.
    void Step() {
        PointerState& s = state;
        Vec2 before = s.position;
        s.down = s.up = false;
        bool changed = false;
        while (!queue.empty()) {
            const PointerEvent& e = queue.front();
            if (e.edge && changed) break;
            s.position = e.pos;
            if (e.edge) {
                changed = true;
                s.held = e.down;
                s.down = e.down;
                s.up = !e.down;
                if (e.down) {
                    s.pressPosition = e.pos;
                    s.overControl = false;
                    before = e.pos;
                }
            }
            queue.pop_front();
        }
        s.delta = s.position - before;
    }
};

struct State {
    bool installed = false;
    std::array<Latch, kKeyCodeCount> keys;
    // The keys with a change queued or shown this frame. Every other key's Step would leave it
    // exactly as it is, so the frame steps only these instead of all of them.
    std::vector<Latch*> liveKeys;
    int keysHeld = 0;  // keys whose `held` is set (only a stepped key changes it)
    void Watch(Latch& k) {
        if (k.listed || (k.queue.empty() && !k.down && !k.up)) return;
        k.listed = true;
        liveKeys.push_back(&k);
    }
    std::array<Latch, 3> mouseButtons;  // [0] mirrors pointer 0
    std::map<int, PointerSlot> pointers;
    std::vector<PointerState> published;
    Vec2 pendingMotion;
    Vec2 pendingScroll;
    std::function<bool(Vec2)> blocker;
    std::string lastRefusedKey;
    bool modal = false;
    double lastActivity = -1e9;
    long long lastPressFrame = -1;
};

// Every key, button and pointer query reads the state, many times a frame: the check for its
// first use is one load here, with the construction kept out of line.
[[gnu::noinline]] State& MakeState() {
    static State s;
    return s;
}
constinit State* g_state = nullptr;
inline State& S() {
    if (!g_state) [[unlikely]]
        g_state = &MakeState();
    return *g_state;
}

PointerSlot& Pointer0() { return S().pointers[0]; }

// A stick pushed past its dead zone or a trigger held.
bool PadTilted() {
    return Gamepad::LeftStick() != Vec2{} || Gamepad::RightStick() != Vec2{} ||
           Gamepad::TriggerHeld(PadAxis::LeftTrigger) || Gamepad::TriggerHeld(PadAxis::RightTrigger);
}

// Presses, releases and drags latched in this frame count as the player's activity, and so
// does a tilted stick or a held trigger.
void NoteFrameActivity() {
    State& s = S();
    bool press = false, any = false;
    for (const Latch* k : s.liveKeys) {
        press = press || k->down;
        any = any || k->down || k->up;
    }
    for (size_t i = 1; i < s.mouseButtons.size(); ++i) {
        press = press || s.mouseButtons[i].down;
        any = any || s.mouseButtons[i].down || s.mouseButtons[i].up;
    }
    for (const PointerState& p : s.published) {
        press = press || p.down;
        any = any || p.down || p.up || (p.held && (p.delta.x != 0 || p.delta.y != 0));
    }
    if (any || PadTilted()) Input::NoteActivity(press);
}

void LatchFrame() {
    State& s = S();
    // Pointers first: touch controls turn them into virtual keys that must count this frame.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        PointerSlot& p = it->second;
        p.state.id = it->first;
        p.Step();
        // A finger lifted in an earlier frame, with nothing queued, is gone (the mouse stays).
        if (it->first != 0 && !p.state.held && !p.state.up && p.queue.empty()) {
            it = s.pointers.erase(it);
            continue;
        }
        ++it;
    }
    s.published.clear();
    for (auto& [id, p] : s.pointers)
        if (p.state.held || p.state.down || p.state.up) s.published.push_back(p.state);
    const PointerState& m = Pointer0().state;
    Input::mousePosition = m.position;
    Latch& b0 = s.mouseButtons[0];
    b0.held = m.held;
    b0.down = m.down;
    b0.up = m.up;
    for (size_t i = 1; i < s.mouseButtons.size(); ++i) s.mouseButtons[i].Step(s.modal);
    Input::mouseDelta = s.pendingMotion;
    s.pendingMotion = {};
    Input::mouseScrollDelta = s.pendingScroll;
    s.pendingScroll = {};

    input_detail::LatchPad();
    input_detail::UpdateTouchControls();
    size_t kept = 0;
    for (Latch* k : s.liveKeys) {
        const bool was = k->held;
        k->Step(s.modal);
        s.keysHeld += static_cast<int>(k->held) - static_cast<int>(was);
        if (!k->queue.empty() || k->down || k->up)
            s.liveKeys[kept++] = k;
        else
            k->listed = false;
    }
    s.liveKeys.resize(kept);
    // Touch controls may have marked pointers; publish the marks.
    for (PointerState& p : s.published) p.overControl = s.pointers[p.id].state.overControl;
    NoteFrameActivity();
    input_detail::DispatchPointerEvents();
}

void ResetState() {
    State& s = S();
    for (Latch& k : s.keys) k = Latch{};
    s.liveKeys.clear();
    s.keysHeld = 0;
    for (Latch& b : s.mouseButtons) b = Latch{};
    s.pointers.clear();
    s.pointers[0];
    s.published.clear();
    s.pendingMotion = {};
    s.pendingScroll = {};
    Input::mousePosition = {};
    Input::mouseDelta = {};
    Input::mouseScrollDelta = {};
    s.modal = false;
    s.lastActivity = -1e9;
    s.lastPressFrame = -1;
    Input::lastDevice = InputDevice::KeyboardMouse;
    input_detail::ResetTouchControls();
    input_detail::ResetPointerEvents();
    input_detail::ResetPad();
}

const Latch* KeyLatch(int code) {
    if (code < 0 || code >= kKeyCodeCount) return nullptr;
    return &S().keys[static_cast<size_t>(code)];
}
const Latch* ButtonLatch(int button) {
    if (button < 0 || button >= static_cast<int>(S().mouseButtons.size())) return nullptr;
    return &S().mouseButtons[static_cast<size_t>(button)];
}
}  // namespace

void Input::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    s.pointers[0];
    Loop::AddHook(Slot::InputLatch, LatchFrame);
    Loop::AddResetHook(ResetState);
}

void Input::FeedKey(int code, bool down, KeySource source) {
    Install();
    if (code < 0 || code >= kKeyCodeCount) {
        std::string msg = "input: key code " + std::to_string(code) + " is out of range; ignored";
        if (msg != S().lastRefusedKey) LogWarning(msg);
        S().lastRefusedKey = msg;
        return;
    }
    Latch& k = S().keys[static_cast<size_t>(code)];
    if (down && source == KeySource::Host) lastDevice = InputDevice::KeyboardMouse;
    if (down && source == KeySource::Pad) lastDevice = InputDevice::Pad;
    k.Feed(source, down);
    S().Watch(k);
}

void Input::FeedPointer(float x, float y, bool down, int id) {
    Install();
    if (!std::isfinite(x) || !std::isfinite(y)) {
        LogWarning("input: pointer position is not a number; ignored");
        return;
    }
    if (id < 0) {
        LogWarning("input: negative pointer id " + std::to_string(id) + "; ignored");
        return;
    }
    PointerSlot& slot = S().pointers[id];
    if (down && !slot.rawDown) lastDevice = id == 0 ? InputDevice::KeyboardMouse : InputDevice::Touch;
    slot.Feed({x, y}, down);
}

void Input::FeedMouseButton(int button, bool down) {
    Install();
    if (button == 0) {
        PointerSlot& p = Pointer0();
        p.Feed(p.rawPos, down);
        return;
    }
    if (button < 0 || button >= static_cast<int>(S().mouseButtons.size())) {
        LogWarning("input: mouse button " + std::to_string(button) + " is not supported; ignored");
        return;
    }
    S().mouseButtons[static_cast<size_t>(button)].Feed(KeySource::Host, down);
}

void Input::FeedMouseMotion(float dx, float dy) {
    Install();
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    S().pendingMotion += Vec2{dx, dy};
}

void Input::FeedMouseWheel(float dx, float dy) {
    Install();
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    S().pendingScroll += Vec2{dx, dy};
}

void Input::ReleaseAll() {
    Install();
    State& s = S();
    for (Latch& k : s.keys) {
        k.Release();
        s.Watch(k);
    }
    for (size_t i = 1; i < s.mouseButtons.size(); ++i) s.mouseButtons[i].Release();
    for (auto& [id, p] : s.pointers)
        if (p.rawDown) p.Feed(p.rawPos, false);
}

bool Input::GetKey(int code) {
    Install();
    const Latch* k = KeyLatch(code);
    return k && k->held;
}
bool Input::GetKeyDown(int code) {
    Install();
    const Latch* k = KeyLatch(code);
    return k && k->down;
}
bool Input::GetKeyUp(int code) {
    Install();
    const Latch* k = KeyLatch(code);
    return k && k->up;
}
bool Input::GetMouseButton(int button) {
    Install();
    const Latch* b = ButtonLatch(button);
    return b && b->held;
}
bool Input::GetMouseButtonDown(int button) {
    Install();
    const Latch* b = ButtonLatch(button);
    return b && b->down;
}
bool Input::GetMouseButtonUp(int button) {
    Install();
    const Latch* b = ButtonLatch(button);
    return b && b->up;
}

const PointerState* Input::GetPointer(int id) {
    Install();
    if (id == 0) return &Pointer0().state;
    for (const PointerState& p : S().published)
        if (p.id == id) return &p;
    return nullptr;
}

const std::vector<PointerState>& Input::pointers() {
    Install();
    return S().published;
}

bool Input::IsPointerOverControl(int id) {
    const PointerState* p = GetPointer(id);
    return p && p->overControl;
}

Vec2 Input::GetMoveAxis() {
    Install();
    auto key = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    Vec2 v{key(KeyCode::D, KeyCode::RightArrow) - key(KeyCode::A, KeyCode::LeftArrow),
           key(KeyCode::W, KeyCode::UpArrow) - key(KeyCode::S, KeyCode::DownArrow)};
    v += input_detail::StickAxis();
    v += Gamepad::LeftStick();
    float len = v.Length();
    return len > 1.0f ? v / len : v;
}

float Input::GetAxis(Axis axis) {
    Vec2 v = GetMoveAxis();
    return axis == Axis::Horizontal ? v.x : v.y;
}

bool Input::anyHeld() {
    Install();
    State& s = S();
    if (s.keysHeld > 0) return true;
    for (const Latch& b : s.mouseButtons)
        if (b.held) return true;
    for (const auto& [id, p] : s.pointers)
        if (p.state.held) return true;
    // The pad's buttons are keys; its sticks and triggers are held by a thumb or a finger too.
    return PadTilted();
}

double Input::lastActivityTime() { return S().lastActivity; }

void Input::NoteActivity(bool press) {
    State& s = S();
    s.lastActivity = Time::realtimeExact;
    if (press) s.lastPressFrame = Time::frameCount;
}

long long Input::lastPressFrame() { return S().lastPressFrame; }

void Input::SetModal(bool on) { S().modal = on; }
bool Input::modal() { return S().modal; }

void Input::SetPointerBlocker(std::function<bool(Vec2)> blocker) { S().blocker = std::move(blocker); }

namespace input_detail {
void MarkOverControl(int id) {
    auto it = S().pointers.find(id);
    if (it != S().pointers.end()) it->second.state.overControl = true;
}
bool BlockedByInterface(Vec2 screen) { return S().blocker && S().blocker(screen); }
}  // namespace input_detail

}  // namespace rs
