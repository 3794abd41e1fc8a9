#pragma once
// The fuel tanker: shown when fuel is ordered, it stays `timeToWait` seconds and leaves.
#include "platform/object/component.h"

class GasCar : public rs::Component {
public:
    float waitTimer = 0.0f;
    float timeToWait = 20.0f;  // scene
    bool startFuel = false;

    void Update() override;
};
