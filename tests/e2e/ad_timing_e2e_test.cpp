// Ads never cut into what the player is doing: the interval ad that falls due mid-action waits,
// driven with the player's inputs (the use key, taps on the screen's controls, typing, a held
// finger) through the automation protocol.
#include <map>
#include <string>

#include "start_fixture.h"

namespace {

class AdTimingE2E : public StartE2E {
protected:
    // Starts a game whose station opens at the guided play's `flags`, and closes the app-open ad;
    // returns the game time at which the station came in (the interval clock counts from there).
    double Start(const std::map<std::string, int>& flags) {
        rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
        for (auto& [k, v] : flags) rs::PlayerPrefs::SetInt(k, v);
        Boot(rs::AdMode::Instant);
        double at = UntilStation();
        CloseAd();
        return at;
    }
    // Runs until `seconds` of game time after the station came in.
    void RunTo(double stationAt, double seconds) {
        double left = stationAt + seconds - Loading()["time"].n;
        if (left > 0) Cmd("seconds " + std::to_string(left));
    }
    bool BarShown() { return HasPanel(State(), "AdLoadingPanel"); }
    bool AdShown() { return !Ads()["showing"].isNull(); }
    // Real seconds until the waiting bar comes, at most `limit`; -1 when it does not.
    double SecondsUntilBar(double limit) {
        double from = Loading()["realtime"].n;
        for (int f = 0; f < limit * 60; ++f) {
            if (BarShown()) return Loading()["realtime"].n - from;
            Cmd("frames 1");
        }
        return -1;
    }
    // Taps the screen where the control `name` is, as a finger would (a real press).
    void Tap(const std::string& name) {
        Json controls = Cmd("controls");
        for (auto& c : controls["controls"].a)
            if (c["name"].s == name) {
                Cmd("pointer down " + std::to_string(c["screen"][0].n) + " " + std::to_string(c["screen"][1].n));
                Cmd("frames 2");
                Cmd("pointer up");
                Cmd("frames 1");
                return;
            }
        ADD_FAILURE() << name << " is not on the screen";
    }
};

// The guided play at the computer, before any shelf is bought.
const std::map<std::string, int> kComputerReady = {{"GateTutorialFinished", 1}, {"DFrontCollided", 1},
                                                   {"Dfrontcolliderf", 1},      {"TrashMissionCollided", 1},
                                                   {"TranshVanished", 1},       {"QualityShowed", 1}};

}  // namespace

// The name typed before the ad is still there when it closes, the field still being edited.
TEST_F(AdTimingE2E, TheStationsNameBeingTypedOutlastsTheAd) {
    double stationAt = Start({});
    Cmd("click QualityButton1");
    Cmd("click QualityDoneButton");
    RunTo(stationAt, 80);
    Cmd("aim LeasePaper");
    Cmd("frames 1");
    Use();
    Cmd("click AgreeMortgageButton");
    Cmd("frames 2");
    Tap("StationNameField");
    Cmd("type Road");
    // Due at 90 s; while the name is being typed it waits, at most 20 s more.
    RunTo(stationAt, 105);
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(AdShown());
    double waited = SecondsUntilBar(10);
    ASSERT_GT(waited, 0) << "the ad comes once it has waited 20 s";
    EXPECT_NEAR(110.0, Loading()["time"].n - stationAt, 0.1);
    for (int f = 0; f < 60 * 4 && !AdShown(); ++f) Cmd("frames 1");
    ASSERT_TRUE(AdShown());
    Cmd("type x");  // typing behind the card goes nowhere
    Cmd("frames 3");
    Tap("AdCloseButton");  // a real tap on the card: the field keeps its editing
    Cmd("frames 3");
    ASSERT_FALSE(AdShown());
    Json typed = Cmd("type side");
    EXPECT_EQ("Roadside", typed["text"].s) << "the field was still being edited";
    Cmd("click NamingDoneButton");
    Cmd("frames 2");
    EXPECT_EQ("Roadside", Cmd("store get username")["value"].s);
}

