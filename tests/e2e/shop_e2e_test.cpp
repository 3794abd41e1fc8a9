// The shop on the real station: customers come, pick at a bought shelf, queue at the till, and
// are served by the player pressing on them from behind the counter and dragging their product
// over the scanner.
#include <cmath>
#include <cstdlib>

#include "core/game_controller.h"
#include "platform/object/world.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shop/customer.h"
#include "shop_fixture.h"
#include "station_ui/ui_manager_gas.h"

TEST_F(ShopE2E, CustomerWalksToABoughtShelfPicksThereAndQueuesAtTheTill) {
    OpenShop({{"cola", 5}, {"gasCarTuto", 1}});  // the first car served: the shop's line comes at once
    Cmd("seconds 5.1");
    Json s = Shop();
    ASSERT_EQ(1u, s["customers"].a.size()) << "the first customer comes 5 s after the start";
    EXPECT_EQ(1, State()["customers"].i());
    EXPECT_EQ("cola", s["customers"][0]["wants"].s) << "the only product in stock";

    s = RunUntilCustomer([](const Json& c) { return c["state"].s == "Pick"; }, 60);
    const Json* picking = FindCustomer(s, [](const Json& c) { return c["state"].s == "Pick"; });
    ASSERT_NE(nullptr, picking) << "the customer never reached a shelf";
    // Shelves 1 and 2 are bought; their stand points are 1 m west of x = -5 and x = -2.
    const Json& at = (*picking)["position"];
    EXPECT_TRUE(AnglesNear(at, -6.0f, 14.4f, 0.4f) || AnglesNear(at, -3.0f, 14.4f, 0.4f))
        << "picking at " << at[0].n << ", " << at[2].n;

    // It picks for 3 s, then walks to the first queue place and waits there.
    Cmd("seconds 2.5");
    EXPECT_EQ("Pick", Shop()["customers"][0]["state"].s);
    s = RunUntilCustomer(FirstInLine, 40);
    const Json* waiting = FindCustomer(s, FirstInLine);
    ASSERT_NE(nullptr, waiting) << "the customer never reached the till";
    EXPECT_TRUE(AnglesNear((*waiting)["position"], 5.75f, 11.2f, 0.3f));
    EXPECT_TRUE((*waiting)["barShown"].b) << "the patience bar shows first in line";
    EXPECT_EQ(1, Cmd("store get FirstCustomer")["value"].i());
    EXPECT_EQ("Customers are waiting in the shop", State()["instruction"].s);
}

TEST_F(ShopE2E, ThreeCustomersTakeTheQueuePlacesInTurnAndMoveUpWhenTheFirstLeaves) {
    OpenShop({}, true);  // nothing in stock: the first customer's product is missing
    Json s = RunUntilCustomer(FirstInLine, 80);
    const Json* first = FindCustomer(s, FirstInLine);
    ASSERT_NE(nullptr, first);
    std::string firstName = (*first)["name"].s;
    // Serving it opens the out-of-stock panel, and while the player thinks it stays at the till.
    ServeCustomer(firstName);
    ASSERT_TRUE(HasPanel(State(), "OutOfStockPanel"));

    auto inLineAt = [](int index) {
        return [index](const Json& c) { return c["state"].s == "Wait" && c["index"].i() == index; };
    };
    s = RunUntilCustomer(inLineAt(2), 120);
    ASSERT_NE(nullptr, FindCustomer(s, inLineAt(2))) << "a third customer never queued";
    const Json* second = FindCustomer(s, inLineAt(1));
    ASSERT_NE(nullptr, second);
    std::string secondName = (*second)["name"].s;
    std::string thirdName = (*FindCustomer(s, inLineAt(2)))["name"].s;
    EXPECT_FALSE((*second)["barShown"].b) << "only the first in line shows its patience";
    EXPECT_EQ(0.0, (*second)["waited"].n) << "only the first in line loses patience";

    Cmd("click RefuseCustomerButton");
    s = RunUntilCustomer(
        [&](const Json& c) {
            return c["name"].s == thirdName && FirstInLine(c) == false && c["state"].s == "Wait" && c["index"].i() == 1;
        },
        20);
    const Json* moved2 = FindCustomer(s, [&](const Json& c) { return c["name"].s == secondName; });
    const Json* moved3 = FindCustomer(s, [&](const Json& c) { return c["name"].s == thirdName; });
    ASSERT_TRUE(moved2 && moved3);
    EXPECT_EQ(0, (*moved2)["index"].i());
    EXPECT_EQ("Wait", (*moved3)["state"].s);
    EXPECT_EQ(1, (*moved3)["index"].i());
    EXPECT_TRUE(AnglesNear((*moved2)["position"], 5.75f, 11.2f, 0.3f));
}

