// The loan panel and the settings panel on the real station, through the protocol.
#include <cstdlib>
#include <string>

#include "core/game_controller.h"
#include "core/loan_timer.h"
#include "fuel/car_ai.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/sound_manager.h"
#include "start_fixture.h"

namespace {

const std::map<std::string, StationE2E::Pref> kPlaying = {
    {"GateTutorialFinished", 1}, {"DFrontCollided", 1},       {"Dfrontcolliderf", 1}, {"TranshVanished", 1},
    {"TutorialFinished", 1},     {"gasCarTuto", 1},           {"CurrentGasReserved", 100}, {"QualityShowed", 1}};

// False also when the name is not found or the object has no Button, so a false result alone does
// not prove that the button is there.
bool Interactable(const char* name) {
    rs::GameObject* g = rs::FindByName(name);
    return g && g->GetComponent<rs::Button>() && g->GetComponent<rs::Button>()->interactable;
}

}  // namespace

TEST_F(StationE2E, AnInstalmentNeedsTwoThousandDollars) {
    struct Case {
        int money;
        bool paid;
    } cases[] = {{1999, false}, {2000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        TearDown();
        SetUp();
        auto prefs = kPlaying;
        prefs["Doller"] = c.money;
        StartStation(prefs);
        Cmd("click LoanButton");
        Cmd("frames 1");
        ASSERT_TRUE(HasPanel(State(), "LoanPanel"));
        Cmd("click PayLoanButton");
        Cmd("frames 1");
        Json s = State();
        EXPECT_EQ(c.paid ? 0 : 1999, s["money"].i());
        EXPECT_EQ(!c.paid, HasPanel(s, "NotHaveEnoughCashPanel")) << "a short payment says so";
        Json paid = Cmd("store get LoanPaidAmount");
        EXPECT_EQ(c.paid, paid["exists"].b);
        if (c.paid) {
            EXPECT_EQ(2000, paid["value"].i());
        }
        EXPECT_FLOAT_EQ(c.paid ? 0.02f : 0.0f, GameController::instace->loanPaidFiller->fillAmount());
        EXPECT_EQ(c.paid ? "$2000 of $100000 repaid" : "$0 of $100000 repaid",
                  rs::FindByName("LoanPaidText")->GetComponent<rs::Text>()->text());
        Cmd("click LoanCloseButton");
        Cmd("frames 1");
        EXPECT_FALSE(HasPanel(State(), "LoanPanel"));
    }
}

// Starts with the loan clock already at 901, so the panel is open and the bell ringing without a
// click. The close button stays off until an instalment is paid.
TEST_F(StationE2E, AClockSavedPastTheReminderRingsAtStartAndHoldsThePanelOpenUntilPaid) {
    auto prefs = kPlaying;
    prefs["totalTime"] = 901.0f;
    prefs["Doller"] = 2500;
    StartStation(prefs);
    Json s = State();
    EXPECT_TRUE(HasPanel(s, "LoanPanel"));
    EXPECT_TRUE(SoundManager::instance->Find("ring")->source->isPlaying());
    EXPECT_FALSE(Interactable("LoanCloseButton"));
    // Here a refusal is the expected answer, so the raw reply is parsed and its "ok" read
    // directly.
    EXPECT_FALSE(Json::Parse(Raw("click LoanCloseButton"))["ok"].b) << "the panel cannot be closed yet";
    // The rest of the screen still plays: the first car comes and can be served meanwhile.
    s = RunUntil([](const Json& st) { return st["cars"].i() > 0; }, 10);
    EXPECT_EQ(1, s["cars"].i());
    Cmd("click PayLoanButton");
    Cmd("frames 1");
    // 2500 less the 2000 instalment.
    EXPECT_EQ(500, State()["money"].i());
    EXPECT_TRUE(Interactable("LoanCloseButton"));
    // Paying also puts the saved clock back to zero, and the close button works again.
    EXPECT_EQ(0.0, Cmd("store get totalTime")["value"].n);
    Cmd("click LoanCloseButton");
    Cmd("frames 1");
    EXPECT_FALSE(HasPanel(State(), "LoanPanel"));
}

// Notes the car, the clocks and the customer count, leaves the settings open for 60 seconds and
// compares. Closing them must set everything going again.
TEST_F(StationE2E, WithTheSettingsOpenForAMinuteNothingMoves) {
    StartStation(kPlaying);
    Json s = RunUntil([](const Json& st) { return st["cars"].i() > 0; }, 10, 0.5);
    ASSERT_EQ(1, s["cars"].i());
    Cmd("seconds 1");
    std::vector<rs::GameObject*> cars = rs::FindGameObjectsWithTag("Car");
    ASSERT_EQ(1u, cars.size());
    // Held as a Ref so that the check after the minute can tell whether the car still exists
    // before its position is read.
    rs::Ref<rs::GameObject> car(cars[0]);
    // These values must be taken before the settings open, since they are what the frozen minute
    // is measured against.
    rs::Vec3 carAt = car->transform()->position();
    float clock = LoanTimer::instance->totalTime;
    double time = State()["time"].n;
    int customers = State()["customers"].i();

    Cmd("click SettingsButton");
    Cmd("seconds 60");
    s = State();
    EXPECT_TRUE(HasPanel(s, "SettingsPanel"));
    // Compared exactly: a stopped clock adds nothing, so no tolerance is needed.
    EXPECT_EQ(time, s["time"].n) << "game time stands still";
    EXPECT_EQ(1, s["cars"].i()) << "no car came";
    EXPECT_EQ(customers, s["customers"].i()) << "no customer came";
    ASSERT_TRUE(car);
    EXPECT_LT(rs::Distance(carAt, car->transform()->position()), 1e-4f) << "the car stood still";
    EXPECT_FLOAT_EQ(clock, LoanTimer::instance->totalTime) << "the loan clock did not count";

    Cmd("click SettingsCloseButton");
    // Movement after closing shows that the car was held by the panel and had not simply come to a
    // stop.
    Cmd("seconds 3");
    EXPECT_FALSE(HasPanel(State(), "SettingsPanel"));
    EXPECT_GT(rs::Distance(carAt, car->transform()->position()), 0.5f) << "the car drives on";
    EXPECT_GT(LoanTimer::instance->totalTime, clock);
}

// The loan bell waits for a moment the player can answer it: not during the guided play up to
// the first served car, not while the nozzle is out of its holder, and not within a second of a
// press. Then it rings as before, with the panel held open.
class LoanBellE2E : public StationE2E {
protected:
    bool BellRang() {
        Json played = Cmd("sounds")["played"];
        return played.has("ring") && played["ring"].i() > 0;
    }
    bool Reminded() { return HasPanel(State(), "LoanPanel"); }
    // Fills the car at the pump with its whole order and lets go of the fill button.
    void FillTheCar() {
        PutNozzleIntoCar();
        Json s = State();
        ASSERT_TRUE(s["pumpInCar"].b);
        Cmd("hold FullButton " + std::to_string(std::abs(s["currentCar"]["order"].i())));
        ASSERT_TRUE(State()["currentCar"].isNull()) << "the car was served";
    }
    void WaitForACarAtThePump() {
        Json s = RunUntil([](const Json& st) { return !st["currentCar"].isNull() && st["currentCar"]["waited"].n > 0; },
                          70);
        ASSERT_FALSE(s["currentCar"].isNull()) << "no car came to the pump";
    }
};

TEST_F(LoanBellE2E, WaitsThroughTheGuidedPlayUntilTheFirstCarIsServed) {
    // Everything bought, the service not yet started, and the clock past the reminder time.
    StartStation({{"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1},
                  {"TrashMissionCollided", 1}, {"TranshVanished", 1}, {"shelvepurchased", 1}, {"gaspurchased", 1},
                  {"drinkpurchased", 1}, {"QualityShowed", 1}, {"Doller", 40}, {"CurrentGasReserved", 100},
                  {"totalTime", 901.0f}});
    Cmd("seconds 2");
    EXPECT_FALSE(Reminded()) << "the guided play goes on";
    Cmd("teleport GasMissionPoint");
    Cmd("frames 3");
    Cmd("click StartGasStationServiceButton");
    Cmd("frames 1");
    ASSERT_EQ("Cars are approaching", State()["instruction"].s);
    ASSERT_NO_FATAL_FAILURE(WaitForACarAtThePump());
    TakeNozzle();
    ASSERT_NO_FATAL_FAILURE(FillTheCar());
    EXPECT_FALSE(Reminded()) << "not in the moment of the release";
    EXPECT_FALSE(BellRang());
    Cmd("seconds 1.5");
    EXPECT_TRUE(Reminded()) << "a quiet second after the first car";
    EXPECT_TRUE(BellRang());
    EXPECT_FALSE(Interactable("LoanCloseButton")) << "held open until paid, as before";
}

TEST_F(LoanBellE2E, WaitsWhileTheNozzleIsOutOfItsHolder) {
    auto prefs = kPlaying;
    prefs["totalTime"] = 860.0f;
    StartStation(prefs);
    ASSERT_NO_FATAL_FAILURE(WaitForACarAtThePump());
    ASSERT_LT(LoanTimer::instance->totalTime, 900.0f) << "the car came after the reminder time";
    TakeNozzle();
    while (LoanTimer::instance->totalTime <= 900.0f) Cmd("seconds 0.5");
    Cmd("seconds 2");
    EXPECT_FALSE(Reminded()) << "the nozzle is in hand";
    ASSERT_NO_FATAL_FAILURE(FillTheCar());
    Cmd("seconds 1.5");
    EXPECT_TRUE(Reminded());
    EXPECT_TRUE(BellRang());
}

// The ad path of the loan and of the not-enough-cash panel, with the game started as a player
// starts it (the ad manager lives in the start scene).
class AdPaymentE2E : public StartE2E {};

TEST_F(AdPaymentE2E, AWatchedAdPaysAnInstalmentAndFreesTheLoanPanel) {
    // Preferences are written directly, and before Boot, so that the game finds them when it
    // starts.
    for (auto& [k, v] : kPlaying)
        if (auto* i = std::get_if<int>(&v)) rs::PlayerPrefs::SetInt(k, *i);
    rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
    // 300 is below the 2000 price, so money could not have paid the instalment checked below.
    rs::PlayerPrefs::SetInt(keys::Doller, 300);
    rs::PlayerPrefs::SetFloat(keys::totalTime, 950.0f);
    Boot(rs::AdMode::Instant);
    UntilStation();
    Cmd("frames 3");
    ASSERT_TRUE(HasPanel(State(), "LoanPanel")) << "the bell rang at once";
    ASSERT_FALSE(Interactable("LoanCloseButton"));
    // The ad button becomes usable some frames after the start, so it is polled for up to 600
    // frames and the loop ends as soon as it is ready.
    for (int i = 0; i < 600 && !Interactable("LoanAdButton"); ++i) Cmd("frames 1");
    ASSERT_TRUE(Interactable("LoanAdButton")) << "a rewarded ad was never ready";
    Cmd("click LoanAdButton");
    CloseAd();
    Cmd("frames 3");
    // A watched ad counts for the same 2000 as a cash instalment and resets the clock in the same
    // way.
    EXPECT_EQ(2000, Cmd("store get LoanPaidAmount")["value"].i());
    EXPECT_EQ(0.0, Cmd("store get totalTime")["value"].n);
    EXPECT_EQ(300, State()["money"].i()) << "an ad payment costs no money";
    EXPECT_TRUE(Interactable("LoanCloseButton"));
    Cmd("click LoanCloseButton");
    Cmd("frames 1");
    EXPECT_FALSE(HasPanel(State(), "LoanPanel"));
}

// Level is decided before money: level 2 with 5000 dollars still gets the no-level panel. At level
// 3, 299 dollars brings the not-enough-cash panel and 300 the purchase offer.
TEST_F(StationE2E, TheCarWashMarkerOffersTheCarWashFromLevelThreeWithThreeHundredDollars) {
    struct Case {
        int level, money;
        const char* panel;
    } cases[] = {
        {2, 5000, "CarWashPurchasePanelNoLevel"}, {3, 299, "NotHaveEnoughCashPanel"}, {3, 300, "CarWashPurchasePanel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        TearDown();
        SetUp();
        auto prefs = kPlaying;
        prefs["Level"] = c.level;
        prefs["Doller"] = c.money;
        StartStation(prefs);
        Cmd("frames 2");
        ASSERT_NE(nullptr, rs::FindByName("CarWashMission")) << "the marker shows while the car wash is not bought";
        Cmd("teleport CarWashMissionVolume");
        Cmd("frames 3");
        // All three names are checked each time, so a second panel shown beside the right one
        // fails as surely as a wrong one.
        for (const char* p : {"CarWashPurchasePanelNoLevel", "NotHaveEnoughCashPanel", "CarWashPurchasePanel"})
            EXPECT_EQ(std::string(p) == c.panel, rs::FindByName(p) != nullptr) << p;
    }
}

// The offer says what building the car wash takes and what comes with it, and building it takes
// what it said: a player at $400 who reads it knows why the money moves as it does.
TEST_F(StationE2E, TheCarWashOfferSaysWhatBuildingItTakes) {
    auto prefs = kPlaying;
    prefs["Level"] = 3;
    prefs["Doller"] = 400;
    StartStation(prefs);
    Cmd("frames 2");
    Cmd("teleport CarWashMissionVolume");
    Cmd("frames 3");
    const std::string words = Cmd("ui CarWashPurchasePanel/Card/Message")["text"].s;
    const size_t at = words.find("costs $");
    ASSERT_NE(std::string::npos, at) << words;
    const int price = std::stoi(words.substr(at + 7));
    EXPECT_NE(std::string::npos, words.find("$1500")) << "the first visit's money is announced: " << words;
    Cmd("click BuyCarWashButton");
    Cmd("frames 1");
    EXPECT_EQ(400 - price, Cmd("store get Doller")["value"].i());
}

// Without a working ad network the failed loads repeat without end; none of them may undo the
// pause the settings panel holds, nor may an ad that fails to show. Closing the panel resumes.
TEST_F(AdPaymentE2E, TheSettingsPanelHoldsItsPauseWhileAdsKeepFailing) {
    for (rs::AdMode mode : {rs::AdMode::None, rs::AdMode::FailShow}) {
        SCOPED_TRACE(mode == rs::AdMode::None ? "none" : "fail-show");
        rs::PlayerPrefs::SetFloat(keys::totalTime, 0.0f);
        for (auto& [k, v] : kPlaying)
            if (auto* i = std::get_if<int>(&v)) rs::PlayerPrefs::SetInt(k, *i);
        rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
        Boot(mode);
        UntilStation();
        Cmd("seconds 6");  // past the app-open ad's moment; the loads have failed or come in
        Cmd("click SettingsButton");
        Cmd("frames 1");
        ASSERT_TRUE(HasPanel(State(), "SettingsPanel"));
        const double time = State()["time"].n;
        const float clock = LoanTimer::instance->totalTime;
        // What the other screens ask of the ads while the panel is up (here they only fail).
        AdManager::instance->ShowRewardedVideo();
        AdManager::instance->ShowInterstitialAd();
        Cmd("frames 90");
        Cmd("seconds 10");
        EXPECT_EQ(time, State()["time"].n) << "game time stands still behind the panel";
        EXPECT_FLOAT_EQ(clock, LoanTimer::instance->totalTime) << "the loan clock did not count";
        EXPECT_EQ(0, Ads()["timeScale"].n);
        EXPECT_TRUE(Ads()["showing"].isNull());

        Cmd("click SettingsCloseButton");
        Cmd("seconds 1");
        EXPECT_NEAR(time + 1, State()["time"].n, 0.05) << "the game runs again";
        EXPECT_EQ(1, Ads()["timeScale"].n);
    }
}
