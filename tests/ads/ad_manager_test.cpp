/*
 * Runs the ad manager against a scripted ad client, from start-up to the reward or the resumed
 * game. The tests choose an ad mode, load the first scene, ask for ads and close the resulting
 * cards by hand, then look at the stored money, the time scale and the audio pause. AdFlow covers
 * loading, showing, paying and failing; AdWait builds on it to check when an interstitial may
 * interrupt the player. The order matters throughout: an ad has to be loaded before it is shown,
 * and its card closed before a fresh one is expected.
 */
#include "ads_fixture.h"
#include <functional>

#include "core/game_controller.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "station_ui/ui_manager_gas.h"

class AdFlow : public AdsTest {
public:
    // The mode and the stored flag are set before scene 0 loads, so start-up already runs under
    // them. A failed ASSERT returns from this helper only; the calling test carries on.
    void StartTheGame(rs::AdMode mode) {
        rs::AdClient::SetMode(mode);
        rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
        rs::SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil([this] { return am->isAdSdkInitialized; }, 200));
        Run(5);
    }
    // Shows the rewarded ad for `no` and closes its card, watched or not; returns the card.
    rs::HouseAdCard Watch(int no, bool watched) {
        // Each showing uses up the loaded ad, so a second call in a row has to wait here for the
        // next one.
        EXPECT_TRUE(RunUntil([this] { return am->IsRewardedAdReady(); }, 200));
        am->rewardNo = no;
        size_t before = cards.size();
        am->ShowRewardedVideo();
        // ASSERT_EQ cannot be used in a function that returns a value, so a missing card is
        // recorded here and the next line leaves before cards.back() would read an empty or old
        // list.
        EXPECT_EQ(before + 1, cards.size());
        if (cards.size() == before) return {};
        Run(3);
        EXPECT_EQ(0.0f, rs::Time::timeScale) << "the game stands still behind the ad";
        EXPECT_TRUE(rs::AudioListener::pause);
        rs::AdClient::CardClosed(cards.back().id, watched);
        Run(3);
        EXPECT_EQ(1.0f, rs::Time::timeScale);
        EXPECT_FALSE(rs::AudioListener::pause);
        return cards.back();
    }
};

// The checks compare against the starting totals and add up: after rewards 1 and 3 the money is
// 100 higher and the loan paid 2000 higher, and the last two ads must leave both as they are.
TEST_F(AdFlow, EachRewardedAdPaysTheNumberSetLastBeforeItsShow) {
    StartTheGame(rs::AdMode::Instant);
    GameController* gc = rs::NewGameObject("GameController")->AddComponent<GameController>();
    Run(2);
    ASSERT_EQ(gc, GameController::instace);
    int money = rs::PlayerPrefs::GetInt(keys::Doller);
    int loan = rs::PlayerPrefs::GetInt(keys::LoanPaidAmount);

    Watch(1, true);
    EXPECT_EQ(money + 100, rs::PlayerPrefs::GetInt(keys::Doller));
    EXPECT_EQ(loan, rs::PlayerPrefs::GetInt(keys::LoanPaidAmount));
    Watch(3, true);
    EXPECT_EQ(money + 100, rs::PlayerPrefs::GetInt(keys::Doller));
    EXPECT_EQ(loan + 2000, rs::PlayerPrefs::GetInt(keys::LoanPaidAmount));
    Watch(1, false);  // skipped: no reward
    Watch(7, true);   // no such reward
    EXPECT_EQ(money + 100, rs::PlayerPrefs::GetInt(keys::Doller));
    EXPECT_EQ(loan + 2000, rs::PlayerPrefs::GetInt(keys::LoanPaidAmount));
    EXPECT_TRUE(RunUntil([this] { return am->IsRewardedAdReady(); }, 200))
        << "a fresh rewarded ad follows every close";
}

