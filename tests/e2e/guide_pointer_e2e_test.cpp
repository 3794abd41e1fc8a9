// The arrow at the screen's edge that leads a new player to the guided play's next place.
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "core/game_controller.h"
#include "platform/object/world.h"
#include "station_fixture.h"
#include "station_ui/guide_pointer.h"

namespace {

struct Case {
    const char* name;
    std::map<std::string, StationE2E::Pref> prefs;
    const char* target;  // the object the arrow leads to (a name's start: the nearest waste piece)
    bool carAtPump;      // wait for the first car before looking
    bool behindWall;     // something stands between the start's place and the target
    bool throughDoor = false;  // the target is in the house and the player outside
};

const Case kCases[] = {
    {"first start", {}, "LeasePaper", false, false},
    {"named", {{"GateTutorialFinished", 1}}, "HouseDoor", false, false},
    {"at the door", {{"GateTutorialFinished", 1}, {"DFrontCollided", 1}}, "HouseDoor", false, false},
    {"in the shop", {{"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}}, "TrashPiece", false, false},
    {"waste paid",
     {{"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}, {"TranshVanished", 1}},
     "ComputerScreen",
     false,
     true,
     true},
    {"stock bought",
     {{"GateTutorialFinished", 1},
      {"DFrontCollided", 1},
      {"Dfrontcolliderf", 1},
      {"TranshVanished", 1},
      {"drinkpurchased", 1}},
     "GasMissionPoint",
     false,
     false},
    {"first car at the pump",
     {{"GateTutorialFinished", 1},
      {"DFrontCollided", 1},
      {"Dfrontcolliderf", 1},
      {"TranshVanished", 1},
      {"drinkpurchased", 1},
      {"TutorialFinished", 1},
      {"CurrentGasReserved", 100}},
     "Nozzle",
     true,
     true},
    {"car wash affordable",
     {{"GateTutorialFinished", 1},
      {"DFrontCollided", 1},
      {"Dfrontcolliderf", 1},
      {"TranshVanished", 1},
      {"drinkpurchased", 1},
      {"TutorialFinished", 1},
      {"gasCarTuto", 1},
      {"Level", 3},
      {"Doller", 300}},
     "CarWashMission",
     false,
     false},
};

class GuidePointerE2E : public StationE2E, public ::testing::WithParamInterface<Case> {
protected:
    GuidePointer* Pointer() {
        rs::GameObject* hud = rs::FindByName("MainGameplayCanvas");
        return hud ? hud->GetComponent<GuidePointer>() : nullptr;
    }
    // Stands where the player is and looks `turn` degrees to the right of the target.
    void LookBeside(rs::GameObject* target, float turn) {
        rs::Vec3 at = GameController::instace->_player->transform()->position();
        rs::Vec3 to = target->transform()->position() - at;
        float yaw = std::atan2(to.x, to.z) * 180.0f / rs::kPi + turn;
        Cmd("teleport " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z) + " " +
            std::to_string(yaw) + " 0");
        Cmd("frames 2");
    }
    float ArrowAngle() {
        float z = std::fmod(Cmd("ui GuidePointerArrow")["rotation"][2].n + 360.0, 360.0);
        return static_cast<float>(z);
    }
};

}  // namespace

TEST_P(GuidePointerE2E, LeadsToTheNextPlaceWhileItIsOffScreen) {
    const Case& c = GetParam();
    StartStation(c.prefs);
    Cmd("seconds 0.5");
    if (c.carAtPump) {
        Json s = RunUntil([](const Json& st) { return !st["currentCar"].isNull() && st["currentCar"]["waited"].n > 0; },
                          70);
        ASSERT_FALSE(s["currentCar"].isNull());
    }
    GuidePointer* pointer = Pointer();
    ASSERT_NE(nullptr, pointer);
    rs::GameObject* target = pointer->target();
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(0u, target->name.rfind(c.target, 0)) << target->name;

    // In sight the place speaks for itself; behind a wall the arrow stands over it, pointing
    // down at it.
    Cmd("aim " + target->name);
    Cmd("frames 2");
    EXPECT_EQ(c.behindWall, pointer->shown()) << "aimed at";
    LookBeside(target, 8);  // in view, the aim just off it
    EXPECT_EQ(c.behindWall, pointer->shown());
    if (c.behindWall) {
        float a = ArrowAngle();
        EXPECT_TRUE(a < 1.0f || a > 359.0f) << a;
    }
    EXPECT_EQ(c.throughDoor, pointer->viaDoor());
    if (c.throughDoor) return;  // the doorway leads; the door's own case below
    // Of the waste, a piece in view is the one to pick up: turning away brings others in.
    if (std::string(c.target) == "TrashPiece") return;
    // To the right of the view the arrow points right, to the left it points left, and behind
    // the player it points down toward the turn.
    LookBeside(target, -75);
    ASSERT_TRUE(pointer->shown());
    EXPECT_NEAR(90.0f, ArrowAngle(), 30.0f);
    LookBeside(target, 75);
    ASSERT_TRUE(pointer->shown());
    EXPECT_NEAR(270.0f, ArrowAngle(), 30.0f);
    LookBeside(target, 180);
    ASSERT_TRUE(pointer->shown());
    float down = ArrowAngle();
    EXPECT_TRUE(down < 45.0f || down > 315.0f) << down;
}

INSTANTIATE_TEST_SUITE_P(Steps, GuidePointerE2E, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// A panel that asks for the player's answer hides the arrow: the lease notice is read first.
TEST_F(StationE2E, TheGuidePointerHidesWhileAPanelIsOpen) {
    StartStation();
    Cmd("teleport 0 0 -20 180 0");
    Cmd("frames 2");
    GuidePointer* pointer = rs::FindByName("MainGameplayCanvas")->GetComponent<GuidePointer>();
    ASSERT_TRUE(pointer->shown());
    Cmd("teleport PrePlayerSpawnPoint");
    Cmd("aim LeasePaper");
    Cmd("frames 1");
    Use();
    rs::Vec3 at = GameController::instace->_player->transform()->position();
    Cmd("teleport " + std::to_string(at.x) + " 0 " + std::to_string(at.z) + " 138 0");  // the paper behind
    Cmd("frames 2");
    EXPECT_TRUE(HasPanel(State(), "MortgageNoticePanel"));
    EXPECT_FALSE(pointer->shown());
}

// Facing the door from arm's length, the aim on it, its middle is below the view while the door
// fills it: no arrow then.
TEST_F(StationE2E, TheGuidePointerHidesInFrontOfTheDoor) {
    StartStation({{"GateTutorialFinished", 1}, {"DFrontCollided", 1}});
    GuidePointer* pointer = rs::FindByName("MainGameplayCanvas")->GetComponent<GuidePointer>();
    rs::Vec3 door = rs::FindByName("DoorLeaf")->transform()->position();
    Cmd("teleport " + std::to_string(door.x) + " 0 " + std::to_string(door.z - 0.6f) + " 0 -20");
    Cmd("frames 2");
    EXPECT_EQ("HouseDoor", pointer->target()->name);
    EXPECT_FALSE(pointer->shown());
    Cmd("teleport " + std::to_string(door.x) + " 0 " + std::to_string(door.z - 0.6f) + " 180 0");
    Cmd("frames 2");
    EXPECT_TRUE(pointer->shown()) << "with the door behind, the arrow leads back to it";
}

// With the full bag in the shop, the container outside is led to through the door first.
TEST_F(StationE2E, TheGuidePointerLeadsOutOfTheShopThroughTheDoor) {
    StartStation({{"GateTutorialFinished", 1}, {"DFrontCollided", 1}, {"Dfrontcolliderf", 1}});
    CollectAllWaste();
    GuidePointer* pointer = rs::FindByName("MainGameplayCanvas")->GetComponent<GuidePointer>();
    Cmd("teleport SpawnInsideShop");
    Cmd("aim DoorLeaf");
    Cmd("frames 2");
    EXPECT_EQ("TrashMissionPoint", pointer->target()->name);
    EXPECT_TRUE(pointer->viaDoor());
    EXPECT_TRUE(pointer->shown()) << "over the doorway";
    EXPECT_NEAR(0.0f, Cmd("ui GuidePointerArrow")["rotation"][2].n, 1.0) << "pointing down at it";
    Cmd("teleport DFrontVolume");  // out in front of the house
    Cmd("frames 2");
    EXPECT_FALSE(pointer->viaDoor());
}
