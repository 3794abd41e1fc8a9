#include <cmath>
#include <cstdlib>

#include "core/game_controller.h"
#include "fuel/car_ai.h"
#include "platform/object/world.h"
#include "platform/ui/text.h"
#include "scenes/sound_manager.h"
#include "station_fixture.h"

namespace {

// Saved progress from which cars start coming. The reserve of 100 litres covers any order from 18
// to 27; tests that need another value copy the map and change that one key.
const std::map<std::string, StationE2E::Pref> kServiceRunning = {
    {"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}, {"TranshVanished", 1},
    {"TutorialFinished", 1},     {"CurrentGasReserved", 100}};

// A current car alone is not enough: its waiting time must have begun to count. The null check
// comes first, so the fields are read only from a car that is there.
bool CarAtPump(const Json& s) { return !s["currentCar"].isNull() && s["currentCar"]["waited"].n > 0; }

}  // namespace

TEST_F(StationE2E, FirstStartWritesFirstRunValuesAndWaitsAtTheGate) {
    StartStation();
    Json s = State();
    ASSERT_TRUE(s["station"].b);
    EXPECT_EQ("Press on the lease paper", s["instruction"].s);
    EXPECT_TRUE(s["instructionShown"].b);
    const std::pair<const char*, int> firstRun[] = {{"CurrentGasReserved", 0}, {"GasTankerSize", 300}, {"Doller", 1250},
                                                    {"RP", 0},                 {"ExpectedRp", 50},     {"Level", 1}};
    // Two of these values are 0, so existence and type are checked as well; the number alone would
    // not prove that the key was written.
    for (auto& [key, value] : firstRun) {
        Json v = Cmd(std::string("store get ") + key);
        EXPECT_TRUE(v["exists"].b) << key;
        EXPECT_EQ("int", v["type"].s) << key;
        EXPECT_EQ(value, v["value"].i()) << key;
    }
    EXPECT_FALSE(Cmd("store get gasup")["exists"].b) << "nothing writes the pump tier";
    // The stored ExpectedRp is 50 but the threshold in play is 75, so a test that counts toward a
    // level up must reckon with 75.
    EXPECT_EQ(75, s["rpThreshold"].i());
    // The main menu's shortcuts to the computer are there, but during the guided play a press
    // only taps.
    for (const char* shortcut : {"MainMenuFuelButton", "MainMenuMarketButton"}) {
        // The count runs on from earlier presses, so it is read again before each click and
        // compared as a difference.
        int taps = Cmd("sounds")["played"]["tap"].i();
        Cmd(std::string("click ") + shortcut);
        Cmd("frames 1");
        EXPECT_EQ(taps + 1, Cmd("sounds")["played"]["tap"].i()) << shortcut;
        EXPECT_FALSE(HasPanel(State(), "MonitorPanel")) << shortcut;
    }
    // The player stands before the gate; no car or customer ever comes.
    Json player = Cmd("objects Player")["objects"][0];
    EXPECT_NEAR(-19.0, player["position"][0].n, 0.3);
    EXPECT_NEAR(-18.8, player["position"][2].n, 0.3);
    // The condition here is the failure: with no car, RunUntil goes through the full 90 s in 18
    // steps of 5 s.
    s = RunUntil([](const Json& st) { return st["cars"].i() > 0; }, 90, 5);
    EXPECT_EQ(0, s["cars"].i());
    EXPECT_EQ(0, s["customers"].i());
}

TEST_F(StationE2E, ServedCarPaysTakesItsFuelAndLeavesTheStation) {
    StartStation(kServiceRunning);
    // 4.9 s and then 0.2 s more put one look on either side of the 5 s mark.
    Cmd("seconds 4.9");
    EXPECT_EQ(0, State()["cars"].i()) << "the first car comes 5 s after the start";
    Cmd("seconds 0.2");
    EXPECT_EQ(1, State()["cars"].i());

    Json s = RunUntil(CarAtPump, 60);
    ASSERT_TRUE(CarAtPump(s)) << "the car never stopped at the pump";
    // An order is a negative number of litres, from -18 to -27, which is why the sums below use
    // its absolute value.
    int order = s["currentCar"]["order"].i();
    ASSERT_LE(order, -18);
    ASSERT_GE(order, -27);

    TakeNozzle();
    EXPECT_TRUE(State()["pumpInHand"].b);
    PutNozzleIntoCar();
    s = State();
    ASSERT_TRUE(s["pumpInCar"].b) << "the nozzle did not go into the car";
    EXPECT_TRUE(HasPanel(s, "GasCanvas"));
    EXPECT_FALSE(HasPanel(s, "MainGameplayCanvas"));

    // Money is read before the filling, so the check is on what this one car pays, whatever the
    // station started with.
    int money = s["money"].i();
    int carsBefore = s["cars"].i();
    // The station lets go of the car once it is served, so this handle is the way to follow it
    // afterwards. It reads as null when the car is destroyed.
    rs::Ref<CarAI> served = GameController::instace->_currentCar;
    ASSERT_TRUE(served);
    // Holding as many seconds as litres ordered is an exact filling: 4 x litres and 7 RP.
    Cmd("hold FullButton " + std::to_string(std::abs(order)));
    // For an order of -20, holding for 20 s pays 80 and leaves 80 of the 100 litres. The new
    // reserve must also be in the store, not just in the running game.
    s = State();
    EXPECT_EQ(money + 4 * std::abs(order), s["money"].i());
    EXPECT_EQ(7, s["rp"].i());
    EXPECT_EQ(100 - std::abs(order), s["reserve"].i());
    EXPECT_EQ(100 - std::abs(order), Cmd("store get CurrentGasReserved")["value"].i());
    EXPECT_FALSE(s["pumpInHand"].b);
    EXPECT_FALSE(s["pumpInCar"].b);
    EXPECT_TRUE(HasPanel(s, "MainGameplayCanvas"));
    EXPECT_TRUE(s["currentCar"].isNull());
    EXPECT_EQ("Customers are waiting in the shop", s["instruction"].s);
    EXPECT_EQ(1, Cmd("store get gasCarTuto")["value"].i());

    // The car drives to the end line and is removed there; meanwhile more cars may come.
    for (double t = 0; t < 40 && served; t += 0.25) Cmd("seconds 0.25");
    EXPECT_FALSE(served) << "the served car was not removed";
    EXPECT_EQ(static_cast<int>(rs::FindGameObjectsWithTag("Car").size()), State()["cars"].i())
        << "the count follows the cars that are really there";
    (void)carsBefore;
}

// The tag that flies to the counters shows the money the car paid: four times the order for an
// exact filling, three times otherwise.
TEST_F(StationE2E, TheFloatingRewardShowsTheMoneyCredited) {
    struct Case {
        const char* name;
        double holdShare;  // of the order's seconds
        int times, rp;
    } cases[] = {{"exact", 1.0, 4, 7}, {"short", 0.5, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartStation(kServiceRunning);
        ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 70)));
        TakeNozzle();
        PutNozzleIntoCar();
        Json s = State();
        ASSERT_TRUE(s["pumpInCar"].b);
        int order = std::abs(s["currentCar"]["order"].i());
        int money = s["money"].i();
        Cmd("hold FullButton " + std::to_string(order * c.holdShare));
        s = State();
        ASSERT_TRUE(HasPanel(s, "FloatingRewardPanel"));
        EXPECT_EQ(money + c.times * order, s["money"].i());
        auto shown = [](const char* tag) {
            return rs::FindByName(tag)->transform()->Find("Amount")->gameObject()->GetComponent<rs::Text>()->text();
        };
        EXPECT_EQ(std::to_string(c.times * order), shown("DollarReward"));
        EXPECT_EQ(std::to_string(c.rp), shown("XpReward"));
    }
}

