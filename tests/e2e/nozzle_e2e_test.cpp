#include <cmath>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "fuel/car_ai.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"
#include "station_fixture.h"

namespace {

const std::map<std::string, StationE2E::Pref> kServiceRunning = {
    {"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}, {"TranshVanished", 1},
    {"TutorialFinished", 1},     {"CurrentGasReserved", 100}};

bool CarAtPump(const Json& s) { return !s["currentCar"].isNull() && s["currentCar"]["waited"].n > 0; }

// The nozzle is where the player can get it again: in hand, on its holder, or in a car that
// still stands at the pump.
void ExpectNozzleWithinReach(const char* when) {
    SCOPED_TRACE(when);
    rs::GameObject* nozzle = rs::FindByName("Nozzle");
    ASSERT_NE(nullptr, nozzle) << "the nozzle is gone";
    GameController* gc = GameController::instace;
    if (!gc->pumpInCar) return;
    CarAI* holder = nozzle->GetComponentInParent<CarAI>();
    ASSERT_NE(nullptr, holder);
    EXPECT_FALSE(holder->_unhappy) << "the nozzle is in a car that gave up";
    EXPECT_TRUE(holder->gasTaking);
}

}  // namespace

// The player presses the nozzle into the car's filler hole a few frames before, in or after the
// frame the car's patience runs out. A car that has given up takes no nozzle, and the nozzle is
// never driven off.
enum class Goes { In, Refused, Either };
struct PressCase {
    const char* name;
    int releaseFrame;  // the frame F is released, relative to the frame the car gives up
    Goes goes;
};
class PressAsPatienceRunsOut : public StationE2E, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressAsPatienceRunsOut, TheNozzleNeverLeavesWithACarThatGaveUp) {
    const PressCase& c = GetParam();
    StartStation(kServiceRunning);
    ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 70)));
    rs::Ref<CarAI> car = GameController::instace->_currentCar;
    ASSERT_TRUE(car);
    TakeNozzle();
    ASSERT_TRUE(State()["pumpInHand"].b);
    Cmd("seconds 1");
    const std::string hole = CurrentFillerHole();
    Cmd("aim " + hole);
    // Run to the frame the press must end in: F goes down one frame, up the next.
    // The car counts its patience in float steps of the frame time, as here.
    int framesToGiveUp = 0;
    for (float t = car->timer; t < car->waitTime; t += 1.0f / 60.0f) ++framesToGiveUp;
    const int before = framesToGiveUp + c.releaseFrame - 2;
    ASSERT_GE(before, 0);
    Cmd("frames " + std::to_string(before));
    // F down, then up while still looking at the hole (the car may have begun to move).
    Cmd("key f down");
    Cmd("frames 1");
    Cmd("aim " + hole);
    Cmd("key f up");
    Cmd("frames 1");
    Json s = State();
    if (c.goes != Goes::Either) {
        EXPECT_EQ(c.goes == Goes::In, s["pumpInCar"].b);
    }
    EXPECT_TRUE(s["pumpInHand"].b) << "a refused nozzle stays in hand";
    ExpectNozzleWithinReach("just after the press");
    // Whatever happened, the car that gave up drives off and is removed; the nozzle stays.
    RunUntil([&](const Json&) { return !car || car->_unhappy; }, 60);
    RunUntil([&](const Json&) { return !car; }, 60);
    ExpectNozzleWithinReach("after the car left");
}

const PressCase kPressCases[] = {
    {"ASecondBefore", -60, Goes::In},     {"TheFrameBefore", -1, Goes::In},
    {"TheSameFrame", 0, Goes::Either},  // depends on who moves first in the frame
    {"TwoFramesAfter", 2, Goes::Refused}, {"HalfASecondAfter", 30, Goes::Refused},
};
INSTANTIATE_TEST_SUITE_P(Presses, PressAsPatienceRunsOut, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever takes away a car that holds the nozzle hangs the nozzle back first, and the next car
// can be served with it.
TEST_F(StationE2E, ACarTakenAwayWithTheNozzleInItLeavesTheNozzleOnThePump) {
    StartStation(kServiceRunning);
    ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 70)));
    TakeNozzle();
    PutNozzleIntoCar();
    ASSERT_TRUE(State()["pumpInCar"].b);
    rs::GameObject* car = GameController::instace->_currentCar->gameObject();
    rs::Destroy(car);
    Cmd("seconds 0.5");
    Json s = State();
    rs::GameObject* nozzle = rs::FindByName("Nozzle");
    ASSERT_NE(nullptr, nozzle) << "the nozzle went with the car";
    EXPECT_EQ(rs::FindByName("NozzleHolder")->transform(), nozzle->transform()->parent());
    EXPECT_FALSE(s["pumpInHand"].b);
    EXPECT_FALSE(s["pumpInCar"].b);
    EXPECT_TRUE(HasPanel(s, "MainGameplayCanvas"));
    EXPECT_FALSE(HasPanel(s, "GasCanvas"));
    // The next car is served with the same nozzle.
    --GameController::instace->_currentCarCount;  // the car went without passing the end line
    ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 90)));
    Cmd("aim Nozzle");
    Cmd("frames 1");
    Use();
    PutNozzleIntoCar();
    EXPECT_TRUE(State()["pumpInCar"].b);
}

