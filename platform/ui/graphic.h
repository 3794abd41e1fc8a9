#pragma once
// Something drawn on a canvas (an image or a label). It draws in its object's rectangle, in
// hierarchy order: parents under children, later siblings over earlier ones.
// A graphic with raycastTarget set catches presses: the press goes to the nearest control
// (button, toggle, field, drop-down) on its object or above it, and in any case does not reach
// the 3D world behind.
#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/ui/rect_transform.h"

namespace rs {

class UiMeshBuilder;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // `color` times the tint of the control that owns this graphic (pressed, disabled look).
    Color drawColor() const;
    // The tint a control sets on its target graphic.
    void SetTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }

    // Emits this graphic's geometry for its own rectangle `rect` (own space).
    virtual void PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) = 0;

private:
    Color tint_ = Color::White();
};

}  // namespace rs
