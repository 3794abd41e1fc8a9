#pragma once
// Shows or hides an object a scene may not have (a panel a builder left out, one already
// destroyed): the handlers of every scene's controllers set their panels through it.
#include "platform/object/game_object.h"
#include "platform/object/ref.h"

namespace rs {
inline void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace rs
