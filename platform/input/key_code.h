#pragma once
// Key codes of the virtual keyboard. Letters and digits are their lower-case ASCII codes (the use
// key F is 102), so a host that gets ASCII from its window system passes them through unchanged;
// the other keys take fixed codes above the ASCII range.
#include <optional>
#include <string>
#include <string_view>

namespace rs {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    Insert = 277, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
    // A gamepad's buttons, in the order of SDL's GameController buttons (platform/input/gamepad.h).
    PadA = 400, PadB, PadX, PadY, PadBack, PadGuide, PadStart, PadLeftStick, PadRightStick, PadLeftShoulder,
    PadRightShoulder, PadDpadUp, PadDpadDown, PadDpadLeft, PadDpadRight,
};

// Codes 0 .. kKeyCodeCount - 1 are accepted; others are refused with a warning.
constexpr int kKeyCodeCount = 512;

constexpr int ToInt(KeyCode k) { return static_cast<int>(k); }

// The code for a key name as scripts and logs write it ("F", "f", "Space", "Escape", "F3",
// "LeftShift", "UpArrow", "7"); case does not matter. Empty for an unknown name.
std::optional<int> KeyCodeFromName(std::string_view name);
// The name of a code ("F", "Space", "F11"), or its number for a code without a name.
std::string KeyCodeName(int code);

}  // namespace rs
