// Screens of the station interface that are not about trading: the quality choice, the mortgage
// notice and the naming of the station, the settings panel that pauses the game, the sound
// switch and the link buttons.
#include <string>

#include "ads/ad_manager.h"
#include "core/game_controller.h"
#include "platform/audio/audio_listener.h"
#include "platform/log/log.h"
#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/services/analytics.h"
#include "platform/services/web_opener.h"
#include "platform/store/player_prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "scenes/player_settings.h"
#include "scenes/sound_manager.h"
#include "station_ui/ui_helpers.h"
#include "station_ui/ui_manager_gas.h"

using rs::PlayerPrefs;
using station_ui::Show;

// Applies and stores the choice. Start checks the QualityShowed flag written here: once it is
// done, it sets the stored level instead of opening the quality panel.
void UIManagerGas::SetQuality(int no) {
    PlaySound("tap");
    Show(qualityButtonDone, true);
    rs::QualitySettings::SetQualityLevel(no);
    PlayerPrefs::SetInt(keys::QualityShowed, 1);
    PlayerPrefs::SetInt(keys::QualitySetting, no);
    rs::Analytics::CustomEvent("Quality", "Quality Selected= " + std::to_string(no) + ";");
    for (size_t i = 0; i < qualityButtons.size(); ++i) {
        rs::GameObject* b = qualityButtons[i].get();
        if (!b) continue;
        rs::Tweens::Kill(b->transform());
        // The chosen button goes to 1.0 in 0.3 s and then to 1.1 in 0.5 s. The others go to 1.0,
        // so one chosen earlier shrinks back.
        if (static_cast<int>(i) == no)
            rs::Tweens::NewSequence()
                .Append(rs::Tweens::Scale(b->transform(), 1.0f, 0.3f))
                .Append(rs::Tweens::Scale(b->transform(), 1.1f, 0.5f))
                .SetTarget(b);
        else
            rs::Tweens::Scale(b->transform(), 1.0f, 0.3f);
    }
}

void UIManagerGas::OnClickLogos(int no) {
    PlaySound("tap");
    PlayerPrefs::SetInt(keys::logo, no);
    for (auto& tick : allLogoTicks) Show(tick, false);
    // All ticks were cleared above, so a number outside the list, such as 3 with three ticks,
    // leaves none showing.
    if (no >= 0 && static_cast<size_t>(no) < allLogoTicks.size()) Show(allLogoTicks[static_cast<size_t>(no)], true);
    station_ui::SetInteractable(logoDoneButton, true);
}

// Only the notice's child is hidden here; morgageNoticePanel itself stays up until DoneNaming.
void UIManagerGas::AgreeMorgage() {
    Show(morgageNoticePanelChild, false);
    Show(stationStickerPanel, true);
}

void UIManagerGas::DoneNaming() {
    GameController* gc = GameController::instace;
    if (gc) Show(gc->footStepParent, true);
    Show(stationStickerPanel, false);
    Show(morgageNoticePanel, false);
    // Logo 0 is the default, stored only when OnClickLogos has not already saved a choice.
    if (!PlayerPrefs::HasKey(keys::logo)) PlayerPrefs::SetInt(keys::logo, 0);
    PlayerPrefs::SetString(keys::username, display ? display->text() : std::string());
    // The sign is set from the stored name, the same value Start reads in the next run.
    if (gasStationNameText) gasStationNameText->SetText(PlayerPrefs::GetString(keys::username));
    if (gc) gc->OpenGateAfterTutorial();
}

void UIManagerGas::OnClickSoundOnOff(bool soundOn) {
    PlaySound("tap");
    PlayerSettings::soundOn = soundOn;
    PlayerSettings::Load().ApplyGlobal(false);
}

void UIManagerGas::OpenSettings() {
    Show(settingsPanel, true);
    // The hold goes by name: CloseSettings and OnDestroy must release the same kSettingsPause, or
    // the game would stay paused.
    rs::Time::HoldPause(kSettingsPause);
}

void UIManagerGas::CloseSettings() {
    Show(settingsPanel, false);
    rs::Time::ReleasePause(kSettingsPause);
}

void UIManagerGas::OpenLink(std::string link) {
    PlaySound("tap");
    rs::Time::ReleasePause(kSettingsPause);
    rs::WebOpener::OpenURL(link);
}

void UIManagerGas::OnClickGet100Doller() {
    PlaySound("tap");
    Show(notHaveEnoughCashPanel, false);
    if (!AdManager::instance) return;
    // The number must be set before the show, since the ad pays whatever rewardNo holds then: 1 is
    // the 100 dollars, while the loan button uses 3.
    AdManager::instance->rewardNo = 1;
    AdManager::instance->ShowRewardedVideo();
}

void UIManagerGas::ShowBan() {}