TEST_F(ShopE2E, ASalePaysPriceAndTwelveWithRpPlaysCashAndTakesOneFromTheStock) {
    OpenShop({{"cola", 3}});  // cola is priced 5
    Json s = RunUntilCustomer(FirstInLine, 80);
    const Json* customer = FindCustomer(s, FirstInLine);
    ASSERT_NE(nullptr, customer);
    std::string name = (*customer)["name"].s;
    int money = State()["money"].i();

    ServeCustomer(name);
    s = Shop();
    EXPECT_TRUE(s["cameraLock"].b) << "the view is held at the till";
    EXPECT_EQ("Process", (*FindCustomer(s, [&](const Json& c) { return c["name"].s == name; }))["state"].s);
    Json st = State();
    EXPECT_TRUE(HasPanel(st, "CustomerInstructionCanvas"));
    EXPECT_FALSE(HasPanel(st, "MainGameplayCanvas"));
    EXPECT_EQ("Press and Hold the product to scan", GameController::instace->customerInstructionText->text());

    // Dragging straight up moves nothing; the product is only slid sideways.
    Cmd("seconds 0.6");
    Json counter = Shop()["counter"];
    ASSERT_FALSE(counter.isNull());
    Cmd("drag " + counter["name"].s + " 0 250 0.5");
    Json after = Shop()["counter"];
    EXPECT_NEAR(counter["position"][2].n, after["position"][2].n, 1e-3);
    EXPECT_FALSE(after["scanned"].b);

    ScanProduct();
    EXPECT_EQ("Put it in the basket", GameController::instace->customerInstructionText->text());
    Cmd("seconds 0.55");  // it glides into the basket
    st = State();
    EXPECT_EQ(money + 17, st["money"].i());
    EXPECT_GE(st["rp"].i(), 4);
    EXPECT_LE(st["rp"].i(), 6);
    EXPECT_TRUE(Playing("cash"));
    EXPECT_EQ(2, Cmd("store get cola")["value"].i());
    EXPECT_TRUE(HasPanel(st, "FloatingRewardPanel"));
    EXPECT_EQ("17", UIManagerGas::instance->dollerRewardText->text());
    EXPECT_TRUE(HasPanel(st, "MainGameplayCanvas"));
    EXPECT_FALSE(HasPanel(st, "CustomerInstructionCanvas"));
    EXPECT_FALSE(Shop()["cameraLock"].b);
    EXPECT_EQ(1, Cmd("store get customerInstructionPanel")["value"].i());
    Cmd("seconds 0.8");  // 0.7 s after paying it cheers and goes
    s = Shop();
    const Json* leaving = FindCustomer(s, [&](const Json& c) { return c["name"].s == name; });
    ASSERT_NE(nullptr, leaving);
    EXPECT_EQ("Done", (*leaving)["state"].s);
    EXPECT_FALSE((*leaving)["unHappy"].b);

    // The next sale shows no hints at all.
    s = RunUntilCustomer(FirstInLine, 80);
    customer = FindCustomer(s, FirstInLine);
    ASSERT_NE(nullptr, customer);
    ServeCustomer((*customer)["name"].s);
    EXPECT_FALSE(HasPanel(State(), "CustomerInstructionCanvas"));
    ScanProduct();
    EXPECT_FALSE(HasPanel(State(), "CustomerInstructionCanvas"));
    Cmd("seconds 0.55");
    EXPECT_EQ(1, Cmd("store get cola")["value"].i());
    EXPECT_FALSE(HasPanel(State(), "CustomerInstructionCanvas"));
}

