/*
 * Takes ads through their whole life, from loading to closing, and checks which reports arrive, in
 * what order and on which thread. Handlers attached to an ad append words to a locked list, the
 * tests run frames until the expected word turns up, and the list is then compared with the
 * expected one. Drawing is replaced by a presenter that keeps the card it is given, and CardClosed
 * with that card's id plays the part of the player. Mode and presenter are set before the client
 * is started.
 */
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "services_fixture.h"

using namespace rs;

namespace {

// What the ad's handlers saw, written from the worker thread.
struct Reports {
    // Guards seen, which a worker thread may extend while the test thread reads it.
    std::mutex mutex;
    std::vector<std::string> seen;
    void Add(std::string s) {
        std::lock_guard lock(mutex);
        seen.push_back(std::move(s));
    }
    // Hands out a copy made under the lock, so the caller can compare or walk it while the worker
    // goes on adding.
    std::vector<std::string> Get() {
        std::lock_guard lock(mutex);
        return seen;
    }
    // Searches a copy, so the lock is not held during the comparison and Add is never kept waiting
    // by it.
    bool Has(const std::string& s) {
        for (auto& x : Get())
            if (x == s) return true;
        return false;
    }
};

// The handlers hold r by reference, so r has to outlive any report the ad can still make; the
// tests declare it before the ad or destroy the ad first. The reward handler is attached
// separately, on the RewardedAd itself.
void Attach(FullScreenAd& ad, Reports& r) {
    ad.OnAdLoaded([&r] { r.Add("loaded"); });
    ad.OnAdFailedToLoad([&r](const AdError&) { r.Add("failedToLoad"); });
    ad.OnAdOpening([&r] { r.Add("opening"); });
    ad.OnAdFailedToShow([&r](const AdError&) { r.Add("failedToShow"); });
    ad.OnAdClosed([&r] { r.Add("closed"); });
}

}  // namespace

TEST_F(ServicesTest, ReportsArriveOnTheWorkerAndTheExecutorRunsThemOnTheMainThreadInTheNextFrame) {
    AdClient::SetMode(AdMode::Instant);
    struct Seen {
        std::thread::id reportThread, runThread;
        long long promised = -1, ranIn = -1;
        // Set last in the action, so once the waiting loop reads true, runThread and ranIn are
        // already filled in.
        std::atomic<bool> ran{false};
    } seen;
    AdClient::Initialize([&seen] {
        seen.reportThread = std::this_thread::get_id();
        // ExecuteInUpdate returns the number of the frame in which the action is due; it is
        // compared below with the frame count the action itself sees.
        seen.promised = MainThreadExecutor::ExecuteInUpdate([&seen] {
            seen.runThread = std::this_thread::get_id();
            seen.ranIn = Time::frameCount;
            seen.ran = true;
        });
    });
    ASSERT_TRUE(RunUntil([&] { return seen.ran.load(); }, 2));
    EXPECT_NE(std::this_thread::get_id(), seen.reportThread) << "the report came from the worker thread";
    EXPECT_EQ(std::this_thread::get_id(), seen.runThread) << "the action ran on the main thread";
    EXPECT_EQ(seen.promised, seen.ranIn);
    EXPECT_GE(seen.ranIn, 2) << "never in the frame that asked";
    EXPECT_TRUE(AdClient::initialized());
}

TEST_F(ServicesTest, HouseLoadsTakeAFifthOfASecondToTwoSecondsOfGameTime) {
    ASSERT_TRUE(StartClient(3));
    // Repeated because each load may take a different time within the range.
    for (int i = 0; i < 4; ++i) {
        RewardedAd ad("house-test-rewarded");
        Reports r;
        Attach(ad, r);
        double asked = Time::realtimeExact;
        ad.LoadAd(AdRequest{});
        ASSERT_TRUE(RunUntil([&] { return ad.IsLoaded(); }, 3)) << i;
        double took = Time::realtimeExact - asked;
        EXPECT_GE(took, 0.2 - 1e-6) << i;
        // The 0.2 s above the two-second limit is slack: the loop looks only once per frame of
        // 1/60 s, so a load is noticed slightly late.
        EXPECT_LE(took, 2.2) << i;
        EXPECT_TRUE(r.Has("loaded"));
        ad.Destroy();
    }
}

