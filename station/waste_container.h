#pragma once
// The waste container's volume: the thrown bag landing in it, once the player has reached the
// container, opens the panel that asks the player to pay for the waste to be taken away.
#include "platform/object/component.h"

class WasteContainer : public rs::Component {
public:
    void OnTriggerEnter(rs::Collider* other) override;
};