TEST_F(ShopE2E, FirstInLineLeavesAngryAfterItsWaitButOneServedJustBeforeStaysUntilPaid) {
    OpenShop({{"chips", 5}, {"cola", 5}});
    Json s = RunUntilCustomer(FirstInLine, 80);
    ASSERT_NE(nullptr, FindCustomer(s, FirstInLine));
    std::string name = (*FindCustomer(s, FirstInLine))["name"].s;
    auto self = [&](const Json& c) { return c["name"].s == name; };
    Cmd("teleport CustomerServeZone");
    // Wait at the front until just short of its 20 s of patience, then serve it.
    while (FindCustomer(s, self) && (*FindCustomer(s, self))["waited"].n < 19.85) {
        Cmd("frames 1");
        s = Shop();
    }
    ASSERT_EQ("Wait", (*FindCustomer(s, self))["state"].s);
    ServeCustomer(name);
    Cmd("seconds 5");
    s = Shop();
    ASSERT_NE(nullptr, FindCustomer(s, self));
    EXPECT_EQ("Process", (*FindCustomer(s, self))["state"].s) << "a customer being served keeps waiting";
    ScanProduct();
    Cmd("seconds 1.5");
    s = Shop();
    EXPECT_EQ("Done", (*FindCustomer(s, self))["state"].s);
    EXPECT_FALSE((*FindCustomer(s, self))["unHappy"].b);

    // The next one is left waiting: after 20 s at the front it gives up, angry.
    s = RunUntilCustomer([&](const Json& c) { return FirstInLine(c) && c["name"].s != name; }, 80);
    const Json* next = FindCustomer(s, [&](const Json& c) { return FirstInLine(c) && c["name"].s != name; });
    ASSERT_NE(nullptr, next);
    std::string other = (*next)["name"].s;
    rs::GameObject* figure = rs::FindByName(other);
    ASSERT_NE(nullptr, figure);
    int money = State()["money"].i();
    s = RunUntilCustomer([&](const Json& c) { return c["name"].s == other && c["state"].s == "Done"; }, 25);
    Cmd("frames 1");  // leaving, it hides its bar
    s = Shop();
    const Json* gone = FindCustomer(s, [&](const Json& c) { return c["name"].s == other; });
    ASSERT_NE(nullptr, gone);
    EXPECT_EQ("Done", (*gone)["state"].s);
    EXPECT_TRUE((*gone)["unHappy"].b);
    EXPECT_NEAR(20.0, (*gone)["waited"].n, 0.3);
    EXPECT_FALSE((*gone)["barShown"].b);
    bool angry = false;
    for (auto* p : figure->GetComponentsInChildren<rs::ParticleSystem>())
        if (p->gameObject()->name.rfind("AngryEmote", 0) == 0 && p->IsAlive()) angry = true;
    EXPECT_TRUE(angry) << "no angry emote";
    EXPECT_EQ(money, State()["money"].i());
    // It walks out of the station; the exit removes it and the count drops.
    rs::Ref<rs::GameObject> ref(figure);
    for (double t = 0; t < 60 && ref; t += 0.5) Cmd("seconds 0.5");
    EXPECT_FALSE(ref) << "the customer never reached the exit";
}

// The patience bar over the first in line shows what is left of its patience, down to empty as
// it gives up.
TEST_F(ShopE2E, ThePatienceBarEmptiesAsTheCustomersPatienceRunsOut) {
    // Past the guided play's first sale (its first customer waits for the player).
    OpenShop({{"chips", 5}, {"cola", 5}, {"FirstCustomer", 1}, {"customerInstructionPanel", 1}});
    Json s = RunUntilCustomer(FirstInLine, 80);
    ASSERT_NE(nullptr, FindCustomer(s, FirstInLine));
    std::string name = (*FindCustomer(s, FirstInLine))["name"].s;
    rs::Ref<rs::GameObject> figure(rs::FindByName(name));
    ASSERT_TRUE(figure);
    Customer* customer = figure->GetComponent<Customer>();
    for (float at : {5.0f, 10.0f, 15.0f, 19.5f}) {
        SCOPED_TRACE(at);
        for (int f = 0; f < 60 * 30 && customer->state == State::Wait && customer->_waitTimer < at; ++f)
            Cmd("frames 1");
        ASSERT_EQ(State::Wait, customer->state);
        EXPECT_NEAR(1.0f - at / customer->needToWaitTime, customer->waitTimerFiller->fillAmount(), 0.02f);
    }
}

