#pragma once
// The gamepad as the game reads it. The host opens pads through SDL's GameController API and
// feeds what they do here; tests and scripts drive a virtual SDL pad the same way.
//
// Buttons are keys: KeyCode::PadA .. KeyCode::PadDpadRight, held while any pad holds them, with
// the keys' "pressed / released this frame" guarantees (Input::GetKeyDown(KeyCode::PadA)). The
// sticks and triggers are levels: the value fed last, latched at the Input phase like the keys.
// Every button press, and a stick or trigger pushed past its dead zone, makes the pad the
// player's last device (Input::lastDevice).
#include <optional>
#include <string_view>

#include "platform/input/key_code.h"
#include "platform/math/math.h"

namespace rs {

// SDL's GameController axes, in its order. Sticks run -1..1 with y down (SDL's convention);
// triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
constexpr int kPadAxisCount = 6;
constexpr int kPadButtonCount = 15;

class Gamepad {
public:
    // Stick tilts shorter than this read as zero, so a resting stick does not creep; past it the
    // tilt is rescaled to 0..1 and squared, for fine aim near the centre and full speed at the rim.
    static constexpr float kStickDeadZone = 0.2f;

    // Button `index` of SDL's GameController buttons (0 a/south ... 14 dpright) went down or up.
    static void FeedButton(int index, bool down);
    // Axis `axis` is now at `value` (clamped into its range; not a number is ignored).
    static void FeedAxis(PadAxis axis, float value);
    // A pad was connected or removed; `count` pads are open now. Removing the last one lets go
    // of everything it held.
    static void SetConnected(int count);
    static int connected();

    // This frame's raw value of an axis.
    static float Axis(PadAxis axis);
    // The sticks after the dead zone and the response curve, y up (pushed away reads +1).
    static Vec2 LeftStick();
    static Vec2 RightStick();
    // A trigger held past half its travel.
    static bool TriggerHeld(PadAxis trigger);

    // Dead zone and curve for one stick's raw pair (SDL's y down in, y up out).
    static Vec2 Shape(Vec2 raw);

    // SDL's names: buttons "a", "b", "x", "y", "back", "guide", "start", "leftstick",
    // "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"; axes
    // "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger".
    static std::optional<int> ButtonFromName(std::string_view name);
    static std::optional<PadAxis> AxisFromName(std::string_view name);
    static KeyCode ButtonKey(int index) { return static_cast<KeyCode>(ToInt(KeyCode::PadA) + index); }
};

}  // namespace rs
