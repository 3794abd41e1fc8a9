#pragma once
// The pump stand's trigger volume: the car standing in it is the current car.
#include "platform/object/component.h"

class GasPoint : public rs::Component {
public:
    void OnTriggerEnter(rs::Collider* other) override;
    void OnTriggerStay(rs::Collider* other) override;
    void OnTriggerExit(rs::Collider* other) override;
};
