#pragma once
// Carries the state of one car-wash visit between the station and the car wash; survives scene
// loads. The two scenes share nothing else but the saved progress.
#include "platform/object/component.h"

class CarWashSystem : public rs::Component {
public:
    static inline CarWashSystem* instance = nullptr;
    bool carWashDone = false;
    int carNo = 0;

    void Awake() override;
    void OnDestroy() override;
};
