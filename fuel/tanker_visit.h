#pragma once
// Drives the fuel tanker in from the road each time it is shown: it appears at `road` and moves
// to `park` in four seconds (GasCar, on the same object, decides when it goes).
#include "platform/math/math.h"
#include "platform/object/component.h"

class TankerVisit : public rs::Component {
public:
    rs::Vec3 park;
    rs::Vec3 road;

    void OnEnable() override;
};
