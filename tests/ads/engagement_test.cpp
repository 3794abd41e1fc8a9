/*
 * Runs the timed overlay that leads to an interstitial, the strip of promotion images and the star
 * rating through simulated seconds. Components are built by hand and their fields filled before
 * the first frame; then frames are run and the panels, images, ad cards and preferences are read
 * back. The overlay test goes through the start scene first, because it needs a live ad manager
 * with an interstitial loaded and the app-open card out of the way.
 */
#include "ads/interval_ads.h"
#include "ads/my_review_manager.h"
#include "ads/promo_ad.h"
#include "ads_fixture.h"
#include "platform/render/sprite.h"
#include "platform/services/web_opener.h"

TEST(IntervalFill, BlendsToOneFifteenOverThreeSeconds) {
    // The fill is t x 1.15 / 3 with t held to 0..3, so 1.5 s gives 0.575. It reaches 1 at 3 / 1.15
    // = 2.609 s, before the three seconds are up.
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {1.5f, 0.575f}, {3.0f / 1.15f, 1.0f}, {3, 1.15f}, {9, 1.15f}};
    for (auto& [t, fill] : cases) EXPECT_NEAR(fill, IntervalAds::FillFor(t), 1e-5) << t;
}

TEST_F(AdsTest, IntervalOverlayAfterNinetySecondsOfPlayAndTheRequestAboutTwoSixOneLater) {
    rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
    rs::SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([] { return rs::SceneManager::GetActiveSceneIndex() == 1; }, 600));
    ASSERT_TRUE(RunUntil([this] { return !cards.empty(); }, 120)) << "the app-open ad";
    rs::AdClient::CardClosed(cards.back().id, true);
    ASSERT_TRUE(am->IsInterstitialLoaded());
    auto* ia = rs::NewGameObject("IntervalAds")->AddComponent<IntervalAds>();
    ia->loadingPanel = rs::NewGameObject("AdLoadingPanel");
    ia->loadingPanel->SetActive(false);
    ia->_fillerImage = rs::NewGameObject("AdLoadingFiller")->AddComponent<rs::Image>();
    rs::Ref<rs::GameObject> panel = ia->loadingPanel;
    Frame();  // its first frame counts
    // The frame just run already counts towards the interval, so the start is put one frame back.
    double start = rs::Time::timeExact - kDt;
    // A pause halfway does not count.
    RunSeconds(45);
    rs::Time::timeScale = 0;
    RunSeconds(20);
    rs::Time::timeScale = 1;
    // 45 s are already played, so the 45 that remain fit within this limit of 60 s.
    ASSERT_TRUE(RunUntil([&] { return panel->activeSelf(); }, 60 * 60));
    EXPECT_NEAR(90.0, rs::Time::timeExact - start, kDt * 1.5);
    size_t before = cards.size();
    ASSERT_TRUE(RunUntil([&] { return !panel->activeSelf(); }, 60 * 5));
    // The overlay closes when its fill reaches 1, about 2.609 s after it opened, and not at the
    // end of the three-second blend.
    EXPECT_NEAR(90.0 + 3.0 / 1.15, rs::Time::timeExact - start, kDt * 1.5);
    EXPECT_EQ(0.0f, ia->_fillerImage->fillAmount());
    ASSERT_EQ(before + 1, cards.size()) << "the interstitial was asked for";
    EXPECT_EQ(rs::AdFormat::Interstitial, cards.back().format);
    rs::AdClient::CardClosed(cards.back().id, true);
    Run(3);
    // With nothing loaded the next round shows nothing, and the round after comes 90 s later.
    rs::AdClient::SetMode(rs::AdMode::None);
    // The interstitial in hand is dropped once the mode is None, so the next round finds nothing
    // to show.
    am->interstitialAd->Destroy();
    am->interstitialAd.reset();
    double second = rs::Time::timeExact;
    ASSERT_TRUE(RunUntil([&] { return panel->activeSelf(); }, 60 * 100));
    EXPECT_NEAR(90.0, rs::Time::timeExact - second, 0.1);
    ASSERT_TRUE(RunUntil([&] { return !panel->activeSelf(); }, 60 * 5));
    EXPECT_EQ(before + 1, cards.size());
}

