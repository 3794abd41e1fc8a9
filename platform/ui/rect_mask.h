#pragma once
// Clips everything below its object (and the object's own graphics) to its rectangle, for
// drawing and for presses alike: scrolling lists, text boxes. Axis-aligned in the canvas.
#include "platform/object/component.h"

namespace rs {

class RectMask2D : public Component {};

}  // namespace rs