// No GameController is created here, so the reward has no live station to go through: the stored
// 40 becomes 140.
TEST_F(AdFlow, MoneyRewardOutsideTheStationGoesToTheStoredMoney) {
    StartTheGame(rs::AdMode::Instant);
    rs::PlayerPrefs::SetInt(keys::Doller, 40);
    Watch(1, true);
    EXPECT_EQ(140, rs::PlayerPrefs::GetInt(keys::Doller));
}

TEST_F(AdFlow, AnInterstitialThatFailsToLoadIsGoneForTheRunWhileRewardedLoadsKeepComing) {
    StartTheGame(rs::AdMode::None);
    Run(200);
    EXPECT_FALSE(am->interstitialAd.has_value());
    // Both shows are asked for with nothing loaded. Neither may open a card or leave the game
    // frozen.
    am->ShowInterstitialAd();
    am->ShowRewardedVideo();
    Run(200);
    EXPECT_TRUE(cards.empty());
    EXPECT_EQ(1.0f, rs::Time::timeScale);
    EXPECT_FALSE(am->interstitialAd.has_value()) << "no new interstitial is loaded after a failure";
    ASSERT_TRUE(am->rewardedAd.has_value()) << "the rewarded ad is asked for again after each failure";
    EXPECT_FALSE(am->IsRewardedAdReady());
}

TEST_F(AdFlow, AnInterstitialFreezesTheGameUntilClosedAndAFreshOneFollows) {
    StartTheGame(rs::AdMode::Instant);
    ASSERT_TRUE(RunUntil([this] { return am->IsInterstitialLoaded(); }, 200));
    am->ShowInterstitialAd();
    ASSERT_EQ(1u, cards.size());
    EXPECT_EQ(rs::AdFormat::Interstitial, cards[0].format);
    Run(3);
    EXPECT_EQ(0.0f, rs::Time::timeScale);
    EXPECT_TRUE(rs::AudioListener::pause);
    double before = rs::Time::timeExact;
    Run(60);
    // The exact clock can be compared for equality because a time scale of 0 adds nothing to it,
    // however many frames run.
    EXPECT_EQ(before, rs::Time::timeExact) << "no game time passes behind an open ad";
    rs::AdClient::CardClosed(cards[0].id, true);
    Run(3);
    EXPECT_EQ(1.0f, rs::Time::timeScale);
    EXPECT_FALSE(rs::AudioListener::pause);
    EXPECT_TRUE(RunUntil([this] { return am->IsInterstitialLoaded(); }, 200));
}

// The time scale is put to 0 first so that the final 1 proves the failure handler ran; a scale
// that was 1 all along would pass without it.
TEST_F(AdFlow, AnInterstitialThatFailsToShowRestoresTheGameAndIsNotReplaced) {
    StartTheGame(rs::AdMode::FailShow);
    ASSERT_TRUE(RunUntil([this] { return am->IsInterstitialLoaded(); }, 200));
    rs::Time::timeScale = 0.0f;  // as the settings panel leaves it
    am->ShowInterstitialAd();
    Run(5);
    EXPECT_TRUE(cards.empty());
    EXPECT_EQ(1.0f, rs::Time::timeScale) << "every failure handler sets the time scale to 1";
    EXPECT_FALSE(am->interstitialAd.has_value());
}

// No card after 4.5 s and one after 5.5 s bracket the five seconds. The 20 s that follow the close
// leave room for a second ad to show up.
TEST_F(AdFlow, OneAppOpenAdFiveSecondsAfterStartUpThatPausesNothing) {
    StartTheGame(rs::AdMode::Instant);
    RunSeconds(4.5f);
    EXPECT_TRUE(cards.empty());
    RunSeconds(1.0f);
    ASSERT_EQ(1u, cards.size());
    EXPECT_EQ(rs::AdFormat::AppOpen, cards[0].format);
    EXPECT_EQ(1.0f, rs::Time::timeScale);
    EXPECT_FALSE(rs::AudioListener::pause);
    rs::AdClient::CardClosed(cards[0].id, true);
    RunSeconds(20.0f);
    EXPECT_EQ(1u, cards.size()) << "one app-open ad per run";
}

