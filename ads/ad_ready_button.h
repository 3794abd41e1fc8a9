#pragma once
// Keeps `button` pressable only while a rewarded ad is ready to be shown, so an ad button never
// answers a press with nothing.
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace rs {
class Button;
}

class AdReadyButton : public rs::Component {
public:
    rs::Ref<rs::Button> button;
    void LateUpdate() override;
};
