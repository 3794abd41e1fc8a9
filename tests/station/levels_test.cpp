/*
 * Checks the numbers the game controller keeps in PlayerPrefs: RP, level, money, fuel reserve and
 * repaid loan. Starting values are written before the controller starts, because the start reads
 * them; after one frame the test calls the controller or the level-up transitions. Results are
 * read from the store, the controller's fields and the labels, which have to agree. The RP
 * threshold is the exception: it grows in the field while its stored value stays as it was. Two
 * tables drive the parameterised tests, one around the first threshold and one at the ends of an
 * int.
 */
#include "station_unit_fixture.h"

#include <functional>
#include <limits>
#include <string>

using rs::PlayerPrefs;

TEST_F(StationUnit, ThresholdsGrowByHalfFromEveryStart) {
    StartController();
    Frame();
    // A step is one and a half times the last, rounded down: the stored 50 gives 75, then 112.5
    // becomes 112. Growth works on the rounded number, so 168 leads to 252, where unrounded steps
    // would have reached 253.
    const int expected[] = {75, 112, 168, 252, 378, 567, 850, 1275, 1912};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(expected[i], gc->expectedRp) << "step " << i;
        // Each call here moves the threshold one step although no RP was added in between, so an
        // extra call in the game would make the next level dearer.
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
    // An earlier start leaves 50 in the store, and this start grows it to 75 again, so a high
    // level does not make the bar harder to fill after a restart. With 30 RP the bar stands at 30
    // / 75 = 0.4.
    PlayerPrefs::SetInt("ExpectedRp", 50);
    StartController();
    Frame();
    EXPECT_EQ(75, gc->expectedRp);
    EXPECT_FLOAT_EQ(30.0f / 75.0f, rpBar->fillAmount());
    EXPECT_EQ("Lv. 5", levelLabel->text());
}

// startRp is stored before the start, add goes through AddRP, and levelUp tells whether their sum
// reaches 75.
struct ThresholdCase {
    const char* name;
    int startRp;
    int add;
    bool levelUp;
};
class ReachingTheThreshold : public StationUnit, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ReachingTheThreshold, ShowsThePanelThenTheLevelRises) {
    const ThresholdCase& c = GetParam();
    PlayerPrefs::SetInt("RP", c.startRp);
    StartController();
    Frame();
    gc->AddRP(c.add);
    EXPECT_EQ(c.startRp + c.add, PlayerPrefs::GetInt("RP"));
    EXPECT_EQ(c.levelUp, gc->levelUpPanel->activeSelf());
    // The threshold has already moved to 112 when AddRP returns, before either transition has run,
    // while RP still holds the full sum.
    EXPECT_EQ(c.levelUp ? 112 : 75, gc->expectedRp);
    if (!c.levelUp) return;
    levelUp->FirstTransition();
    EXPECT_EQ("1", levelUpNumber->text()) << "the panel first shows the level being left";
    levelUp->FinalTransition();
    // RP goes back to 0 and nothing past the threshold is carried over: 70 + 7 = 77 passes 75 by
    // 2, and those 2 are dropped.
    EXPECT_EQ(0, PlayerPrefs::GetInt("RP"));
    EXPECT_EQ(2, PlayerPrefs::GetInt("Level"));
    EXPECT_EQ("2", levelUpNumber->text());
    EXPECT_EQ("Lv. 2", levelLabel->text());
    // Sixty frames make a second, so the panel must still be up after 59 and gone after 61, which
    // leaves a frame of slack on either side of the exact moment.
    Frame(59);
    EXPECT_TRUE(gc->levelUpPanel->activeSelf());
    Frame(2);
    EXPECT_FALSE(gc->levelUpPanel->activeSelf()) << "hidden one second after the last event";
}

// The threshold counts as met when it is reached, not just when it is passed: 75 raises the level
// and 74 does not.
const ThresholdCase kThresholdCases[] = {{"PastIt", 70, 7, true},
                                         {"ExactlyOnIt", 70, 5, true},
                                         {"OneShort", 70, 4, false},
                                         {"InOneGo", 0, 75, true},
                                         {"NothingAdded", 74, 0, false}};