// A customer who reached the till before the first car was filled has shown the shop's line
// already; the first fill still moves the line on from the nozzle's, and later cars leave it.
TEST_F(StationE2E, AfterTheFirstFillTheLineNeverGoesBackToTheNozzle) {
    auto prefs = kServiceRunning;
    prefs["WaitingCustomer"] = 1;
    StartStation(prefs);
    std::string served;
    for (int car = 1; car <= 2; ++car) {
        SCOPED_TRACE(car);
        Json s = RunUntil([&](const Json& st) { return CarAtPump(st) && st["currentCar"]["id"].s != served; }, 90);
        ASSERT_TRUE(CarAtPump(s));
        served = s["currentCar"]["id"].s;
        Cmd("teleport ServePoint");
        Cmd("frames 2");
        Cmd("aim Nozzle");
        Cmd("frames 1");
        Use();
        ASSERT_TRUE(State()["pumpInHand"].b);
        if (car == 1) {
            EXPECT_EQ("Put it inside the car", State()["instruction"].s);
        }
        PutNozzleIntoCar();
        int order = std::abs(State()["currentCar"]["order"].i());
        Cmd("hold FullButton " + std::to_string(order));
        EXPECT_EQ("Customers are waiting in the shop", State()["instruction"].s);
        EXPECT_EQ(nullptr, rs::FindByName("GasOnPlacePoint")) << "the pump's marker is done with";
    }
}

