#include "fuel/full_button.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/game_controller.h"
#include "core/number_format.h"
#include "fuel/car_ai.h"
#include "platform/loop/time.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"
#include "station_ui/ui_manager_gas.h"

void FullButton::OnClick() {
    clicked = true;
    PlaySound("patrol");
}

void FullButton::Update() {
    GameController* gc = GameController::instace;
    if (!clicked || doneCar || !gc) return;
    gc->RunGasCounter(rs::Time::deltaTime);
    UIManagerGas* ui = UIManagerGas::instance;
    if (!ui) return;
    // The settlement compares the seconds held with the order's number, so the readout counts
    // one unit a second: the label shows the order, and the needle (two degrees a unit, as the
    // order's needle is set) meets the order's needle, just when a release is paid as exact.
    if (ui->currentGasPush) ui->currentGasPush->SetLocalEulerAngles({0, 0, gc->gasGoing * kNeedleDegreesPerUnit});
    if (ui->currentFuelGiveText) ui->currentFuelGiveText->SetText(game::TwoDecimals(std::fabs(gc->gasGoing)));
    ShowLeftToTheOrder();
}

void FullButton::ShowLeftToTheOrder() {
    GameController* gc = GameController::instace;
    if (!gasCounter || !gc) return;
    // Both in the units the settlement compares: the order's number and the seconds held.
    const double left = std::abs(static_cast<double>(gc->gasRequired)) - std::fabs(static_cast<double>(gc->gasGoing));
    gasCounter->SetText(left >= 0 ? game::TwoDecimals(left) + " LEFT" : game::TwoDecimals(-left) + " OVER");
}

void FullButton::OnRelease() {
    StopSound("patrol");
    clicked = false;
    doneCar = true;
    bool firstFill = !keys::IsDone(keys::gasCarTuto);
    CheckDoneCar();
    keys::MarkDone(keys::gasCarTuto);
    if (firstFill) MoveOnFromTheNozzleSteps();
    if (UIManagerGas::instance) UIManagerGas::instance->CheckMonitor();
}

void FullButton::MoveOnFromTheNozzleSteps() {
    // A customer who reached the till first has already shown the shop's line (and the car's
    // own line is shown only once), so the nozzle's lines would otherwise stay up for good; the
    // pump's marker, if never walked through, would bring them back later.
    GameController* gc = GameController::instace;
    if (gc && gc->gasOnPlacePoint) gc->gasOnPlacePoint->SetActive(false);
    UIManagerGas* ui = UIManagerGas::instance;
    if (!ui || !ui->instructionText) return;
    const std::string& line = ui->instructionText->text();
    if (line == "Put it inside the car" || line == "Collect the Gas Pump and fill the gas tank" ||
        line == "Cars are approaching")
        ShowInstruction("Customers are waiting in the shop");
}

void FullButton::CheckDoneCar() {
    GameController* gc = GameController::instace;
    if (!doneCar || !gc) return;
    // Without a car at the pump there is nothing to settle (the panel is only reachable with
    // one; a car that left in the meantime must not be paid for).
    if (!gc->_currentCar) {
        gc->ResetPipe(gasCounter.get());
        gc->ReleasePipe();
        gc->ExitGasCanvas();
        return;
    }
    int r = gc->gasRequired;
    float g = gc->gasGoing;
    gc->ResetPipe(gasCounter.get());
    gc->ReleasePipe();
    double d = static_cast<double>(r) - static_cast<double>(g);
    UIManagerGas* ui = UIManagerGas::instance;
    if (d >= -1.0 && d <= 1.0) {
        gc->AddDoller(std::abs(4 * r));
        gc->AddRP(7);
        if (ui) ui->EnableFloatingRewardPanel(static_cast<float>(std::abs(4 * r)), 7.0f);
    } else {
        gc->AddDoller(std::abs(3 * r));
        gc->AddRP(5);
        if (ui) ui->EnableFloatingRewardPanel(static_cast<float>(std::abs(3 * r)), 5.0f);
    }
    gc->ReduceGas(std::abs(r));
    gc->DoneCar();
    gc->ExitGasCanvas();
}

void FullButton::DelayDone() {
    GameController* gc = GameController::instace;
    if (!gc) return;
    gc->DoneCar();
    gc->ExitGasCanvas();
}
