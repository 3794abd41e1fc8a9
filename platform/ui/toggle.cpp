/*
 * Stores the on state and enables the graphic to match; SetIsOn reports real changes only, once
 * both are updated.
 */
#include "platform/ui/toggle.h"

namespace rs {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Sync();
}

void Toggle::Sync() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace rs