// The names become part of the test names, so GoogleTest needs them unique and without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ReachingTheThreshold, ::testing::ValuesIn(kThresholdCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationUnit, MoneyReadsTheStoreAndHasNoLowerBound) {
    PlayerPrefs::SetInt("Doller", 300);
    StartController();
    Frame();
    // A cost larger than the balance is taken in full: 300 - 500 is stored as -200.
    gc->ReduceDoller(500);
    EXPECT_EQ(-200, PlayerPrefs::GetInt("Doller"));
    for (rs::Text* t : {money1, money2, money3}) EXPECT_EQ("-200", t->text());
    // Another scene changed the stored money meanwhile: operations start from the stored value.
    PlayerPrefs::SetInt("Doller", 1000);
    // 1000 + 80 = 1080 proves that the sum starts from the store; from the -200 left in play by
    // ReduceDoller it would be -120.
    gc->AddDoller(80);
    EXPECT_EQ(1080, gc->doller);
}

// Saved numbers at the ends of what an int key holds: the next change stops there instead of
// wrapping round to the other end (the largest balance does not become the largest debt).
constexpr int kMaxInt = std::numeric_limits<int>::max(), kMinInt = std::numeric_limits<int>::min();
// One change that would leave the range of an int: `stored` is put under `key` before the start,
// `change` runs on the started controller, and `after` is what the key must hold then.
struct EndCase {
    const char* name;
    const char* key;
    int stored;
    std::function<void(GameController&)> change;
    int after;
};
class StoredNumbers : public StationUnit, public ::testing::WithParamInterface<EndCase> {};

TEST_P(StoredNumbers, StopAtTheEndsOfAnInt) {
    const EndCase& c = GetParam();
    PlayerPrefs::SetInt(c.key, c.stored);
    StartController();
    Frame();
    c.change(*gc);
    EXPECT_EQ(c.after, PlayerPrefs::GetInt(c.key));
}

// Plain int arithmetic would overflow in every row, which C++ leaves undefined for signed types.
// MoneyAddedAtTheTop would pass the largest int by 82; LoanRepaidAtTheTop starts 1000 below it and
// the payment adds 2000.
const EndCase kEndCases[] = {
    {"MoneyAddedAtTheTop", "Doller", kMaxInt - 10, [](GameController& g) { g.AddDoller(92); }, kMaxInt},
    {"MoneyTakenAtTheBottom", "Doller", kMinInt + 10, [](GameController& g) { g.ReduceDoller(500); }, kMinInt},
    {"PointsAddedAtTheTop", "RP", kMaxInt, [](GameController& g) { g.AddRP(7); }, kMaxInt},
    {"PointsTakenAtTheBottom", "RP", kMinInt, [](GameController& g) { g.ReduceRP(1); }, kMinInt},
    {"FuelSoldAtTheBottom", "CurrentGasReserved", kMinInt, [](GameController& g) { g.ReduceGas(27); }, kMinInt},
    {"ReserveAddedAtTheTop", "CurrentGasReserved", kMaxInt, [](GameController& g) { g.AddReserveGas(300); },
     kMaxInt},
    {"FuelAddedAtTheTop", "CurrentGasReserved", kMaxInt, [](GameController& g) { g.AddGas(300); }, kMaxInt},
    {"LoanRepaidAtTheTop", "LoanPaidAmount", kMaxInt - 1000, [](GameController& g) { g.RewardLOanPay(); }, kMaxInt},
};
INSTANTIATE_TEST_SUITE_P(Ends, StoredNumbers, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A threshold grown past the largest int stays at it; so does the level.
TEST_F(StationUnit, AThresholdAndALevelAtTheLargestIntStayThere) {
    const int kMax = kMaxInt;
    // Half as much again does not fit in an int, so the growth at the start has to stop at the
    // largest one.
    PlayerPrefs::SetInt("ExpectedRp", kMax - 5);
    PlayerPrefs::SetInt("Level", kMax);
    StartController();
    Frame();
    EXPECT_EQ(kMax, gc->expectedRp);
    // No RP was stored, so this lands exactly on the threshold and counts as reaching it; the
    // transitions then meet a level that has no higher value left.
    gc->AddRP(kMax);
    levelUp->FirstTransition();
    levelUp->FinalTransition();
    EXPECT_EQ(kMax, PlayerPrefs::GetInt("Level"));
    EXPECT_EQ("Lv. " + std::to_string(kMax), levelLabel->text());
}
