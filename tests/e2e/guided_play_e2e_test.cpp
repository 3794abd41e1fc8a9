// The guided first play on the real station, driven through the automation protocol the way a
// player plays it: presses on the interface, the use key on what the player looks at, and the
// player's position (teleports stand in for the walks between the places).
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "platform/input/first_person_controller.h"
#include "platform/loop/settings.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"
#include "station_fixture.h"

namespace {

// The guided play's flags, in the order the play writes them.
const std::array<const char*, 13> kFlags = {
    "GateTutorialFinished", "DFrontCollided", "Dfrontcolliderf",         "TrashMissionCollided", "TranshVanished",
    "shelvepurchased",      "gaspurchased",   "drinkpurchased",          "TutorialFinished",     "gasCarTuto",
    "WaitingCustomer",      "FirstCustomer",  "customerInstructionPanel"};

class GuidedPlay : public StationE2E {
protected:
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string instruction;           // the line after the step
        std::set<std::string> flagsAfter;  // guided-play flags written once the step is done
        bool setsLine;                     // the step itself writes the line
    };

    void UseOn(const std::string& thing) {
        Cmd("aim " + thing);
        Cmd("frames 1");
        Use();
    }
    bool Shown(const std::string& name) { return rs::FindByName(name) != nullptr; }
    bool Locked() { return GameController::instace->player->movementLock; }
    bool TabPressable(const char* tab) {
        rs::GameObject* g = rs::FindByName(tab);
        return g && g->GetComponent<rs::Button>()->interactable;
    }

    std::vector<Step> Road() {
        std::vector<Step> road;
        std::set<std::string> flags;
        std::string line = "Press on the lease paper";
        auto add = [&](const char* name, std::function<void()> act, std::string text, const char* flag = nullptr) {
            if (flag) flags.insert(flag);
            bool sets = text != line;
            line = text;
            road.push_back({name, std::move(act), std::move(text), flags, sets});
        };
        add(
            "read the lease paper",
            [&] {
                Cmd("aim LeasePaper");
                Cmd("key f down");
                Cmd("frames 3");  // read while the key is held
                Cmd("key f up");
                Cmd("frames 1");
                EXPECT_TRUE(Shown("MorgageNoticePanel"));
                EXPECT_TRUE(Shown("AgreeMorgageButton"));
            },
            "Press on the lease paper");
        add(
            "agree to the mortgage",
            [&] {
                Cmd("click AgreeMorgageButton");
                Cmd("frames 1");
                EXPECT_FALSE(Shown("MorgageNoticePage"));
                EXPECT_TRUE(Shown("StationStickerPanel"));
            },
            "Press on the lease paper");
        add(
            "name the station",
            [&] {
                ASSERT_TRUE(rs::Ui::Type(rs::FindByName("StationNameField"), kName));
                Cmd("click LogoButton2");
                Cmd("click NamingDoneButton");
                Cmd("seconds 1.2");
                EXPECT_FALSE(Shown("MorgageNoticePanel"));
                EXPECT_FALSE(Shown("StationStickerPanel"));
                EXPECT_TRUE(Shown("FootSteps"));
                EXPECT_NEAR(-71.0f, rs::FindByName("LeftGate")->transform()->eulerAngles().y - 360.0f, 0.5f);
                EXPECT_EQ(kName, Cmd("store get username")["value"].s);
                EXPECT_EQ(2, Cmd("store get logo")["value"].i());
            },
            "Go to The Shop", "GateTutorialFinished");
        add(
            "walk to the house",
            [&] {
                Cmd("teleport DFrontVolume");
                Cmd("frames 3");
                EXPECT_FALSE(Shown("FootSteps"));
            },
            "Open The Door", "DFrontCollided");
        add(
            "open the door",
            [&] {
                UseOn("DoorLeaf");
                Cmd("seconds 1.2");
                EXPECT_NEAR(140.0f, rs::FindByName("HouseDoor")->transform()->eulerAngles().y, 0.5f);
            },
            "Open The Door");
        add(
            "enter the shop",
            [&] {
                Cmd("teleport DFrontVolumeF");
                Cmd("frames 3");
            },
            "Collect the Wastes", "Dfrontcolliderf");
        add(
            "pick up the waste",
            [&] {
                for (int i = 1; i <= 5; ++i) {
                    std::string piece = "TrashPiece" + std::to_string(i);
                    Cmd("teleport " + piece);
                    Cmd("frames 2");
                    UseOn(piece);
                }
                EXPECT_TRUE(Shown("TrashBag"));
                EXPECT_TRUE(Shown("TrashMissionPoint"));
            },
            "Throw trash into container");
        add(
            "walk to the container",
            [&] {
                Cmd("teleport TrashMissionVolume");
                Cmd("frames 3");
                EXPECT_TRUE(Locked()) << "the player stands at the container until the bag is thrown";
                EXPECT_FALSE(Shown("TrashMissionPoint"));
            },
            "Throw trash into container", "TrashMissionCollided");
        add(
            "throw the bag",
            [&] {
                UseOn("WasteContainer");
                EXPECT_FALSE(Locked());
                Cmd("seconds 1");
                EXPECT_FALSE(Shown("WastePanel")) << "the bag is still flying";
                Json s = RunUntil([this](const Json&) { return Shown("WastePanel"); }, 4, 0.1);
                EXPECT_TRUE(HasPanel(s, "WastePanel"));
                EXPECT_FALSE(Shown("TrashBag")) << "the bag went into the container";
            },
            "Throw trash into container");
        add(
            "pay for the removal",
            [&] {
                int money = State()["money"].i();
                Cmd("click PayWasteButton");
                Cmd("frames 1");
                EXPECT_EQ(money - 500, State()["money"].i());
                EXPECT_FALSE(Shown("WastePanel"));
            },
            "Go to Shop Computer", "TranshVanished");
        add(
            "open the computer",
            [&] {
                Cmd("teleport ComputerPlace");
                Cmd("frames 2");
                UseOn("ComputerScreen");
                EXPECT_TRUE(Shown("MonitorPanel"));
                EXPECT_TRUE(Shown("DecorPage"));
                EXPECT_TRUE(TabPressable("DecorTab"));
                EXPECT_FALSE(TabPressable("FuelTab"));
                EXPECT_FALSE(TabPressable("MarketTab"));
                EXPECT_FALSE(rs::FindByName("MonitorBackButton")->GetComponent<rs::Button>()->interactable);
            },
            "Go to Shop Computer");
        return road;
    }

