#pragma once
// Layout of a user-interface element inside its parent rectangle (the canvas at the top).
// Units are reference pixels of a 1920x1080 canvas; the canvas scales them to the window.
// anchorMin/anchorMax are fractions of the parent rectangle; with equal anchors the element
// has size sizeDelta and sits at anchoredPosition from the anchor point (measured to its pivot).
// Scale comes from the game object's transform localScale (x, y).
// Rotation comes from the transform's local rotation about z (degrees, counter-clockwise on
// screen, about the pivot); the transform's position is not used by the layout.
// An object under a canvas without a RectTransform passes its parent's rectangle on unchanged.
#include "platform/math/math.h"
#include "platform/math/rect.h"
#include "platform/object/component.h"
#include "platform/ui/ui_geometry.h"

namespace rs {

class Canvas;

// Layout of any object under a canvas, RectTransform or not: its own rectangle and the map from
// that rectangle's space to the canvas. Objects outside every canvas lay out in a virtual
// canvas of the window's size at the common scale.
struct UiFrame {
    Rect rect;
    Affine2 toCanvas;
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

    // The rectangle in the element's own space: the pivot is the origin, unscaled.
    Rect rect() const;
    // Maps the element's own space to its canvas (reference pixels, bottom-left origin).
    Affine2 localToCanvas() const;
    // The pivot's place in the canvas, and moving the element so its pivot lands on `p`
    // (by changing anchoredPosition). These are what "world position" means for an element.
    Vec2 position() const;
    void SetPosition(Vec2 p);
    // The root canvas above this element, or null when it sits under none.
    Canvas* canvas() const;
    // This element's frame inside its parent's frame.
    UiFrame Place(const UiFrame& parent) const;
};

// The frame of `object` (RectTransform or not) found from its parents.
UiFrame ResolveFrame(const GameObject* object);

}  // namespace rs