TEST_F(AdFlow, TheStationsAdButtonsAskForTheirOwnRewards) {
    StartTheGame(rs::AdMode::Instant);
    GameController* gc = rs::NewGameObject("GameController")->AddComponent<GameController>();
    UIManagerGas* ui = rs::NewGameObject("UIManagerGas")->AddComponent<UIManagerGas>();
    ui->notHaveEnoughCashPanel = rs::NewGameObject("NotHaveEnoughCashPanel");
    Run(2);
    int money = rs::PlayerPrefs::GetInt(keys::Doller);
    int loan = rs::PlayerPrefs::GetInt(keys::LoanPaidAmount);
    // Loan first, cash second: each ad pays what its own button asked for.
    const std::pair<std::function<void()>, int> asks[] = {{[gc] { gc->OncLickAdsLoan(); }, 3},
                                                          {[ui] { ui->OnClickGet100Doller(); }, 1}};
    // The order would expose a number left over from the first ad: if the second still carried 3,
    // the loan paid would end 4000 higher and the money unchanged.
    for (auto& [ask, no] : asks) {
        ASSERT_TRUE(RunUntil([this] { return am->IsRewardedAdReady(); }, 200));
        size_t before = cards.size();
        ask();
        ASSERT_EQ(before + 1, cards.size());
        EXPECT_EQ(no, am->rewardNo);
        Run(3);
        rs::AdClient::CardClosed(cards.back().id, true);
        Run(3);
    }
    EXPECT_FALSE(ui->notHaveEnoughCashPanel->activeSelf());
    EXPECT_EQ(money + 100, rs::PlayerPrefs::GetInt(keys::Doller));
    EXPECT_EQ(loan + 2000, rs::PlayerPrefs::GetInt(keys::LoanPaidAmount));
}

// An interstitial asked for mid-action waits until the action is over and a second has passed
// without input; one asked for while the player is idle comes at once.
class AdWait : public AdFlow {
protected:
    void SetUp() override {
        AdFlow::SetUp();
        StartTheGame(rs::AdMode::Instant);
        // The app-open ad comes by itself about five seconds after start-up. It is waited for,
        // closed and cleared here so that the tests count only interstitial cards.
        ASSERT_TRUE(RunUntil([this] { return !cards.empty(); }, 60 * 6)) << "the app-open ad";
        rs::AdClient::CardClosed(cards.back().id, true);
        cards.clear();
        ASSERT_TRUE(RunUntil([this] { return am->IsInterstitialLoaded(); }, 200));
        rs::Canvas* canvas = rs::NewCanvas("C");
        rs::GameObject* b = rs::NewUiObject("Buy", canvas->transform());
        b->GetComponent<rs::RectTransform>()->sizeDelta = {200, 100};
        b->AddComponent<rs::Image>();
        button = b->AddComponent<rs::Button>();
        rs::GameObject* f = rs::NewUiObject("Name", canvas->transform());
        f->AddComponent<rs::Image>();
        field = f->AddComponent<rs::InputField>();
        // Longer than the one second of quiet, so each test starts with the player idle.
        RunSeconds(1.5f);  // quiet
    }

public:
    // Public because the action table's lambdas reach these through an AdWait&, which a derived
    // test class may not do with protected members. The counter keeps the dragged pointer moving,
    // between x 100 and 149.
    int dragged = 0;
    rs::Button* button = nullptr;
    rs::InputField* field = nullptr;
};

