#pragma once
// Draws a walking stick's knob where the thumb holds it: moves `knob` (a child of the stick's
// base) by the stick's offset, converted from screen pixels to the canvas's units.
#include "platform/input/touch_controls.h"
#include "platform/object/component.h"
#include "platform/ui/rect_transform.h"

namespace rs {

class StickKnob : public Component {
public:
    Ref<WalkStick> stick;
    Ref<RectTransform> knob;

    void LateUpdate() override;
};

}  // namespace rs
