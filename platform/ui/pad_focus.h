#pragma once
// The gamepad on the interface: a focus ring that the D-pad (and, in menus, the left stick)
// moves between the controls a finger could press now, the south button pressing the focused
// control, and buttons with a role: east presses the top panel's close control, start the menu
// control, a held trigger holds the hold control (the fill button, SPRAY).
//
// Which controls have a role is the game's knowledge: it installs SetRoleOf. The focus only
// ever rests on a reachable control (interactable, on screen, not covered by a panel in front,
// not clipped away); when its control stops being one it moves to the nearest that is.
//
// In a menu (a panel in front covers other controls, or there is no walker: the start scene)
// the ring shows as soon as the pad is the last device, and the left stick moves it too. Elsewhere it shows after a D-pad press and hides
// when a stick walks or looks; while it is hidden the south button is the use key (F). A
// drop-down list opened with the pad moves its choice with the D-pad; south or east closes it.
//
// Where the view is held by the game and nothing on the screen can be focused (the till's
// counter, where products are dragged), the pad drives pointer 0 instead: the left stick moves a
// drawn pointer and south holds it down, as a finger pressing and dragging would.
//
// Runs in the Input phase after the interface's pointer presses (installed with the interface).
#include <functional>
#include <vector>

#include "platform/math/math.h"
#include "platform/math/rect.h"

namespace rs {

class GameObject;
class Selectable;

enum class PadRole { None, Cancel, Menu, Hold };

// A control the focus may take: where it is on the screen (pixels, bottom-left origin).
struct FocusTarget {
    Selectable* control = nullptr;
    Rect screen;
};

class PadFocus {
public:
    static void Install();
    // The game's roles; without one every control is PadRole::None.
    static void SetRoleOf(std::function<PadRole(const GameObject&)> roleOf);

    // Every control a finger could press now, in drawing order (bottom first); `covered` (when
    // given) says whether some other interactable control is hidden behind a panel in front.
    static std::vector<FocusTarget> Targets(bool* covered = nullptr);
    // The target nearest `from` in direction `dir` (screen axes, y up): only targets whose
    // middle lies within 60 degrees of it count, and one straight ahead beats a nearer one off to
    // the side. -1 when there is none.
    static int Neighbour(const std::vector<FocusTarget>& targets, Rect from, Vec2 dir);
    // Where focus starts in a panel: the top-left control (highest first, then leftmost).
    static int First(const std::vector<FocusTarget>& targets);

    static Selectable* focused();
    // The ring is drawn around focused() this frame.
    static bool ringShown();
    // Its rectangle on the screen (valid while ringShown()).
    static Rect ringRect();
    // The pad's pointer is in use this frame, at pointerPosition() (screen pixels).
    static bool pointerShown();
    static Vec2 pointerPosition();
    // Pointer speed at full tilt: screen heights per second.
    static constexpr float kPointerSpeed = 0.8f;
};

}  // namespace rs
