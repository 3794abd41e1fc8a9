#pragma once
// A card of a car list: its button highlights this card and no other.
#include "platform/object/component.h"

class CarStats : public rs::Component {
public:
    void OnClickThisButton();
    void OnClickGlowImages();
};
