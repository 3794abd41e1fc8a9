// The station interface's shop panels: the item counter and the out-of-stock panel.
#include <string>

#include "core/game_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/sound_manager.h"
#include "shop/snacks_item.h"
#include "station_ui/ui_manager_gas.h"

namespace {
// Either label may be unset; the other is still written. The caller supplies the finished total
// text.
void ShowCount(const rs::Ref<rs::Text>& counter, const rs::Ref<rs::Text>& total, int count,
               const std::string& totalText) {
    if (counter) counter->SetText(std::to_string(count));
    if (total) total->SetText(totalText);
}
}  // namespace

void UIManagerGas::OnClickItemCounterChnage(bool increase) {
    PlaySound("tap");
    if (increase)
        AddItem();
    else
        DeleteItem();
}

// The price is read afresh from the controller's snacksItem at each press, and is 0 when there is
// none. With 2 counted at a price of 5, a press gives 3 and a total of 15.
void UIManagerGas::AddItem() {
    itemCounter += 1;
    GameController* gc = GameController::instace;
    int price = gc && gc->snacksItem ? gc->snacksItem->pricePerPiece : 0;
    itemTotalPrice = itemCounter * price;
    ShowCount(itemCounterText, itemTotalPriceText, itemCounter, "Total: " + std::to_string(itemTotalPrice));
}

void UIManagerGas::DeleteItem() {
    itemCounter -= 1;
    GameController* gc = GameController::instace;
    int price = gc && gc->snacksItem ? gc->snacksItem->pricePerPiece : 0;
    itemTotalPrice = itemCounter * price;
    ShowCount(itemCounterText, itemTotalPriceText, itemCounter, "Total: " + std::to_string(itemTotalPrice));
}

// Clears the count, the total and both labels before hiding the panel, so the next opening does
// not show the abandoned choice.
void UIManagerGas::OnClickCloseItemPurchasePanel() {
    PlaySound("tap");
    itemCounter = 0;
    itemTotalPrice = 0;
    ShowCount(itemCounterText, itemTotalPriceText, 0, "Total: $0");
    if (purchasePanel) purchasePanel->SetActive(false);
}

// CheckCustomerPurchase calls this with the wanted product's name and picture. The panel is hidden
// again by refusing the customer or by the ad reward.
void UIManagerGas::EnableOutOfStockPanel(std::string itemName, rs::SpritePtr itemImageSprite) {
    if (outOfStockPanel) outOfStockPanel->SetActive(true);
    if (outOfStockItemName) outOfStockItemName->SetText(itemName);
    // The sprite was passed by value, so it can be moved on to the image.
    if (outOfStockItemImage) outOfStockItemImage->SetSprite(std::move(itemImageSprite));
}
