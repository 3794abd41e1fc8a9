#pragma once
// Building blocks of every scene's panels, on the 1920x1080 reference canvas: a canvas of its
// own, a modal card over a dimmed screen, a close button, bound buttons and a pulsing pointer.
// Every pressable control made here is at least 48 reference pixels each way.
#include <functional>
#include <string>

#include "content/styles.h"
#include "content/ui_build.h"
#include "platform/math/math.h"
#include "platform/math/rect.h"
#include "platform/object/world.h"

namespace rs {
class Button;
class Canvas;
}  // namespace rs

namespace content::panels {

// A screen canvas drawn above the station's own panels.
rs::Canvas* PanelCanvas(const std::string& name, int sortingOrder);
// A hidden full-screen panel called `name` with a card of `size` in its middle; returns the card
// (its parent is the panel).
rs::GameObject* Modal(const std::string& name, rs::Transform* canvas, rs::Vec2 size, rs::Color card = kCard);
// A dialog: Modal's hidden full-screen panel and the card in its middle, with `title` across the
// card's top (50 below its edge, 100 narrower than the card) when one is given.
struct Dialog {
    rs::GameObject* panel;  // what is shown and hidden
    rs::GameObject* card;   // what the dialog's words and buttons go on
};
Dialog MakeDialog(const std::string& name, rs::Transform* canvas, rs::Vec2 size, const std::string& title = {},
                  rs::Color card = kCard);
// A dialog's two answers along its card's foot: the button that does it at the left, running
// `onYes`, and the one that only closes the dialog at the right.
struct Answer {
    std::string name;
    rs::Color color;
    std::string caption;
};
void YesNo(const Dialog& dialog, const Answer& yes, std::function<void()> onYes, const Answer& no);
// A round X in the top-right corner of `card`; `onClick` runs after the tap.
rs::Button* CloseButton(const std::string& name, rs::GameObject* card, std::function<void()> onClick);
// A button whose press runs `onClick` (the handler plays its own sound).
rs::Button* Bound(rs::Button* button, std::function<void()> onClick);
// The tap sound of a pressed control.
void PlayTap();
// What a press does when it calls one method of a controller: `method` of `target` while the
// target lives (a press after it is gone does nothing); TapThenCalls plays the tap sound first,
// whether or not the target is still there.
template <class T>
std::function<void()> Calls(const rs::Ref<T>& target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.get()) (t->*method)();
    };
}
template <class T>
std::function<void()> Calls(T* target, void (T::*method)()) {
    return Calls(rs::Ref<T>(target), method);
}
template <class T>
std::function<void()> TapThenCalls(const rs::Ref<T>& target, void (T::*method)()) {
    return [call = Calls(target, method)] {
        PlayTap();
        call();
    };
}
template <class T>
std::function<void()> TapThenCalls(T* target, void (T::*method)()) {
    return TapThenCalls(rs::Ref<T>(target), method);
}

// A button that hides `panel` with a tap.
rs::Button* Hides(rs::Button* button, rs::GameObject* panel);
// Keeps `button` pressable only while a rewarded ad is ready to be shown, so an ad button never
// answers a press with nothing.
rs::Button* WhileAdReady(rs::Button* button);
// The money counter of a scene's HUD: a dark pill called `name` with a coin at its left and the
// number beside it, clear of the coin; the number (returned, named "DollarText") shrinks to fit
// rather than drop digits. The coin's and the number's room follow from `size`.
rs::Text* MoneyBox(const std::string& name, rs::Transform* parent, rs::Vec2 anchor, rs::Vec2 position, rs::Vec2 size,
                   int fontSize);
// A title across `card`, `width` wide, `y` below its top edge.
rs::Text* Title(rs::GameObject* card, const std::string& text, float y, float width, rs::Color color = kInk);
// Where a dialog's message goes: centred across its card, `y` below the card's top edge, in a
// box of `size`.
struct OnCard {
    float y;
    rs::Vec2 size;
};
// A dialog's wrapped message; it shrinks down to two thirds of its style's size rather than
// leave its box.
rs::Text* Message(rs::GameObject* card, const std::string& text, const OnCard& at,
                  const TextStyle& look = style::Words);
// A pointing arrow that bobs by a control while it is shown (the guided play's hands): above it
// pointing down, or to its right pointing left; `position` is where its middle goes.
enum class PointerDirection { Down, Left };
rs::GameObject* Pointer(const std::string& name, rs::Transform* parent, rs::Vec2 anchor, rs::Vec2 position,
                        PointerDirection direction = PointerDirection::Down);
// The touch controls of a scene the player walks in: the look area over the right part, the
// walking stick bottom left (with a knob that follows the thumb when `knob`), a jump button when
// `jump`, and the use button called `useName` bottom right, returned hidden (it shows while the
// aim rests on something usable).
struct TouchControlsSpec {
    bool knob = false;
    bool jump = false;
    std::string useName = "UseButton";
};
rs::GameObject* TouchControls(rs::Transform* root, const TouchControlsSpec& spec);
// An element's rectangle on the screen, asked for each frame (the touch kit's control areas follow
// the layout as the window changes).
std::function<rs::Rect()> ScreenArea(rs::GameObject* element);

}  // namespace content::panels
