#include <string>
#include <vector>

#include "core/game_controller.h"
#include "demo/demo_player.h"
#include "demo/fuel_steps.h"
#include "platform/object/world.h"
#include "station_fixture.h"

namespace {

const std::map<std::string, StationE2E::Pref> kServiceRunning = {
    {"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}, {"TranshVanished", 1},
    {"TutorialFinished", 1},     {"CurrentGasReserved", 1000}};

}  // namespace

// The demo player serves the cars by itself, with the player's own inputs, and says so.
TEST_F(StationE2E, DemoPlayerServesEveryCarExactly) {
    StartStation(kServiceRunning);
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
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(0u, lines[0].rfind("car 1 served: ", 0)) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find("(exact)")) << lines[0];
    EXPECT_GT(s["money"].i(), money + 8 * 4 * 18);
    EXPECT_GE(s["rp"].i() + 100 * (s["level"].i() - 1), 8 * 7 - 75) << "RP rose";
}
