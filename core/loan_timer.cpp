#include "core/loan_timer.h"

#include "platform/loop/time.h"
#include "platform/object/singleton.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"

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
    while (totalTime <= waitTime) {
        co_await rs::WaitForSeconds(1.0f);
        totalTime += 1.0f;
        PlayerPrefs::SetFloat(keys::totalTime, totalTime);
    }
    if (SoundManager::instance) SoundManager::instance->Play("ring");
    StartAlarm();
}

void LoanTimer::StartAlarm() {
    if (loanPanel) loanPanel->SetActive(true);
    if (loanPanelClose) loanPanelClose->interactable = false;
}

void LoanTimer::ResetLOanClock() {
    if (loanPanelClose) loanPanelClose->interactable = true;
    totalTime = 0.0f;
    PlayerPrefs::SetFloat(keys::totalTime, 0.0f);
}
