/*
 * Counts seconds toward the loan reminder and raises the alarm when the player is free to respond.
 * Start loads the saved count and launches the Clock coroutine, which counts, waits on
 * PlayerCanAnswer, then rings and calls StartAlarm. Paying goes through ResetLOanClock, which
 * shares totalTime and the close button with them.
 */
#include "core/loan_timer.h"

#include "ads/ad_manager.h"
#include "core/game_controller.h"
#include "core/guided_play.h"
#include "platform/input/first_person_controller.h"
#include "platform/loop/time.h"
#include "platform/object/singleton.h"
#include "platform/store/player_prefs.h"
#include "platform/services/ad_client.h"
#include "platform/ui/button.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"
#include "station_ui/ui_manager_gas.h"

using rs::PlayerPrefs;

void LoanTimer::Awake() {
    if (!rs::TakeInstance(instance, this)) return;
}

void LoanTimer::OnDestroy() {
    rs::LeaveInstance(instance, this);
}

void LoanTimer::Start() {
    totalTime = PlayerPrefs::GetFloat(keys::totalTime);
    // A clock that was never counted (or was reset by a payment) starts from the time the game
    // has already been running.
    if (totalTime == 0.0f) totalTime = rs::Time::realtimeSinceStartup;
    StartCoroutine(Clock());
}

rs::Routine LoanTimer::Clock() {
    // The limit itself still counts: with waitTime 3 and a start from 0, the loop ends at 4. A
    // saved count already above waitTime skips it.
    while (totalTime <= waitTime) {
        co_await rs::WaitForSeconds(1.0f);
        totalTime += 1.0f;
        PlayerPrefs::SetFloat(keys::totalTime, totalTime);
    }
    while (!PlayerCanAnswer()) co_await rs::NextFrame{};
    if (SoundManager::instance) SoundManager::instance->Play("ring");
    StartAlarm();
}

// One hindrance is enough to hold the bell back. A controller, player or panel that does not exist
// counts as no hindrance.
bool LoanTimer::PlayerCanAnswer() {
    if (!GuidedPlay::FirstCarServed()) return false;
    if (AdManager::PlayerBusy() || rs::AdClient::showing()) return false;
    if (GameController* gc = GameController::instace) {
        if (gc->pumpInHand || gc->pumpInCar) return false;
        if (gc->player && (gc->player->cameraLock || gc->player->movementLock)) return false;
        if (gc->startGasPanel && gc->startGasPanel->activeInHierarchy()) return false;
        if (gc->levelUpPanel && gc->levelUpPanel->activeInHierarchy()) return false;
    }
    if (UIManagerGas* ui = UIManagerGas::instance) {
        for (const rs::Ref<rs::GameObject>* panel :
             {&ui->morgageNoticePanel, &ui->stationStickerPanel, &ui->wastePanel, &ui->monitorPanel})
            if (*panel && (*panel)->activeInHierarchy()) return false;
    }
    return true;
}

void LoanTimer::StartAlarm() {
    if (loanPanel) loanPanel->SetActive(true);
    if (loanPanelClose) loanPanelClose->interactable = false;
}

// Frees the close button but leaves the panel open. The zero is saved as well, so a later Start
// does not load the old count.
void LoanTimer::ResetLOanClock() {
    if (loanPanelClose) loanPanelClose->interactable = true;
    totalTime = 0.0f;
    PlayerPrefs::SetFloat(keys::totalTime, 0.0f);
}