TEST_F(StationE2E, OrderLargerThanTheReserveShowsThePanelAndKeepsTheNozzleInHand) {
    auto prefs = kServiceRunning;
    // 10 litres is below the smallest order of 18, so the refusal does not depend on which order
    // the car brings.
    prefs["CurrentGasReserved"] = 10;
    StartStation(prefs);
    ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 70)));
    TakeNozzle();
    PutNozzleIntoCar();
    Json s = State();
    EXPECT_TRUE(HasPanel(s, "NotHaveEnoughGasPanel"));
    EXPECT_TRUE(s["pumpInHand"].b);
    EXPECT_FALSE(s["pumpInCar"].b);
    EXPECT_EQ(10, s["reserve"].i());
    Cmd("click NotEnoughGasOkButton");
    Cmd("frames 1");
    EXPECT_FALSE(HasPanel(State(), "NotHaveEnoughGasPanel"));
}

TEST_F(StationE2E, WaitingCarHonksFromFortySecondsAndLeavesUnhappyAtFortyFive) {
    StartStation(kServiceRunning);
    ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 70)));
    CarAI* car = GameController::instace->_currentCar.get();
    ASSERT_NE(nullptr, car);
    // The handle turns null if the car is removed, which ends the waiting loops below; the raw
    // pointer would give no such sign.
    rs::Ref<CarAI> ref(car);
    const Sound* horn = SoundManager::instance->Find("horn");
    ASSERT_NE(nullptr, horn);

    while (ref && ref->timer < 39.8f) Cmd("frames 1");
    ASSERT_TRUE(ref);
    EXPECT_FALSE(horn->source->isPlaying());
    while (ref && ref->timer < 40.1f) Cmd("frames 1");
    EXPECT_TRUE(horn->source->isPlaying());
    while (ref && ref->timer < 44.9f) Cmd("frames 1");
    EXPECT_FALSE(ref->_unhappy);
    while (ref && ref->timer < 45.0f) Cmd("frames 1");
    // One more frame after the timer reaches 45 gives the car an update in which to act on it.
    Cmd("frames 1");
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->_unhappy);
    EXPECT_FALSE(ref->gasTook);
    // It drives away unserved and is removed at the end line.
    Json s = RunUntil([&](const Json&) { return !ref; }, 40);
    EXPECT_FALSE(ref);
}

// The fuelling panel tells the truth: FUEL GIVEN counts one unit a second with two decimals, and
// a player who lets go of the fill button in the frame it first shows the order, with the given
// needle on the order's needle, is paid the exact rate.
TEST_F(StationE2E, ReleasingWhenFuelGivenShowsTheOrderPaysTheExactRate) {
    StartStation(kServiceRunning);
    Json s = RunUntil(CarAtPump, 60);
    ASSERT_TRUE(CarAtPump(s));
    TakeNozzle();
    PutNozzleIntoCar();
    s = State();
    ASSERT_TRUE(s["pumpInCar"].b);
    const int money = s["money"].i(), rp = s["rp"].i();
    const std::string ordered = Cmd("ui OrderedFuelText")["text"].s;
    ASSERT_EQ(std::to_string(std::abs(s["currentCar"]["order"].i())) + ".00", ordered);
    auto needle = [&](const char* name) {
        double z = Cmd(std::string("ui ") + name)["rotation"].a[2].n;
        return z > 180 ? z - 360 : z;
    };

    Cmd("press FullButton");
    const double start = State()["time"].n;
    std::string given;
    for (int frame = 0; frame < 60 * 60 && given != ordered; ++frame) {
        Cmd("frames 1");
        given = Cmd("ui CurrentFuelGiveText")["text"].s;
        ASSERT_TRUE(given.size() >= 4 && given[given.size() - 3] == '.') << "two decimals: " << given;
    }
    ASSERT_EQ(ordered, given);
    const double held = State()["time"].n - start;
    EXPECT_NEAR(std::abs(s["currentCar"]["order"].i()), held, 0.05) << "one unit a second";
    EXPECT_NEAR(needle("ExpectedGasPush"), needle("CurrentGasPush"), 0.2) << "the needles meet";
    Cmd("release FullButton");
    s = State();
    EXPECT_EQ(money + 4 * std::stoi(ordered), s["money"].i()) << "paid the exact rate";
    EXPECT_EQ(rp + 7, s["rp"].i());
}

