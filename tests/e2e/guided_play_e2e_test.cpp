// The guided first play on the real station, driven through the automation protocol the way a
// player plays it: presses on the interface, the use key on what the player looks at, and the
// player's position (teleports stand in for the walks between the places).
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "platform/input/first_person_controller.h"
#include "platform/loop/settings.h"
#include "platform/object/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "shop_fixture.h"

namespace {

// The guided play's flags, in the order the play writes them.
const std::array<const char*, 13> kFlags = {
    "GateTutorialFinished", "DFrontCollided", "Dfrontcolliderf",         "TrashMissionCollided", "TranshVanished",
    "shelvepurchased",      "gaspurchased",   "drinkpurchased",          "TutorialFinished",     "gasCarTuto",
    "WaitingCustomer",      "FirstCustomer",  "customerInstructionPanel"};

class GuidedPlay : public ShopE2E {
protected:
    // The expectations describe the whole play up to and including this step, not just what the
    // step adds: flagsAfter also holds the flags of the steps before it, and instruction repeats
    // the earlier text when the step leaves the line alone.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string instruction;           // the line after the step
        std::set<std::string> flagsAfter;  // guided-play flags written once the step is done
        bool setsLine;                     // the step itself writes the line
    };
    // Once the service runs, cars and customers come on their own clocks: the first customer may
    // reach the till before the first car is served, writing these two flags (and its line) early.
    const std::set<std::string> kCustomerFlags = {"WaitingCustomer", "FirstCustomer"};
    // Set by the step that starts the service, or from the stored flag after a restart. While it
    // is false Drive allows no early customer flags, so a customer arriving before the service
    // opens fails the test.
    bool serviceRunning_ = false;

    // One frame runs between the aim and the use key, so that the key acts on what the player now
    // looks at and not on the earlier target.
    void UseOn(const std::string& thing) {
        Cmd("aim " + thing);
        Cmd("frames 1");
        Use();
    }
    // A failed lookup by name counts as not shown. A name that exists nowhere gives the same
    // answer, so a misspelt name in an EXPECT_FALSE check would pass unnoticed.
    bool Shown(const std::string& name) { return rs::FindByName(name) != nullptr; }
    bool Locked() { return GameController::instace->player->movementLock; }
    // False as well when the object is not found or carries no button, so an EXPECT_FALSE on it
    // does not prove that a greyed-out button is on the screen.
    bool Pressable(const char* name) {
        rs::GameObject* g = rs::FindByName(name);
        return g && g->GetComponent<rs::Button>() && g->GetComponent<rs::Button>()->interactable;
    }

