#pragma once
// An on/off switch (the sound switch). A click flips isOn and reports the new state; its
// `graphic` (the check mark) is enabled exactly while it is on.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace rs {

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Changes the state; reports it only when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData&) override { SetIsOn(!isOn_); }
    void OnEnable() override { Sync(); }

private:
    void Sync();
    bool isOn_ = true;
};

}  // namespace rs
