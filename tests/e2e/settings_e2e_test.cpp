// The settings a PC player expects, on the real station: what an absent key leaves as it was,
// each control saving its key and taking effect at once, and a new start taking them back.
#include "core/game_controller.h"
#include "pad_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_keyboard.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "scenes/player_settings.h"

namespace {

class SettingsE2E : public PadE2E {
protected:
    void TearDown() override {
        PlayerSettings::soundOn = true;
        rs::AudioListener::volume = 1.0f;
        rs::Screen::fullScreen = false;
        rs::ScreenKeyboard::always = false;
        PadE2E::TearDown();
    }
    void Open() {
        StartStation({{"TutorialFinished", 1}, {"QualityShowed", 1}, {"GateTutorialFinished", 1}});
        Cmd("frames 2");
        Cmd("click SettingsButton");
        Cmd("frames 1");
    }
    int Stored(const std::string& key) {
        Json v = Cmd("store get " + key);
        return v["exists"].b ? v["value"].i() : -1;
    }
    // The slider called `name` on the open settings panel (null, and a failure, when not shown).
    rs::Slider* Slider(const char* name) {
        rs::GameObject* g = rs::FindByName(name);
        EXPECT_NE(nullptr, g) << name << " is not shown";
        return g ? g->GetComponent<rs::Slider>() : nullptr;
    }
    // A finger pressed on the slider at `share` of its length (0 left end, 1 right end).
    void TouchSlider(const char* name, float share) {
        auto* rt = rs::FindByName(name)->GetComponent<rs::RectTransform>();
        rs::Rect r = rt->WorldRect();
        rs::Vec2 at = rt->canvas()->CanvasToScreen({r.x + r.width * share, r.y + r.height / 2});
        Cmd("pointer down " + std::to_string(at.x) + " " + std::to_string(at.y));
        Cmd("frames 1");
        Cmd("pointer up");
        Cmd("frames 1");
    }
};

}  // namespace

TEST_F(SettingsE2E, AbsentKeysLeaveTheGameAsItWas) {
    Open();
    for (const char* key : {"SoundVolume", "LookSpeedMouse", "LookSpeedTouch", "LookSpeedPad", "InvertLook", "Fullscreen",
                            "ScreenKeyboardAlways"})
        EXPECT_EQ(-1, Stored(key)) << key << " is written only when changed";
    EXPECT_FLOAT_EQ(1.0f, rs::AudioListener::volume);
    rs::FirstPersonController* w = Walker();
    rs::FirstPersonController fresh;
    EXPECT_FLOAT_EQ(fresh.mouseLookSensitivity, w->mouseLookSensitivity);
    EXPECT_FLOAT_EQ(fresh.touchLookSensitivity, w->touchLookSensitivity);
    EXPECT_FLOAT_EQ(fresh.padLookSpeed, w->padLookSpeed);
    EXPECT_FALSE(w->invertLook);
    EXPECT_FALSE(rs::Screen::fullScreen);
    ASSERT_NE(nullptr, Slider("VolumeSlider"));
    EXPECT_EQ(100, Slider("VolumeSlider")->value());
}

TEST_F(SettingsE2E, EachControlSavesItsKeyAndTakesEffect) {
    Open();
    // The volume under a finger; the sound switch mutes and gives it back.
    TouchSlider("VolumeSlider", 0.4f);
    EXPECT_EQ(40, Stored("SoundVolume"));
    EXPECT_NEAR(0.4f, rs::AudioListener::volume, 1e-4f);
    Cmd("click SoundToggle");
    EXPECT_FLOAT_EQ(0.0f, rs::AudioListener::volume) << "the sound switch keeps its meaning";
    Cmd("click SoundToggle");
    EXPECT_NEAR(0.4f, rs::AudioListener::volume, 1e-4f);

    // The look page with the pad: the ring on a slider, right steps it.
    Cmd("click SettingsTabLook");
    rs::FirstPersonController* w = Walker();
    const float padBefore = w->padLookSpeed;
    FocusOn("PadLookSlider");
    Tap("dpright");
    Tap("dpright");
    EXPECT_EQ(110, Stored("LookSpeedPad"));
    Cmd("frames 1");
    EXPECT_NEAR(padBefore * 1.1f, w->padLookSpeed, 1e-3f);
    EXPECT_EQ("SettingsCanvas/SettingsPanel/Card/SettingsLookPage/PadLookSlider", Focused())
        << "left and right on a slider do not move the ring";
    TouchSlider("MouseLookSlider", 1.0f);
    EXPECT_EQ(PlayerSettings::kMaxLookSpeed, Stored("LookSpeedMouse"));
    PressWithPad("InvertLookToggle");
    EXPECT_EQ(1, Stored("InvertLook"));
    Cmd("frames 1");
    EXPECT_TRUE(w->invertLook);

    Cmd("click SettingsTabScreen");
    Cmd("click FullscreenToggle");
    EXPECT_EQ(1, Stored("Fullscreen"));
    EXPECT_TRUE(rs::Screen::fullScreen) << "the window is asked for the whole screen";
    Cmd("click KeyboardToggle");
    EXPECT_EQ(1, Stored("ScreenKeyboardAlways"));
    EXPECT_TRUE(rs::ScreenKeyboard::always);

    // A new start takes them all back, and shows them.
    Cmd("load 1");
    Cmd("frames 2");
    w = Walker();
    rs::FirstPersonController fresh;
    EXPECT_NEAR(fresh.mouseLookSensitivity * 3.0f, w->mouseLookSensitivity, 1e-4f);
    EXPECT_NEAR(fresh.padLookSpeed * 1.1f, w->padLookSpeed, 1e-3f);
    EXPECT_TRUE(w->invertLook);
    EXPECT_NEAR(0.4f, rs::AudioListener::volume, 1e-4f);
    Cmd("click SettingsButton");
    Cmd("frames 1");
    ASSERT_NE(nullptr, Slider("VolumeSlider"));
    EXPECT_EQ(40, Slider("VolumeSlider")->value());
    Cmd("click SettingsTabScreen");
    EXPECT_TRUE(rs::FindByName("FullscreenToggle")->GetComponent<rs::Toggle>()->isOn());
}

TEST_F(SettingsE2E, OutOfRangeValuesAreBroughtIntoRange) {
    rs::PlayerPrefs::SetInt("SoundVolume", 250);
    rs::PlayerPrefs::SetInt("LookSpeedTouch", -5);
    rs::PlayerPrefs::SetInt("InvertLook", 7);
    Open();
    ASSERT_NE(nullptr, Slider("VolumeSlider"));
    EXPECT_EQ(100, Slider("VolumeSlider")->value());
    Cmd("click SettingsTabLook");
    ASSERT_NE(nullptr, Slider("TouchLookSlider"));
    EXPECT_EQ(PlayerSettings::kMinLookSpeed, Slider("TouchLookSlider")->value());
    EXPECT_TRUE(Walker()->invertLook);
}
