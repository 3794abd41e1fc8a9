/*
 * Calls the computer screen's handlers directly and checks the labels, stored keys and objects
 * they change. The tests share one order: seed PlayerPrefs if needed, call StartInterface, run a
 * Frame so that start-up reads the seeds, then press. Tables call SetUp for each row, because
 * GoogleTest runs it just once per test. The fuel tests follow an order from stepping the amount
 * to paying, and the tab tests follow which page shows, which tabs can be pressed and whether the
 * tap is heard.
 */
#include <string>
#include <vector>

#include "interface_fixture.h"

using rs::PlayerPrefs;

TEST_F(InterfaceUnit, FuelOrderStepsByTenBetweenNothingAndTheTankerSize) {
    struct Case {
        std::vector<bool> presses;
        int litres;
        const char* priceLine;
    };
    // Parentheses are needed here: braces would pick the initializer-list constructor instead of n
    // copies of true.
    auto plusTimes = [](int n) { return std::vector<bool>(static_cast<size_t>(n), true); };
    // A litre costs 1.5 dollars, so 70 litres make 105. 31 presses would reach 310 but stop at
    // 300. In the mixed row the second minus finds 0 and stays there, so the amount goes 10, 0, 0,
    // 10; without the lower stop it would end at 0.
    std::vector<Case> cases = {
        {plusTimes(31), 300, "Total Price: $450"}, {{false}, 0, "Total Price: $0"},
        {plusTimes(7), 70, "Total Price: $105"},   {{true, false, false, true}, 10, "Total Price: $15"},
        {plusTimes(1), 10, "Total Price: $15"},
    };
    for (const Case& c : cases) {
        SetUp();
        StartInterface();
        Frame();
        for (bool up : c.presses) ui->OnClickPurchaseGasAmountButton(up);
        EXPECT_EQ(c.litres, ui->gasAmountToPurchase);
        EXPECT_EQ(std::to_string(c.litres), litresLine->text());
        EXPECT_EQ(c.priceLine, priceLine->text()) << c.presses.size() << " presses";
    }
}

TEST_F(InterfaceUnit, BuyingFuelNeedsTheWholePriceAndThenClearsTheOrder) {
    struct Case {
        int money;
        // The order below is 7 x 10 = 70 litres for 105 dollars: 104 is one dollar short, and 105
        // buys it and leaves nothing.
        bool bought;
    } cases[] = {{100, false}, {104, false}, {105, true}, {1000, true}};
    for (const Case& c : cases) {
        SetUp();
        PlayerPrefs::SetInt("Doller", c.money);
        PlayerPrefs::SetInt("CurrentGasReserved", 20);
        PlayerPrefs::SetInt("TutorialFinished", 1);
        StartInterface();
        Frame();
        for (int i = 0; i < 7; ++i) ui->OnClickPurchaseGasAmountButton(true);
        ui->OnClickRefillButton();
        // No frame runs between the press and these checks, so the handler itself must have done
        // it all, including raising the reserve from 20 to 90 before the tanker has moved.
        EXPECT_EQ(!c.bought, cashPanel->activeSelf()) << c.money;
        EXPECT_EQ(c.bought ? c.money - 105 : c.money, PlayerPrefs::GetInt("Doller")) << c.money;
        EXPECT_EQ(c.bought ? 90 : 20, PlayerPrefs::GetInt("CurrentGasReserved")) << c.money;
        EXPECT_EQ(c.bought ? "90L" : "20L", reserveLine->text());
        EXPECT_EQ(c.bought ? 0 : 70, ui->gasAmountToPurchase) << "a refused order stays as it was";
        EXPECT_EQ(c.bought ? "Total Price: 0" : "Total Price: $105", priceLine->text());
        EXPECT_EQ(c.bought, tanker->startFuel);
        EXPECT_EQ(c.bought, tanker->gameObject()->activeSelf()) << "the tanker comes with the order";
        EXPECT_EQ(c.bought ? 1 : 0, PlayerPrefs::GetInt("gaspurchased"));
    }
}

TEST_F(InterfaceUnit, AnEmptyOrderBuysNothing) {
    PlayerPrefs::SetInt("Doller", 500);
    StartInterface();
    Frame();
    ui->OnClickRefillButton();
    EXPECT_EQ(500, PlayerPrefs::GetInt("Doller"));
    EXPECT_FALSE(cashPanel->activeSelf());
    EXPECT_FALSE(tanker->startFuel);
    // HasKey tells a key that was never written from one holding 0.
    EXPECT_FALSE(PlayerPrefs::HasKey("gaspurchased"));
    EXPECT_EQ("0L", reserveLine->text());
}

TEST_F(InterfaceUnit, TabsShowOnePageAndLockTheOthers) {
    StartInterface();
    Frame();
    for (int tab = 0; tab < 3; ++tab) {
        ui->OnClickComputerButtons(tab);
        EXPECT_EQ(tab, ShownTab());
        // Despite its name, the call leaves the tab it is given pressable and locks the other two.
        ui->DisableComputerButtons(tab);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(i == tab, TabPressable(i)) << "locked on " << tab << ", tab " << i;
    }
    ui->EnableComputerButtons();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(TabPressable(i));
    ui->OnClickComputerButtons(7);  // no such tab: every page hidden, nothing breaks
    EXPECT_EQ(-1, ShownTab());
}

TEST_F(InterfaceUnit, TabsSwitchSilentlyDuringTheGuidedPlay) {
    for (bool finished : {false, true}) {
        SetUp();
        if (finished) PlayerPrefs::SetInt("TutorialFinished", 1);
        StartInterface();
        Frame();
        // Silences a tap that may already be playing, so that TapPlaying reports just the press
        // below.
        StopTap();
        ui->OnClickComputerButtons(1);
        EXPECT_EQ(finished, TapPlaying());
    }
}

TEST_F(InterfaceUnit, MainMenuShortcutsOpenOneLockedTabOnceTheGuidedPlayIsOver) {
    for (bool finished : {false, true}) {
        for (int tab : {1, 2}) {
            SetUp();
            if (finished) PlayerPrefs::SetInt("TutorialFinished", 1);
            StartInterface();
            Frame();
            StopTap();
            // The fuel shortcut leads to tab 1 and the market shortcut to tab 2.
            if (tab == 1)
                ui->MainMenuFuelButton();
            else
                ui->MainMenuMarketButton();
            EXPECT_TRUE(TapPlaying()) << "the press is heard either way";
            EXPECT_EQ(finished, monitor->activeSelf());
            if (!finished) {
                EXPECT_EQ(-1, ShownTab()) << "nothing else happens during the guided play";
                continue;
            }
            EXPECT_EQ(tab, ShownTab());
            for (int i = 0; i < 3; ++i) EXPECT_EQ(i == tab, TabPressable(i));
        }
    }
}
