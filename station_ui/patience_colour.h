#pragma once
// Colours a car's patience bar from green through yellow to red as it empties.
#include "platform/object/component.h"

namespace rs {
class Image;
}

class PatienceColour : public rs::Component {
public:
    rs::Ref<rs::Image> fill;  // a filled image; its fill amount is the patience left

    void LateUpdate() override;
};