// The small counter on the fill button says what is left to the order, then how far past it
// the hold has gone: it reads 0.00 LEFT just as FUEL GIVEN shows the order.
TEST_F(StationE2E, TheFillButtonsCounterCountsDownToTheOrder) {
    StartStation(kServiceRunning);
    ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 60)));
    TakeNozzle();
    PutNozzleIntoCar();
    const int order = std::abs(State()["currentCar"]["order"].i());
    auto counter = [&] { return Cmd("ui GasCounter")["text"].s; };
    EXPECT_EQ(std::to_string(order) + ".00 LEFT", counter()) << "before the press";
    Cmd("press FullButton");
    Cmd("seconds 3");
    EXPECT_EQ(std::to_string(order - 3) + ".00 LEFT", counter());
    for (int f = 0; f < 60 * 60 && Cmd("ui CurrentFuelGiveText")["text"].s != std::to_string(order) + ".00"; ++f)
        Cmd("frames 1");
    EXPECT_EQ("0.00 LEFT", counter()) << "with the order given";
    Cmd("seconds 2");
    EXPECT_EQ("2.00 OVER", counter());
    Cmd("release FullButton");
}

TEST_F(StationE2E, ReachingTheThresholdPlaysTheLevelUp) {
    auto prefs = kServiceRunning;
    // 70 is 5 short of the 75 needed at level 1, just what one inexact filling gives.
    prefs["RP"] = 70;
    StartStation(prefs);
    ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 70)));
    TakeNozzle();
    PutNozzleIntoCar();
    Cmd("hold FullButton 0.5");  // inexact: 5 RP, 70 + 5 = 75 reaches the threshold exactly
    Json s = State();
    EXPECT_TRUE(HasPanel(s, "LevelUpPanel"));
    // The next threshold already shows while the panel is up; the level and the RP are checked
    // after the panel has gone. No click is sent, so it has to close by itself within 10 s.
    EXPECT_EQ(112, s["rpThreshold"].i());
    s = RunUntil([](const Json& st) { return !HasPanel(st, "LevelUpPanel"); }, 10);
    EXPECT_FALSE(HasPanel(s, "LevelUpPanel"));
    EXPECT_EQ(2, s["level"].i());
    EXPECT_EQ(0, s["rp"].i());
    EXPECT_EQ(2, Cmd("store get Level")["value"].i());
    EXPECT_EQ(50, Cmd("store get ExpectedRp")["value"].i()) << "the stored base never grows";
}

TEST_F(StationE2E, FourCarsAtOnceIsTheCap) {
    StartStation(kServiceRunning);
    ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 70)));
    // With the nozzle in the first car its patience stops, so the queue only grows.
    TakeNozzle();
    PutNozzleIntoCar();
    ASSERT_TRUE(State()["pumpInCar"].b);
    Json s = RunUntil([](const Json& st) { return st["cars"].i() >= 4; }, 120, 1);
    EXPECT_EQ(4, s["cars"].i());
    // The second car comes 30 s after the first, so at that pace 70 s would leave time for two
    // more. The tagged objects are counted too, in case the station's own count is off.
    Cmd("seconds 70");
    EXPECT_EQ(4, State()["cars"].i()) << "a fifth car was created";
    EXPECT_EQ(4u, rs::FindGameObjectsWithTag("Car").size());
}

