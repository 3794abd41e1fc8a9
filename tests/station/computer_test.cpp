/*
 * Calls the computer's handlers directly and checks the labels, panels, tab locks and saved values
 * they leave behind. A test stores the preferences it needs, calls StartInterface, then runs one
 * frame so that start-up sees them; the handlers are pressed after that. Fuel orders move in tens
 * between 0 and 300 litres at $1.50 a litre, and a purchase turns the order into less money, more
 * reserve and a visible tanker. The tab tests read their results through the fixture's ShownTab,
 * TabPressable and TapPlaying.
 */
#include <string>
#include <tuple>
#include <vector>

#include "interface_fixture.h"

using rs::PlayerPrefs;

// The name ends up in the test's name, where GoogleTest accepts letters, digits and underscores
// and refuses duplicates.
struct OrderCase {
    const char* name;
    std::vector<bool> presses;  // + (true) and - (false) in turn
    int litres;
    const char* priceLine;
};
class FuelOrder : public InterfaceUnit, public ::testing::WithParamInterface<OrderCase> {};

// The bounds act on each press, not on the final sum: UpDownDownUp goes 10, 0, 0, 10, where
// clamping just the total would give 0.
TEST_P(FuelOrder, StepsByTenBetweenNothingAndTheTankerSize) {
    const OrderCase& c = GetParam();
    StartInterface();
    Frame();
    for (bool up : c.presses) ui->OnClickPurchaseGasAmountButton(up);
    EXPECT_EQ(c.litres, ui->gasAmountToPurchase);
    EXPECT_EQ(std::to_string(c.litres), litresLine->text());
    EXPECT_EQ(c.priceLine, priceLine->text());
}

