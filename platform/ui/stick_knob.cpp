/*
 * Each LateUpdate divides the stick's pixel offset by the canvas scale: 30 pixels at scale 1.5
 * become 20 units.
 */
#include "platform/ui/stick_knob.h"

#include "platform/ui/canvas.h"

namespace rs {

void StickKnob::LateUpdate() {
    WalkStick* s = stick.get();
    RectTransform* k = knob.get();
    if (!s || !k) return;
    Canvas* c = k->canvas();
    float scale = c ? c->scaleFactor() : 1.0f;
    Vec2 offset = s->knobOffset();
    k->anchoredPosition = scale > 0 ? Vec2{offset.x / scale, offset.y / scale} : Vec2{};
}

}  // namespace rs