// The nozzle ends up in the hold point in front of the body however the player moves while it
// flies there (walking, turning, dropping from a jump), and stays there as the player walks on.
TEST_F(StationE2E, TheNozzleTakenOnTheMoveEndsInTheHand) {
    struct Case {
        const char* name;
        std::vector<std::string> during;  // commands while the nozzle flies to the hand
    } cases[] = {
        {"standing still", {"seconds 0.5"}},
        {"walking away", {"key w down", "seconds 0.5", "key w up"}},
        {"turning round", {"teleport 6 0 -7.7 90 0", "seconds 0.5"}},
        {"dropping from above", {"teleport 6 1.2 -7.7", "seconds 0.5"}},
    };
    StartStation(kServiceRunning);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cmd("teleport 6 0 -7.7 270 10");  // beside the pump
        Cmd("seconds 0.5");                // on the ground before reaching out
        Cmd("aim Nozzle");
        Cmd("frames 1");
        Use();
        ASSERT_TRUE(State()["pumpInHand"].b);
        for (const std::string& line : c.during) Cmd(line);
        Cmd("seconds 1");
        Cmd("key w down");
        Cmd("seconds 0.3");
        Cmd("key w up");
        Cmd("frames 2");
        rs::Transform* nozzle = rs::FindByName("Nozzle")->transform();
        rs::Transform* hold = rs::FindByName("PipePos")->transform();
        ASSERT_EQ(hold, nozzle->parent());
        EXPECT_LT((nozzle->position() - hold->position()).Length(), 0.01f);
        EXPECT_LT(rs::Angle(nozzle->rotation(), hold->rotation()), 0.5f);
        // Hung back for the next case.
        Cmd("aim Pump");
        Cmd("frames 1");
        Use();
        Cmd("seconds 0.5");
        ASSERT_FALSE(State()["pumpInHand"].b);
    }
}

// With the nozzle in hand, a press a little off the filler's small cap still finds the filler:
// the aim around it offers the use target and meets the filler hole.
TEST_F(StationE2E, TheFillerTakesAPressALittleOffItsCap) {
    StartStation({{"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}, {"TranshVanished", 1},
                  {"TutorialFinished", 1},     {"gasCarTuto", 1},     {"CurrentGasReserved", 100}});
    Json s = RunUntil([](const Json& st) { return !st["currentCar"].isNull() && st["currentCar"]["waited"].n > 0; }, 70);
    ASSERT_FALSE(s["currentCar"].isNull());
    TakeNozzle();
    Cmd("seconds 1");
    const std::string hole = s["currentCar"]["id"].s + "/FillerHole";
    Cmd("aim " + hole);
    Cmd("frames 1");
    CarAI* car = GameController::instace->_currentCar.get();
    ASSERT_NE(nullptr, car);
    rs::Transform* cap = car->transform()->Find("FillerHole");
    ASSERT_NE(nullptr, cap);
    struct Case {
        const char* where;
        float along, up;  // metres from the cap along the car and up its side
    } cases[] = {{"on the cap", 0, 0}, {"ahead of it", 0.4f, 0}, {"behind it", -0.4f, 0}, {"above it", 0, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        rs::Vec3 target = cap->position() + cap->forward() * c.along + cap->up() * c.up;
        Json ray = Cmd("ray");
        rs::Vec3 eye{static_cast<float>(ray["origin"][0].n), static_cast<float>(ray["origin"][1].n),
                     static_cast<float>(ray["origin"][2].n)};
        rs::Vec3 d = target - eye;
        float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
        float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 180.0f / 3.14159265f;
        Json feet = Cmd("objects Player")["objects"][0]["position"];
        Cmd("teleport " + std::to_string(feet[0].n) + " " + std::to_string(feet[1].n) + " " + std::to_string(feet[2].n) +
            " " + std::to_string(yaw) + " " + std::to_string(pitch));
        Cmd("frames 1");
        EXPECT_EQ("FillerHole", Cmd("ray")["hit"]["name"].s);
        EXPECT_TRUE(Json::Parse(Raw("ui UseButton"))["ok"].b);
    }
    Use();
    EXPECT_TRUE(State()["pumpInCar"].b) << "the press above the cap put the nozzle in";
}
