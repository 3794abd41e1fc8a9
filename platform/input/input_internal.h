#pragma once
// Between the parts of the input service (not for the game): the order of one Input phase is
// pointers latched → touch controls claim and follow pointers (feeding their virtual keys) →
// keys latched → pointer events sent to objects.
#include <functional>

#include "platform/input/input.h"

namespace rs::input_detail {

// Touch controls (touch_controls.cpp).
void UpdateTouchControls();
void ResetTouchControls();
// Sum of the walking sticks being dragged.
Vec2 StickAxis();

// The gamepad's axes (gamepad.cpp): latched with the keys, forgotten on reset.
void LatchPad();
void ResetPad();

// Pointer events on objects (pointer_events.cpp).
void DispatchPointerEvents();
void ResetPointerEvents();

// Marks a pointer as pressed on a control for as long as it is held.
void MarkOverControl(int id);
// The installed blocker's answer for a screen point (false without one).
bool BlockedByInterface(Vec2 screen);

}  // namespace rs::input_detail
