/*
 * Checks how saved flags decide where the guided play stands and what the shop computer allows at
 * that point. GuidedPlay turns the flags into one step for the start and another for the computer,
 * and the interface sets its tabs, buttons and hands to match. In the scene tests the flags are
 * stored first, then the interface starts, and opening the computer takes three calls in order:
 * CheckMonitor, OpenMonitorPanel, CheckTutorial. The tests of GuidedPlay alone start no scene,
 * because it answers from the store.
 */
#include <map>
#include <string>
#include <vector>

#include "core/guided_play.h"
#include "interface_fixture.h"

using rs::PlayerPrefs;

// The computer as each stage of the guided play leaves it.
struct LockCase {
    const char* name;
    std::map<std::string, int> flags;
    // The tab that opens, which in the rows below is also the pressable one wherever only one is.
    int tab;
    int onlyPressable;  // -1: every tab
    // The order already filled in when the computer opens: 70 at the fuel step and 0 in the other
    // rows.
    int litres;
    // backAndShelf3 stands for two buttons that are expected to share one state, as plusMinus does
    // for its pair.
    bool plusMinus, backAndShelf3, decorHandsShown, gasHandShown, marketHandShown;
};
class ComputerLocks : public InterfaceUnit, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ComputerLocks, FollowTheSavedFlags) {
    const LockCase& c = GetParam();
    // Flags a row leaves out stay absent from the store. FuelFlagWithoutTheShelves stores an
    // explicit 0 instead, which has to read the same.
    for (auto& [k, v] : c.flags) PlayerPrefs::SetInt(k, v);
    StartInterface();
    Frame();
    // What pressing on the computer screen does.
    ui->CheckMonitor();
    ui->OpenMonitorPanel();
    ui->CheckTutorial();
    EXPECT_TRUE(monitor->activeSelf());
    EXPECT_EQ(c.tab, ShownTab());
    // A negative onlyPressable makes the expected side true for every tab; otherwise it is true
    // just for the tab with that index, which at the fuel step is tab 1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.onlyPressable < 0 || i == c.onlyPressable, TabPressable(i)) << "tab " << i;
    EXPECT_EQ(c.litres, ui->gasAmountToPurchase);
    EXPECT_EQ(c.plusMinus, plus->interactable);
    EXPECT_EQ(c.plusMinus, minus->interactable);
    EXPECT_EQ(c.backAndShelf3, back->GetComponent<rs::Button>()->interactable);
    EXPECT_EQ(c.backAndShelf3, shelf3->GetComponent<rs::Button>()->interactable);
    EXPECT_EQ(c.decorHandsShown, decorHands->activeSelf());
    EXPECT_EQ(c.gasHandShown, gasHand->activeSelf());
    EXPECT_EQ(c.marketHandShown, marketHand->activeSelf());
}