TEST_F(ShopE2E, OutOfStockPanelRefusesTheCustomerForNothing) {
    OpenShop({});
    Json s = RunUntilCustomer(FirstInLine, 80);
    ASSERT_NE(nullptr, FindCustomer(s, FirstInLine));
    std::string name = (*FindCustomer(s, FirstInLine))["name"].s;
    Json before = State();

    // From outside the serve zone the customer cannot be served.
    Cmd("teleport OnLinePoint2");
    Cmd("frames 3");
    Cmd("aim " + name);
    Cmd("frames 1");
    EXPECT_EQ(name, Cmd("ray")["hit"]["name"].s) << "the aim rests on the customer";
    EXPECT_EQ(nullptr, rs::FindByName("UseButton")) << "and offers no press that would do nothing";
    Use();
    EXPECT_EQ("Wait", (*FindCustomer(Shop(), FirstInLine))["state"].s);

    ServeCustomer(name);
    Json st = State();
    ASSERT_TRUE(HasPanel(st, "OutOfStockPanel"));
    EXPECT_TRUE(HasPanel(st, "MainGameplayCanvas")) << "the main interface stays while the panel asks";
    EXPECT_TRUE(Shop()["counter"].isNull());
    std::string wanted = (*FindCustomer(Shop(), [&](const Json& c) { return c["name"].s == name; }))["wants"].s;
    EXPECT_FALSE(wanted.empty());
    EXPECT_FALSE(UIManagerGas::instance->outOfStockItemName->text().empty());
    // Without an ad to show, the ad button leaves the panel open.
    Cmd("click WatchAdForItemButton");
    Cmd("frames 2");
    EXPECT_TRUE(HasPanel(State(), "OutOfStockPanel"));

    Cmd("click RefuseCustomerButton");
    Cmd("frames 2");
    st = State();
    EXPECT_FALSE(HasPanel(st, "OutOfStockPanel"));
    EXPECT_EQ(before["money"].i(), st["money"].i());
    EXPECT_EQ(before["rp"].i(), st["rp"].i());
    s = Shop();
    EXPECT_FALSE(s["cameraLock"].b);
    const Json* refused = FindCustomer(s, [&](const Json& c) { return c["name"].s == name; });
    ASSERT_NE(nullptr, refused);
    EXPECT_EQ("Done", (*refused)["state"].s);
    EXPECT_TRUE((*refused)["unHappy"].b);
}

// The bell's loan reminder cannot be closed before an instalment is paid, but it never stands in
// the way of earning one: a panel opened while it is up takes presses over it, and at the till
// it gives way with the main interface, so the product can be dragged and sold.
TEST_F(ShopE2E, TheLoanReminderLeavesThePanelsAndTheTillUsable) {
    auto prefs = shop_test::kShopOpen;
    prefs["shelves1"] = 1;
    prefs["shelves2"] = 1;
    prefs["water"] = 3;            // priced 3
    prefs["Doller"] = 100;         // too little for an instalment
    prefs["totalTime"] = 901.0f;   // past the reminder: the bell rings at once
    prefs["gasCarTuto"] = 1;       // ... once the first car of the guided play has been served
    prefs["CurrentGasReserved"] = 5;
    StartStation(prefs);
    Cmd("frames 2");
    ASSERT_TRUE(HasPanel(State(), "LoanPanel"));
    // Whether a finger on the control would press it: enabled and not covered.
    auto pressable = [&](const std::string& name) {
        Json shown = Cmd("controls");
        for (auto& c : shown["controls"].a)
            if (c["name"].s == name) return c["reachable"].b && c["interactable"].b;
        ADD_FAILURE() << name << " is not on the screen";
        return false;
    };
    EXPECT_FALSE(pressable("LoanCloseButton")) << "the reminder is held open";

    // The first car orders more than the reserve holds: the nozzle is refused, and the panel
    // that says so takes the press of its button over the reminder.
    Json car = RunUntil([](const Json& st) { return !st["currentCar"].isNull() && st["currentCar"]["waited"].n > 0; },
                        70);
    ASSERT_FALSE(car["currentCar"].isNull());
    TakeNozzle();
    PutNozzleIntoCar();
    ASSERT_TRUE(HasPanel(State(), "NotHaveEnoughGasPanel"));
    EXPECT_TRUE(pressable("NotEnoughGasOkButton"));
    Cmd("click NotEnoughGasOkButton");
    Cmd("frames 1");
    EXPECT_FALSE(HasPanel(State(), "NotHaveEnoughGasPanel"));

    // A sale at the till.
    Json s = RunUntilCustomer(FirstInLine, 90);
    const Json* customer = FindCustomer(s, FirstInLine);
    ASSERT_NE(nullptr, customer);
    ServeCustomer((*customer)["name"].s);
    EXPECT_FALSE(HasPanel(State(), "LoanPanel")) << "the counter is in view";
    ScanProduct();
    Cmd("seconds 0.55");
    Json st = State();
    EXPECT_EQ(100 + 15, st["money"].i()) << "the product was scanned and sold";
    EXPECT_FALSE(Shop()["cameraLock"].b);
    EXPECT_TRUE(HasPanel(st, "LoanPanel")) << "back with the main interface, still unpaid";
    EXPECT_FALSE(pressable("LoanCloseButton"));
}