TEST_F(AdsTest, AStripOfOneImageShowsItForGood) {
    rs::BuildScope* scope = new rs::BuildScope;
    auto* promo = rs::NewGameObject("Promo")->AddComponent<PromoAd>();
    rs::GameObject* only = rs::NewGameObject("PromoImage");
    only->SetActive(false);
    promo->ads = {only};
    delete scope;
    // Ten seconds span three turns of three seconds, and the index must still be 0 after each of
    // them.
    for (int s = 0; s < 10; ++s) {
        RunSeconds(1);
        EXPECT_TRUE(only->activeSelf()) << s;
        EXPECT_EQ(0, promo->currentad);
    }
}

TEST_F(AdsTest, PromotionImagesTakeTurnsEveryThreeSeconds) {
    auto* promo = rs::NewGameObject("Promo")->AddComponent<PromoAd>();
    std::vector<rs::GameObject*> images;
    for (int i = 0; i < 3; ++i) {
        images.push_back(rs::NewGameObject("PromoImage" + std::to_string(i)));
        images.back()->SetActive(false);
        promo->ads.push_back(images.back());
    }
    // Each pass runs 61 frames, so the looks drift later and land just past a change, not on it:
    // the fourth comes at frame 184, after the change at 180.
    const int expected[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0};
    for (int shown : expected) {
        Frame();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(i == shown, images[static_cast<size_t>(i)]->activeSelf()) << shown;
        RunSeconds(1);
    }
}

TEST_F(AdsTest, StarsFillUpToThePressedOneAndTheRatingDecidesWhatIsStored) {
    struct Case {
        int star;
        bool rated;
    };
    const Case cases[] = {{0, false}, {2, false}, {3, true}, {4, true}};
    rs::WebOpener::SetMode(rs::WebOpener::Mode::LogOnly);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        TearDown();
        SetUp();
        // The count of opened pages is compared for this row alone, so what earlier rows recorded
        // must go first.
        rs::WebOpener::Reset();
        auto* rm = rs::NewGameObject("MyReviewManager")->AddComponent<MyReviewManager>();
        rm->fakePanel = rs::NewGameObject("RatingPanel");
        rm->fakePanel->SetActive(false);
        rm->storePageUrl = "https://roadside.example/game";
        auto empty = std::make_shared<rs::Sprite>();
        rm->fillStar = std::make_shared<rs::Sprite>();
        for (int i = 0; i < 5; ++i) {
            auto* img = rs::NewGameObject("Star" + std::to_string(i))->AddComponent<rs::Image>();
            img->sprite = empty;
            rm->_allStarImages.push_back(img);
        }
        for (int play = 1; play <= 4; ++play) EXPECT_EQ(play > 3, rm->CheckGamesPlayed()) << play;
        EXPECT_TRUE(rm->fakePanel->activeSelf());
        // Stars count from 0: 2 fills three images and does not count as rated, while 3 fills four
        // and does.
        rm->GetStar(c.star);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(i <= c.star ? rm->fillStar : empty, rm->_allStarImages[static_cast<size_t>(i)]->sprite) << i;
        RunSeconds(1.4f);
        EXPECT_TRUE(rm->fakePanel->activeSelf());
        // 84 frames leave the panel open and 12 more find it closed, so it goes away between 1.4
        // and 1.6 s after the press.
        RunSeconds(0.2f);
        EXPECT_FALSE(rm->fakePanel->activeSelf());
        EXPECT_EQ(c.rated, rs::PlayerPrefs::HasKey(keys::IsRated));
        // A low rating puts the count back to 0 and leaves no rated mark; a high one keeps the 4
        // plays and opens one page.
        EXPECT_EQ(c.rated ? 4 : 0, rs::PlayerPrefs::GetInt(keys::TotalGamesPlayed));
        EXPECT_EQ(c.rated ? 1u : 0u, rs::WebOpener::opened().size());
        if (c.rated) {
            EXPECT_FALSE(rm->CheckGamesPlayed()) << "a rated game is never asked again";
        }
    }
    rs::WebOpener::SetMode(rs::WebOpener::Mode::Launch);
}