    std::vector<Step> Road() {
        std::vector<Step> road;
        std::set<std::string> flags;
        std::string line = "Press on the lease paper";
        // One stage: its name, the line after it, the flags it writes, what the player does.
        auto add = [&](const char* name, std::string text, std::vector<const char*> writes, std::function<void()> act) {
            for (const char* f : writes) flags.insert(f);
            bool sets = text != line;
            line = text;
            road.push_back({name, std::move(act), std::move(text), flags, sets});
        };
        add("read the lease paper", "Press on the lease paper", {}, [&] {
            Cmd("aim LeasePaper");
            Cmd("key f down");
            Cmd("frames 3");  // read while the key is held
            Cmd("key f up");
            Cmd("frames 1");
            EXPECT_TRUE(Shown("MortgageNoticePanel"));
            EXPECT_TRUE(Shown("AgreeMortgageButton"));
        });
        add("agree to the mortgage", "Press on the lease paper", {}, [&] {
            Cmd("click AgreeMortgageButton");
            Cmd("frames 1");
            EXPECT_FALSE(Shown("MortgageNoticePage"));
            EXPECT_TRUE(Shown("StationStickerPanel"));
        });
        add("name the station", "Go to The Shop", {"GateTutorialFinished"}, [&] {
            ASSERT_TRUE(rs::Ui::Type(rs::FindByName("StationNameField"), kName));
            Cmd("click LogoButton2");
            Cmd("click NamingDoneButton");
            Cmd("seconds 1.2");
            EXPECT_FALSE(Shown("MortgageNoticePanel"));
            EXPECT_FALSE(Shown("StationStickerPanel"));
            EXPECT_TRUE(Shown("FootSteps"));
            EXPECT_NEAR(-71.0f, rs::FindByName("LeftGate")->transform()->eulerAngles().y - 360.0f, 0.5f);
            EXPECT_EQ(kName, Cmd("store get username")["value"].s);
            EXPECT_EQ(kName, rs::FindByName("GasStationNameText")->GetComponent<rs::Text>()->text());
            EXPECT_EQ(kName, rs::FindByName("RoadSignName")->GetComponent<rs::Text>()->text()) << "the roadside sign";
            EXPECT_EQ(2, Cmd("store get logo")["value"].i());
        });
        add("walk to the house", "Open The Door", {"DFrontCollided"}, [&] {
            Cmd("teleport DFrontVolume");
            Cmd("frames 3");
            EXPECT_FALSE(Shown("FootSteps"));
        });
        add("open the door", "Walk into the shop", {}, [&] {
            UseOn("DoorLeaf");
            Cmd("seconds 1.2");
            EXPECT_NEAR(140.0f, rs::FindByName("HouseDoor")->transform()->eulerAngles().y, 0.5f);
        });
        add("enter the shop", "Collect the Wastes 0/5", {"Dfrontcolliderf"}, [&] {
            Cmd("teleport DFrontVolumeF");
            Cmd("frames 3");
        });
        add("pick up the waste", "Take the bag out to the green container", {}, [&] {
            for (int i = 1; i <= 5; ++i) {
                std::string piece = "TrashPiece" + std::to_string(i);
                Cmd("teleport " + piece);
                Cmd("frames 2");
                UseOn(piece);
            }
            Cmd("frames 1");
            EXPECT_TRUE(Shown("TrashBag"));
            EXPECT_TRUE(Shown("TrashMissionPoint"));
        });
        add("walk to the container", "Throw trash into container", {"TrashMissionCollided"}, [&] {
            Cmd("teleport TrashMissionVolume");
            Cmd("frames 3");
            EXPECT_TRUE(Locked()) << "the player stands at the container until the bag is thrown";
            EXPECT_FALSE(Shown("TrashMissionPoint"));
        });
        add("throw the bag", "Throw trash into container", {}, [&] {
            UseOn("WasteContainer");
            EXPECT_FALSE(Locked());
            Cmd("seconds 1");
            EXPECT_FALSE(Shown("WastePanel")) << "the bag is still flying";
            Json s = RunUntil([this](const Json&) { return Shown("WastePanel"); }, 4, 0.1);
            EXPECT_TRUE(HasPanel(s, "WastePanel"));
            EXPECT_FALSE(Shown("TrashBag")) << "the bag went into the container";
        });
        add("pay for the removal", "Go to Shop Computer", {"TranshVanished"}, [&] {
            int money = State()["money"].i();
            Cmd("click PayWasteButton");
            Cmd("frames 1");
            EXPECT_EQ(money - 500, State()["money"].i());
            EXPECT_FALSE(Shown("WastePanel"));
            EXPECT_TRUE(Shown("CustomerMissionPoint")) << "a marker leads to the computer";
        });
        add("open the computer", "Go to Shop Computer", {}, [&] {
            if (Shown("CustomerMissionPoint")) {
                Cmd("teleport CustomerMissionPointVolume");  // the marker on the way hides
                Cmd("frames 2");
                EXPECT_FALSE(Shown("CustomerMissionPoint"));
            }
            Cmd("teleport ComputerPlace");
            Cmd("frames 2");
            UseOn("ComputerScreen");
            EXPECT_TRUE(Shown("MonitorPanel"));
            // The saved flags say which step the computer is on.
            bool shelves = Done("shelvepurchased"), fuel = Done("gaspurchased");
            const char* page = !shelves ? "DecorPage" : !fuel ? "FuelPage" : "MarketPage";
            const char* tab = !shelves ? "DecorTab" : !fuel ? "FuelTab" : "MarketTab";
            EXPECT_TRUE(Shown(page));
            for (const char* t : {"DecorTab", "FuelTab", "MarketTab"})
                EXPECT_EQ(std::string(t) == tab, Pressable(t)) << t;
            if (!shelves) {
                EXPECT_TRUE(Shown("ShopTutorialHandsDecor"));
                EXPECT_FALSE(Pressable("BuyShelf3Button")) << "only the first two shelves now";
                EXPECT_FALSE(Pressable("MonitorBackButton")) << "the monitor cannot be left";
            }
        });
        add("buy the first two shelves", "Go to Shop Computer", {"shelvepurchased"}, [&] {
            // A shelf's goods are made when it is first shown: none before it is bought.
            GameController* gc = GameController::instace;
            // The triangles a shelf's goods draw (each kind's mesh at each of its places); -1
            // while no kind has its mesh.
            auto goods = [](rs::GameObject* shelf) {
                long triangles = -1;
                for (rs::MeshRenderer* r : shelf->transform()->Find("Goods")->gameObject()->GetComponentsInChildren<rs::MeshRenderer>(true))
                    if (r->mesh)
                        triangles = std::max(triangles, 0L) + static_cast<long>(r->mesh->triangleCount() *
                                                                               std::max<size_t>(1, r->instances.size()));
                return triangles;
            };
            EXPECT_EQ(goods(gc->shelves1.get()), -1);
            int money = State()["money"].i();
            Cmd("click BuyShelf1Button");
            EXPECT_FALSE(Shown("ShelveHand1"));
            EXPECT_TRUE(Shown("ShelveHand2")) << "the hand moves on to the second shelf";
            EXPECT_FALSE(Shown("FuelPage")) << "one shelf is not enough";
            Cmd("click BuyShelf2Button");
            Cmd("frames 1");
            EXPECT_EQ(money - 600, State()["money"].i());
            EXPECT_FALSE(Shown("ShelveHand2"));
            EXPECT_EQ("Owned", GameController::instace->shlevesButtonText[0]->text());
            EXPECT_EQ("Owned", GameController::instace->shlevesButtonText[1]->text());
            for (rs::GameObject* shelf : {gc->shelves1.get(), gc->shelves2.get()}) {
                ASSERT_NE(goods(shelf), -1) << shelf->name << " shows no goods";
                EXPECT_GT(goods(shelf), 10000) << shelf->name;
            }
            EXPECT_EQ(goods(gc->shelves3.get()), -1) << "the third shelf is not bought";
            // The fuel step: the order is put together, and only it can be bought.
            EXPECT_TRUE(Shown("FuelPage"));
            EXPECT_TRUE(Pressable("FuelTab"));
            EXPECT_FALSE(Pressable("DecorTab"));
            EXPECT_EQ("70", rs::FindByName("GasAmountPurchaseText")->GetComponent<rs::Text>()->text());
            EXPECT_EQ("Total Price: $105", rs::FindByName("GasAmountPriceText")->GetComponent<rs::Text>()->text());
            EXPECT_FALSE(Pressable("IncreaseGasButton"));
            EXPECT_FALSE(Pressable("DecreaseGasButton"));
            EXPECT_TRUE(Shown("GasTutorialHand"));
            EXPECT_EQ("300L", rs::FindByName("TankSizeText")->GetComponent<rs::Text>()->text()) << "the capacity";
        });
        add("buy the prepared fuel", "Go to Shop Computer", {"gaspurchased"}, [&] {
            int money = State()["money"].i();
            Cmd("click BuyFuelButton");
            Cmd("frames 1");
            Json s = State();
            EXPECT_EQ(money - 105, s["money"].i());
            EXPECT_EQ(70, s["reserve"].i());
            EXPECT_TRUE(Shown("MarketPage"));
            EXPECT_TRUE(Pressable("MarketTab"));
            EXPECT_FALSE(Pressable("FuelTab"));
            EXPECT_TRUE(Shown("MarketTutorialHand"));
        });
        add("order stock", "All Set!! Start Gas Station Service", {"drinkpurchased"}, [&] {
            int money = State()["money"].i();
            Cmd("click MarketPlus_cola");
            Cmd("click MarketBuy_cola");  // two cans at 5
            Cmd("frames 1");
            EXPECT_EQ(money - 10, State()["money"].i());
            EXPECT_EQ(2, Cmd("store get cola")["value"].i());
            EXPECT_FALSE(Shown("MonitorPanel")) << "the first order closes the computer";
            EXPECT_TRUE(Shown("GasMissionPoint"));
            EXPECT_TRUE(Shown("CustomerInstructionCanvas")) << "a hint says where the service is started";
            EXPECT_EQ("Walk out to the glowing marker", GameController::instace->customerInstructionText->text());
        });
        add("walk to the fuel marker", "All Set!! Start Gas Station Service", {}, [&] {
            Cmd("teleport GasMissionVolume");
            Cmd("frames 3");
            EXPECT_TRUE(Shown("StartGasPanel"));
            EXPECT_FALSE(Shown("GasMissionPoint"));
            EXPECT_FALSE(Shown("CustomerInstructionCanvas")) << "arrived: the hint is gone";
        });
        add("start the service", "Cars are approaching", {"TutorialFinished"}, [&] {
            Cmd("click StartGasStationServiceButton");
            Cmd("frames 1");
            EXPECT_FALSE(Shown("StartGasPanel"));
            serviceRunning_ = true;
        });
        add("the first car stops at the pump", "Cars are approaching", {}, [&] {
            Json s = RunUntil(
                [](const Json& st) { return !st["currentCar"].isNull() && st["currentCar"]["waited"].n > 0; }, 70);
            ASSERT_FALSE(s["currentCar"].isNull()) << "no car came to the pump";
            EXPECT_TRUE(Shown("GasOnPlacePoint"));
        });
        add("walk to the pump marker", "Collect the Gas Pump and fill the gas tank", {}, [&] {
            Cmd("teleport GasOnPlacePoint");
            Cmd("frames 3");
            EXPECT_FALSE(Shown("GasOnPlacePoint"));
        });
        add("take the nozzle", "Put it inside the car", {}, [&] {
            UseOn("Nozzle");
            EXPECT_TRUE(State()["pumpInHand"].b);
        });
        add("fill the first car", "Customers are waiting in the shop", {"gasCarTuto", "WaitingCustomer"}, [&] {
            Cmd("seconds 1");
            UseOn("FillerHole");
            Json s = State();
            ASSERT_TRUE(s["pumpInCar"].b);
            int order = std::abs(s["currentCar"]["order"].i());
            Cmd("hold FullButton " + std::to_string(order));
            EXPECT_TRUE(State()["currentCar"].isNull()) << "the car was served";
        });
        add("a customer stands first in line", "Customers are waiting in the shop", {"FirstCustomer"}, [&] {
            Json s = RunUntilCustomer(FirstInLine, 90);
            ASSERT_NE(nullptr, FindCustomer(s, FirstInLine)) << "no customer came to the till";
            Cmd("frames 2");
            EXPECT_TRUE(Shown("CustomerOnPlacePoint"));
        });
        add("walk to the customer marker", "Take the product from the customer", {}, [&] {
            Cmd("teleport CustomerOnPlacePointVolume");
            Cmd("frames 3");
            EXPECT_FALSE(Shown("CustomerOnPlacePoint"));
        });
        add("serve the first customer", "Take the product from the customer", {"customerInstructionPanel"}, [&] {
            Json s = RunUntilCustomer(FirstInLine, 90);
            const Json* customer = FindCustomer(s, FirstInLine);
            ASSERT_NE(nullptr, customer);
            ServeCustomer((*customer)["name"].s);
            EXPECT_EQ("Press and Hold the product to scan", GameController::instace->customerInstructionText->text());
            ScanProduct();
            EXPECT_EQ("Put it in the basket", GameController::instace->customerInstructionText->text());
            Cmd("seconds 0.6");
            EXPECT_FALSE(HasPanel(State(), "CustomerInstructionCanvas"));
            EXPECT_EQ(1, Cmd("store get cola")["value"].i());
        });
        return road;
    }

