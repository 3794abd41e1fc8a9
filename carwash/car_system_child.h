#pragma once
// One layer ("mode") of a car: the dirty, foamed or wet car, with its six parts.
#include <vector>

#include "carwash/object_controller.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

class CarSystemChild : public rs::Component {
public:
    // The mode's parts: body, back-left, back-right, front-left, front-right wheel, glass.
    std::vector<rs::Ref<ObjectController>> objectControllers;
    // The player has started the wash on this car (set on all three modes at once).
    bool cleanStarted = false;
};
