#pragma once
// The UI service's state, shared by its files (ui.cpp, ui_draw_list.cpp).
#include <vector>

#include "platform/object/ref.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

namespace rs {

struct UiPress {
    int pointerId = 0;
    Ref<Selectable> control;  // null: the press was swallowed
    bool inside = false;      // the pointer is over the control now
    Vec2 pressPosition;       // screen pixels
    // A press on an open drop-down list: it scrolls when dragged, selects when tapped.
    Ref<Dropdown> list;
    Vec2 listPressPoint;      // canvas units
    float scrollStart = 0;
    bool dragged = false;      // moved past the slop, or caught a gliding list: never a tap
    float scrollVelocity = 0;  // canvas units a second over the last frames, for the flick
};

struct UiService {
    bool installed = false;
    std::vector<UiPress> presses;
    Ref<InputField> focused;
    Ref<Dropdown> expanded;
    // The blocker's answers this frame, so the Input hook can tell the presses the input
    // service left to the interface from those the touch kit claimed.
    long long answersFrame = -1;
    struct Answer {
        Vec2 position;
        bool blocked;
    };
    std::vector<Answer> answers;

    static UiService& Get();
    // The touch-size check of one control laid out at `canvasRect`.
    static bool TooSmall(Selectable* s, const Rect& canvasRect);
    static void Reset();
};

}  // namespace rs
