#pragma once
// Layout of a user-interface element inside its parent rectangle (the canvas at the top).
// Units are reference pixels of a 1920x1080 canvas; the canvas scales them to the window.
// anchorMin/anchorMax are fractions of the parent rectangle; with equal anchors the element
// has size sizeDelta and sits at anchoredPosition from the anchor point (measured to its pivot).
// Scale comes from the game object's transform localScale (x, y).
#include "platform/math/math.h"
#include "platform/object/component.h"

namespace rs {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The rectangle in canvas reference pixels (bottom-left origin), after parent layout and
    // scale; computed from the parents' RectTransforms.
    Rect WorldRect() const;
    // The size of this rectangle in reference pixels (without scale).
    Vec2 size() const;
    // Sets both anchors to `a`.
    void SetAnchors(Vec2 a) { anchorMin = anchorMax = a; }
    // Stretches to fill the parent with the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
};

}  // namespace rs
