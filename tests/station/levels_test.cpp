#include "station_unit_fixture.h"

using rs::PlayerPrefs;

TEST_F(StationUnit, ThresholdsGrowByHalfFromEveryStart) {
    StartController();
    Frame();
    const int expected[] = {75, 112, 168, 252, 378, 567, 850, 1275, 1912};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(expected[i], gc->expectedRp) << "step " << i;
        gc->CheckExpectedRP();
    }
    EXPECT_EQ(50, PlayerPrefs::GetInt("ExpectedRp")) << "the grown threshold is never stored";
}

TEST_F(StationUnit, FirstStartShowsStartingMoneyLevelOneAndAnEmptyBar) {
    StartController();
    Frame();
    for (rs::Text* t : {money1, money2, money3}) EXPECT_EQ("1250", t->text());
    EXPECT_EQ("Lv. 1", levelLabel->text());
    EXPECT_FLOAT_EQ(0.0f, rpBar->fillAmount());
    EXPECT_EQ(75, gc->expectedRp);
}

TEST_F(StationUnit, RestartAtLevelFiveBeginsAgainAtSeventyFive) {
    PlayerPrefs::SetInt("Level", 5);
    PlayerPrefs::SetInt("RP", 30);
    PlayerPrefs::SetInt("ExpectedRp", 50);
    StartController();
    Frame();
    EXPECT_EQ(75, gc->expectedRp);
    EXPECT_FLOAT_EQ(30.0f / 75.0f, rpBar->fillAmount());
    EXPECT_EQ("Lv. 5", levelLabel->text());
}

TEST_F(StationUnit, ReachingTheThresholdShowsThePanelThenTheLevelRises) {
    struct Case {
        int startRp;
        int add;
        bool levelUp;
    } cases[] = {{70, 7, true}, {70, 5, true}, {70, 4, false}, {0, 75, true}, {74, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        PlayerPrefs::SetInt("RP", c.startRp);
        StartController();
        Frame();
        gc->AddRP(c.add);
        EXPECT_EQ(c.startRp + c.add, PlayerPrefs::GetInt("RP"));
        EXPECT_EQ(c.levelUp, gc->levelUpPanel->activeSelf()) << c.startRp << " + " << c.add;
        EXPECT_EQ(c.levelUp ? 112 : 75, gc->expectedRp);
        if (!c.levelUp) continue;
        levelUp->FirstTransition();
        EXPECT_EQ("1", levelUpNumber->text()) << "the panel first shows the level being left";
        levelUp->FinalTransition();
        EXPECT_EQ(0, PlayerPrefs::GetInt("RP"));
        EXPECT_EQ(2, PlayerPrefs::GetInt("Level"));
        EXPECT_EQ("2", levelUpNumber->text());
        EXPECT_EQ("Lv. 2", levelLabel->text());
        Frame(59);
        EXPECT_TRUE(gc->levelUpPanel->activeSelf());
        Frame(2);
        EXPECT_FALSE(gc->levelUpPanel->activeSelf()) << "hidden one second after the last event";
    }
}

TEST_F(StationUnit, MoneyReadsTheStoreAndHasNoLowerBound) {
    PlayerPrefs::SetInt("Doller", 300);
    StartController();
    Frame();
    gc->ReduceDoller(500);
    EXPECT_EQ(-200, PlayerPrefs::GetInt("Doller"));
    for (rs::Text* t : {money1, money2, money3}) EXPECT_EQ("-200", t->text());
    // Another scene changed the stored money meanwhile: operations start from the stored value.
    PlayerPrefs::SetInt("Doller", 1000);
    gc->AddDoller(80);
    EXPECT_EQ(1080, gc->doller);
}
