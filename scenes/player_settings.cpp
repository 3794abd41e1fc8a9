/*
 * Moves the settings between their int keys and the objects that obey them. Save writes the keys,
 * raises `version` and applies the global values. A watcher compares that number with the one it
 * last applied and, when they differ, loads the keys again and scales its walker's look speeds.
 * The struct is never handed to a watcher, so a change reaches the walker only once it is saved.
 */
#include "scenes/player_settings.h"

#include <algorithm>

#include "progress/pref_keys.h"
#include "platform/audio/audio_listener.h"
#include "platform/loop/settings.h"
#include "platform/object/game_object.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/screen_keyboard.h"

namespace {
// A stored value is brought into lo..hi: a saved look speed of 1000 reads as 300, and 5 reads as
// 25. `absent` is returned as given.
int Stored(std::string_view key, int absent, int lo, int hi) {
    if (!rs::PlayerPrefs::HasKey(key)) return absent;
    return std::clamp(rs::PlayerPrefs::GetInt(key), lo, hi);
}
}  // namespace

PlayerSettings PlayerSettings::Load() {
    PlayerSettings s;
    s.volume = Stored(keys::SoundVolume, 100, 0, 100);
    s.lookSpeedMouse = Stored(keys::LookSpeedMouse, 100, kMinLookSpeed, kMaxLookSpeed);
    s.lookSpeedTouch = Stored(keys::LookSpeedTouch, 100, kMinLookSpeed, kMaxLookSpeed);
    s.lookSpeedPad = Stored(keys::LookSpeedPad, 100, kMinLookSpeed, kMaxLookSpeed);
    s.invertLook = Stored(keys::InvertLook, 0, 0, 1) == 1;
    s.fullscreen = Stored(keys::Fullscreen, 0, 0, 1) == 1;
    s.keyboardAlways = Stored(keys::ScreenKeyboardAlways, 0, 0, 1) == 1;
    return s;
}

void PlayerSettings::Save() const {
    rs::PlayerPrefs::SetInt(keys::SoundVolume, volume);
    rs::PlayerPrefs::SetInt(keys::LookSpeedMouse, lookSpeedMouse);
    rs::PlayerPrefs::SetInt(keys::LookSpeedTouch, lookSpeedTouch);
    rs::PlayerPrefs::SetInt(keys::LookSpeedPad, lookSpeedPad);
    rs::PlayerPrefs::SetInt(keys::InvertLook, invertLook ? 1 : 0);
    rs::PlayerPrefs::SetInt(keys::Fullscreen, fullscreen ? 1 : 0);
    rs::PlayerPrefs::SetInt(keys::ScreenKeyboardAlways, keyboardAlways ? 1 : 0);
    // Raised after the keys are written, so a watcher that sees the new number loads the new
    // values.
    ++version;
    ApplyGlobal(true);
}

void PlayerSettings::ApplyGlobal(bool screen) const {
    rs::AudioListener::volume = soundOn ? static_cast<float>(volume) / 100.0f : 0.0f;
    if (screen) rs::Screen::fullScreen = fullscreen;
    rs::ScreenKeyboard::always = keyboardAlways;
}

void PlayerSettingsWatcher::Start() {
    // Shared by all watchers, so a later scene's Start doesn't ask for the fullscreen state again.
    static bool started = false;
    PlayerSettings::Load().ApplyGlobal(!started);
    started = true;
    Apply();
}

void PlayerSettingsWatcher::Update() {
    if (applied_ != PlayerSettings::version) Apply();
}

void PlayerSettingsWatcher::Apply() {
    auto* walker = GetComponent<rs::FirstPersonController>();
    // `applied_` stays unchanged here, so Update tries again each frame until there is a walker.
    if (!walker) return;
    // Read once, before the first scaling. Reading them again would compound the percentage: 2.0
    // at 150 percent gives 3.0, and the next save would give 4.5.
    if (!haveBase_) {
        // The speeds the scene gave the walker are 100 percent.
        baseMouse_ = walker->mouseLookSensitivity;
        baseTouch_ = walker->touchLookSensitivity;
        basePad_ = walker->padLookSpeed;
        haveBase_ = true;
    }
    PlayerSettings s = PlayerSettings::Load();
    walker->mouseLookSensitivity = baseMouse_ * static_cast<float>(s.lookSpeedMouse) / 100.0f;
    walker->touchLookSensitivity = baseTouch_ * static_cast<float>(s.lookSpeedTouch) / 100.0f;
    walker->padLookSpeed = basePad_ * static_cast<float>(s.lookSpeedPad) / 100.0f;
    walker->invertLook = s.invertLook;
    applied_ = PlayerSettings::version;
}