    // Runs `road` from step `from`, checking the line and the stored flags after each step. After
    // a restart, `line` is the start-up's line (it stays until a step writes its own) and `kept`
    // the flags saved before.
    void Drive(const std::vector<Step>& road, size_t from, std::string line = {}, std::set<std::string> kept = {}) {
        for (size_t i = from; i < road.size(); ++i) {
            SCOPED_TRACE(road[i].name);
            road[i].act();
            if (line.empty() || road[i].setsLine) line = road[i].instruction;
            EXPECT_EQ(line, State()["instruction"].s);
            std::set<std::string> flags = road[i].flagsAfter;
            flags.insert(kept.begin(), kept.end());
            ExpectFlags(flags);
        }
    }

    void ExpectFlags(const std::set<std::string>& written) {
        for (const char* flag : kFlags) {
            Json v = Cmd(std::string("store get ") + flag);
            if (written.count(flag)) {
                EXPECT_EQ(1, v["value"].i()) << flag;
                EXPECT_EQ("int", v["type"].s) << flag;
            } else {
                EXPECT_FALSE(v["exists"].b) << flag << " written too early";
            }
        }
    }

    void ChooseQuality() {
        EXPECT_TRUE(Shown("QualityPanel")) << "a first start asks for the picture quality";
        Cmd("click QualityButton1");
        Cmd("click QualityDoneButton");
        Cmd("frames 1");
        EXPECT_FALSE(Shown("QualityPanel"));
        EXPECT_EQ(1, rs::QualitySettings::GetQualityLevel());
    }

    void TearDown() override {
        rs::QualitySettings::SetQualityLevel(2);
        StationE2E::TearDown();
    }

    const std::string kName = "Route 66 — Åsa's 加油站";
};

}  // namespace

TEST_F(GuidedPlay, FromAnEmptyStoreToTheComputer) {
    StartStation();
    EXPECT_EQ("Press on the lease paper", State()["instruction"].s);
    ChooseQuality();
    EXPECT_EQ(1, Cmd("store get QualityShowed")["value"].i());
    EXPECT_EQ(1, Cmd("store get QualitySetting")["value"].i());
    Drive(Road(), 0);
}

// A restart after any step resumes where the saved flags say: at the first stage whose flag is
// missing, with the start-up's own line.
TEST_F(GuidedPlay, ARestartAfterEachStepResumesThere) {
    struct Restart {
        size_t after;          // steps done before the restart
        std::string line;      // the start-up's line
        const char* standsAt;  // where the player is put
        size_t resume;         // the step the play goes on with
    };
    const Restart restarts[] = {
        {0, "Press on the lease paper", "PrePlayerSpawnPoint", 0},
        {2, "Press on the lease paper", "PrePlayerSpawnPoint", 0},  // agreed but not named: nothing kept
        {3, "Go to the Shop", "SpawnPointNearGate", 3},
        {4, "Open The Door", "SpawnPointNearHouseDoor", 4},
        {5, "Open The Door", "SpawnPointNearHouseDoor", 4},  // the door is shut again
        {6, "Collect the wastes", "SpawnInsideShop", 6},
        {7, "Collect the wastes", "SpawnInsideShop", 6},  // the waste is back, the bag empty
        {9, "Collect the wastes", "SpawnInsideShop", 6},  // thrown but not paid for
        {10, "Go To Shop Computer", "PostPlayerSpawnPoint", 10},
        {11, "Go To Shop Computer", "PostPlayerSpawnPoint", 10},
    };
    for (const Restart& r : restarts) {
        SCOPED_TRACE("restart after " + std::to_string(r.after) + " steps");
        TearDown();
        SetUp();
        StartStation();
        ChooseQuality();
        std::vector<Step> road = Road();
        for (size_t i = 0; i < r.after; ++i) road[i].act();
        Cmd("load 1");
        Cmd("frames 30");
        Json s = State();
        EXPECT_EQ(r.line, s["instruction"].s);
        EXPECT_FALSE(Shown("QualityPanel")) << "the quality is asked once";
        Json player = Cmd("objects Player")["objects"][0];
        rs::Vec3 at = rs::FindByName(r.standsAt)->transform()->position();
        EXPECT_NEAR(at.x, player["position"][0].n, 0.3);
        EXPECT_NEAR(at.z, player["position"][2].n, 0.3);
        Drive(road, r.resume, r.line, r.after ? road[r.after - 1].flagsAfter : std::set<std::string>{});
    }
}