// Each mode, from load to close, with the card the game would draw closed by the player.
TEST_F(ServicesTest, EachModeReportsItsOwnStory) {
    // One run: watched is what the player's closing of the card reports, and story is the complete
    // list of reports in order, so a missing, extra or swapped one fails.
    struct Case {
        AdMode mode;
        bool rewarded;
        bool watched;
        std::vector<std::string> story;
    };
    // Closing a rewarded card unwatched leaves out only the reward. None ends at the load, and
    // FailShow loads normally but never opens.
    const Case cases[] = {
        {AdMode::Instant, false, true, {"loaded", "opening", "closed"}},
        {AdMode::Instant, true, true, {"loaded", "opening", "reward", "closed"}},
        {AdMode::Instant, true, false, {"loaded", "opening", "closed"}},
        {AdMode::House, true, true, {"loaded", "opening", "reward", "closed"}},
        {AdMode::None, true, true, {"failedToLoad"}},
        {AdMode::FailShow, false, true, {"loaded", "failedToShow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdModeName(c.mode)) + (c.rewarded ? " rewarded" : " interstitial") +
                     (c.watched ? " watched" : " skipped"));
        // Drops whatever the case before left pending, so that it cannot slip into this story.
        Loop::Reset();
        AdClient::SetMode(c.mode);
        HouseAdCard card;
        bool drawn = false;
        // Refers to locals of this pass; the next pass, and TearDown after the last one, replaces
        // it before another ad is shown.
        AdClient::SetPresenter([&](const HouseAdCard& k) {
            card = k;
            drawn = true;
        });
        ASSERT_TRUE(StartClient(3));

        Reports r;
        RewardedAd rewarded("house-test-rewarded");
        InterstitialAd interstitial("house-test-interstitial");
        // The cast gives both branches a common type: the two ad classes are siblings, and a
        // conditional expression cannot find their base by itself.
        FullScreenAd& ad = c.rewarded ? static_cast<FullScreenAd&>(rewarded) : interstitial;
        Attach(ad, r);
        rewarded.OnUserEarnedReward([&r](const AdReward&) { r.Add("reward"); });
        ad.LoadAd(AdRequest{});
        // Either outcome of the load ends the wait, as failedToLoad is a report too.
        RunUntil([&] { return r.Get().size() >= 1; }, 3);
        // Also called after a failed load, where it must add nothing to the story.
        ad.Show();
        // The presenter is called within Show, so drawn is already settled here; it stays false
        // when there was no card to draw.
        if (drawn) {
            EXPECT_EQ(c.mode == AdMode::Instant ? 0.0f : (c.rewarded ? 10.0f : 5.0f), card.countdown);
            EXPECT_EQ(c.rewarded ? AdFormat::Rewarded : AdFormat::Interstitial, card.format);
            ASSERT_NE(nullptr, AdClient::showing());
            // The card is closed only after opening was reported, as with a player who has seen
            // it.
            RunUntil([&] { return r.Has("opening"); }, 1);
            AdClient::CardClosed(card.id, c.watched);
            EXPECT_EQ(nullptr, AdClient::showing());
        }
        // Waits for as many reports as the story has; the ten frames after it give a surplus one
        // time to show up before the exact comparison.
        RunUntil([&] { return r.Get().size() >= c.story.size(); }, 3);
        for (int i = 0; i < 10; ++i) Frame();  // nothing further arrives
        EXPECT_EQ(c.story, r.Get());
        EXPECT_FALSE(ad.IsLoaded()) << "a shown or failed ad is used up";
        ad.Destroy();
    }
}

TEST_F(ServicesTest, NothingIsReportedForADestroyedAdOrAfterAReset) {
    AdClient::SetMode(AdMode::Instant);
    ASSERT_TRUE(StartClient(2));
    Reports r;
    InterstitialAd ad("house-test-interstitial");
    Attach(ad, r);
    ad.LoadAd(AdRequest{});
    // Destroyed before a single frame has run, so its load is still under way.
    ad.Destroy();
    InterstitialAd other("house-test-interstitial");
    Attach(other, r);
    other.LoadAd(AdRequest{});
    Loop::Reset();
    // Puts the executor back after the reset, so that anything still queued would get its chance
    // to run in the frames below.
    MainThreadExecutor::Install();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(r.Get().empty());
    EXPECT_FALSE(ad.IsLoaded());
    ad.Show();  // harmless
}

TEST_F(ServicesTest, ShowingWithoutALoadedAdOrAnywhereToDrawItDoesNothingOrFails) {
    AdClient::SetMode(AdMode::Instant);
    ASSERT_TRUE(StartClient(2));
    Reports r;
    InterstitialAd ad("house-test-interstitial");
    Attach(ad, r);
    ad.Show();  // not loaded: nothing at all
    // Frames give the worker time to answer, so the empty list means silence and not merely an
    // early look.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(r.Get().empty());
    ad.LoadAd(AdRequest{});
    ASSERT_TRUE(RunUntil([&] { return ad.IsLoaded(); }, 2));
    // SetUp cleared the presenter and this test sets none, so a loaded ad ends in failedToShow.
    ad.Show();  // no presenter: the game cannot draw it
    ASSERT_TRUE(RunUntil([&] { return r.Has("failedToShow"); }, 2));
    EXPECT_EQ(nullptr, AdClient::showing());
}

TEST_F(ServicesTest, AppOpenAdShowsOnceLoadedAndOnlyWhenNothingElseIsOnScreen) {
    AdClient::SetMode(AdMode::Instant);
    std::vector<HouseAdCard> cards;
    AdClient::SetPresenter([&](const HouseAdCard& k) { cards.push_back(k); });
    ASSERT_TRUE(StartClient(2));
    AppOpenAdService::ShowAdIfAvailable();
    EXPECT_TRUE(cards.empty()) << "nothing loaded yet";
    AppOpenAdService::LoadAd();
    ASSERT_TRUE(RunUntil([] { return AppOpenAdService::IsAdAvailable(); }, 2));
    AppOpenAdService::ShowAdIfAvailable();
    ASSERT_EQ(1u, cards.size());
    EXPECT_EQ(AdFormat::AppOpen, cards[0].format);
    EXPECT_TRUE(AppOpenAdService::isShowingAd());
    // The first card is still up and its ad is spent; a second request must not draw another.
    AppOpenAdService::ShowAdIfAvailable();
    EXPECT_EQ(1u, cards.size()) << "used up";
    AdClient::CardClosed(cards[0].id, true);
    EXPECT_FALSE(AppOpenAdService::isShowingAd());
}

TEST(AdModes, ParseEveryNameAndRefuseOthers) {
    for (AdMode m : {AdMode::House, AdMode::None, AdMode::FailShow, AdMode::Instant}) {
        AdMode back = AdMode::House;
        EXPECT_TRUE(ParseAdMode(AdModeName(m), back));
        EXPECT_EQ(m, back);
    }
    // Starts at a value none of the refused names should produce, to show that a failed parse
    // leaves the output alone.
    AdMode out = AdMode::Instant;
    // Matching is exact: an empty name, a capital, an underscore and a trailing space are each
    // enough to be refused.
    for (const char* bad : {"", "House", "fail_show", "instant "}) EXPECT_FALSE(ParseAdMode(bad, out)) << bad;
    EXPECT_EQ(AdMode::Instant, out);
}

// A closed interstitial holds the next one back for a minute of real time, however it is asked
// for, while a rewarded ad the player asks for still loads at once.
TEST_F(ServicesTest, HouseInterstitialsComeAtMostOnceAMinute) {
    HouseAdCard card;
    AdClient::SetPresenter([&](const HouseAdCard& k) { card = k; });
    ASSERT_TRUE(StartClient(3));
    InterstitialAd first("house-test-interstitial");
    first.LoadAd(AdRequest{});
    ASSERT_TRUE(RunUntil([&] { return first.IsLoaded(); }, 3));
    first.Show();
    ASSERT_NE(nullptr, AdClient::showing());
    AdClient::CardClosed(card.id, true);
    // The minute is measured from the closing of the card, not from its loading or showing.
    double closed = Time::realtimeExact;

    InterstitialAd next("house-test-interstitial");
    // Asked for at once and never again: the load is held back, not refused, and completes by
    // itself when the gap is over.
    next.LoadAd(AdRequest{});
    RewardedAd rewarded("house-test-rewarded");
    rewarded.LoadAd(AdRequest{});
    ASSERT_TRUE(RunUntil([&] { return rewarded.IsLoaded(); }, 3)) << "a rewarded ad is never held back";
    // Quarter-second frames: the reports are timed by the game's clock, not by the frames.
    auto runFor = [&](double seconds) {
        for (double t = 0; t < seconds && !next.IsLoaded(); t += 0.25) Loop::Frame(0.25f);
        return next.IsLoaded();
    };
    // Waiting for the rewarded ad took at most about 3 s, so 55 s more end near 58 at the latest,
    // still inside the minute. The next 10 s reach at least 65, and the held load must finish
    // within them.
    EXPECT_FALSE(runFor(55)) << "another interstitial within the minute";
    ASSERT_TRUE(runFor(10));
    EXPECT_GE(Time::realtimeExact - closed, AdClient::kInterstitialGapSeconds - 1e-6);
    next.Destroy();
    rewarded.Destroy();
    first.Destroy();
}
