#pragma once
// A keyboard key that holds the button on its object as a finger would: the key going down
// presses it (onDown), the key coming up lets it go (onUp, then onClick). A player with a mouse
// then keeps a button such as SPRAY held with one hand while the other aims.
//
// Only what a finger could press is pressed: the button must be shown, interactable and not
// covered by a panel in front at its middle when the key goes down. A key that is already down
// when the button appears does nothing until it is pressed again. The key lets go when the
// button goes away while held.
#include "platform/object/component.h"

namespace rs {

class KeyHold : public Component {
public:
    int key = 0;

    void Update() override;
    void OnDisable() override;
    bool holding() const { return holding_; }

private:
    bool holding_ = false;
};

}  // namespace rs
