#pragma once
// The game's own on-screen keyboard, for touch screens and pads without a physical keyboard.
// While a text field is being edited it lies along the foot of the screen, over everything but
// the house ads: letters, digits, a hyphen and a full stop, space, backspace, shift (the next
// letter in capitals) and done, with a line at its top that echoes the field's text (the
// keyboard may cover the field itself). Its keys are ordinary buttons, so a finger, the mouse
// and the pad's focus all press them, and they type through the same path as a physical
// keyboard (Ui::FeedText, Ui::FeedKey), so the field's limits hold. Pressing a key does not end
// the editing; done does (Enter).
//
// It shows when a field is focused and no physical key has been pressed in this run, or always
// when `always` is set; a physical key pressed while it shows hides it.
#include <functional>

#include "platform/render/sprite.h"

namespace rs {

class ScreenKeyboard {
public:
    // Keys are at least this big on the reference canvas, larger than any finger's minimum.
    static constexpr float kKeyWidth = 128.0f;
    static constexpr float kKeyHeight = 96.0f;

    static void Install();
    // The setting: show it even after physical keys were used.
    static inline bool always = false;
    // The host calls this for every physical key pressed.
    static void NotePhysicalKey();
    static bool physicalKeyUsed();
    // Whether it is on the screen this frame.
    static bool shown();
    // The look of a key: a nine-sliced rounded sprite from the game (null draws square keys).
    static void SetKeySprite(std::function<SpritePtr()> sprite);
};

}  // namespace rs
