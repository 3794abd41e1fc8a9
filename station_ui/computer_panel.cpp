// The station computer: the monitor with its decor, fuel and market tabs, the fuel order, the
// main-menu shortcuts, the floating reward display and the car wash start panel.
#include <cmath>
#include <string>

#include "core/game_controller.h"
#include "core/number_format.h"
#include "fuel/gas_car.h"
#include "platform/loop/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"
#include "station_ui/ui_helpers.h"
#include "station_ui/ui_manager_gas.h"

using station_ui::Show;

namespace {
constexpr int kGasStep = 10;            // litres per press of + or -
constexpr float kPricePerLitre = 1.5f;  // dollars

// The order's price: litres x 1.5 in single precision, to the nearest dollar, halves to even.
int GasPrice(int litres) {
    // Whole tens always give whole dollars, 10 litres being 15; halves appear once the amount has
    // been clamped to an uneven capacity: 25 litres is 37.5 and becomes 38, 15 litres is 22.5 and
    // becomes 22.
    return static_cast<int>(std::nearbyint(static_cast<float>(litres) * kPricePerLitre));
}
}  // namespace

void UIManagerGas::OpenMonitorPanel() {
    Show(monitorPanel, true);
}

void UIManagerGas::CheckMonitor() {
    if (GameController::instace) GameController::instace->CheckGasData();
}

void UIManagerGas::OnClickComputerButtons(int no) {
    if (keys::IsDone(keys::TutorialFinished)) PlaySound("tap");
    // Every tab is reset before one is picked, so two can't look selected at once. Sprites and
    // panels have their own bounds checks because their lists may be shorter than the buttons'.
    for (size_t i = 0; i < shopButtons.size(); ++i) {
        if (shopButtons[i] && i < deselectedShopSprites.size()) shopButtons[i]->sprite = deselectedShopSprites[i];
        if (i < shopPanels.size()) Show(shopPanels[i], false);
    }
    // A negative number stops here, leaving no tab selected and its panels hidden.
    if (no < 0) return;
    auto n = static_cast<size_t>(no);
    if (n < shopButtons.size() && shopButtons[n] && n < selectedShopSprites.size())
        shopButtons[n]->sprite = selectedShopSprites[n];
    if (n < shopPanels.size()) Show(shopPanels[n], true);
}

// Locks all the tabs, then gives one back. A number outside the list leaves them all locked until
// EnableComputerButtons runs.
void UIManagerGas::DisableComputerButtons(int no) {
    for (size_t i = 0; i < shopButtons.size(); ++i)
        if (shopButtons[i]) station_ui::SetInteractable(shopButtons[i]->gameObject(), false);
    if (no >= 0 && static_cast<size_t>(no) < shopButtons.size() && shopButtons[static_cast<size_t>(no)])
        station_ui::SetInteractable(shopButtons[static_cast<size_t>(no)]->gameObject(), true);
}

void UIManagerGas::EnableComputerButtons() {
    for (auto& b : shopButtons)
        if (b) station_ui::SetInteractable(b->gameObject(), true);
}

void UIManagerGas::OnClickPurchaseGasAmountButton(bool increase) {
    PlaySound("tap");
    // Without a controller the capacity is 0, so + can't raise the order above nothing.
    int capacity = GameController::instace ? GameController::instace->gasTankerSize : 0;
    if (increase) {
        gasAmountToPurchase += kGasStep;
        // The last step up may be a short one, and stepping down starts from there: with a
        // capacity of 25 the amounts go 10, 20, 25, then 15, 5, 0.
        if (gasAmountToPurchase >= capacity) gasAmountToPurchase = capacity;
    } else {
        gasAmountToPurchase -= kGasStep;
        if (gasAmountToPurchase < 1) gasAmountToPurchase = 0;
    }
    if (gasAmountPurchaseText) gasAmountPurchaseText->SetText(std::to_string(gasAmountToPurchase));
    // OnClickRefillButton charges this stored price without working it out again, so it must be
    // refreshed whenever the amount changes.
    purchaseGasPrice = GasPrice(gasAmountToPurchase);
    if (gasAmountPriceText) gasAmountPriceText->SetText("Total Price: $" + std::to_string(purchaseGasPrice));
}

void UIManagerGas::OnClickRefillButton() {
    PlaySound("tap");
    GameController* gc = GameController::instace;
    if (gc && gasAmountToPurchase > 0) {
        // Having exactly the price is enough. When short, the order is kept, so the same amount
        // can be bought later.
        if (gc->doller < purchaseGasPrice) {
            Show(notHaveEnoughCashPanel, true);
        } else {
            // Only the first paid order marks the key and runs the tutorial check from here.
            if (!keys::IsDone(keys::gaspurchased)) {
                keys::MarkDone(keys::gaspurchased);
                CheckTutorial();
            }
            gc->EnableGasCarrierCar();
            gc->AddReserveGas(gasAmountToPurchase);
            gc->ReduceDoller(purchaseGasPrice);
            CheckMonitor();
            // Amount and price are cleared together, after both have been used above; a second
            // press then fails the amount test and buys nothing.
            gasAmountToPurchase = 0;
            purchaseGasPrice = 0;
            if (gasAmountPriceText) gasAmountPriceText->SetText("Total Price: " + std::to_string(0));
            if (gasAmountPurchaseText) gasAmountPurchaseText->SetText("0");
            if (gc->_gascar) gc->_gascar->startFuel = true;
        }
    }
    CheckGasAMountsText();
}

void UIManagerGas::CheckGasAMountsText() {
    GameController* gc = GameController::instace;
    if (!gc) return;
    if (currentReservedGasText) currentReservedGasText->SetText(std::to_string(gc->currentReservedGas) + "L");
    if (tankSizeText) tankSizeText->SetText(std::to_string(gc->gasTankerSize) + "L");
}

void UIManagerGas::MainMenuFuelButton() {
    MainMenuShortcut(1);
}

void UIManagerGas::MainMenuMarketButton() {
    MainMenuShortcut(2);
}

// The tab doubles as the index into the shop buttons and panels. Until the tutorial is finished a
// press only makes the sound. The panel is shown last, with its tab already chosen and the others
// locked.
void UIManagerGas::MainMenuShortcut(int tab) {
    PlaySound("tap");
    if (!keys::IsDone(keys::TutorialFinished)) return;
    CheckTutorial();
    CheckMonitor();
    OnClickComputerButtons(tab);
    DisableComputerButtons(tab);
    OpenMonitorPanel();
}

void UIManagerGas::EnableFloatingRewardPanel(float dollerReward, float xpReward) {
    game::FlyReward(RewardFlight(), rewardHomes_, game::GeneralNumber(dollerReward), game::GeneralNumber(xpReward));
}

// The values are matched by position, so their order must follow RewardParts.
game::RewardParts UIManagerGas::RewardFlight() const {
    return {floatingRewardPanel, dollerRewardText, xpRewardText, dollerRewardRect, xpRewardRect};
}

void UIManagerGas::StartWash(rs::SpritePtr washSprite) {
    Show(washStartCleaningPanel, true);
    if (washStartImage) washStartImage->sprite = std::move(washSprite);
}

void UIManagerGas::OnClickStartWash() {
    PlaySound("tap");
    // Leaving the station for a car wash that cannot load would leave the player in nothing.
    if (!rs::SceneManager::IsRegistered(2)) return;
    // The active scene's index is read before the wash is loaded, while it still names the scene
    // being left.
    rs::SceneManager::UnloadSceneAsync(rs::SceneManager::GetActiveSceneIndex());
    rs::SceneManager::LoadScene(2);
}
