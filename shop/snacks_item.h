#pragma once
// One product kind of the shop: its picture and names, its price, the object put on the till
// counter when a customer buys it, and its stock, which lives in the store under `_name`.
#include <string>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/world.h"
#include "platform/render/sprite.h"

namespace rs {
class Text;
}

class SnacksItem : public rs::Component {
public:
    rs::SpritePtr itemImageSprite;  // shown on the out-of-stock panel
    std::string itemName;           // display name
    std::string _name;              // store key of the stock count
    int currentAmount = 0;          // units in stock, mirroring the stored count
    int pricePerPiece = 0;          // order price per unit; also the base of a sale's pay
    rs::Template snackTemplate;     // the object created on the till counter
    rs::Ref<rs::Text> stockText;    // "In stock: N" on the computer's market tab, kept with the count

    // Loads `currentAmount` from the stored count; an absent key is written with 0.
    void CheckAmount();
    // `currentAmount` = stored count + `amount`, written back.
    void AddAmount(int amount);
    // One unit sold: stock − 1 (never below 0), written back; the station's lists are rebuilt.
    void ReduceAmount();

private:
    void ShowAmount();
};
