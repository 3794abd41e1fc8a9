/*
 * Derives a control's tint from its state on each call and leaves the tracking of presses to
 * ui_detail, which must forget the control when it is disabled.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/ui_service.h"

namespace rs {

bool Selectable::isPressed() const { return ui_detail::IsPressed(this); }

Graphic* Selectable::tintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::CurrentTint() const {
    // Disabled is tested first, so it wins over a press still held.
    Color c = !IsInteractable() ? colors.disabledColor : (isPressed() ? colors.pressedColor : colors.normalColor);
    float m = colors.colorMultiplier;
    return {Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)};
}

void Selectable::OnDisable() { ui_detail::ForgetControl(this); }

}  // namespace rs