TEST_F(StationE2E, WalkingToTheHouseAndIntoTheShopAdvancesTheGuidedPlay) {
    StartStation({{"GateTutorialFinished", 1}});
    Json s = State();
    EXPECT_EQ("Go to the Shop", s["instruction"].s);
    Cmd("teleport DFrontVolume");
    Cmd("frames 3");
    EXPECT_EQ(1, Cmd("store get DFrontCollided")["value"].i());
    EXPECT_EQ("Open The Door", State()["instruction"].s);
    // The door opens with the use key and stays open.
    Cmd("aim DoorLeaf");
    Cmd("frames 1");
    Use();
    Cmd("seconds 1.2");
    rs::GameObject* door = rs::FindByName("HouseDoor");
    ASSERT_NE(nullptr, door);
    EXPECT_NEAR(140.0f, door->transform()->eulerAngles().y, 0.5f);
    Cmd("teleport DFrontVolumeF");
    Cmd("frames 3");
    EXPECT_EQ(1, Cmd("store get Dfrontcolliderf")["value"].i());
    EXPECT_EQ("Collect the Wastes 0/5", State()["instruction"].s);
    // A restart resumes inside the shop with the start-up's own text.
    Cmd("load 1");
    EXPECT_EQ("Collect the wastes 0/5", State()["instruction"].s);
}

// The open door stands against the wall inside the shop, so walking in never means going round
// it: from the doormat straight in, and along the house front from the west (the way a player
// comes from the gate) and then in.
struct WayIn {
    const char* name;
    const char* start;   // teleport X Y Z YAW PITCH
    double eastSeconds;  // walking east along the front before turning in, or none
};

class OpenDoorE2E : public StationE2E, public ::testing::WithParamInterface<WayIn> {};

TEST_P(OpenDoorE2E, LeavesTheWayInFree) {
    const WayIn& way = GetParam();
    StartStation({{"GateTutorialFinished", 1}, {"DFrontCollided", 1}});
    Cmd("teleport SpawnPointNearHouseDoor");
    Cmd("aim DoorLeaf");
    Cmd("frames 1");
    Use();
    Cmd("seconds 1.2");
    rs::GameObject* player = rs::FindByName("Player");
    ASSERT_NE(nullptr, player);
    Cmd(way.start);
    Cmd("frames 1");
    if (way.eastSeconds > 0) {
        Cmd("key w down");
        Cmd("seconds " + std::to_string(way.eastSeconds));
        Cmd("key w up");
        Cmd("frames 2");
        rs::Vec3 at = player->transform()->position();
        EXPECT_GT(at.x, 1.6f) << "something stood in the way along the front";
        Cmd("teleport " + std::to_string(at.x) + " 0 " + std::to_string(at.z) + " 0 0");  // turn north
        Cmd("frames 1");
    }
    Cmd("key w down");
    Cmd("seconds 1.5");
    Cmd("key w up");
    Cmd("frames 2");
    EXPECT_GT(player->transform()->position().z, 7.5f) << "the player did not get into the shop";
    EXPECT_EQ(1, Cmd("store get Dfrontcolliderf")["value"].i());
}

INSTANTIATE_TEST_SUITE_P(Ways, OpenDoorE2E,
                         ::testing::Values(WayIn{"FromTheDoormat", "teleport 2 0 4.4 0 0", 0.0},
                                           WayIn{"AlongTheFrontFromTheWest", "teleport -3 0 5.3 90 0", 1.45}),
                         [](const ::testing::TestParamInfo<WayIn>& info) { return std::string(info.param.name); });

