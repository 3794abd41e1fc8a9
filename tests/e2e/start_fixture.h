#pragma once
// The game as a player starts it: the start scene first, the station after the loading bar, the
// house-ad client in the mode the test asks for.
#include <ctime>
#include <filesystem>

#include "ads/ad_manager.h"
#include "platform/services/ad_client.h"
#include "platform/services/web_opener.h"
#include "progress/pref_keys.h"
#include "station_fixture.h"

class StartE2E : public StationE2E {
public:
    void SetUp() override {
        StationE2E::SetUp();
        rs::WebOpener::SetMode(rs::WebOpener::Mode::LogOnly);
        rs::WebOpener::Reset();
    }
    void TearDown() override {
        rs::AdClient::SetMode(rs::AdMode::House);
        rs::WebOpener::SetMode(rs::WebOpener::Mode::Launch);
        StationE2E::TearDown();
    }

protected:
    // Starts the game in the start scene, as a new run of it would.
    void Boot(rs::AdMode mode) {
        rs::Loop::Reset();
        rs::AdClient::SetMode(mode);
        Json j = Cmd("load 0");
        ASSERT_EQ(0, j["scene"].i());
    }
    // Empties the saved progress, as a first start of the game finds it.
    void EmptyStore() {
        rs::PlayerPrefs::CloseGlobal();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(rs::PlayerPrefs::OpenGlobal(dir_));
    }
    Json Ads() { return Cmd("ads"); }
    Json Loading() { return Cmd("loading"); }
    // Runs until the station is in; returns the game time of the switch.
    double UntilStation(double limit = 8) {
        for (double t = 0; t < limit; t += 1.0 / 60) {
            Json l = Loading();
            if (l["scene"].i() == 1) return l["time"].n;
            Cmd("frames 1");
        }
        ADD_FAILURE() << "the station never came";
        return -1;
    }
    // Closes the house ad on screen with its close button, as soon as it offers one.
    void CloseAd() {
        for (int i = 0; i < 60 * 30 && Ads()["showing"].isNull(); ++i) Cmd("frames 1");
        ASSERT_FALSE(Ads()["showing"].isNull()) << "no ad came";
        for (int i = 0; i < 60 * 30; ++i) {
            std::string r = Raw("click AdCloseButton");
            if (Json::Parse(r)["ok"].b) break;
            Cmd("frames 1");
        }
        Cmd("frames 3");
        EXPECT_TRUE(Ads()["showing"].isNull());
    }
    static std::tm Local(int daysFromToday) {
        std::time_t t = std::time(nullptr) + static_cast<std::time_t>(daysFromToday) * 86400;
        std::tm tm{};
        localtime_r(&t, &tm);
        return tm;
    }
};