// 31 presses would make 310 litres, so the last one must be swallowed: 300 litres at 1.5 is $450.
const OrderCase kOrderCases[] = {
    {"PastTheTankerSize", std::vector<bool>(31, true), 300, "Total Price: $450"},
    {"BelowNothing", {false}, 0, "Total Price: $0"},
    {"SevenSteps", std::vector<bool>(7, true), 70, "Total Price: $105"},
    {"UpDownDownUp", {true, false, false, true}, 10, "Total Price: $15"},
    {"OneStep", {true}, 10, "Total Price: $15"},
};
INSTANTIATE_TEST_SUITE_P(Presses, FuelOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BuyingFuel : public InterfaceUnit, public ::testing::WithParamInterface<int> {};

TEST_P(BuyingFuel, NeedsTheWholePriceAndThenClearsTheOrder) {
    const int money = GetParam();
    // Having exactly the price is enough: 104 is refused, while 105 buys the fuel and leaves 0
    // dollars.
    const bool bought = money >= 105;
    PlayerPrefs::SetInt("Doller", money);
    PlayerPrefs::SetInt("CurrentGasReserved", 20);
    PlayerPrefs::SetInt("TutorialFinished", 1);
    StartInterface();
    Frame();
    for (int i = 0; i < 7; ++i) ui->OnClickPurchaseGasAmountButton(true);
    ui->OnClickRefillButton();
    EXPECT_EQ(!bought, cashPanel->activeSelf());
    EXPECT_EQ(bought ? money - 105 : money, PlayerPrefs::GetInt("Doller"));
    EXPECT_EQ(bought ? 90 : 20, PlayerPrefs::GetInt("CurrentGasReserved"));
    EXPECT_EQ(bought ? "90L" : "20L", reserveLine->text());
    EXPECT_EQ(bought ? "90L" : "20L", monitorLine->text()) << "the fuel tab's own reserve line";
    EXPECT_EQ(bought ? 0 : 70, ui->gasAmountToPurchase) << "a refused order stays as it was";
    // The label after a purchase has no dollar sign, unlike the "$0" that stepping below nothing
    // shows.
    EXPECT_EQ(bought ? "Total Price: 0" : "Total Price: $105", priceLine->text());
    EXPECT_EQ(bought, tanker->startFuel);
    EXPECT_EQ(bought, tanker->gameObject()->activeSelf()) << "the tanker comes with the order";
    EXPECT_EQ(bought ? 1 : 0, PlayerPrefs::GetInt("gaspurchased"));
}

// 70 litres cost $105.
INSTANTIATE_TEST_SUITE_P(Money, BuyingFuel, ::testing::Values(100, 104, 105, 1000),
                         [](const auto& info) { return "Dollars" + std::to_string(info.param); });

TEST_F(InterfaceUnit, AnEmptyOrderBuysNothing) {
    PlayerPrefs::SetInt("Doller", 500);
    StartInterface();
    Frame();
    ui->OnClickRefillButton();
    EXPECT_EQ(500, PlayerPrefs::GetInt("Doller"));
    EXPECT_FALSE(cashPanel->activeSelf());
    EXPECT_FALSE(tanker->startFuel);
    // Reading the value could not tell a missing key from a stored 0, so the test asks for the key
    // itself.
    EXPECT_FALSE(PlayerPrefs::HasKey("gaspurchased"));
    EXPECT_EQ("0L", reserveLine->text());
}

TEST_F(InterfaceUnit, TabsShowOnePageAndLockTheOthers) {
    StartInterface();
    Frame();
    for (int tab = 0; tab < 3; ++tab) {
        ui->OnClickComputerButtons(tab);
        EXPECT_EQ(tab, ShownTab());
        // The lock from the previous pass is still in place here. Tab 1 was locked on pass 0, so
        // by the end of pass 1 it must be pressable again while tabs 0 and 2 are not.
        ui->DisableComputerButtons(tab);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(i == tab, TabPressable(i)) << "locked on " << tab << ", tab " << i;
    }
    ui->EnableComputerButtons();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(TabPressable(i));
    ui->OnClickComputerButtons(7);  // no such tab: every page hidden, nothing breaks
    EXPECT_EQ(-1, ShownTab());
}

class TabsDuringThePlay : public InterfaceUnit, public ::testing::WithParamInterface<bool> {};

TEST_P(TabsDuringThePlay, SwitchSilentlyUntilItIsFinished) {
    const bool finished = GetParam();
    if (finished) PlayerPrefs::SetInt("TutorialFinished", 1);
    StartInterface();
    Frame();
    // Silences a tap that may still be sounding, so that TapPlaying reports on the click below and
    // nothing earlier.
    StopTap();
    ui->OnClickComputerButtons(1);
    EXPECT_EQ(finished, TapPlaying());
}

INSTANTIATE_TEST_SUITE_P(Play, TabsDuringThePlay, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Finished" : "Guided"; });

// Whether the guided play is finished, and the shortcut's tab (1 fuel, 2 market).
class MainMenuShortcut : public InterfaceUnit, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(MainMenuShortcut, OpensOneLockedTabOnceTheGuidedPlayIsOver) {
    const auto [finished, tab] = GetParam();
    if (finished) PlayerPrefs::SetInt("TutorialFinished", 1);
    StartInterface();
    Frame();
    StopTap();
    if (tab == 1)
        ui->MainMenuFuelButton();
    else
        ui->MainMenuMarketButton();
    EXPECT_TRUE(TapPlaying()) << "the press is heard either way";
    EXPECT_EQ(finished, monitor->activeSelf());
    if (!finished) {
        EXPECT_EQ(-1, ShownTab()) << "nothing else happens during the guided play";
        return;
    }
    // The shortcut does in one press what a tab click followed by DisableComputerButtons does: for
    // tab 1, page 1 is shown and tabs 0 and 2 are locked.
    EXPECT_EQ(tab, ShownTab());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i == tab, TabPressable(i));
}

INSTANTIATE_TEST_SUITE_P(PlayAndTab, MainMenuShortcut, ::testing::Combine(::testing::Bool(), ::testing::Values(1, 2)),
                         [](const auto& info) {
                             // One operand has to be a std::string, since two string literals
                             // cannot be added with +.
                             return std::string(std::get<0>(info.param) ? "Finished" : "Guided") +
                                    (std::get<1>(info.param) == 1 ? "Fuel" : "Market");
                         });
