/*
 * Drives the whole game from its start scene through text commands and checks the JSON replies,
 * the saved store and the screen. A test writes its saved values first, then Boot resets the loop
 * and loads scene 0, UntilStation steps frames until scene 1 is in, and CloseAd clears the ad that
 * follows. The store outlives Boot, so booting twice plays two runs of the game on one save, and a
 * case that needs a first start must call EmptyStore before it. Game time, the time scale and the
 * ad client's state are read back between steps to pin down when things happen.
 */
#include <cmath>

#include "carwash/ui_manager_car.h"
#include "content/start/start_scene.h"
#include "platform/loop/settings.h"
#include "platform/object/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "start_fixture.h"

TEST_F(StartE2E, TheFirstStartAsksTheAgeOnceAndALaterStartTagsFromTheAnswer) {
    struct Case {
        int daysFromToday;  // of the birthday, 18 years ago
        const char* stored;
        bool tag;
    };
    // The answer turns on the 18th birthday itself. Born 18 years ago today stores "true" and
    // leaves ads untagged; born 18 years ago tomorrow is still 17, stores "false" and tags ads as
    // child-directed.
    const Case cases[] = {{0, "true", false}, {1, "false", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The first case leaves an answer in the store, which would skip the question in the
        // second. The wrapper is needed because an ASSERT inside a helper ends only that helper.
        ASSERT_NO_FATAL_FAILURE(EmptyStore());
        Boot(rs::AdMode::Instant);
        Cmd("frames 2");
        Json a = Ads();
        ASSERT_TRUE(a["ageAsked"].b);
        EXPECT_FALSE(a["ageDoneEnabled"].b);
        // Ten seconds is more than twice the 4.5 seconds a load takes, so still being in scene 0
        // shows that loading waits for the answer.
        Cmd("seconds 10");
        EXPECT_EQ(0, Loading()["scene"].i()) << "nothing loads until the question is answered";
        EXPECT_FALSE(Ads()["initialized"].b) << "the client is not started before the answer";

        std::tm birth = Local(c.daysFromToday);
        int thisYear = Local(0).tm_year + 1900;
        // The year comes from the shifted date, not from today. On 31 December the second case's
        // birthday falls on 1 January, so its birth year is one later and the year option below
        // drops from 19 to 18.
        int birthYear = birth.tm_year + 1900 - 18;
        // Option 0 of each list is a placeholder, so months and days count from 1. The year list
        // starts with this year at option 1 and runs backwards: a difference of 18 years is option
        // 18 + 1 = 19.
        const std::pair<std::string, int> lists[] = {{"MonthDropdown", birth.tm_mon + 1},
                                                     {"DateDropdown", birth.tm_mday},
                                                     {"YearDropdown", thisYear - birthYear + 1}};
        for (auto& [name, index] : lists) {
            EXPECT_FALSE(Ads()["ageDoneEnabled"].b) << "done is disabled before " << name;
            Cmd("choose " + name + " " + std::to_string(index));
        }
        EXPECT_TRUE(Ads()["ageDoneEnabled"].b);
        Cmd("choose DateDropdown 0");
        EXPECT_FALSE(Ads()["ageDoneEnabled"].b) << "back on a placeholder";
        // Raw returns the reply as text, so the refusal can be parsed and checked here.
        Json refused = Json::Parse(Raw("click AgeDoneButton"));
        EXPECT_FALSE(refused["ok"].b) << "a disabled button takes no press";
        Cmd("choose DateDropdown " + std::to_string(birth.tm_mday));
        Cmd("click AgeDoneButton");
        Cmd("frames 2");
        Json v = Cmd("store get MoreThan13");
        // The answer is saved as the text "true" or "false", not as an int, which is why the other
        // tests write it with SetString.
        EXPECT_EQ("string", v["type"].s);
        EXPECT_EQ(c.stored, v["value"].s);
        a = Ads();
        EXPECT_EQ(c.tag, a["childDirected"].b);
        EXPECT_FALSE(a["ageAsked"].b);
        EXPECT_TRUE(a["initialized"].b);
        Json l = Loading();
        EXPECT_TRUE(l["barShown"].b);
        EXPECT_EQ(1, l["loading"].i());

        // The next run of the game skips the question and starts with the stored answer.
        Boot(rs::AdMode::Instant);
        Cmd("frames 2");
        a = Ads();
        EXPECT_FALSE(a["ageAsked"].b);
        EXPECT_EQ(c.tag, a["childDirected"].b);
        // Loading is already under way two frames after the boot, with no press from the player.
        EXPECT_EQ(1, Loading()["loading"].i());
        EXPECT_GT(UntilStation(), 0);
    }
}

TEST_F(StartE2E, TheStationLoadTakesFourAndAHalfSecondsWithTheBarFullFromNineTenths) {
    // With an answer already stored the question is skipped, so loading starts with the boot and
    // the time measured below holds no waiting.
    rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
    Boot(rs::AdMode::Instant);
    double start = Loading()["time"].n;
    bool full = false;
    int fullFrames = 0;
    double last = 0;
    // Eight seconds at 60 frames a second is only a limit; the loop normally ends at the scene
    // switch.
    for (int f = 0; f < 60 * 8; ++f) {
        Cmd("frames 1");
        Json l = Loading();
        // Tested before the bar is read, so the frame that has already switched scene is not
        // counted as a frame of the full bar.
        if (l["scene"].i() == 1) break;
        double bar = l["barFill"].n;
        if (!full && bar == 1.0) {
            full = true;
            // One frame moves the progress by about 0.0033, far more than this tolerance, so the
            // first full frame must be the very one in which the progress arrives at 0.9.
            EXPECT_NEAR(0.9, l["smoothed"].n, 2e-6) << "the bar is full from 0.9 on";
        }
        if (full) {
            EXPECT_EQ(1.0, bar) << "at " << l["time"].n;
            ++fullFrames;
        } else {
            // Below 0.9 the bar is the smoothed progress unscaled, so it ends with a step from 0.9
            // to 1.0. That step is handled in the branch above and escapes the check against
            // jumps.
            EXPECT_EQ(l["smoothed"].n, bar) << "the bar shows the smoothed progress";
            EXPECT_GE(bar, last);
            // The progress grows by at most 0.2 a second, that is 0.2 / 60 a frame; the small
            // addition allows for rounding.
            EXPECT_LE(bar - last, 0.2 / 60 + 1e-5) << "the bar never jumps";
            last = bar;
        }
    }
    double took = Loading()["time"].n - start;
    EXPECT_EQ(1, Loading()["scene"].i());
    EXPECT_TRUE(full);
    EXPECT_GE(fullFrames, 1) << "the full bar is seen before the switch";
    // At 0.2 a second the progress needs 0.9 / 0.2 = 4.5 seconds. The upper bound leaves six
    // frames for the full bar and the switch.
    EXPECT_GE(took, 4.5);
    EXPECT_LT(took, 4.6);
    Cmd("frames 1");  // the station starts in the first frame after the switch
    EXPECT_TRUE(State()["station"].b);
}

TEST_F(StartE2E, IntervalAdComesAfterNinetySecondsOfPlayAndFreezesTheStationUntilClosed) {
    // The progress stored here puts the station past the guided play with fuel in reserve, so cars
    // arrive and there is something to freeze.
    rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
    for (auto& [k, v] : std::map<std::string, int>{{"GateTutorialFinished", 1},
                                                  {"DFrontCollided", 1},
                                                  {"Dfrontcolliderf", 1},
                                                  {"TranshVanished", 1},
                                                  {"TutorialFinished", 1},
                                                  {"CurrentGasReserved", 100}})
        rs::PlayerPrefs::SetInt(k, v);
    Boot(rs::AdMode::Instant);
    double stationAt = UntilStation();
    CloseAd();  // the app-open ad, five seconds after the client started
    auto overlay = [&] { return HasPanel(State(), "AdLoadingPanel"); };
    // Runs to 89.9 seconds after the station came in, less the time already spent on the app-open
    // ad: with 2 seconds gone, 87.9 are left.
    Cmd("seconds " + std::to_string(stationAt + 89.9 - Loading()["time"].n));
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(Ads()["showing"].isNull());
    double shownAt = -1;
    // Single frames from here give the moment to within a frame. Half a second of them reaches
    // past the 90-second mark, and -1 stands for not seen yet.
    for (int f = 0; f < 30 && shownAt < 0; ++f) {
        Cmd("frames 1");
        if (overlay()) shownAt = Loading()["time"].n;
    }
    ASSERT_GT(shownAt, 0) << "no overlay";
    EXPECT_NEAR(90.0, shownAt - stationAt, 0.05);
    double requestAt = -1;
    for (int f = 0; f < 60 * 4 && requestAt < 0; ++f) {
        Cmd("frames 1");
        if (!overlay()) requestAt = Loading()["time"].n;
    }
    // The overlay stays for 3.0 / 1.15, about 2.61 seconds of game time, and its closing is taken
    // as the moment the ad is requested.
    EXPECT_NEAR(3.0 / 1.15, requestAt - shownAt, 0.05);
    Cmd("frames 3");
    Json a = Ads();
    ASSERT_FALSE(a["showing"].isNull()) << "the interstitial is on screen";
    EXPECT_EQ("interstitial", a["showing"]["format"].s);
    EXPECT_EQ(0, a["timeScale"].n);
    EXPECT_TRUE(a["audioPaused"].b);
    EXPECT_TRUE(HasPanel(State(), "HouseAdCanvas"));

    // Behind the ad nothing moves: not the cars, not the loan clock.
    double loanClock = Cmd("store get totalTime")["value"].n;
    Json before = State();
    Json cars = Cmd("objects Car");
    // An empty list would make the position comparison below pass without comparing anything.
    ASSERT_GT(cars["objects"].a.size(), 0u) << "cars are in the station";
    Cmd("seconds 5");
    Json after = State();
    // Compared exactly, without a tolerance: at time scale 0 not even one frame's worth of game
    // time may be added.
    EXPECT_EQ(before["time"].n, after["time"].n);
    EXPECT_EQ(before["cars"].i(), after["cars"].i());
    EXPECT_EQ(loanClock, Cmd("store get totalTime")["value"].n) << "the loan clock stood still";
    Json carsAfter = Cmd("objects Car");
    // Cars are paired by index below, so the lists must have the same length before they are read
    // side by side.
    ASSERT_EQ(cars["objects"].a.size(), carsAfter["objects"].a.size());
    for (size_t i = 0; i < cars["objects"].a.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(cars["objects"][i]["position"][k].n, carsAfter["objects"][i]["position"][k].n);

    CloseAd();
    a = Ads();
    EXPECT_EQ(1, a["timeScale"].n);
    EXPECT_FALSE(a["audioPaused"].b);
    Cmd("frames 3");
    EXPECT_TRUE(Ads()["interstitialLoaded"].b) << "a fresh interstitial follows the close";
    Cmd("seconds 1.5");
    // Compared with the frozen reading, so any growth shows that game time runs again.
    EXPECT_GT(State()["time"].n, after["time"].n);
    EXPECT_GT(Cmd("store get totalTime")["value"].n, loanClock) << "and counts again once the ad is closed";
}

TEST_F(StartE2E, AfterAnInterstitialFailsToLoadNoneShowsForTheRestOfTheRun) {
    rs::PlayerPrefs::SetString(keys::MoreThan13, "false");
    // In this mode the client still starts, but no ad can be loaded.
    Boot(rs::AdMode::None);
    UntilStation();
    Cmd("seconds 2");
    Json a = Ads();
    EXPECT_TRUE(a["initialized"].b);
    EXPECT_FALSE(a["interstitialExists"].b) << "the failed interstitial is gone";
    EXPECT_TRUE(a["childDirected"].b);
    bool overlaySeen = false;
    // 200 seconds is more than twice the 90-second interval. The overlay stays up for about 2.6
    // seconds, so one look a second cannot miss it.
    for (int s = 0; s < 200; ++s) {
        Cmd("seconds 1");
        overlaySeen = overlaySeen || HasPanel(State(), "AdLoadingPanel");
        a = Ads();
        ASSERT_TRUE(a["showing"].isNull()) << "at " << s << " s";
        ASSERT_EQ(1, a["timeScale"].n);
    }
    EXPECT_TRUE(overlaySeen) << "the interval still came, and showed nothing";
    EXPECT_FALSE(Ads()["interstitialExists"].b);
    EXPECT_FALSE(Ads()["rewardedLoaded"].b);
}

TEST_F(StartE2E, TheRatingPanelComesAfterTheThirdCountedPlayAndTheStarsDecide) {
    struct Case {
        const char* star;  // the button pressed
        bool rated;
    };
    // Four stars is the lowest press that counts as a rating and opens the game's page; three
    // stars only closes the panel.
    const Case cases[] = {{"Star3", false}, {"Star4", true}, {"Star5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        ASSERT_NO_FATAL_FAILURE(EmptyStore());
        rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
        // A page opened for Star4 must not be counted for Star5, which expects exactly one. The
        // fixture keeps the opener in its log-only mode, so nothing is launched.
        rs::WebOpener::Reset();
        // Three plays pass without the panel; the fourth start brings it.
        for (int play = 1; play <= 4; ++play) {
            // Each pass is a new run on the same store, so the count of plays carries over from
            // one to the next.
            Boot(rs::AdMode::Instant);
            UntilStation();
            CloseAd();  // the app-open ad
            Cmd("seconds 4");
            EXPECT_EQ(play, Cmd("store get TotalGamesPlayed")["value"].i());
            // Checks both ways: the panel must be absent in plays 1 to 3 and present in play 4.
            ASSERT_EQ(play == 4, HasPanel(State(), "RatingPanel")) << "play " << play;
        }
        Cmd("click " + std::string(c.star));
        // The two waits bracket the closing: the panel is still up 1.4 seconds after the press and
        // gone by 1.6.
        Cmd("seconds 1.4");
        EXPECT_TRUE(HasPanel(State(), "RatingPanel")) << "the stars show for a moment";
        Cmd("seconds 0.2");
        EXPECT_FALSE(HasPanel(State(), "RatingPanel"));
        EXPECT_EQ(c.rated, Cmd("store get IsRated")["exists"].b);
        // A low rating puts the count back to 0 and leaves IsRated unwritten, while a high one
        // keeps the 4 plays and writes it.
        EXPECT_EQ(c.rated ? 4 : 0, Cmd("store get TotalGamesPlayed")["value"].i());
        Json opened = Ads()["opened"];
        ASSERT_EQ(c.rated ? 1u : 0u, opened.a.size());
        if (c.rated) {
            EXPECT_EQ("https://roadside.example/game", opened[0].s);
        }
        // A station loaded on its own (not a start of the game) counts nothing.
        Cmd("load 1");
        // The same wait after which the count had risen in the loop above, so an unchanged value
        // here means the play was not counted.
        Cmd("seconds 4");
        EXPECT_EQ(c.rated ? 4 : 0, Cmd("store get TotalGamesPlayed")["value"].i());
    }
}

TEST_F(StartE2E, TwoRewardedAdsInARowPayWhatTheirOwnButtonsAskedFor) {
    rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
    for (auto& [k, v] : std::map<std::string, int>{{"GateTutorialFinished", 1},
                                                  {"DFrontCollided", 1},
                                                  {"Dfrontcolliderf", 1},
                                                  {"TranshVanished", 1},
                                                  {"shelvepurchased", 1},
                                                  {"gaspurchased", 1},
                                                  {"drinkpurchased", 1},
                                                  {"TutorialFinished", 1},
                                                  {"Doller", 0},
                                                  {"CurrentGasReserved", 100}})
        rs::PlayerPrefs::SetInt(k, v);
    Boot(rs::AdMode::Instant);
    UntilStation();
    CloseAd();  // the app-open ad
    // ASSERT_FALSE needs a function returning nothing, and its failure leaves only this lambda,
    // not the test.
    auto collect = [&](const char* what) {
        Cmd("frames 3");
        Json a = Ads();
        ASSERT_FALSE(a["showing"].isNull()) << what << ": no ad";
        EXPECT_EQ("rewarded", a["showing"]["format"].s) << what;
        EXPECT_EQ(0, a["timeScale"].n) << what;
        Cmd("click AdCloseButton");
        Cmd("frames 3");
    };

    // The loan panel's ad: one instalment, no money.
    Cmd("click LoanButton");
    Cmd("frames 1");
    Cmd("click LoanAdButton");
    collect("loan");
    // Rewards are told apart by number: 3 is the loan instalment of 2000, and 1, further down, is
    // the $100.
    EXPECT_EQ(3, Ads()["lastPaidReward"].i());
    EXPECT_EQ(2000, Cmd("store get LoanPaidAmount")["value"].i());
    EXPECT_EQ(0, Cmd("store get Doller")["value"].i());
    Cmd("click LoanCloseButton");

    // Straight after, too little money for fuel: the cash panel's ad pays 100.
    Cmd("frames 30");  // the next rewarded ad loads
    Cmd("click MainMenuFuelButton");
    Cmd("frames 2");
    for (int i = 0; i < 3; ++i) Cmd("click IncreaseGasButton");
    Cmd("click BuyFuelButton");
    Cmd("frames 2");
    ASSERT_TRUE(HasPanel(State(), "NotHaveEnoughCashPanel")) << Raw("state");
    Cmd("click Get100DollarButton");
    collect("cash");
    EXPECT_EQ(1, Ads()["lastPaidReward"].i());
    // The balance began at 0 and the loan ad added nothing, so exactly 100 means one payment from
    // the second ad.
    EXPECT_EQ(100, Cmd("store get Doller")["value"].i());
    EXPECT_EQ(2000, Cmd("store get LoanPaidAmount")["value"].i()) << "the second ad paid only its own reward";
    EXPECT_EQ(1, Ads()["timeScale"].n);
}

// In the car wash a watched ad's $100 goes into the stored money, and the shop shows it and spends
// it at once: with $200 and a $250 tool, one ad makes the purchase go through.
TEST_F(StartE2E, TheShopsAdMoneyCanBeSpentAtOnce) {
    rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
    rs::PlayerPrefs::SetInt(keys::QualityShowed, 1);
    rs::PlayerPrefs::SetInt(keys::MonitorTutorialFinished, 1);
    rs::PlayerPrefs::SetInt(keys::TutorialFinishedCar, 1);
    rs::PlayerPrefs::SetInt(keys::Doller, 200);
    Boot(rs::AdMode::Instant);
    UntilStation();
    CloseAd();  // the app-open ad, a few seconds after start-up
    ASSERT_TRUE(Cmd("load 2")["ok"].b);
    Cmd("seconds 1");
    // The ad must be loaded before its button is pressed, or none would come for CloseAd to close.
    // The wait gives up after 600 frames.
    for (int i = 0; i < 600 && !Ads()["rewardedLoaded"].b; ++i) Cmd("frames 1");
    Cmd("click InventoryButton");
    Cmd("click foamgun1");
    Cmd("click ConfirmPurchaseButton");
    Cmd("frames 1");
    ASSERT_TRUE(HasPanel(Cmd("carwash"), "NotEnoughCashPanel"));
    Cmd("click Get100Button");
    CloseAd();
    Json w = Cmd("carwash");
    // The same 200 + 100 = 300 must appear in the store, in the car wash's own balance and in the
    // text on screen.
    EXPECT_EQ(300, Cmd("store get Doller")["value"].i());
    EXPECT_EQ(300, w["money"].i());
    EXPECT_EQ("300", w["moneyText"].s);
    // The purchase is confirmed again without choosing the tool a second time: 300 - 250 leaves
    // the 50 checked below.
    Cmd("click ConfirmPurchaseButton");
    EXPECT_EQ(1, Cmd("store get foamgun1purchase")["value"].i());
    EXPECT_EQ(50, Cmd("store get Doller")["value"].i());
}

// The car wash's money stops at the ends of what the saved money can hold: an ad's $100 or a
// wash's reward on the largest balance, a purchase on the smallest.
TEST_F(StartE2E, TheCarWashsMoneyStopsAtTheEndsOfTheSavedRange) {
    rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
    rs::PlayerPrefs::SetInt(keys::MonitorTutorialFinished, 1);
    // 50 short of the largest int, so the $100 would run past the end by 50 and has to stop at
    // 2147483647.
    rs::PlayerPrefs::SetInt(keys::Doller, 2147483647 - 50);
    Boot(rs::AdMode::Instant);
    UntilStation();
    ASSERT_TRUE(Cmd("load 2")["ok"].b);
    Cmd("seconds 1");
    // Reward 1 is the $100 one; it is paid directly here, with no ad to watch.
    PayAdReward(1);
    EXPECT_EQ(2147483647, Cmd("store get Doller")["value"].i());
    EXPECT_EQ(2147483647, Cmd("carwash")["money"].i());
    UIManagerCar::instance->AddDoller(150);
    EXPECT_EQ(2147483647, Cmd("store get Doller")["value"].i());
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. It goes
    // straight into the store, so the 0 below also shows that ReduceDoller starts from the stored
    // money: from the earlier balance it would leave 2147483397.
    rs::PlayerPrefs::SetInt(keys::Doller, -2147483647 - 1);
    UIManagerCar::instance->ReduceDoller(250);
    EXPECT_EQ(0, Cmd("store get Doller")["value"].i()) << "never below 0";
}

// The date of birth given with a player's taps at 4:3, 16:9 and 21:9: each list opens wholly on
// the screen (every month at once), the year list opens at a typical adult's year and turns with
// the wheel, and the question's card leaves the title and its tagline in view.
TEST_F(StartE2E, TheAgeListsFitTheScreenAndTheYearOpensAtAnAdultsYear) {
    const int sizes[][2] = {{960, 720}, {1280, 720}, {1680, 720}};
    // The screen size is shared by the whole process, so it is kept here and put back after the
    // loop.
    const int shownW = rs::ScreenSize::width, shownH = rs::ScreenSize::height;
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        rs::ScreenSize::width = size[0];
        rs::ScreenSize::height = size[1];
        // Every pass stores an answer, which would keep the next size from asking the question.
        ASSERT_NO_FATAL_FAILURE(EmptyStore());
        Boot(rs::AdMode::Instant);
        Cmd("frames 2");
        ASSERT_TRUE(Ads()["ageAsked"].b);

        auto rectOf = [](const char* name) {
            rs::GameObject* g = rs::FindByName(name);
            return g ? g->GetComponent<rs::RectTransform>()->WorldRect() : rs::Rect{};
        };
        rs::Rect card = rectOf("Card"), tagline = rectOf("TitleTagline");
        // Heights grow upwards, so the card's top edge must not pass the tagline's bottom edge,
        // and the card's own bottom must not fall below 0.
        EXPECT_LE(card.y + card.height, tagline.y) << "the card covers the tagline";
        EXPECT_GE(card.y, 0.0f);

        // Taps the middle of option `index` of the open list `name`, as a finger would.
        auto tapOption = [&](const char* name, int index) {
            auto* d = rs::FindByName(name)->GetComponent<rs::Dropdown>();
            rs::Rect row = d->ItemRect(index);
            // The row is measured in canvas units but the pointer works in screen coordinates, so
            // the middle of the row is converted first.
            rs::Vec2 at = d->rectTransform()->canvas()->CanvasToScreen({row.x + row.width / 2, row.y + row.height / 2});
            std::string xy = " " + std::to_string(at.x) + " " + std::to_string(at.y);
            Cmd("pointer down" + xy);
            // A frame runs between press and release, so the game sees them as two separate
            // events.
            Cmd("frames 1");
            Cmd("pointer up" + xy);
            Cmd("frames 1");
        };

        Cmd("click MonthDropdown");
        Json month = Cmd("ui MonthDropdown")["list"];
        EXPECT_TRUE(month["onScreen"].b);
        EXPECT_EQ(0, month["firstShown"].i());
        // The placeholder and twelve months make 13 rows, options 0 to 12, all visible without
        // scrolling.
        EXPECT_EQ(12, month["lastShown"].i()) << "every month in view";
        tapOption("MonthDropdown", 1);  // January: the birthday has passed this year
        Cmd("click DateDropdown");
        EXPECT_TRUE(Cmd("ui DateDropdown")["list"]["onScreen"].b);
        tapOption("DateDropdown", 1);

        Cmd("click YearDropdown");
        Json year = Cmd("ui YearDropdown")["list"];
        EXPECT_TRUE(year["onScreen"].b);
        // Option 1 + n is the year n years ago; for an age of 30 it would be option 31.
        const int typical = 1 + content::kTypicalAge;  // option 1 is this year
        // Strictly between the first and last rows shown, so the typical year is not at the edge
        // of the open list.
        EXPECT_LT(year["firstShown"].i(), typical);
        EXPECT_GT(year["lastShown"].i(), typical);
        Cmd("wheel 1");
        Cmd("frames 1");
        // One wheel step moves the list three rows back, towards recent years.
        EXPECT_EQ(year["firstShown"].i() - 3, Cmd("ui YearDropdown")["list"]["firstShown"].i());
        // The row's place is read afresh on each tap, so the tap still lands on the right year
        // after the scroll.
        tapOption("YearDropdown", typical);
        Json chosen = Cmd("ui YearDropdown")["list"];
        EXPECT_FALSE(chosen["expanded"].b);
        EXPECT_EQ(typical, chosen["value"].i());

        ASSERT_TRUE(Ads()["ageDoneEnabled"].b);
        Cmd("click AgeDoneButton");
        Cmd("frames 2");
        EXPECT_EQ("true", Cmd("store get MoreThan13")["value"].s);
    }
    rs::ScreenSize::width = shownW;
    rs::ScreenSize::height = shownH;
}
