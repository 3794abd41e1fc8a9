#include <cmath>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "platform/input/first_person_controller.h"
#include "platform/object/camera.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "scenes/sound_manager.h"
#include "station/player_controller_gas.h"
#include "station_fixture.h"

namespace {

const std::map<std::string, StationE2E::Pref> kServiceRunning = {
    {"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}, {"TranshVanished", 1},
    {"TutorialFinished", 1},     {"CurrentGasReserved", 100}};

bool CarAtPump(const Json& s) { return !s["currentCar"].isNull() && s["currentCar"]["waited"].n > 0; }

rs::GameObject* Aimed() {
    auto* hands = rs::FindByName("Player")->GetComponent<PlayerControllerGas>();
    return hands->aimed();
}

}  // namespace

// With the nozzle in hand, looking at the pump and pressing hangs it back (with "tap"); looking
// at the car's filler hole and pressing puts it in: the carried nozzle never stands in the way.
TEST_F(StationE2E, TheCarriedNozzleIsHungBackByPressingOnThePumpAndNeverHidesTheFillerHole) {
    StartStation(kServiceRunning);
    ASSERT_TRUE(CarAtPump(RunUntil(CarAtPump, 70)));
    struct Case {
        const char* lookAt;
        bool inHandAfter;
        bool inCarAfter;
    } cases[] = {{"Pump", false, false}, {"FillerHole", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookAt);
        Cmd("teleport ServePoint");
        Cmd("aim Nozzle");
        Cmd("frames 1");
        Use();
        Cmd("seconds 1");  // into the hand
        ASSERT_TRUE(State()["pumpInHand"].b);
        Cmd(std::string("aim ") + c.lookAt);
        Cmd("frames 1");
        ASSERT_NE(nullptr, Aimed()) << "the aim meets nothing";
        EXPECT_EQ(c.lookAt, Aimed()->name) << "the aim meets " << Aimed()->name;
        Use();
        Json s = State();
        EXPECT_EQ(c.inHandAfter, s["pumpInHand"].b);
        EXPECT_EQ(c.inCarAfter, s["pumpInCar"].b);
        if (!c.inHandAfter) {
            EXPECT_TRUE(SoundManager::instance->Find("tap")->source->isPlaying());
        }
        Cmd("seconds 1");
    }
}

// Until the gate opens the station is closed to the player on foot: neither the gate nor the
// cars' way out lets the player in; once the gate is open both do.
struct WayInCase {
    const char* name;
    bool gateOpen;
    float x;
    bool getsIn;
};
class WalkingIn : public StationE2E, public ::testing::WithParamInterface<WayInCase> {};

TEST_P(WalkingIn, TheClosedStationCannotBeEnteredOnFootUntilTheGateOpens) {
    const WayInCase& c = GetParam();
    std::map<std::string, Pref> prefs;
    if (c.gateOpen) prefs["GateTutorialFinished"] = 1;
    StartStation(prefs);
    Cmd("seconds 1.5");  // the gate swings open; the walker is switched on
    rs::GameObject* player = rs::FindByName("Player");
    auto* walker = player->GetComponent<rs::FirstPersonController>();
    walker->Teleport({c.x, 0, -19.0f});
    walker->SetLookAngles(0, 0);  // facing north, into the station
    Cmd("key w down");
    Cmd("seconds 6");
    Cmd("key w up");
    Cmd("frames 1");
    float z = player->transform()->position().z;
    if (c.getsIn) {
        EXPECT_GT(z, -14.0f) << "the player did not get in";
    } else {
        EXPECT_LT(z, -15.4f) << "the player walked into the closed station";
    }
}

const WayInCase kWaysIn[] = {
    {"ThroughTheClosedGate", false, -14.0f, false},
    {"ThroughTheCarsWayOutGateClosed", false, 20.0f, false},
    {"ThroughTheOpenGate", true, -14.0f, true},
    {"ThroughTheCarsWayOutGateOpen", true, 20.0f, true},
};
INSTANTIATE_TEST_SUITE_P(Ways, WalkingIn, ::testing::ValuesIn(kWaysIn),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever the player stands against, the camera's near plane stays inside the player's body,
// so nothing the body touches is cut away by it.
TEST_F(StationE2E, TheNearPlaneLiesInsideThePlayersBody) {
    StartStation();
    rs::GameObject* player = rs::FindByName("Player");
    auto* capsule = player->GetComponent<rs::CapsuleCollider>();
    rs::GameObject* eye = rs::FindByName("PlayerCamera");
    ASSERT_TRUE(capsule && eye);
    auto* camera = eye->GetComponent<rs::Camera>();
    ASSERT_NE(nullptr, camera);
    rs::Vec3 local = eye->transform()->localPosition();
    const float aspects[] = {4.0f / 3.0f, 16.0f / 9.0f, 21.0f / 9.0f};
    for (float aspect : aspects) {
        float halfH = camera->nearClipPlane * std::tan(camera->fieldOfView * 0.5f * rs::kDeg2Rad);
        float halfW = halfH * aspect;
        // The farthest the near plane reaches from the eye, in any direction the view turns.
        float reach = std::sqrt(camera->nearClipPlane * camera->nearClipPlane + halfH * halfH + halfW * halfW);
        float sideways = std::hypot(local.x - capsule->center.get().x, local.z - capsule->center.get().z);
        EXPECT_LT(sideways + reach, capsule->radius) << "aspect " << aspect;
        EXPECT_LT(local.y + reach, capsule->center.get().y + capsule->height * 0.5f) << "aspect " << aspect;
    }
}

// Both the computer's screen and the base it stands on show the use target once the waste is
// cleaned away, and a press on either opens the panel; before, neither shows it nor opens it.
struct ComputerPress {
    const char* name;
    const char* lookAt;
    int wasteGone;
    bool opens;
};
class PressOnTheComputer : public StationE2E, public ::testing::WithParamInterface<ComputerPress> {};

TEST_P(PressOnTheComputer, OnItsScreenOrItsBaseOpensThePanelOnceTheWasteIsGone) {
    const ComputerPress& c = GetParam();
    StartStation({{"GateTutorialFinished", 1},
                  {"DFrontCollided", 1},
                  {"Dfrontcolliderf", 1},
                  {"TrashMissionCollided", 1},
                  {"TranshVanished", c.wasteGone},
                  {"QualityShowed", 1}});
    Cmd("teleport ComputerPlace");
    Cmd("frames 2");
    Cmd(std::string("aim ") + c.lookAt);
    Cmd("frames 1");
    ASSERT_NE(nullptr, Aimed()) << "the aim meets nothing";
    ASSERT_EQ(c.lookAt, Aimed()->name) << "the aim meets " << Aimed()->name;
    ASSERT_EQ(c.opens, Json::Parse(Raw("ui UseButton"))["ok"].b) << "the use target shows where a press opens";
    Use();
    EXPECT_EQ(c.opens, HasPanel(State(), "MonitorPanel"));
}

const ComputerPress kComputerPresses[] = {{"ScreenAfterTheWaste", "ComputerScreen", 1, true},
                                          {"BaseAfterTheWaste", "StationComputer", 1, true},
                                          {"BaseBeforeTheWaste", "StationComputer", 0, false}};
INSTANTIATE_TEST_SUITE_P(Presses, PressOnTheComputer, ::testing::ValuesIn(kComputerPresses),
                         [](const auto& info) { return std::string(info.param.name); });

// The use target offers a press only where one does something. Each look starts from a piece of
// waste (the target shows), so a target left over from the thing aimed at before is caught too.
TEST_F(StationE2E, TheUseTargetShowsOnlyWhereAPressDoesSomething) {
    struct Case {
        const char* what;
        std::vector<std::string> look;  // the commands that turn the player to it
        const char* hit;                // what the aim must meet
        bool shown;
    } cases[] = {
        {"the floor", {"teleport 0 0 10 0 60"}, "Ground", false},
        {"a bought shelf", {"teleport 2.6 0 13.2 -90 0"}, "Shelf3", false},
        {"the computer before the waste is gone", {"teleport ComputerPlace", "frames 2", "aim ComputerScreen"},
         "ComputerScreen", false},
        {"the container with no bag in hand", {"teleport 12.5 0 10 90 0", "frames 2", "aim WasteContainer"},
         "WasteContainer", false},
        {"another piece of waste", {"teleport TrashPiece2", "frames 2", "aim TrashPiece2"}, "TrashPiece2", true},
    };
    StartStation({{"GateTutorialFinished", 1},
                  {"DFrontCollided", 1},
                  {"Dfrontcolliderf", 1},
                  {"shelves3", 1},
                  {"QualityShowed", 1}});
    auto shown = [&] { return Json::Parse(Raw("ui UseButton"))["ok"].b; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cmd("teleport TrashPiece1");
        Cmd("frames 2");
        Cmd("aim TrashPiece1");
        Cmd("frames 1");
        ASSERT_TRUE(shown()) << "a piece of waste can be picked up";
        for (const std::string& line : c.look) Cmd(line);
        Cmd("frames 1");
        ASSERT_EQ(c.hit, Cmd("ray")["hit"]["name"].s);
        EXPECT_EQ(c.shown, shown());
    }
}
