#pragma once
// Small helpers the station interface's handlers share.
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/object/show.h"
#include "platform/ui/button.h"

namespace station_ui {

// Shows or hides a scene object that may be missing from the scene.
using rs::Show;
// Makes the button on `g` pressable or not (nothing when `g` carries none).
inline void SetInteractable(rs::GameObject* g, bool on) {
    if (!g) return;
    if (auto* b = g->GetComponent<rs::Button>()) b->interactable = on;
}
inline void SetInteractable(const rs::Ref<rs::GameObject>& g, bool on) {
    SetInteractable(g.get(), on);
}
inline void SetInteractable(const rs::Ref<rs::Button>& b, bool on) {
    if (b) b->interactable = on;
}

}  // namespace station_ui