// Leaving the shop along the front wall from the computer's side, toward the doorway and the
// pump beyond it, the open leaf standing out from the wall beside the doorway does not stop the
// player.
TEST_F(StationE2E, TheOpenDoorLeavesTheWayOutFree) {
    StartStation(kServiceRunning);  // the door stands open
    Cmd("seconds 1.2");
    rs::GameObject* player = rs::FindByName("Player");
    ASSERT_NE(nullptr, player);
    Cmd("teleport 6 0 6.8 -90 0");  // facing west, a step in from the wall
    Cmd("frames 1");
    Cmd("key w down");
    Cmd("seconds 1.3");
    Cmd("key w up");
    Cmd("frames 2");
    rs::Vec3 at = player->transform()->position();
    EXPECT_LT(at.x, 2.5f) << "stopped at x " << at.x << " before the doorway";
    Cmd("teleport " + std::to_string(at.x) + " 0 " + std::to_string(at.z) + " 180 0");  // turn south
    Cmd("frames 1");
    Cmd("key w down");
    Cmd("seconds 1");
    Cmd("key w up");
    Cmd("frames 2");
    EXPECT_LT(player->transform()->position().z, 5.5f) << "the player did not get out of the shop";
}

TEST_F(StationE2E, PickingUpEveryPieceOfWasteFillsTheBag) {
    StartStation({{"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}});
    EXPECT_EQ("Collect the wastes 0/5", State()["instruction"].s);
    for (int i = 1; i <= 5; ++i) {
        std::string piece = "TrashPiece" + std::to_string(i);
        PickUpWaste(i);
        EXPECT_EQ(nullptr, rs::FindByName(piece)) << piece << " is still there";
        EXPECT_EQ(i == 5, rs::FindByName("TrashBag") != nullptr) << "after " << i;
        if (i < 5) {
            EXPECT_EQ("Collect the Wastes " + std::to_string(i) + "/5", State()["instruction"].s);
        }
    }
    EXPECT_EQ("Throw trash into container", State()["instruction"].s);
    EXPECT_NE(nullptr, rs::FindByName("TrashMissionPoint"));
    // The container is out of the use key's reach from the shop: the line says where to go.
    Cmd("frames 1");
    EXPECT_EQ("Take the bag out to the green container", State()["instruction"].s);
}

// The container's marker stands on one side of it, but a press on the container from any side
// it can be reached from throws the bag in and opens the waste panel; out of reach the line
// says to walk to the marker, and within reach it says to throw.
struct ContainerSide {
    const char* name;
    float dx, dz, yaw;  // from the container's middle; the view turned toward it
};
class ThrowingTheBag : public StationE2E, public ::testing::WithParamInterface<ContainerSide> {};

TEST_P(ThrowingTheBag, FromAnySideOfTheContainerItLandsInIt) {
    const ContainerSide& side = GetParam();
    StartStation({{"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}});
    CollectAllWaste();
    rs::Vec3 bin = rs::FindByName("WasteContainer")->transform()->position();
    Cmd("teleport " + std::to_string(bin.x + side.dx) + " 0 " + std::to_string(bin.z + side.dz) + " " +
        std::to_string(side.yaw) + " 20");
    Cmd("aim WasteContainer");
    Cmd("frames 2");
    EXPECT_EQ("Throw trash into container", State()["instruction"].s);
    Use();
    Json s = RunUntil([](const Json& st) { return HasPanel(st, "WastePanel"); }, 4, 0.1);
    ASSERT_TRUE(HasPanel(s, "WastePanel")) << "the bag did not land in the container";
    EXPECT_EQ(1, Cmd("store get TrashMissionCollided")["value"].i());
    EXPECT_EQ(nullptr, rs::FindByName("TrashMissionPoint")) << "the marker is done with";
    EXPECT_EQ(nullptr, rs::FindByName("TrashBag"));
    Cmd("click PayWasteButton");
    Cmd("frames 1");
    EXPECT_EQ(1, Cmd("store get TranshVanished")["value"].i());
    EXPECT_EQ("Go to Shop Computer", State()["instruction"].s);
}

const ContainerSide kContainerSides[] = {
    {"MarkerSide", 0, -2.7f, 0}, {"Back", 0, 2.7f, 180}, {"West", -2.6f, 0, 90}, {"East", 2.6f, 0, -90}};
INSTANTIATE_TEST_SUITE_P(Sides, ThrowingTheBag, ::testing::ValuesIn(kContainerSides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationE2E, CarQueuedBehindThePumpNeverBecomesTheCurrentCar) {
    StartStation(kServiceRunning);
    ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 70)));
    rs::Ref<CarAI> first = GameController::instace->_currentCar;
    ASSERT_TRUE(first);
    // The second car comes 30 s after the first and queues behind it, its front volume reaching
    // toward the stand; the first keeps the pump until its patience runs out.
    int checks = 0;
    // Ends when the first car loses patience or is gone. Having no current car for a moment is
    // accepted; a different car is not.
    while (first && !first->_unhappy) {
        Cmd("seconds 0.25");
        CarAI* current = GameController::instace->_currentCar.get();
        if (State()["cars"].i() >= 2) ++checks;
        ASSERT_TRUE(current == nullptr || current == first.get()) << "a queued car took the pump";
    }
    // Guards against an empty pass: more than 10 looks, 0.25 s apart, must have been taken with a
    // second car present.
    EXPECT_GT(checks, 10) << "the second car never came while the first waited";
}

TEST_F(StationE2E, WalkingOutOfThePumpAreaWithTheNozzleHangsItBack) {
    StartStation(kServiceRunning);
    rs::GameObject* nozzle = rs::FindByName("Nozzle");
    rs::GameObject* holder = rs::FindByName("NozzleHolder");
    ASSERT_TRUE(nozzle && holder);
    Cmd("teleport ServePoint");
    Cmd("frames 2");
    Cmd("aim Nozzle");
    Cmd("frames 1");
    Use();
    ASSERT_TRUE(State()["pumpInHand"].b);
    Cmd("seconds 1");
    // Proves that the nozzle really left its holder; otherwise the later check that it is back
    // would pass without any movement.
    EXPECT_GT(rs::Distance(nozzle->transform()->position(), holder->transform()->position()), 0.2f);
    Cmd("teleport PostPlayerSpawnPoint");  // out of the pump area
    Cmd("frames 3");
    EXPECT_FALSE(State()["pumpInHand"].b);
    // With the 3 frames before it, this makes about 0.55 s, enough for a return that takes up to
    // 0.4 s.
    Cmd("seconds 0.5");
    EXPECT_LT(rs::Distance(nozzle->transform()->position(), holder->transform()->position()), 0.01f)
        << "the nozzle is back on its holder within 0.4 s";
    // Walking out again without it changes nothing.
    Cmd("teleport ServePoint");
    Cmd("frames 3");
    Cmd("teleport PostPlayerSpawnPoint");
    Cmd("frames 3");
    EXPECT_FALSE(State()["pumpInHand"].b);
    EXPECT_LT(rs::Distance(nozzle->transform()->position(), holder->transform()->position()), 0.01f);
}

// With no rewarded ad to show, the not-enough-cash panel's ad button still answers a press: the
// panel closes and nothing is paid.
TEST_F(StationE2E, TheCashPanelsAdButtonWithNoAdClosesThePanelAndPaysNothing) {
    std::map<std::string, Pref> prefs = kServiceRunning;
    prefs["Doller"] = 10;
    StartStation(prefs);
    Cmd("frames 2");
    Cmd("click MainMenuFuelButton");
    Cmd("click IncreaseGasButton");
    Cmd("click BuyFuelButton");
    Cmd("frames 1");
    ASSERT_TRUE(HasPanel(State(), "NotHaveEnoughCashPanel"));
    int taps = Cmd("sounds")["played"]["tap"].i();
    Cmd("click Get100DollarButton");
    Cmd("frames 1");
    EXPECT_FALSE(HasPanel(State(), "NotHaveEnoughCashPanel"));
    EXPECT_EQ(taps + 1, Cmd("sounds")["played"]["tap"].i());
    EXPECT_EQ(10, State()["money"].i());
}

// The computer's back button closes it with one tap, like every other panel button.
TEST_F(StationE2E, TheComputersBackButtonClosesItWithOneTap) {
    // The service must be running already: during the guided play of a first start the same
    // shortcut taps without opening the computer.
    StartStation(kServiceRunning);
    Cmd("frames 2");
    Cmd("click MainMenuFuelButton");
    Cmd("frames 1");
    ASSERT_TRUE(HasPanel(State(), "MonitorPanel"));
    int taps = Cmd("sounds")["played"]["tap"].i();
    Cmd("click MonitorBackButton");
    Cmd("frames 1");
    EXPECT_FALSE(HasPanel(State(), "MonitorPanel"));
    EXPECT_EQ(taps + 1, Cmd("sounds")["played"]["tap"].i());
}
