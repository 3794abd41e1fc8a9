#pragma once
// Plain 2D rectangles, shared by the renderer's 2D batch, the touch controls and the user
// interface (none of them needs the others for it).
#include "platform/math/math.h"

namespace rs {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// How a filled image is cut (loading bars, patience bars, cooldown rings).
enum class FillMethod { Horizontal, Vertical, Radial360 };

}  // namespace rs