// A tap on BUY just before the ad falls due buys the shelf; the ad waits a quiet second.
TEST_F(AdTimingE2E, AShelfBoughtAsTheAdFallsDueIsBoughtAndTheAdWaitsASecond) {
    double stationAt = Start(kComputerReady);
    Cmd("teleport ComputerPlace");
    Cmd("frames 2");
    Cmd("aim ComputerScreen");
    Cmd("frames 1");
    RunTo(stationAt, 89.9);
    Use();
    ASSERT_TRUE(HasPanel(State(), "MonitorPanel"));
    ASSERT_FALSE(Cmd("shop")["shelves"][0].b);
    int money = State()["money"].i();
    RunTo(stationAt, 89.98);
    Tap("BuyShelf1Button");
    EXPECT_LT(State()["money"].i(), money) << "the tap bought the shelf";
    EXPECT_TRUE(Cmd("shop")["shelves"][0].b);
    double waited = SecondsUntilBar(3);
    EXPECT_GE(waited, 0.9) << "a second without input first";
    EXPECT_LE(waited, 1.1);
}

// A finger held on the screen (a drag) keeps the ad back until it is lifted and a second passes.
TEST_F(AdTimingE2E, AHeldFingerKeepsTheAdBackUntilItIsLifted) {
    double stationAt = Start(kComputerReady);
    RunTo(stationAt, 85);
    Cmd("pointer down 1500 500");
    Cmd("frames 1");
    for (int i = 0; i < 10; ++i) {
        Cmd("pointer move " + std::to_string(1500 - 20 * i) + " 520");
        Cmd("seconds 1");
    }
    EXPECT_FALSE(BarShown()) << "due at 90 s, the drag still going at 95 s";
    Cmd("pointer up");
    double waited = SecondsUntilBar(3);
    EXPECT_GE(waited, 0.9);
    EXPECT_LE(waited, 1.1);
}

// The car wash's stage interstitial falls due while SPRAY is still held: it waits for the release.
TEST_F(AdTimingE2E, TheWashsStageAdWaitsUntilSprayIsLetGo) {
    Start(kComputerReady);
    rs::PlayerPrefs::SetInt(keys::Doller, 5000);
    ASSERT_TRUE(Cmd("load 2")["ok"].b);
    Cmd("seconds 1.5");
    Cmd("aim Monitor");
    Cmd("frames 1");
    Use();
    for (const char* kind : {"foamgun1", "watergun1", "drygun1"}) {
        if (std::string(kind) == "watergun1") Cmd("click WaterSectionButton");
        if (std::string(kind) == "drygun1") Cmd("click DryerSectionButton");
        for (const char* step : {"", "ConfirmPurchaseButton", "", "ConfirmSelectButton"})
            Cmd(std::string("click ") + (*step ? step : kind));
    }
    Cmd("click AllSetButton");
    Cmd("seconds 1.5");
    Cmd("teleport NormalPlayerSpawnPoint");
    Cmd("frames 2");
    Cmd("aim Body");
    Cmd("frames 1");
    Use();
    auto sprayThreeWheels = [&](const char* tool) {
        Cmd("click ToolButton");
        Cmd(std::string("click ") + tool);
        Cmd("frames 1");
        Cmd("teleport WashSpotLeft");
        Cmd("spray FrontLeft 2");
        Cmd("spray BackLeft 2");
        Cmd("teleport WashSpotRight");
        Cmd("spray FrontRight 2");
    };
    sprayThreeWheels("FoamTool1");
    Cmd("seconds 3");
    ASSERT_EQ("water", Cmd("carwash")["stage"].s);
    CloseAd();  // the first wash's ad after the foam, the player idle by then
    sprayThreeWheels("WaterTool1");
    Cmd("press FireButton");  // still spraying as the stage ends
    Cmd("seconds 5");
    EXPECT_EQ("dryer", Cmd("carwash")["stage"].s);
    EXPECT_FALSE(AdShown()) << "not while SPRAY is held";
    Cmd("release FireButton");
    Cmd("seconds 0.9");
    EXPECT_FALSE(AdShown()) << "a second of quiet first";
    Cmd("seconds 0.3");
    EXPECT_TRUE(AdShown());
}
