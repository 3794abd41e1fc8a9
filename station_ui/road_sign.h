#pragma once
// The roadside sign's name line: it shows the name the player gave the station (the shop sign's
// label is the one the naming writes), so both signs always say the same.
#include "platform/object/component.h"

namespace rs {
class Text;
}

class RoadSignName : public rs::Component {
public:
    rs::Ref<rs::Text> label;  // scene
    void LateUpdate() override;
};
