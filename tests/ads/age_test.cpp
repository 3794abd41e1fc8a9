/*
 * Checks how a birth date becomes an age and how that age answers the start scene's question.
 * AdManager::AgeOn is tried alone with explicit dates; the other tests build the start scene, then
 * choose dates in its three lists and call SetCoppa, or store an answer beforehand. The answer
 * travels through the MoreThan13 preference and the child tag of the ad client's request, so a
 * case that must start unanswered needs a fresh store.
 */
#include "ads_fixture.h"

TEST(AgeOn, ABirthdayOnTodayCountsAsReached) {
    struct Case {
        AdManager::Date today;
        int year, month, day;
        int age;
    };
    // A year counts once its month and day are reached. For a birth on 2008-02-29, 2027-02-28
    // gives 2027 - 2008 = 19 less one, so 18; 2026-03-01 gives 18 with nothing taken off.
    const Case cases[] = {
        {{2026, 6, 15}, 2008, 6, 15, 18},   // eighteenth birthday today
        {{2026, 6, 15}, 2008, 6, 16, 17},   // tomorrow
        {{2026, 6, 15}, 2008, 7, 1, 17},    // a later month
        {{2026, 6, 15}, 2008, 5, 31, 18},   // an earlier month
        {{2026, 1, 1}, 2008, 12, 31, 17},   // across the new year
        {{2026, 12, 31}, 2008, 12, 31, 18},
        {{2027, 2, 28}, 2008, 2, 29, 18},   // a leap-day birthday: not yet on the 28th...
        {{2026, 2, 28}, 2008, 2, 29, 17},
        {{2026, 3, 1}, 2008, 2, 29, 18},    // ...but reached by March
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.age, AdManager::AgeOn(c.today, c.year, c.month, c.day))
            << c.year << "-" << c.month << "-" << c.day << " on " << c.today.year << "-" << c.today.month << "-"
            << c.today.day;
}

TEST_F(AdsTest, TheAnswerDecidesTheTagAndIsStoredOnce) {
    struct Case {
        int month, day, year;
        const char* stored;
        bool tag;
    };
    // The line runs at eighteen: on the pinned 2026-06-15 the first row is 18 and stores true, the
    // second is 17 and stores false. The tag is the opposite of the stored answer.
    const Case cases[] = {
        {6, 15, 2008, "true", false},  // born on today's date 18 years ago
        {6, 16, 2008, "false", true},  // born tomorrow's date 18 years ago
        {1, 1, 1930, "true", false},
        {6, 15, 2026, "false", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        // The framework has already run SetUp once. Running both again empties the store;
        // otherwise the previous row's answer would make this start skip the question.
        TearDown();
        SetUp();
        rs::SceneManager::LoadScene(0);
        Frame();
        ASSERT_TRUE(am->_coppaPanel->activeSelf()) << "the first start asks";
        EXPECT_FALSE(rs::PlayerPrefs::HasKey(keys::MoreThan13));
        Run(30);
        EXPECT_FALSE(am->isAdSdkInitialized) << "nothing starts before the answer";
        EXPECT_EQ(nullptr, rs::SceneManager::loading());
        Choose(c.month, c.day, c.year);
        ASSERT_TRUE(am->ageDoneButton->interactable);
        am->SetCoppa();
        EXPECT_EQ(c.stored, rs::PlayerPrefs::GetString(keys::MoreThan13));
        EXPECT_EQ(c.tag, rs::AdClient::requestConfiguration().tagForChildDirectedTreatment);
        EXPECT_FALSE(am->_coppaPanel->activeSelf());
        EXPECT_TRUE(am->loadingPanel->loadingPanel->activeSelf());
        EXPECT_EQ(1, rs::SceneManager::loadingIndex());
    }
}

TEST_F(AdsTest, DoneStaysDisabledWhileAnyListIsOnItsPlaceholder) {
    rs::SceneManager::LoadScene(0);
    Frame();
    const int cases[][3] = {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {0, 0, 2000}, {5, 5, 0}, {5, 0, 2000}, {0, 5, 2000}};
    for (auto& c : cases) {
        // Choose sets the lists one at a time. Going from {0, 0, 2000} to {5, 5, 0} passes through
        // a complete date before the year drops back, so the button must also become disabled
        // again.
        Choose(c[0], c[1], c[2]);
        EXPECT_FALSE(am->ageDoneButton->interactable) << c[0] << " " << c[1] << " " << c[2];
        am->SetCoppa();  // a stray call answers nothing
        EXPECT_FALSE(rs::PlayerPrefs::HasKey(keys::MoreThan13));
    }
    Choose(5, 5, 2000);
    EXPECT_TRUE(am->ageDoneButton->interactable);
}

TEST_F(AdsTest, ALaterStartSkipsTheQuestionAndTagsFromTheStoredAnswer) {
    struct Case {
        const char* stored;
        bool asks;
        bool tag;
    };
    // An answer that cannot be read asks again rather than leaving the player on the title.
    const Case cases[] = {{"true", false, false}, {"false", false, true}, {"maybe", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        rs::PlayerPrefs::SetString(keys::MoreThan13, c.stored);
        // Starts the tag at the opposite of the expected value, so a match below shows that the
        // start itself wrote it.
        rs::AdClient::SetRequestConfiguration({!c.tag});
        rs::SceneManager::LoadScene(0);
        Frame();
        EXPECT_EQ(c.asks, am->_coppaPanel->activeSelf());
        EXPECT_EQ(c.asks ? -1 : 1, rs::SceneManager::loadingIndex());
        if (!c.asks) {
            EXPECT_EQ(c.tag, rs::AdClient::requestConfiguration().tagForChildDirectedTreatment);
        }
    }
}
