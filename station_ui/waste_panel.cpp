// The waste panel: paying 500 to have the collected waste taken away ends the waste step and
// frees the station computer.
#include "core/game_controller.h"
#include "progress/pref_keys.h"
#include "station_ui/ui_helpers.h"
#include "station_ui/ui_manager_gas.h"

namespace {
constexpr int kWasteRemovalPrice = 500;  // taken whatever the money (it may go below 0)
}

void UIManagerGas::OpenWastePanel() {
    station_ui::Show(wastePanel, true);
}

void UIManagerGas::CleanWaste() {
    GameController* gc = GameController::instace;
    if (gc) gc->ReduceDoller(kWasteRemovalPrice);
    station_ui::Show(floatingWasteDoller, true);
    if (gc) gc->ClearTrash();
    keys::MarkDone(keys::TranshVanished);
    SetInstructionText("Go to Shop Computer");
    if (gc) station_ui::Show(gc->customerMissionPoint, true);
}
