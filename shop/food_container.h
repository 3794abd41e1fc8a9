#pragma once
// A shelf customers pick from: where they stand, and whether the shelf has been bought.
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"

class FoodContainer : public rs::Component {
public:
    rs::TransformRef _point;  // stand point in front of the shelf
    bool unlocked = false;    // set once the shelf is bought (CheckShelvesUnlock)
};