    // Runs the steps `steps` of `road` in turn, checking the line and the stored flags after each
    // one. After a restart, `line` is the start-up's line (it stays until a step writes its own)
    // and `kept` the flags saved before.
    void Drive(const std::vector<Step>& road, const std::vector<size_t>& steps,
               std::optional<std::string> line = std::nullopt, std::set<std::string> kept = {}) {
        for (size_t i : steps) {
            SCOPED_TRACE(road[i].name);
            // A failed ASSERT inside an action leaves only that action. Drive still makes its
            // checks and goes on, so the first failure reported is the one to look at.
            road[i].act();
            // After a restart the start-up's wording stands until a step writes a new line.
            // Resuming at the computer expects "Go To Shop Computer", although the step's own text
            // is spelt "Go to Shop Computer". Without a start-up line the first step's text is
            // taken at once.
            if (!line || road[i].setsLine) line = road[i].instruction;
            std::string shown = State()["instruction"].s;
            std::set<std::string> flags = road[i].flagsAfter;
            // A restart can go back to steps before some saved flags. After nine steps the play
            // resumes at the waste, whose own set lacks TrashMissionCollided, yet that flag is
            // already stored and has to be expected.
            flags.insert(kept.begin(), kept.end());
            std::set<std::string> maybe;
            // If the first customer came while the car was still being served, the two customer
            // flags may be stored before the steps that list them, so they are allowed but not
            // demanded.
            if (serviceRunning_ && Done("FirstCustomer")) {
                // A customer came first: its line may stand where the car's steps had theirs.
                maybe = kCustomerFlags;
                // Just this one text is accepted in place of the expected line, so another wrong
                // line still fails. It is kept in line because later steps that write nothing
                // leave it standing.
                if (shown == "Customers are waiting in the shop") line = shown;
            }
            EXPECT_EQ(*line, shown);
            ExpectFlags(flags, maybe);
        }
    }
    // The end is left out: Steps(0, 3) gives 0, 1, 2, and equal bounds give an empty list.
    static std::vector<size_t> Steps(size_t from, size_t to) {
        std::vector<size_t> out;
        for (size_t i = from; i < to; ++i) out.push_back(i);
        return out;
    }

