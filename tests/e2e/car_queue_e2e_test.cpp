#include <string>
#include <vector>

#include "core/game_controller.h"
#include "fuel/car_ai.h"
#include "platform/object/world.h"
#include "station_fixture.h"

namespace {

// A car put on the forecourt as if it had driven there: template index, feet, heading.
struct Placed {
    int look;
    float x, z, yaw;
};

struct QueueCase {
    const char* name;
    std::vector<Placed> cars;
};

}  // namespace

// Cars placed where each one's front volume holds another: the queue must still move, so every
// car reaches the pump in turn. The first case is where four cars froze for good in a long
// serving run.
class HeldCars : public StationE2E, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(HeldCars, StillReachThePumpInTurn) {
    const QueueCase& c = GetParam();
    // The guided play is not finished: no car comes but the ones placed here.
    StartStation({{"GateTutorialFinished", 1}, {"DFrontCollided", 1}});
    GameController* gc = GameController::instace;
    ASSERT_NE(nullptr, gc);
    std::vector<rs::Ref<CarAI>> cars;
    for (const Placed& p : c.cars) {
        rs::Ref<rs::GameObject> g = rs::Instantiate(gc->_spawnableCars.at(static_cast<size_t>(p.look)), {p.x, 0, p.z},
                                                    rs::Quat::Euler(0, p.yaw, 0));
        ASSERT_TRUE(g);
        ++gc->_currentCarCount;
        cars.push_back(g->GetComponent<CarAI>());
    }
    // Each car in turn stands at the pump, gives up there (nobody serves it) and leaves;
    // the next one moves up.
    std::vector<bool> reached(cars.size(), false);
    for (double t = 0; t < 100.0 * static_cast<double>(cars.size()); t += 0.5) {
        Cmd("seconds 0.5");
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i] && cars[i]->gasWaitTimerStart) reached[i] = true;
        bool all = true;
        for (bool r : reached) all = all && r;
        if (all) break;
    }
    for (size_t i = 0; i < cars.size(); ++i) EXPECT_TRUE(reached[i]) << "car " << i << " never reached the pump";
}

const QueueCase kQueueCases[] = {
    {"SideBySideBehindThePump", {{0, -2.74f, -10.12f, 82.2f}, {0, -1.85f, -7.40f, 130.0f}}},
    {"NoseToNoseInTheLane", {{1, -4.5f, -9.2f, 90.0f}, {0, 0.2f, -9.2f, 270.0f}}},
    {"ThreeInARing", {{0, -3.0f, -10.0f, 60.0f}, {0, -0.5f, -8.0f, 200.0f}, {0, -3.5f, -7.0f, 110.0f}}},
};
INSTANTIATE_TEST_SUITE_P(Queues, HeldCars, ::testing::ValuesIn(kQueueCases),
                         [](const auto& info) { return std::string(info.param.name); });
