#pragma once
// A push button. onClick runs when a press that began on it ends over it; onDown and onUp run
// when a press begins and ends (wherever the pointer went), for buttons that act while held
// (the fill button). Handlers run in the Input phase, before this frame's Updates.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace rs {

class Button : public Selectable {
public:
    UiEvent<> onClick;
    UiEvent<> onDown;
    UiEvent<> onUp;

    void OnPointerDown(const PointerEventData&) override { onDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { onUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { onClick.Invoke(); }
};

}  // namespace rs