    // Steps ask about flags that are not written yet, so an absent flag has to read as not done.
    bool Done(const char* flag) { return Cmd(std::string("store get ") + flag)["value"].i() == 1; }

    // Goes through the whole list of flags, so one written too early is caught as well as one
    // missing. An unwritten flag must be absent; a stored 0 fails.
    void ExpectFlags(const std::set<std::string>& written, const std::set<std::string>& maybe = {}) {
        for (const char* flag : kFlags) {
            Json v = Cmd(std::string("store get ") + flag);
            // An optional flag gets this branch only if it is stored, and then it must be 1. If it
            // is absent it falls through to the branches below, where it fails if the step
            // requires it and passes otherwise.
            if (maybe.count(flag) && v["exists"].b) {
                EXPECT_EQ(1, v["value"].i()) << flag;
            } else if (written.count(flag)) {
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
        // Picks level 1, which differs from the level 2 that TearDown restores, so the check shows
        // that the choice took effect.
        EXPECT_EQ(1, rs::QualitySettings::GetQualityLevel());
    }

    // The quality level is held for the whole process and not by the scene. Without putting it
    // back, tests that run later would start with the level chosen here.
    void TearDown() override {
        rs::QualitySettings::SetQualityLevel(2);
        ShopE2E::TearDown();
    }

    // Mixes plain letters with a long dash, an accented letter and Chinese characters, so the text
    // field, the store and the station's sign are all checked with text beyond ASCII.
    const std::string kName = "Route 66 — Åsa's 加油站";
};

}  // namespace

TEST_F(GuidedPlay, FromAnEmptyStoreToTheFirstServedCarAndCustomer) {
    StartStation();
    EXPECT_EQ("Press on the lease paper", State()["instruction"].s);
    ChooseQuality();
    EXPECT_EQ(1, Cmd("store get QualityShowed")["value"].i());
    EXPECT_EQ(1, Cmd("store get QualitySetting")["value"].i());
    std::vector<Step> road = Road();
    Drive(road, Steps(0, road.size()));
    // Every flag of the guided play is written, each with 1.
    ExpectFlags(std::set<std::string>(kFlags.begin(), kFlags.end()));
    // This flag is not in the guided play's list, so the flag checks above would not notice it
    // being written.
    EXPECT_FALSE(Cmd("store get CarWashUnlocked")["exists"].b);
}

// A restart after any step resumes where the saved flags say: at the first stage whose flag is
// missing, with the start-up's own line.
struct Restart {
    // A count and not an index: with 3, steps 0 to 2 have been done and the last one is step 2.
    size_t after;                     // steps done before the restart
    std::optional<std::string> line;  // the start-up's line (none: the box is hidden)
    const char* standsAt;             // where the player is put
    // May begin before the point reached, because a stage without its flag is played again: after
    // nine steps the bag is thrown but not paid for, and the play goes on from step 6.
    std::vector<size_t> then;         // the steps the play goes on with
};

// Does the same as Steps, but as a free function, since the table below stands outside the class
// and cannot call a protected member.
std::vector<size_t> Range(size_t from, size_t to) {
    std::vector<size_t> out;
    for (size_t i = from; i < to; ++i) out.push_back(i);
    return out;
}

// Steps: 0 read, 1 agree, 2 name, 3 house, 4 door, 5 shop, 6 waste, 7 container, 8 throw, 9 pay,
// 10 computer, 11 shelves, 12 fuel, 13 stock, 14 fuel marker, 15 start, 16 first car, 17 pump
// marker, 18 nozzle, 19 fill, 20 first customer, 21 customer marker, 22 serve.
const Restart kRestarts[] = {
    {0, "Press on the lease paper", "PrePlayerSpawnPoint", Range(0, 3)},
    {2, "Press on the lease paper", "PrePlayerSpawnPoint", Range(0, 3)},  // agreed, not named: nothing kept
    {3, "Go to the Shop", "SpawnPointNearGate", Range(3, 6)},
    {4, "Open The Door", "SpawnPointNearHouseDoor", Range(4, 6)},
    {5, "Open The Door", "SpawnPointNearHouseDoor", Range(4, 6)},  // the door is shut again
    {6, "Collect the wastes 0/5", "SpawnInsideShop", Range(6, 10)},
    {7, "Collect the wastes 0/5", "SpawnInsideShop", Range(6, 10)},  // the waste is back, the bag empty
    {9, "Collect the wastes 0/5", "SpawnInsideShop", Range(6, 10)},  // thrown but not paid for
    {10, "Go To Shop Computer", "PostPlayerSpawnPoint", Range(10, 12)},
    {11, "Go To Shop Computer", "PostPlayerSpawnPoint", Range(10, 12)},
    {12, "Go To Shop Computer", "PostPlayerSpawnPoint", {10, 12}},  // the computer opens on fuel
    {13, "Go To Shop Computer", "PostPlayerSpawnPoint", {10, 13}},  // ... and on the market
    {14, "Start Gas Station Service", "PostPlayerSpawnPoint", Range(14, 16)},
    {15, "Start Gas Station Service", "PostPlayerSpawnPoint", Range(14, 16)},
    {16, std::nullopt, "PostPlayerSpawnPoint", Range(16, 20)},
    // The first customer was seen: the next one at the till is served without the marker.
    {21, std::nullopt, "PostPlayerSpawnPoint", {22}},
};

// The parameter is a row number in the restart table, so each row runs as a test of its own with a
// fresh station.
class GuidedPlayRestart : public GuidedPlay, public ::testing::WithParamInterface<size_t> {};

TEST_P(GuidedPlayRestart, ResumesWhereTheSavedFlagsSay) {
    const Restart& r = kRestarts[GetParam()];
    StartStation();
    ChooseQuality();
    std::vector<Step> road = Road();
    // Only the actions run here, without Drive's checks of line and flags; the expectations
    // written inside the actions still count.
    for (size_t i = 0; i < r.after; ++i) road[i].act();
    // Loading the station again discards the running play and keeps the store, which is what a
    // restart of the game leaves behind.
    Cmd("load 1");
    Cmd("frames 30");
    // Taken from the store, as the new run would know it: true after 16 steps, false after 15,
    // where the play has yet to start the service again.
    serviceRunning_ = Done("TutorialFinished");
    Json s = State();
    EXPECT_EQ(r.line.has_value(), s["instructionShown"].b);
    if (r.line) {
        EXPECT_EQ(*r.line, s["instruction"].s);
    }
    EXPECT_FALSE(Shown("QualityPanel")) << "the quality is asked once";
    Json player = Cmd("objects Player")["objects"][0];
    rs::Vec3 at = rs::FindByName(r.standsAt)->transform()->position();
    // Compares the place on the ground only; the height is left out, as the player and the spawn
    // point need not share it.
    EXPECT_NEAR(at.x, player["position"][0].n, 0.3);
    EXPECT_NEAR(at.z, player["position"][2].n, 0.3);
    // The last step done holds all the flags saved so far. With no step done there is no such
    // entry, and 0 - 1 would wrap round to a huge index, hence the empty set.
    std::set<std::string> kept = r.after ? road[r.after - 1].flagsAfter : std::set<std::string>{};
    // When the box is hidden, the text it still holds is passed as the expected line, since it
    // stays until a step writes a new one. The first car's stop, for example, writes none.
    Drive(road, r.then, r.line.value_or(s["instruction"].s), kept);
}

INSTANTIATE_TEST_SUITE_P(EachStep, GuidedPlayRestart, ::testing::Range<size_t>(0, std::size(kRestarts)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // Test names must differ within a suite, so two rows of the table
                             // cannot share the same number of steps.
                             return "After" + std::to_string(kRestarts[info.param].after) + "Steps";
                         });
