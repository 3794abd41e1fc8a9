// The interface controller's life and its start-up; the handlers live beside it, one file per
// screen (computer_panel.cpp, tutorial.cpp, settings_panel.cpp, waste_panel.cpp).
#include "station_ui/ui_manager_gas.h"

#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/object/singleton.h"
#include "platform/object/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"
#include "station_ui/ui_helpers.h"

void UIManagerGas::Awake() {
    if (!rs::TakeInstance(instance, this)) return;
    rewardHomes_ = game::RewardHomes::Of(RewardFlight());
}

void UIManagerGas::Start() {
    if (!keys::IsDone(keys::QualityShowed))
        station_ui::Show(qualityPanel, true);
    else
        rs::QualitySettings::SetQualityLevel(rs::PlayerPrefs::GetInt(keys::QualitySetting));
    if (rs::PlayerPrefs::HasKey(keys::username) && gasStationNameText)
        gasStationNameText->SetText(rs::PlayerPrefs::GetString(keys::username));
    // The reserve labels and bars show the saved reserve from the first frame on (the bars
    // would otherwise stay empty until the first filling or fuel order).
    CheckMonitor();
}

void UIManagerGas::OnDestroy() {
    rs::LeaveInstance(instance, this);
    // The panel that held the pause goes with the scene.
    rs::Time::ReleasePause(kSettingsPause);
}