// The computer goes to the first purchase not yet made, in the order shelves, fuel, stock, on tabs
// 0, 1 and 2. The fuel flag does not skip ahead while the shelves are missing, but drinkpurchased
// or TutorialFinished alone frees every tab.
const LockCase kLockCases[] = {
    {"NothingBought", {}, 0, 0, 0, true, false, true, false, false},
    {"AShelfKeyAlone", {{"shelves1", 1}}, 0, 0, 0, true, false, true, false, false},
    {"FuelFlagWithoutTheShelves", {{"shelvepurchased", 0}, {"gaspurchased", 1}}, 0, 0, 0, true, false, true, false,
     false},
    // Started afresh at these steps the back button and the third shelf keep the scene's state:
    // only the shelf step locks them.
    {"ShelvesBought", {{"shelvepurchased", 1}}, 1, 1, 70, false, true, false, true, false},
    {"FuelBought", {{"shelvepurchased", 1}, {"gaspurchased", 1}}, 2, 2, 0, true, true, false, false, true},
    {"StockBought",
     {{"shelvepurchased", 1}, {"gaspurchased", 1}, {"drinkpurchased", 1}},
     0,
     -1,
     0,
     true,
     true,
     false,
     false,
     false},
    {"StockFlagAlone", {{"drinkpurchased", 1}}, 0, -1, 0, true, true, false, false, false},
    {"PlayFinished", {{"TutorialFinished", 1}}, 0, -1, 0, true, true, false, false, false},
};
INSTANTIATE_TEST_SUITE_P(Stages, ComputerLocks, ::testing::ValuesIn(kLockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterfaceUnit, FuelStepPreparesSeventyLitresEveryTimeTheComputerOpens) {
    PlayerPrefs::SetInt("shelvepurchased", 1);
    StartInterface();
    Frame();
    // Repeated openings show that the 70 litres are set and not added, which would give 140 the
    // second time. At 105 dollars for 70 litres, a litre costs 1.5.
    for (int opening = 0; opening < 3; ++opening) {
        ui->CheckMonitor();
        ui->OpenMonitorPanel();
        ui->CheckTutorial();
        EXPECT_EQ(70, ui->gasAmountToPurchase) << "opening " << opening;
        EXPECT_EQ(105, ui->purchaseGasPrice);
        EXPECT_EQ("Total Price: $105", priceLine->text());
    }
}

TEST_F(InterfaceUnit, FirstFuelPurchaseMovesTheGuidedPlayToTheMarketTab) {
    PlayerPrefs::SetInt("shelvepurchased", 1);
    // Enough for the one prepared order: 150 - 105 leaves the 45 checked below.
    PlayerPrefs::SetInt("Doller", 150);
    StartInterface();
    Frame();
    ui->CheckMonitor();
    ui->OpenMonitorPanel();
    ui->CheckTutorial();
    ui->OnClickRefillButton();
    EXPECT_EQ(45, PlayerPrefs::GetInt("Doller"));
    EXPECT_EQ(70, PlayerPrefs::GetInt("CurrentGasReserved"));
    EXPECT_EQ(1, PlayerPrefs::GetInt("gaspurchased"));
    // The purchase itself has moved the computer on to tab 2; CheckTutorial has not been called
    // again since.
    EXPECT_EQ(2, ShownTab());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i == 2, TabPressable(i));
    EXPECT_TRUE(marketHand->activeSelf());
    EXPECT_TRUE(monitor->activeSelf()) << "the monitor stays open for the stock order";

    // Later purchases leave the tab alone.
    PlayerPrefs::SetInt("drinkpurchased", 1);
    // With the stock flag set this call frees the tabs, so tab 1 can be opened by hand and the
    // next purchase has to leave it showing.
    ui->CheckTutorial();
    ui->OnClickComputerButtons(1);
    ui->OnClickPurchaseGasAmountButton(true);
    ui->OnClickRefillButton();
    EXPECT_EQ(1, ShownTab());
    // One press adds 10 litres to an order that is empty again: 70 + 10 = 80. Had the order kept
    // its first 70 litres, the reserve would read 150.
    EXPECT_EQ(80, PlayerPrefs::GetInt("CurrentGasReserved"));
}

TEST_F(InterfaceUnit, InstructionShowsItsHiddenBox) {
    StartInterface();
    Frame();
    rs::GameObject* box = instruction->gameObject()->parentObject();
    // Hidden on purpose: if SetInstructionText changed just the text, a new instruction would stay
    // invisible inside its box.
    box->SetActive(false);
    ui->SetInstructionText("Go to Shop Computer");
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ("Go to Shop Computer", instruction->text());
}

