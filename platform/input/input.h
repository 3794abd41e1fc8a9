#pragma once
// Keys and pointers as the game reads them: state latched once per frame at the loop's Input
// phase, so "pressed this frame" and "released this frame" hold for the whole frame and every
// reader sees the same answer.
//
// Raw events arrive between frames from the host (window or touch screen) or from scripts in
// headless mode. A key or pointer changes state at most once per frame: a press and a release
// that arrive between the same two frames give one frame that reads pressed (held and down)
// and then one that reads released (up). No tap is ever lost, however short.
//
// The service installs itself on first use of any entry below (the host may call Install()
// at start-up to be explicit). Loop::Reset() forgets every key, pointer and pending event and
// the modal flag; the pointer blocker and cursor lock stay, like the loop's hooks.
#include <functional>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/math/math.h"

namespace rs {

// Who holds a key. A key reads held while any source holds it, so letting go of the on-screen
// use button does not release a keyboard F that is still down, and the reverse.
enum class KeySource { Host = 0, Touch = 1, Script = 2, Pad = 3 };

// The kind of device the player touched last: the interface shows its prompts for it.
enum class InputDevice { KeyboardMouse, Touch, Pad };

enum class Axis { Horizontal, Vertical };

// One pointer (the mouse, or a finger) as latched for this frame.
struct PointerState {
    int id = 0;
    Vec2 position;       // pixels, (0, 0) at the bottom-left
    Vec2 delta;          // moved since the previous frame (since the press, in its Down frame)
    Vec2 pressPosition;  // where it was last pressed
    bool held = false;   // pressed now
    bool down = false;   // pressed in this frame
    bool up = false;     // released in this frame
    // Pressed on an on-screen control (a touch-kit button or stick, or a user-interface control),
    // so the press is not meant for the world behind it. Set in its Down frame, kept while held.
    bool overControl = false;
};

class Input {
public:
    // Hooks into the loop's Input phase; idempotent.
    static void Install();

    // ---- Raw events; they take effect at the next Input phase.
    // A key went down or up. Codes outside 0 .. kKeyCodeCount - 1 are refused with a warning.
    static void FeedKey(int code, bool down, KeySource source = KeySource::Host);
    static void FeedKey(KeyCode code, bool down, KeySource source = KeySource::Host) {
        FeedKey(ToInt(code), down, source);
    }
    // Pointer `id` (0 = the mouse or the first finger) is at (x, y) pixels, pressed or not.
    // Moves without a change of `down` only move it.
    static void FeedPointer(float x, float y, bool down, int id = 0);
    // Mouse buttons 1 (right) and 2 (middle); button 0 is pointer 0's press.
    static void FeedMouseButton(int button, bool down);
    // Relative mouse motion in pixels (x right, y up), summed until the next frame; it goes on
    // when the cursor is captured and the position stands still.
    static void FeedMouseMotion(float dx, float dy);
    // The mouse wheel turned by (dx, dy) notches (y positive away from the player), summed until
    // the next frame.
    static void FeedMouseWheel(float dx, float dy);
    // The window lost focus: everything held reads released in the coming frames.
    static void ReleaseAll();

    // ---- This frame's state.
    static bool GetKey(int code);      // held
    static bool GetKeyDown(int code);  // pressed in this frame
    static bool GetKeyUp(int code);    // released in this frame
    static bool GetKey(KeyCode k) { return GetKey(ToInt(k)); }
    static bool GetKeyDown(KeyCode k) { return GetKeyDown(ToInt(k)); }
    static bool GetKeyUp(KeyCode k) { return GetKeyUp(ToInt(k)); }
    // Button 0 is pointer 0 (left mouse button or the first finger), 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pointer 0's position in pixels, bottom-left origin.
    static inline Vec2 mousePosition{};
    // Mouse motion fed for this frame, in pixels (see FeedMouseMotion).
    static inline Vec2 mouseDelta{};
    // Wheel notches fed for this frame (see FeedMouseWheel).
    static inline Vec2 mouseScrollDelta{};
    // The device the player used last: a key or mouse button from the host, a finger, or the
    // gamepad (a button, or a stick or trigger pushed past its dead zone). Scripted keys leave it.
    static inline InputDevice lastDevice = InputDevice::KeyboardMouse;
    // Set by the host while it captures the mouse (relative mode): the mouse then turns the view
    // without a button held.
    static inline bool cursorLocked = false;
    // A pointer by id, or null when it is neither held nor released in this frame (pointer 0,
    // the mouse, is always there).
    static const PointerState* GetPointer(int id);
    // Every pointer held, pressed or released in this frame, by ascending id.
    static const std::vector<PointerState>& pointers();
    // True when pointer `id` was pressed on an on-screen control (see PointerState::overControl).
    static bool IsPointerOverControl(int id = 0);

    // ---- Activity: whether the player is in the middle of something, for whatever wants to
    // take the screen (an ad) without cutting into it.
    // True while any key, mouse button or pointer is held.
    static bool anyHeld();
    // Real time (Time::realtimeExact) of the last press, release or drag (a held pointer that
    // moved). Layers that take input on the player's behalf (the interface's scripted presses,
    // typing) report theirs with NoteActivity; `press` when a press began.
    static double lastActivityTime();
    static void NoteActivity(bool press = false);
    // The frame (Time::frameCount) in which a press last began; -1 before any.
    static long long lastPressFrame();
    // While on, a full-screen card has the screen: keys and mouse buttons 1 and 2 pressed
    // meanwhile are dropped as a whole (neither their press nor their release is ever seen, even
    // when the release comes after the card has gone), and the touch kit's controls take no new
    // fingers. Pointer presses still go to the interface, where the card lies on top.
    static void SetModal(bool on);
    static bool modal();

    // The walking axes in -1..1: keys W S / A D and the arrow keys, plus every walking stick
    // being dragged and the gamepad's left stick; the pair is clamped to length 1.
    static float GetAxis(Axis axis);
    static Vec2 GetMoveAxis();  // (Horizontal, Vertical)

    // The user-interface layer installs this: true when a control lies under the screen point,
    // so that a press there reaches neither the look area nor the objects behind it. Touch-kit
    // controls are asked first and need not be reported. An empty function removes it.
    static void SetPointerBlocker(std::function<bool(Vec2)> blocker);
    // Layers the pointer ray tests for OnMouseDown / OnMouseDrag / OnMouseUp: all but layer 2
    // "Ignore Raycast" (put large trigger volumes there so they do not catch presses).
    static inline int pointerLayerMask = ~(1 << 2);
};

}  // namespace rs