TEST_F(AdWait, AnInterstitialAskedForMidActionWaitsForTheActionToEndAndASecondOfQuiet) {
    struct Action {
        const char* name;
        std::function<void(AdWait&)> begin, during, end;
    };
    // Each action has a start, a step repeated before every frame, and an end. Holding a key or a
    // control needs no step, while a drag has to keep moving.
    const Action actions[] = {
        {"a key held", [](AdWait&) { rs::Input::FeedKey(rs::KeyCode::W, true); }, [](AdWait&) {},
         [](AdWait&) { rs::Input::FeedKey(rs::KeyCode::W, false); }},
        {"a drag", [](AdWait&) { rs::Input::FeedPointer(100, 100, true); },
         [](AdWait& t) { rs::Input::FeedPointer(100.0f + static_cast<float>(++t.dragged % 50), 100, true); },
         [](AdWait&) { rs::Input::FeedPointer(150, 100, false); }},
        {"a control held", [](AdWait& t) { rs::Ui::Press(t.button->gameObject()); }, [](AdWait&) {},
         [](AdWait& t) { rs::Ui::Release(t.button->gameObject()); }},
        {"a field edited", [](AdWait& t) { t.field->ActivateInputField(); }, [](AdWait&) {},
         [](AdWait&) {  // a tap elsewhere ends the editing
             rs::Ui::PointerDown({1800, 1000});
             rs::Ui::PointerUp({1800, 1000});
         }},
        {"a button tapped", [](AdWait& t) { rs::Ui::Click(t.button->gameObject()); }, [](AdWait&) {},
         [](AdWait&) {}},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        cards.clear();
        a.begin(*this);
        Frame();
        am->ShowInterstitialAd();
        for (int i = 0; i < 60 * 5; ++i) {
            a.during(*this);
            Frame();
        }
        // A tap is over as soon as it begins, so its second of quiet passes inside the loop and
        // the ad has opened by now. The other four actions are still going on and must have held
        // it back.
        bool tapOnly = std::string(a.name) == "a button tapped";
        EXPECT_EQ(tapOnly ? 1u : 0u, cards.size()) << "nothing while the action goes on";
        if (tapOnly) {
            rs::AdClient::CardClosed(cards.back().id, true);
            ASSERT_TRUE(RunUntil([this] { return am->IsInterstitialLoaded(); }, 200));
            RunSeconds(1.5f);
            continue;
        }
        a.end(*this);
        // 0.9 s and then 0.2 s more put the check on both sides of the one second of quiet,
        // counted from the end of the action.
        RunSeconds(0.9f);
        EXPECT_TRUE(cards.empty()) << "a second of quiet first";
        RunSeconds(0.2f);
        ASSERT_EQ(1u, cards.size());
        EXPECT_EQ(rs::AdFormat::Interstitial, cards[0].format);
        rs::AdClient::CardClosed(cards[0].id, true);
        ASSERT_TRUE(RunUntil([this] { return am->IsInterstitialLoaded(); }, 200));
        // Closing the card and loading the next ad come first, then quiet again, so the next
        // action starts from the same idle state.
        RunSeconds(1.5f);
    }
    // Idle for a second: it comes at once.
    cards.clear();
    // No frame runs between the request and the check: an idle player gets the ad within the call
    // itself.
    am->ShowInterstitialAd();
    EXPECT_EQ(1u, cards.size());
}

TEST_F(AdWait, AnInterstitialWaitsAtMostTwentySecondsAndNeverOpensInAFrameWhereAPressBegins) {
    rs::Input::FeedKey(rs::KeyCode::W, true);
    Frame();
    am->ShowInterstitialAd();
    // W stays down for the whole test, so quiet never comes and only the longest wait can let the
    // ad through.
    RunSeconds(19.9f);
    EXPECT_TRUE(cards.empty());
    // Past the longest wait, but a new press begins in every frame: still not.
    for (int i = 0; i < 20; ++i) {
        // A different key each time, 'a' to 't', since a key already down would not count as a new
        // press. At 60 frames a second the 20 frames add a third of a second, which takes the wait
        // past 20 s.
        rs::Input::FeedKey('a' + i, true);
        Frame();
        EXPECT_TRUE(cards.empty()) << "a press began in frame " << i;
    }
    // The first frame without a new press. The earlier keys are all still held, which no longer
    // delays the ad.
    Frame();
    ASSERT_EQ(1u, cards.size()) << "the walk still goes on, but 20 s is the longest wait";
}