// Where a start lands for each set of saved flags: the play's own order, and the combinations
// only a damaged or hand-edited save holds (the gate's flag rules the start; the computer goes by
// the purchases alone).
TEST_F(StationUnit, TheSavedFlagsGiveOneStepForTheStartAndOneForTheComputer) {
    // The start stops at the first thing not done, so without GateTutorialFinished it is
    // LeasePaper even when TutorialFinished is set. Once TranshVanished is there, a missing
    // Dfrontcolliderf no longer matters, as the BuyFuel row shows. With drinkpurchased the start
    // still has OpenStation ahead, while for the computer the play is over.
    struct Case {
        std::vector<const char*> flags;
        GuidedStep start, computer;
    } cases[] = {
        {{}, GuidedStep::LeasePaper, GuidedStep::BuyShelves},
        {{"GateTutorialFinished"}, GuidedStep::WalkToShop, GuidedStep::BuyShelves},
        {{"GateTutorialFinished", "DFrontCollided"}, GuidedStep::EnterShop, GuidedStep::BuyShelves},
        {{"GateTutorialFinished", "DFrontCollided", "Dfrontcolliderf"},
         GuidedStep::CollectWaste,
         GuidedStep::BuyShelves},
        {{"GateTutorialFinished", "DFrontCollided", "Dfrontcolliderf", "TranshVanished"},
         GuidedStep::BuyShelves,
         GuidedStep::BuyShelves},
        {{"GateTutorialFinished", "DFrontCollided", "TranshVanished", "shelvepurchased"},
         GuidedStep::BuyFuel,
         GuidedStep::BuyFuel},
        {{"GateTutorialFinished", "DFrontCollided", "TranshVanished", "shelvepurchased", "gaspurchased"},
         GuidedStep::BuyStock,
         GuidedStep::BuyStock},
        {{"GateTutorialFinished", "DFrontCollided", "TranshVanished", "drinkpurchased"},
         GuidedStep::OpenStation,
         GuidedStep::Over},
        {{"GateTutorialFinished", "DFrontCollided", "TranshVanished", "TutorialFinished"},
         GuidedStep::Over,
         GuidedStep::Over},
        {{"TutorialFinished"}, GuidedStep::LeasePaper, GuidedStep::Over},
        {{"GateTutorialFinished", "DFrontCollided", "Dfrontcolliderf", "TutorialFinished"},
         GuidedStep::CollectWaste,
         GuidedStep::Over},
        {{"shelvepurchased", "gaspurchased"}, GuidedStep::LeasePaper, GuidedStep::BuyStock},
    };
    for (const Case& c : cases) {
        // Drops the flags of the case before; left in place, they would move the next row to a
        // later step.
        rs::PlayerPrefs::CloseGlobal();
        std::string what;
        for (const char* f : c.flags) {
            PlayerPrefs::SetInt(f, 1);
            // All rows run in one test, so the failure message has to say which flags were set.
            what += std::string(f) + " ";
        }
        EXPECT_EQ(c.start, GuidedPlay::CurrentStep()) << what;
        EXPECT_EQ(c.computer, GuidedPlay::ComputerStep()) << what;
    }
    // The store still holds the two purchase flags of the last row, and the step is LeasePaper all
    // the same.
    PlayerPrefs::SetInt("GateTutorialFinished", 0);
    EXPECT_EQ(GuidedStep::LeasePaper, GuidedPlay::CurrentStep()) << "0 reads as not done";
}

// The play leads to its first car until that car is filled, and the loan waits for that too.
struct FirstCarCase {
    // The first two members say which flags are stored, the third whether the first car then
    // counts as served.
    const char* name;
    bool playOver, carFilled, served;
};
class FirstCar : public StationUnit, public ::testing::WithParamInterface<FirstCarCase> {};

TEST_P(FirstCar, IsServedOnceThePlayIsOverAndItsCarFilled) {
    const FirstCarCase& c = GetParam();
    // A false is left out of the store instead of written as 0. No controller is started, since
    // FirstCarServed needs only the flags.
    if (c.playOver) PlayerPrefs::SetInt("TutorialFinished", 1);
    if (c.carFilled) PlayerPrefs::SetInt("gasCarTuto", 1);
    EXPECT_EQ(c.served, GuidedPlay::FirstCarServed());
}

// All four combinations of the two flags. A car filled during the play does not count until the
// play is over as well, so only the last row is true.
const FirstCarCase kFirstCarCases[] = {{"NeitherYet", false, false, false},
                                       {"PlayOverCarNotFilled", true, false, false},
                                       {"CarFilledDuringThePlay", false, true, false},
                                       {"Both", true, true, true}};
INSTANTIATE_TEST_SUITE_P(Flags, FirstCar, ::testing::ValuesIn(kFirstCarCases),
                         [](const auto& info) { return std::string(info.param.name); });
