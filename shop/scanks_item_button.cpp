/*
 * Keeps a unit count and its total price in step with the two texts, and turns them into stock
 * when the player buys. Each change recomputes the total, and BuyButton charges that stored total,
 * so the count must not change without it.
 */
#include "shop/scanks_item_button.h"

#include <string>

#include "ads/ad_manager.h"
#include "core/game_controller.h"
#include "core/guided_play.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "progress/whole_numbers.h"
#include "scenes/sound_manager.h"
#include "shop/snacks_item.h"
#include "station_ui/ui_manager_gas.h"

namespace {
int Price(const rs::Ref<SnacksItem>& item) {
    return item ? item->pricePerPiece : 0;
}
}  // namespace

void ScanksItemButton::Start() {
    unitCounter = 1;
    inTotalPrice = Price(item);
    UpdateText();
}

// The total is recalculated from the count rather than adjusted by one price: 3 units at 40 give
// 120. At 0 units a further decrease leaves the count alone.
void ScanksItemButton::UnitChange(bool increase) {
    PlaySound("tap");
    if (increase)
        unitCounter += 1;
    else if (unitCounter >= 1)
        unitCounter -= 1;
    inTotalPrice = game::ClampedProduct(unitCounter, Price(item));
    UpdateText();
}

void ScanksItemButton::UpdateText() {
    if (itemInTotalUnitText) itemInTotalUnitText->SetText(std::to_string(unitCounter));
    if (itemInTotalPriceText) itemInTotalPriceText->SetText("$" + std::to_string(inTotalPrice));
}

void ScanksItemButton::BuyButton() {
    PlaySound("tap");
    GameController* gc = GameController::instace;
    UIManagerGas* ui = UIManagerGas::instance;
    SnacksItem* product = item.get();
    if (!gc || !product) return;
    // Having exactly the total is enough. On refusal the chosen count is kept, so the player can
    // lower it and try again.
    if (gc->doller < inTotalPrice) {
        if (ui && ui->notHaveEnoughCashPanel) ui->notHaveEnoughCashPanel->SetActive(true);
        return;
    }
    gc->ReduceDoller(inTotalPrice);
    product->AddAmount(unitCounter);
    unitCounter = 1;
    inTotalPrice = product->pricePerPiece;
    UpdateText();
    // Must follow AddAmount, since the lists are rebuilt from the stored count it writes.
    gc->CheckAvailableSnackItems();
    // Runs for the first completed purchase only, and moves the guided play on from shopping to
    // serving cars.
    if (!keys::IsDone(keys::drinkpurchased)) {
        keys::MarkDone(keys::drinkpurchased);
        if (gc->step2) gc->step2->SetActive(true);
        ShowInstruction("All Set!! Start Gas Station Service");
        gc->EnableCustomerInstruction(kStartServiceHint);
        if (ui && ui->monitorPanel) ui->monitorPanel->SetActive(false);
        if (gc->gasMissionPoint) gc->gasMissionPoint->SetActive(true);
        if (AdManager::instance) AdManager::instance->ShowInterstitialAd();
    }
}
