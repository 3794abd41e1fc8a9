#include <string>
#include <vector>

#include "core/game_controller.h"
#include "demo/demo_player.h"
#include "demo/fuel_steps.h"
#include "platform/object/world.h"
#include "station_fixture.h"

namespace {

const std::map<std::string, StationE2E::Pref> kServiceRunning = {
    {"GateTutorialFinished", 1}, {"DFrontCollided", 1},   {"Dfrontcolliderf", 1},
    {"TranshVanished", 1},       {"TutorialFinished", 1}, {"CurrentGasReserved", 1000}};

}  // namespace

// The demo player serves the cars by itself, with the player's own inputs, and says so; with
// the reserve running low it orders fuel on the computer first.
TEST_F(StationE2E, DemoPlayerServesEveryCarExactly) {
    struct Case {
        int reserve;
        bool orders;
    } cases[] = {{1000, false}, {20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reserve) + " L in the reserve");
        TearDown();
        SetUp();
        auto prefs = kServiceRunning;
        prefs["CurrentGasReserved"] = c.reserve;
        StartStation(prefs);
        rs::GameObject* player = rs::FindByName("Player");
        ASSERT_NE(nullptr, player);
        auto* demo = player->AddComponent<demo::DemoPlayer>();
        std::vector<std::string> lines;
        demo->report = [&](const std::string& line) { lines.push_back(line); };
        demo::AddFuelSteps(*demo);
        int money = State()["money"].i();
        Cmd("seconds 300");
        Json s = State();
        // A car comes every 30 s once the first has come after 5 s.
        EXPECT_GE(demo->counts.carsServed, 8);
        EXPECT_EQ(demo->counts.carsServed, demo->counts.exactFillings);
        EXPECT_EQ(0, demo->counts.carsUnserved);
        // Its lines: the order first when one was due, then a line per car.
        ASSERT_GE(lines.size(), 2u);
        const std::string& first = lines[c.orders ? 1 : 0];
        if (c.orders) {
            EXPECT_EQ(0u, lines[0].rfind("ordered ", 0)) << lines[0];
        }
        EXPECT_EQ(0u, first.rfind("car 1 served: ", 0)) << first;
        EXPECT_NE(std::string::npos, first.find("(exact)")) << first;
        EXPECT_GT(s["money"].i(), money + 8 * 4 * 18 - (c.orders ? 450 : 0));
        EXPECT_GE(s["rp"].i() + 100 * (s["level"].i() - 1), 8 * 7 - 75) << "RP rose";
        // 20 L serve no car: every car served came of the order.
        EXPECT_EQ(c.orders, demo->counts.fuelOrders > 0);
    }
}