// The guided play's first customer reaches the till while the first car is still being filled:
// the car's line stays up and the customer waits, patience held, for the player the marker
// calls over; once there the player is told how to serve, and after the sale looks across the
// counter at the queue, not down at the floor.
TEST_F(ShopE2E, TheFirstCustomerWaitsForTheFirstCarAndForThePlayer) {
    auto prefs = shop_test::kShopOpen;
    prefs["CurrentGasReserved"] = 100;
    for (const char* product : {"cola", "water", "chips", "chocolate", "juice", "cookies"}) prefs[product] = 5;
    StartStation(prefs);
    Cmd("shop shelf shelves1");
    Cmd("shop shelf shelves2");
    ASSERT_FALSE(RunUntil([](const Json& st) { return !st["currentCar"].isNull() && st["currentCar"]["waited"].n > 0; },
                          70)["currentCar"]
                     .isNull());
    TakeNozzle();
    PutNozzleIntoCar();
    ASSERT_TRUE(State()["pumpInCar"].b);
    Json shop = RunUntilCustomer(FirstInLine, 120);
    ASSERT_NE(nullptr, FindCustomer(shop, FirstInLine)) << "no customer came to the till";
    const std::string name = (*FindCustomer(shop, FirstInLine))["name"].s;
    auto self = [&](const Json& c) { return c["name"].s == name; };
    Cmd("seconds 25");  // longer than a customer's patience
    Json s = State();
    EXPECT_EQ("Put it inside the car", s["instruction"].s) << "the car being served keeps its line";
    EXPECT_FALSE(Cmd("store get WaitingCustomer")["exists"].b);
    ASSERT_NE(nullptr, rs::FindByName("CustomerOnPlacePoint"));
    shop = Shop();
    const Json* waiting = FindCustomer(shop, self);
    ASSERT_NE(nullptr, waiting);
    EXPECT_EQ("Wait", (*waiting)["state"].s) << "the customer waits for the player";
    EXPECT_EQ(0.0, (*waiting)["waited"].n);

    Cmd("hold FullButton " + std::to_string(std::abs(s["currentCar"]["order"].i())));
    EXPECT_EQ("Customers are waiting in the shop", State()["instruction"].s);
    Cmd("teleport CustomerOnPlacePointVolume");
    Cmd("frames 3");
    EXPECT_EQ("Take the product from the customer", State()["instruction"].s);
    EXPECT_EQ("Look at the customer and press USE", GameController::instace->customerInstructionText->text());
    Cmd("seconds 2");
    EXPECT_GT((*FindCustomer(Shop(), self))["waited"].n, 1.5) << "at the till, patience runs as for any customer";

    ServeCustomer(name);
    ASSERT_EQ("Process", (*FindCustomer(Shop(), self))["state"].s);
    ScanProduct();
    Cmd("seconds 0.6");
    ASSERT_FALSE(Shop()["cameraLock"].b) << "sold";
    Cmd("frames 1");
    Json ray = Cmd("ray");
    EXPECT_GT(ray["direction"][0].n, 0.9) << "looking across the counter, east";
    EXPECT_NEAR(-std::sin(GameController::kAfterTillPitch * 3.14159265 / 180), ray["direction"][1].n, 0.02)
        << "a little below level, where it looked steeply down at the floor";
}
