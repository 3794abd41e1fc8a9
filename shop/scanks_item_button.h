#pragma once
// One product's entry in the market tab of the station computer: + and − choose how many units
// to order, the buy button pays for them and adds them to the stock.
#include "platform/object/component.h"

namespace rs {
class Text;
}
class SnacksItem;

class ScanksItemButton : public rs::Component {
public:
    rs::Ref<SnacksItem> item;                // scene: the product this entry orders
    rs::Ref<rs::Text> itemInTotalPriceText;  // "$" followed by inTotalPrice
    rs::Ref<rs::Text> itemInTotalUnitText;   // unitCounter
    int unitCounter = 1;
    int inTotalPrice = 0;

    void Start() override;
    // + (increase) or − (never below 0 units).
    void UnitChange(bool increase);
    void UpdateText();
    // Pays unitCounter × price and adds the units to the stock; too little money shows the panel.
    void BuyButton();
};
