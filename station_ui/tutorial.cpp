// The guided first play's side of the interface: the instruction line, and the locks that lead
// the player through the computer — shelves first, then fuel, then stock.
#include <string>

#include "core/guided_play.h"
#include "platform/ui/text.h"
#include "station_ui/ui_helpers.h"
#include "station_ui/ui_manager_gas.h"

using station_ui::SetInteractable;
using station_ui::Show;

namespace {
constexpr int kDecorTab = 0, kFuelTab = 1, kMarketTab = 2;
constexpr int kTutorialFuelPresses = 7;  // 70 litres for 105
}  // namespace

void UIManagerGas::SetInstructionText(std::string text) {
    rs::Text* label = instructionText.get();
    if (!label) return;
    if (rs::GameObject* box = label->gameObject()->parentObject(); box && !box->activeSelf()) box->SetActive(true);
    label->SetText(std::move(text));
}

void ShowInstruction(const std::string& text) {
    if (UIManagerGas::instance) UIManagerGas::instance->SetInstructionText(text);
}

std::string WasteLine(const std::string& text, int picked, int total) {
    if (total <= 0) return text;
    return text + " " + std::to_string(picked) + "/" + std::to_string(total);
}

void UIManagerGas::CheckTutorial() {
    switch (GuidedPlay::ComputerStep()) {
        case GuidedStep::BuyShelves:
            // Shelves 1 and 2 only, and the monitor cannot be left.
            OnClickComputerButtons(kDecorTab);
            DisableComputerButtons(kDecorTab);
            Show(shopTutorialHandsDecor, true);
            SetInteractable(decorShelve3, false);
            SetInteractable(shopBackButton, false);
            break;
        case GuidedStep::BuyFuel:
            // The order is put together for the player; only this one can be bought.
            OnClickComputerButtons(kFuelTab);
            DisableComputerButtons(kFuelTab);
            for (int i = 0; i < kTutorialFuelPresses; ++i) OnClickPurchaseGasAmountButton(true);
            SetInteractable(increaseGasButotn, false);
            SetInteractable(decreaseGasButton, false);
            Show(gasTotutialHand, true);
            break;
        case GuidedStep::BuyStock:
            OnClickComputerButtons(kMarketTab);
            DisableComputerButtons(kMarketTab);
            Show(marketTotutialHand, true);
            break;
        default:
            // The guidance is over: everything is free.
            EnableComputerButtons();
            OnClickComputerButtons(kDecorTab);
            SetInteractable(increaseGasButotn, true);
            SetInteractable(decreaseGasButton, true);
            Show(gasTotutialHand, false);
            SetInteractable(shopBackButton, true);
            SetInteractable(decorShelve3, true);
            Show(shopTutorialHandsDecor, false);
            Show(marketTotutialHand, false);
            break;
    }
}
