// The car wash end to end through the protocol: a wash car taken from the station's bay, the
// guided first visit to the tool shop, the three stages sprayed clean with the player's own
// inputs, the reward, and the washed car driving off back at the station.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "carwash/car_system.h"
#include "carwash/car_system_child.h"
#include "carwash/game_manager.h"
#include "carwash/object_controller.h"
#include "carwash/player_controller_car.h"
#include "platform/loop/scene.h"
#include "platform/object/world.h"
#include "platform/paint/paintable.h"
#include "platform/ui/image.h"
#include "station_fixture.h"

namespace {

class CarWashE2E : public StationE2E {
protected:
    Json Wash() { return Cmd("carwash"); }
    int Stored(const std::string& key) {
        Json v = Cmd("store get " + key);
        return v["exists"].b ? v["value"].i() : -1;  // -1: absent
    }
    // The parts of the layer now shown, by name: remaining layer in percent.
    static std::map<std::string, double> Shown(const Json& w) {
        std::map<std::string, double> out;
        for (auto& m : w["modes"].a)
            if (m["shown"].b)
                for (auto& p : m["parts"].a) out[p["name"].s] = p["current"].n;
        return out;
    }
    void Click(const std::string& name) { Cmd("click " + name); }
    bool Pressable(const std::string& name) { return Cmd("ui " + name)["interactable"].b; }
    // A later visit: the first visit's guidance done and the first tool of each kind bought.
    static inline const std::map<std::string, Pref> kLaterVisit = {{"MonitorTutorialFinished", 1},
                                                                   {"TutorialFinishedCar", 1},
                                                                   {"foamgun1purchase", 1},
                                                                   {"watergun1purchase", 1},
                                                                   {"drygun1purchase", 1}};
    // Opens the scene directly, as a run started there would (no station before it).
    void OpenCarWash(const std::map<std::string, Pref>& prefs) {
        for (auto& [k, v] : prefs)
            if (auto* i = std::get_if<int>(&v)) rs::PlayerPrefs::SetInt(k, *i);
        ASSERT_TRUE(Cmd("load 2")["ok"].b);
        Cmd("seconds 1");
    }
    // At the computer: the use key on the monitor.
    void UseMonitor() {
        Cmd("aim Monitor");
        Cmd("frames 1");
        Use();
    }
    void BuyAndSelect(const std::string& entry) {
        Click(entry);
        Click("ConfirmPurchaseButton");
        Click(entry);
        Click("ConfirmSelectButton");
    }
    // The car comes in; aiming at it and using it starts the wash.
    void StartWash() {
        Cmd("seconds 1.5");
        Cmd("aim Body");
        Cmd("frames 1");
        Use();
    }
    void TakeTool(const std::string& icon) {
        Click("ToolButton");
        Click(icon);
        Cmd("frames 1");
    }
    // Three wheels sprayed from both sides, then the settle wait.
    void SprayThreeWheels() {
        Cmd("teleport WashSpotLeft");
        Cmd("spray FrontLeft 2");
        Cmd("spray BackLeft 2");
        Cmd("teleport WashSpotRight");
        Cmd("spray FrontRight 2");
        Cmd("seconds 3");
    }
};

TEST_F(CarWashE2E, AWashCarFromTheStationIsWashedAndDrivesOffClean) {
    StartStation({{"TutorialFinished", 1},
                  {"CarWashUnlocked", 1},
                  {"GateTutorialFinished", 1},
                  {"DFrontCollided", 1},
                  {"Dfrontcolliderf", 1},
                  {"TranshVanished", 1},
                  {"Doller", 2000}});
    // A dirty car drives to the bay and waits there.
    Json w = WaitForAWashCar();
    ASSERT_EQ(1u, w["washCustomers"].a.size());
    ASSERT_TRUE(w["washCustomers"][0]["clickable"].b) << "the wash car never reached the bay";
    EXPECT_TRUE(w["washCustomers"][0]["dirtShown"].b);
    const int carNo = w["washCustomers"][0]["carNo"].i();
    Cmd("teleport WashBayFront");
    Cmd("frames 2");
    Cmd("aim WashCarCollider");
    Cmd("frames 1");
    Use();
    EXPECT_TRUE(HasPanel(State(), "WashStartCleaningPanel"));
    Click("WashStartButton");
    Cmd("frames 2");
    w = Wash();
    ASSERT_TRUE(w["carWash"].b) << "the start button opens the car wash";
    EXPECT_EQ(carNo, w["carNo"].i());

    // The guided first visit: 1500 to spend, the computer, one tool of each kind.
    Cmd("seconds 1");
    w = Wash();
    EXPECT_EQ(3500, w["money"].i());
    EXPECT_EQ(3500, Stored("Doller"));
    EXPECT_EQ("Checkout the PC", w["instruction"].s);
    EXPECT_TRUE(w["car"].isNull()) << "the first visit starts at the shop, without a car";
    UseMonitor();
    EXPECT_EQ("Purchase Foam Gun", Wash()["instruction"].s);
    // The shop covers the banner, so it shows the same words along its foot.
    Cmd("frames 1");
    EXPECT_EQ("Purchase Foam Gun", Cmd("ui ShopInstructionText")["text"].s);
    EXPECT_TRUE(Cmd("ui ShopInstruction")["activeSelf"].b);
    BuyAndSelect("foamgun1");
    Cmd("frames 1");
    EXPECT_EQ("Go to Water Gun Section", Cmd("ui ShopInstructionText")["text"].s);
    EXPECT_EQ(1, Stored("foamgun1purchase"));
    EXPECT_EQ(1, Stored("foamgun1select"));
    EXPECT_EQ(0, Stored("FoamGunSelected"));
    EXPECT_EQ(1, Stored("TutorialFoamGunPurchase"));
    EXPECT_EQ("Go to Water Gun Section", Wash()["instruction"].s);
    Click("WaterSectionButton");
    EXPECT_EQ("Purchase the water gun", Wash()["instruction"].s);
    BuyAndSelect("watergun1");
    Click("DryerSectionButton");
    BuyAndSelect("drygun1");
    EXPECT_EQ(1, Stored("TutorialWaterGunPurchase"));
    EXPECT_EQ(1, Stored("TutorialDryerGunPurchase"));
    EXPECT_EQ(1, Stored("MonitorTutorialFinished"));
    EXPECT_EQ(-1, Stored("TutorialFinishedCar"));
    EXPECT_EQ(3500 - 250 - 300 - 350, Stored("Doller"));
    Json s = Wash();
    EXPECT_TRUE(HasPanel(s, "AllSetPanel"));
    EXPECT_FALSE(HasPanel(s, "MonitorShopPanel"));
    Click("AllSetButton");
    // The player stood facing the computer; the car that comes in is turned into view.
    Cmd("frames 1");
    Json seen = Cmd("ray");
    ASSERT_FALSE(seen["hit"].isNull());
    EXPECT_NE(std::string::npos, seen["hit"]["path"].s.find("Wash")) << seen["hit"]["path"].s;
    StartWash();
    w = Wash();
    EXPECT_EQ("Select foam Gun", w["instruction"].s);
    EXPECT_FALSE(w["gameOver"].b);

    // Foam, water, dryer: each stage sprayed with its own tool.
    const char* tools[3] = {"FoamTool1", "WaterTool1", "DryerTool1"};
    const char* next[3] = {"water", "dryer", "finished"};
    for (int stage = 0; stage < 3; ++stage) {
        TakeTool(tools[stage]);
        EXPECT_EQ(stage, Wash()["gunInHand"].i());
        EXPECT_TRUE(Wash()["gunShown"].b) << "the tool is held and visible";
        SprayThreeWheels();
        w = Wash();
        ASSERT_EQ(next[stage], w["stage"].s) << "stage " << stage;
        if (stage < 2) {
            EXPECT_FALSE(w["gunShown"].b) << "a stage change puts the tool away";
            for (auto& [name, current] : Shown(w)) EXPECT_EQ(100, current) << name << " of the new layer";
        }
    }
    // The first wash pays 500 on top of the 150.
    EXPECT_EQ(2600 + 500 + 150, w["money"].i());
    EXPECT_EQ(2600 + 500 + 150, Stored("Doller"));
    EXPECT_TRUE(w["carWashDone"].b);
    EXPECT_TRUE(HasPanel(Wash(), "CarWashCompletePanel"));
    EXPECT_EQ("+$650", Cmd("ui WashReward")["text"].s) << "the panel says what the wash paid";
    EXPECT_EQ("650", Cmd("ui DollarReward")["text"].s) << "and so does the floating reward";

    // Back at the station the washed car drives off clean and is removed at the end line.
    Click("WashCompleteButton");
    Cmd("seconds 6");
    s = State();
    ASSERT_TRUE(s["station"].b) << "the complete button goes back to the station";
    EXPECT_EQ(3250, s["money"].i());
    w = Wash();
    ASSERT_EQ(1u, w["washCustomers"].a.size());
    EXPECT_TRUE(w["washCustomers"][0]["cleaned"].b);
    EXPECT_FALSE(w["washCustomers"][0]["dirtShown"].b);
    EXPECT_EQ(carNo, w["washCustomers"][0]["carNo"].i());
    for (int i = 0; i < 120 && !Wash()["washCustomers"].a.empty() && Wash()["washCustomers"][0]["cleaned"].b; ++i)
        Cmd("seconds 0.25");
    w = Wash();
    EXPECT_TRUE(w["washCustomers"].a.empty() || !w["washCustomers"][0]["cleaned"].b)
        << "the washed car reached the end line and was removed";
}

TEST_F(CarWashE2E, TheWrongToolForTheStagePaintsNothing) {
    // A later visit: the tools are owned and selected, the car comes in at once.
    OpenCarWash(kLaterVisit);
    StartWash();
    ASSERT_FALSE(Wash()["car"].isNull());
    for (const char* wrong : {"WaterTool1", "DryerTool1"}) {
        TakeTool(wrong);
        Cmd("teleport WashSpotLeft");
        Cmd("spray FrontLeft 2");
        Json w = Wash();
        for (auto& [name, current] : Shown(w)) EXPECT_EQ(100, current) << wrong << " on " << name;
        EXPECT_EQ(0, w["currentDone"].i());
    }
    // The foam tool on the dirty car does paint.
    TakeTool("FoamTool1");
    Cmd("spray FrontLeft 1");
    EXPECT_LT(Shown(Wash())["FrontLeft"], 100);
}

// The bubble where the spray meets the car goes with the spray: letting go of SPRAY, taking
// another tool and the tool being put away at a stage's end all stop it, wherever it stood.
TEST_F(CarWashE2E, TheBubbleStopsWithTheSprayAndTheToolInHand) {
    OpenCarWash(kLaterVisit);
    auto shown = [&](const std::string& name) {
        const Json objects = Cmd("objects Untagged");
        for (const Json& o : objects["objects"].a)
            if (o["name"].s == name) return true;
        return false;
    };
    auto sprayAt = [&](const char* part) {
        Cmd("press FireButton");
        Cmd("aim " + std::string(part));
        Cmd("frames 3");
    };
    StartWash();
    TakeTool("FoamTool1");
    Cmd("teleport WashSpotFront");
    sprayAt("Dirty/Glass");
    ASSERT_TRUE(shown("FoamBubbles")) << "the spray meets the car";
    Cmd("release FireButton");
    Cmd("seconds 10");
    EXPECT_FALSE(shown("FoamBubbles")) << "let go of SPRAY";

    sprayAt("Dirty/Glass");
    ASSERT_TRUE(shown("FoamBubbles"));
    TakeTool("WaterTool1");
    Cmd("frames 3");
    EXPECT_FALSE(shown("FoamBubbles")) << "another tool taken while spraying";
    Cmd("release FireButton");

    // Spraying on while the stage ends: the tool is put away under the finger.
    TakeTool("FoamTool1");
    Cmd("teleport WashSpotLeft");
    Cmd("spray FrontLeft 2");
    Cmd("spray BackLeft 2");
    Cmd("teleport WashSpotRight");
    Cmd("spray FrontRight 2");
    ASSERT_EQ("foam", Wash()["stage"].s);
    ASSERT_GE(Wash()["currentDone"].i(), 3) << "the settle wait runs";
    sprayAt("Dirty/FrontRight");
    for (int i = 0; i < 60 * 5 && Wash()["stage"].s == "foam"; ++i) Cmd("frames 1");
    ASSERT_EQ("water", Wash()["stage"].s);
    Cmd("frames 3");
    EXPECT_FALSE(shown("FoamBubbles")) << "the tool was put away at the stage's end";
    Cmd("release FireButton");
    EXPECT_FALSE(shown("WaterSplash"));
}

// A player on a slow machine cleans as fast as one on a fast machine: two seconds of sweeping
// the jet over the body leave the same share of it at 30, 60 and 120 frames a second (the
// stamps were one a frame: 61.8, 59.2 and 58.3 % were left).
TEST_F(CarWashE2E, TheSprayCleansAsFastAtAnyFrameRate) {
    std::map<int, double> left;  // frames a second: percent of the dirt left on the body
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(fps);
        rs::Loop::Reset();
        automation_ = std::make_unique<app::Automation>(1.0f / static_cast<float>(fps), app::Automation::Hooks{});
        automation_->AddSceneProbes();
        OpenCarWash(kLaterVisit);
        StartWash();
        TakeTool("FoamTool1");
        Cmd("teleport WashSpotFront");
        Cmd("spray Dirty/Body 2");
        Cmd("frames 1");
        left[fps] = Shown(Wash())["Body"];
        EXPECT_LT(left[fps], 90) << "the jet cleans";
    }
    EXPECT_NEAR(left[60], left[30], 0.5);
    EXPECT_NEAR(left[60], left[120], 0.5);
}

// A run that starts in the car wash builds it before the script's first command: the scene reads
// the saved progress at its first frame, as the station does, so `store set` prepares it.
TEST_F(CarWashE2E, AStartInTheCarWashIsPreparedByWhatIsStoredBeforeItsFirstFrame) {
    rs::SceneManager::LoadScene(2);
    for (const char* line : {"store set MonitorTutorialFinished int 1", "store set TutorialFinishedCar int 1",
                             "store set foamgun1purchase int 1", "store set foamgun1select int 1",
                             "store set FoamGunSelected int 0", "store set Doller int 777"})
        Cmd(line);
    Cmd("seconds 2");
    Json w = Wash();
    EXPECT_EQ("Accept the Car!", w["instruction"].s);
    EXPECT_FALSE(w["car"].isNull()) << "a later visit: the car comes in at once";
    EXPECT_EQ(777, w["money"].i());
    for (const Json& e : w["shopEntries"].a) EXPECT_TRUE(e["pressable"].b) << e["name"].s << ": not a guided visit";
    UseMonitor();
    Cmd("frames 2");
    w = Wash();
    ASSERT_FALSE(w["shopEntries"].a.empty());
    EXPECT_EQ("foamgun1", w["shopEntries"][0]["name"].s);
    EXPECT_TRUE(w["shopEntries"][0]["owned"].b);
    EXPECT_TRUE(w["shopEntries"][0]["selected"].b);
}

// A guided visit to the shop left after one of its steps goes on where it stopped on the next
// visit: the next section's button is free, and buying and selecting its first tool finishes
// the step.
TEST_F(CarWashE2E, AGuidedShopVisitLeftHalfWayGoesOnWhereItStopped) {
    struct Case {
        std::map<std::string, Pref> saved;
        const char* section;
        const char* entry;
        const char* purchaseText;
        const char* doneText;
    };
    const Case cases[] = {
        {{{"TutorialFoamGunPurchase", 1}, {"foamgun1purchase", 1}, {"foamgun1select", 1}},
         "WaterSectionButton",
         "watergun1",
         "Purchase the water gun",
         "Go to Dryer Gun Section"},
        {{{"TutorialFoamGunPurchase", 1},
          {"TutorialWaterGunPurchase", 1},
          {"foamgun1purchase", 1},
          {"foamgun1select", 1},
          {"watergun1purchase", 1},
          {"watergun1select", 1}},
         "DryerSectionButton",
         "drygun1",
         "Purchase the Dryer gun",
         "Start Cleaning the Car"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        TearDown();
        SetUp();
        OpenCarWash(c.saved);
        UseMonitor();
        Cmd("frames 1");
        ASSERT_TRUE(Pressable(c.section)) << "the step's section can be opened";
        Click(c.section);
        EXPECT_EQ(c.purchaseText, Wash()["instruction"].s);
        BuyAndSelect(c.entry);
        EXPECT_EQ(c.doneText, Wash()["instruction"].s);
    }
    EXPECT_EQ(1, Stored("MonitorTutorialFinished"));
    EXPECT_TRUE(HasPanel(Wash(), "AllSetPanel"));
}

// The first visit's money does not arrive without a word: a notice under the money says what it
// is for until the shop opens. A later visit brings none and says nothing.
TEST_F(CarWashE2E, TheFirstVisitsMoneyIsSaidWhereItArrives) {
    struct Case {
        const char* visit;
        std::map<std::string, Pref> saved;
        int money;
    };
    const Case cases[] = {{"first", {{"Doller", 390}}, 1890}, {"later", {{"Doller", 390}, {"MonitorTutorialFinished", 1}}, 390}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visit);
        TearDown();
        SetUp();
        OpenCarWash(c.saved);
        EXPECT_EQ(c.money, Wash()["money"].i());
        if (c.money == 390) {
            EXPECT_EQ(nullptr, rs::FindByName("GiftNotice"));
            continue;
        }
        ASSERT_NE(nullptr, rs::FindByName("GiftNotice"));
        EXPECT_EQ("+$1500 to buy your wash tools", Cmd("ui GiftText")["text"].s);
        Cmd("seconds 5");
        EXPECT_NE(nullptr, rs::FindByName("GiftNotice")) << "it stays while the player walks to the computer";
        UseMonitor();
        EXPECT_EQ(nullptr, rs::FindByName("GiftNotice")) << "the shop shows what the money buys";
    }
}

// In the guided shop visit the section the tour goes on to glows once the step before it is done,
// and stops glowing when it is opened.
TEST_F(CarWashE2E, TheGuidedVisitsNextSectionButtonGlowsUntilPressed) {
    OpenCarWash({});
    UseMonitor();
    auto colour = [](const char* name) { return rs::FindByName(name)->GetComponent<rs::Image>()->color; };
    auto glowing = [&](const char* name) {
        const rs::Color before = colour(name);
        Cmd("seconds 0.4");
        const rs::Color after = colour(name);
        return before.r != after.r || before.g != after.g || before.b != after.b;
    };
    EXPECT_FALSE(glowing("WaterSectionButton")) << "not yet its step";
    const rs::Color idle = colour("WaterSectionButton");
    BuyAndSelect("foamgun1");
    EXPECT_TRUE(glowing("WaterSectionButton"));
    EXPECT_FALSE(glowing("DryerSectionButton"));
    Click("WaterSectionButton");
    EXPECT_FALSE(glowing("WaterSectionButton")) << "pressed: it has done its work";
    EXPECT_EQ(idle.r, colour("WaterSectionButton").r) << "and keeps its own colour";
    BuyAndSelect("watergun1");
    EXPECT_TRUE(glowing("DryerSectionButton"));
    Click("DryerSectionButton");
    EXPECT_FALSE(glowing("DryerSectionButton"));
}

// The wash starts from the aim at the car or from the start button; either way only the guided
// first wash says which tool to take.
TEST_F(CarWashE2E, TheStartButtonWaitsUntilOnlyTheDirtyLayerShows) {
    rs::PlayerPrefs::SetInt("MonitorTutorialFinished", 1);
    ASSERT_TRUE(Cmd("load 2")["ok"].b);
    Cmd("frames 3");
    EXPECT_FALSE(Wash()["car"].isNull());
    EXPECT_EQ(nullptr, rs::FindByName("StartCleaningButton")) << "all three layers still show";
    Cmd("seconds 1");
    EXPECT_NE(nullptr, rs::FindByName("StartCleaningButton"));
}

TEST_F(CarWashE2E, TheAimAndTheStartButtonStartTheWashAndOnlyTheFirstWashIsGuided) {
    struct Case {
        bool guided, byButton;
    };
    for (Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.guided ? "guided" : "later") + (c.byButton ? ", button" : ", aim"));
        TearDown();
        SetUp();
        std::map<std::string, Pref> prefs = {{"MonitorTutorialFinished", 1}};
        if (!c.guided) prefs["TutorialFinishedCar"] = 1;
        OpenCarWash(prefs);
        Cmd("seconds 1.5");
        if (c.byButton) {
            Click("StartCleaningButton");
            Cmd("frames 1");
        } else {
            StartWash();
        }
        Json w = Wash();
        EXPECT_FALSE(w["gameOver"].b) << "the wash runs";
        for (auto& m : w["modes"].a) EXPECT_EQ(&m == &w["modes"].a[0], m["shown"].b) << "only the dirty layer";
        if (c.guided)
            EXPECT_EQ("Select foam Gun", w["instruction"].s);
        else
            EXPECT_EQ(nullptr, rs::FindByName("InstructionPanel")) << "\"Accept the Car!\" is done with";
        for (auto& m : w["modes"].a) EXPECT_TRUE(m["cleanStarted"].b);
        // The car offers USE no more: using it again changes nothing.
        Cmd("aim Body");
        Cmd("frames 1");
        EXPECT_EQ(nullptr, rs::FindByName("GrabHand"));
        EXPECT_EQ(nullptr, rs::FindByName("StartCleaningButton")) << "the button is gone once the wash runs";
        EXPECT_NE(nullptr, rs::FindByName("ToolButton"));
    }
}

// With no rewarded ad to show, the shop's two ad buttons still answer a press: the first closes
// the not-enough-cash panel, the second leaves it open; neither pays.
TEST_F(CarWashE2E, TheShopsAdButtonsWithNoAdPayNothing) {
    OpenCarWash({{"MonitorTutorialFinished", 1}, {"TutorialFinishedCar", 1}, {"Doller", 100}});
    Click("InventoryButton");
    Click("foamgun1");
    Click("ConfirmPurchaseButton");
    Cmd("frames 1");
    ASSERT_TRUE(HasPanel(Wash(), "NotEnoughCashPanel"));
    Click("GetAdsButton");
    Cmd("frames 1");
    EXPECT_TRUE(HasPanel(Wash(), "NotEnoughCashPanel")) << "no ad ready: nothing at all";
    Click("Get100Button");
    Cmd("frames 1");
    EXPECT_FALSE(HasPanel(Wash(), "NotEnoughCashPanel"));
    EXPECT_EQ(100, Stored("Doller"));
}

// The list at the left of the view follows the running stage: a chip per part of the layer shown,
// with what is left on it as the parts report it, ticked off once the part counts, and the
// heading counting down the parts the stage still needs. It shows only while a wash runs.
TEST_F(CarWashE2E, ThePartsListShowsWhatIsLeftOfTheRunningStage) {
    OpenCarWash(kLaterVisit);
    Cmd("seconds 1.5");
    EXPECT_EQ(nullptr, rs::FindByName("PartsList")) << "no wash yet";
    StartWash();
    auto chip = [this](int i, const char* label) {
        return Cmd("ui PartChip" + std::to_string(i + 1) + "/" + label)["text"].s;
    };
    // The wheels are named from the side of the car the player is on, "this side" and "far
    // side", as the car's own left and right read mirrored from its front; in front of it the
    // side is the one the player stands nearer to, held until a step past the middle.
    struct Seen {
        const char* spot;
        const char* titles[6];
    };
    const char* const kLeftSide[6] = {"Body", "Back wheel, this side", "Back wheel, far side", "Front wheel, this side",
                                      "Front wheel, far side", "Windows"};
    const char* const kRightSide[6] = {"Body", "Back wheel, far side", "Back wheel, this side", "Front wheel, far side",
                                       "Front wheel, this side", "Windows"};
    auto seenAs = [](const char* spot, const char* const (&t)[6]) {
        return Seen{spot, {t[0], t[1], t[2], t[3], t[4], t[5]}};
    };
    const Seen seen[] = {seenAs("WashSpotLeft", kLeftSide),    seenAs("WashSpotRight", kRightSide),
                         seenAs("WashSpotFront", kRightSide),  // on the middle: the side it came from
                         seenAs("-1 0 4.4", kLeftSide),        seenAs("0.1 0 -4.4", kLeftSide),
                         seenAs("1 0 -4.4", kRightSide)};
    for (const Seen& from : seen) {
        SCOPED_TRACE(from.spot);
        Cmd(std::string("teleport ") + from.spot);
        Cmd("frames 1");
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(from.titles[i], chip(i, "PartTitle"));
            EXPECT_EQ("100 %", chip(i, "PartAmount"));
        }
    }
    const char* const* titles = seen[0].titles;
    EXPECT_EQ("3 MORE PARTS TO CLEAN", Cmd("ui PartsHeading")["text"].s);
    TakeTool("FoamTool1");
    Cmd("teleport WashSpotLeft");
    Cmd("spray FrontLeft 2");
    Cmd("spray Dirty/Body 0.5");  // a start on the body
    Json w = Wash();
    const Json& parts = w["modes"][0]["parts"];
    for (int i = 0; i < 6; ++i) {
        const Json& p = parts[static_cast<size_t>(i)];
        std::string want = p["scored"].b ? "CLEAN" : std::to_string(static_cast<int>(std::ceil(p["current"].n))) + " %";
        EXPECT_EQ(want, chip(i, "PartAmount")) << titles[i];
    }
    EXPECT_EQ("CLEAN", chip(3, "PartAmount"));
    EXPECT_NE("CLEAN", chip(0, "PartAmount"));
    EXPECT_NE("100 %", chip(0, "PartAmount"));
    const int left = 3 - w["currentDone"].i();
    ASSERT_GT(left, 0);
    EXPECT_EQ(std::to_string(left) + (left == 1 ? " MORE PART" : " MORE PARTS") + " TO CLEAN",
              Cmd("ui PartsHeading")["text"].s);
    Cmd("spray BackLeft 2");
    Cmd("teleport WashSpotRight");
    Cmd("spray FrontRight 2");
    EXPECT_EQ("STAGE CLEAN!", Cmd("ui PartsHeading")["text"].s);
    // The next layer starts afresh.
    Cmd("seconds 3");
    ASSERT_EQ("water", Wash()["stage"].s);
    for (int i = 0; i < 6; ++i) EXPECT_EQ("100 %", chip(i, "PartAmount")) << titles[i];
    EXPECT_EQ("3 MORE PARTS TO CLEAN", Cmd("ui PartsHeading")["text"].s);
    for (const char* tool : {"WaterTool1", "DryerTool1"}) {
        TakeTool(tool);
        SprayThreeWheels();
    }
    ASSERT_EQ("finished", Wash()["stage"].s);
    EXPECT_EQ(nullptr, rs::FindByName("PartsList")) << "the wash is over";
}


// The glass counts as one part over every pane round the car, so a windscreen sprayed spotless
// leaves the part at 60 % or more: the chip and the aim's words then name the pane with the most
// layer left, the side windows from where the player stands, and lead a player round the car
// pane by pane until the glass counts.
TEST_F(CarWashE2E, TheWindowsChipNamesThePaneWithTheMostLayerLeft) {
    OpenCarWash(kLaterVisit);
    StartWash();
    TakeTool("FoamTool1");
    auto title = [this] { return Cmd("ui PartChip6/PartTitle")["text"].s; };
    Cmd("teleport WashSpotLeft");
    Cmd("frames 1");
    EXPECT_EQ("Windows", title()) << "untouched: every pane as dirty as built, nothing to point to";
    // What the player should be sent to: the pane with the most layer left (or one within the
    // margin the words hold on), named as the wheels are from `spot`.
    auto named = [](const Json& panes, bool fromLeft) {
        const double ws = panes["windscreen"].n, rw = panes["rearWindow"].n, l = panes["carsLeft"].n,
                     r = panes["carsRight"].n;
        const double most = std::max({ws, rw, l, r});
        std::vector<std::string> fit;
        if (ws >= most - 1.01) fit.push_back("windscreen");
        if (rw >= most - 1.01) fit.push_back("rear window");
        if (l >= most - 1.01) fit.push_back(fromLeft ? "this side" : "far side");
        if (r >= most - 1.01) fit.push_back(fromLeft ? "far side" : "this side");
        return fit;
    };
    struct Step {
        const char* sprayFrom;  // where the glass is sprayed from
        const char* lookFrom;   // where the chip is read
        bool fromLeft;
        const char* notNamed;   // the pane that sweep cleaned
    };
    const Step steps[] = {{"WashSpotFront", "WashSpotLeft", true, "windscreen"},
                          {"WashSpotBack", "WashSpotRight", false, "rear window"},
                          {"WashSpotLeft", "WashSpotLeft", true, "this side"},
                          {"WashSpotLeft", "WashSpotRight", false, "far side"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("sprayed from ") + s.sprayFrom + ", read from " + s.lookFrom);
        Json w = Wash();
        if (w["modes"][0]["parts"][5]["scored"].b) break;  // the glass came clean on the way
        Cmd(std::string("teleport ") + s.sprayFrom);
        Cmd("spray Glass 3");
        Cmd(std::string("teleport ") + s.lookFrom);
        Cmd("seconds 0.5");
        w = Wash();
        if (w["modes"][0]["parts"][5]["scored"].b) break;
        const std::string t = title();
        ASSERT_EQ(0u, t.find("Windows: ")) << t;
        const std::string pane = t.substr(9);
        const std::vector<std::string> fit = named(w["panes"], s.fromLeft);
        EXPECT_NE(fit.end(), std::find(fit.begin(), fit.end(), pane)) << pane << " has not the most layer left";
        EXPECT_NE(s.notNamed, pane) << "the pane just sprayed";
        // Aimed at the glass, the readout says it in full.
        Cmd("aim Dirty/Glass");
        Cmd("frames 1");
        const std::string readout = Wash()["readout"].s;
        const std::string full = pane == "this side" || pane == "far side" ? pane + " windows" : pane;
        EXPECT_NE(std::string::npos, readout.find("\nmost left: " + full)) << readout;
    }
    // The rest, sprayed from every side: once the glass counts the chip names no pane.
    for (int round = 0; round < 3 && !Wash()["modes"][0]["parts"][5]["scored"].b; ++round)
        for (const char* spot : {"WashSpotFront", "WashSpotBack", "WashSpotLeft", "WashSpotRight"}) {
            Cmd(std::string("teleport ") + spot);
            Cmd("spray Glass 3");
        }
    ASSERT_TRUE(Wash()["modes"][0]["parts"][5]["scored"].b);
    Cmd("frames 1");
    EXPECT_EQ("Windows", title());
    EXPECT_EQ("CLEAN", Cmd("ui PartChip6/PartAmount")["text"].s);
}

// Between two stages no tool is in hand: the fire button shows, faded, the picture of the tool to
// take next, not the last one's, and the next tool taken brings its own picture at full strength.
// The aim's words sit on a box of their own, as the part under them flashes white when it comes
// clean.
TEST_F(CarWashE2E, TheFireButtonShowsTheToolInHandAndTheReadoutItsOwnBox) {
    OpenCarWash(kLaterVisit);
    StartWash();
    auto fireIcon = [] { return rs::FindByName("FireIcon")->GetComponent<rs::Image>()->sprite.get(); };
    TakeTool("FoamTool1");
    ASSERT_NE(nullptr, rs::FindByName("FireButton"));
    const auto* foamPicture = fireIcon();
    Cmd("teleport WashSpotLeft");
    Cmd("aim FrontLeft");
    Cmd("key e down");
    Cmd("seconds 0.5");
    EXPECT_NE(nullptr, rs::FindByName("AimReadoutBack")) << "the readout shows on its box";
    Cmd("key e up");
    Cmd("frames 1");
    Cmd("spray BackLeft 2");
    Cmd("teleport WashSpotRight");
    Cmd("spray FrontRight 2");
    Cmd("seconds 3");
    ASSERT_EQ("water", Wash()["stage"].s);
    auto fireAlpha = [] { return rs::FindByName("FireIcon")->GetComponent<rs::Image>()->color.a; };
    const auto* waitingPicture = fireIcon();
    EXPECT_NE(foamPicture, waitingPicture) << "not the tool put away";
    EXPECT_LT(fireAlpha(), 0.6f) << "faded: nothing in hand to fire";
    TakeTool("WaterTool1");
    EXPECT_EQ(waitingPicture, fireIcon()) << "the tool it showed is the one taken";
    EXPECT_EQ(1.0f, fireAlpha());
    Cmd("aim Foamed/Body");
    Cmd("frames 1");
    EXPECT_NE(nullptr, rs::FindByName("AimReadoutBack"));
    Cmd("aim Monitor");
    Cmd("frames 1");
    EXPECT_EQ(nullptr, rs::FindByName("AimReadoutBack")) << "it goes with the readout";
}

// The aim names a part much farther than a spray reaches; the readout then says to step closer,
// as a player holding SPRAY there would see nothing happen. In reach, or with no tool in hand
// yet, it does not.
TEST_F(CarWashE2E, TheReadoutSaysToStepCloserBeyondTheSpraysReach) {
    OpenCarWash(kLaterVisit);
    StartWash();
    struct Case {
        const char* where;
        bool tool, closer;
    };
    const Case cases[] = {{"-7 0 0", false, false}, {"-7 0 0", true, true}, {"WashSpotLeft", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + (c.tool ? ", tool in hand" : ""));
        if (c.tool && Wash()["gunInHand"].i() < 0) TakeTool("FoamTool1");
        Cmd(std::string("teleport ") + c.where);
        Cmd("aim FrontLeft");
        Cmd("frames 1");
        const std::string readout = Wash()["readout"].s;
        ASSERT_EQ(0u, readout.find("Front wheel")) << readout;
        EXPECT_EQ(c.closer, readout.find("\nstep closer to spray") != std::string::npos) << readout;
    }
}

// The guide leads to what the stage still needs: from beside the car, to a wheel on that side
// (the quickest to finish), ringed while in view and shown by an arrow at the edge when the
// player looks away, its layer glowing; a part counted is never led to, and with the stage's
// parts clean the guide has nothing more to show.
TEST_F(CarWashE2E, TheGuideLeadsToWhatTheStageStillNeeds) {
    OpenCarWash(kLaterVisit);
    StartWash();
    TakeTool("FoamTool1");
    auto guide = [this] { return Wash()["guide"]; };
    auto glow = [](const std::string& name) {
        auto* layer = GameManager::instance->currentCar->carModes[0]->GetComponent<CarSystemChild>();
        for (auto& p : layer->objectControllers)
            if (p->gameObject()->name == name) {
                const rs::Color c = p->dirtMaterial->GetColor("_EmissionColor");
                return c.r + c.g + c.b;
            }
        ADD_FAILURE() << "no part " << name;
        return -1.0f;
    };
    Cmd("teleport -2.8 0 0 90 20");
    Cmd("frames 5");
    Json g = guide();
    const std::string first = g["target"].s;
    EXPECT_TRUE(first == "FrontLeft" || first == "BackLeft") << "a wheel on the player's side, not " << first;
    EXPECT_TRUE(g["ring"].b);
    EXPECT_FALSE(g["arrow"].b);
    EXPECT_GT(glow(first), 0.0f);
    Cmd("teleport -2.8 0 0 -90 0");
    Cmd("frames 2");
    g = guide();
    EXPECT_EQ(first, g["target"].s);
    EXPECT_FALSE(g["ring"].b);
    EXPECT_TRUE(g["arrow"].b) << "looking away: the arrow shows the way";

    Cmd("teleport -2.8 0 0 90 20");
    Cmd("spray " + first + " 2");
    Cmd("frames 2");
    g = guide();
    ASSERT_NE(first, g["target"].s) << "a part counted is led to no more";
    ASSERT_FALSE(g["target"].s.empty());
    EXPECT_EQ(0.0f, glow(first));
    for (const char* wheel : {"FrontLeft", "BackLeft"})
        if (first != wheel) Cmd(std::string("spray ") + wheel + " 2");
    Cmd("teleport WashSpotRight");
    Cmd("spray FrontRight 2");
    Cmd("frames 2");
    ASSERT_GE(Wash()["currentDone"].i(), 3);
    g = guide();
    EXPECT_EQ("", g["target"].s) << "the stage has what it needs";
    EXPECT_FALSE(g["ring"].b);
    EXPECT_FALSE(g["arrow"].b);
}

// The ? button's card tells the steps of where the visit stands, and closes with its button.
TEST_F(CarWashE2E, TheHelpCardTellsTheStepsOfWhereTheVisitStands) {
    OpenCarWash({});
    Cmd("seconds 1");
    auto help = [this] {
        Click("EyeButton");
        Cmd("frames 1");
        Json w = Wash();
        EXPECT_TRUE(HasPanel(w, "HelpPanel"));
        std::string title = Cmd("ui HelpPanel/Card/Title")["text"].s;
        EXPECT_FALSE(Cmd("ui HelpSteps")["text"].s.empty());
        Click("HelpDoneButton");
        Cmd("frames 1");
        EXPECT_FALSE(HasPanel(Wash(), "HelpPanel"));
        return title;
    };
    EXPECT_EQ("First, the tools", help()) << "the guided visit, before any car";
    TearDown();
    SetUp();
    OpenCarWash(kLaterVisit);
    Cmd("seconds 1.5");
    EXPECT_EQ("Start the wash", help());
    StartWash();
    EXPECT_EQ("Stage 1 of 3: foam", help());
    TakeTool("FoamTool1");
    SprayThreeWheels();
    EXPECT_EQ("Stage 2 of 3: water", help());
    for (const char* tool : {"WaterTool1", "DryerTool1"}) {
        TakeTool(tool);
        SprayThreeWheels();
    }
    ASSERT_EQ("finished", Wash()["stage"].s);
    EXPECT_EQ("Washed!", help());
}

// Every part of every car can be washed from the floor: standing at the four sides of the car
// in turn, the weakest tool of each kind sprayed over the body for five seconds from each side
// cleans all six parts of the layer, and the stage moves on.
class CarWashEveryCar : public CarWashE2E, public ::testing::WithParamInterface<int> {};

TEST_P(CarWashEveryCar, EveryPartOfEveryLayerComesCleanSprayedFromTheFloor) {
    OpenCarWash(kLaterVisit);
    ASSERT_TRUE(Cmd("carwash car " + std::to_string(GetParam()))["ok"].b);
    ASSERT_TRUE(Cmd("load 2")["ok"].b);
    StartWash();
    const char* cars[3] = {"WashHatchback", "WashSedan", "WashSuv"};
    ASSERT_FALSE(Wash()["car"].isNull());
    EXPECT_NE(std::string::npos, Wash()["car"].s.find(cars[GetParam()])) << Wash()["car"].s;
    const char* tools[3] = {"FoamTool1", "WaterTool1", "DryerTool1"};
    const char* stages[4] = {"foam", "water", "dryer", "finished"};
    // Aiming at a part names it and says how much of the layer is left on it.
    Cmd("teleport WashSpotLeft");
    Cmd("aim FrontLeft");
    Cmd("frames 1");
    EXPECT_EQ("Front wheel, this side \xE2\x80\x94 100 %", Wash()["readout"].s);
    // The tool in hand has a Body of its own: the car's is named through the layer shown.
    const char* bodies[3] = {"Dirty/Body", "Foamed/Body", "Wet/Body"};
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stages[stage]);
        TakeTool(tools[stage]);
        for (const char* side : {"WashSpotFront", "WashSpotBack", "WashSpotLeft", "WashSpotRight"}) {
            Cmd(std::string("teleport ") + side);
            Cmd(std::string("spray ") + bodies[stage] + " 5");
        }
        Json w = Wash();
        for (auto& p : w["modes"][stage]["parts"].a)
            EXPECT_TRUE(p["scored"].b) << p["name"].s << " still has " << p["current"].n << " % of the layer";
        Cmd("seconds 2.5");
        ASSERT_EQ(stages[stage + 1], Wash()["stage"].s);
    }
    EXPECT_TRUE(HasPanel(Wash(), "CarWashCompletePanel"));
    EXPECT_EQ("+$150", Cmd("ui WashReward")["text"].s) << "a later wash pays the fare alone";
}

std::string CarName(const ::testing::TestParamInfo<int>& i) {
    static const char* const names[3] = {"Hatchback", "Saloon", "Estate"};
    return names[i.param];
}
// Every wheel of every layer answers the aim from where a player stands beside it, close or a few
// steps off, ahead of it or behind it: the crosshair on its hub, its tyre above the hub, its front
// or its back names it, and the spray from there washes it. A wheel that drew but took no aim (something
// unseen in front of it, or no hit area) would leave a stage that cannot be finished there.
TEST_P(CarWashEveryCar, EveryWheelOfEveryLayerAnswersTheAimAndTheSprayFromBesideIt) {
    OpenCarWash(kLaterVisit);
    ASSERT_TRUE(Cmd("carwash car " + std::to_string(GetParam()))["ok"].b);
    ASSERT_TRUE(Cmd("load 2")["ok"].b);
    StartWash();
    const char* tools[3] = {"FoamTool1", "WaterTool1", "DryerTool1"};
    const char* layers[3] = {"Dirty", "Foamed", "Wet"};
    const char* stages[4] = {"foam", "water", "dryer", "finished"};
    constexpr float kEye = 1.62f, kDeg = 180.0f / 3.14159265f;
    // All four wheels in every stage, so that the last one is not cut short by the stage's end.
    GameManager::instance->totalDoneNeed = 4;
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stages[stage]);
        TakeTool(tools[stage]);
        CarSystem* car = GameManager::instance->currentCar.get();
        ASSERT_NE(nullptr, car);
        const rs::Vec3 carMiddle = car->transform()->position();
        auto* layer = car->carModes[static_cast<size_t>(stage)]->GetComponent<CarSystemChild>();
        for (auto& part : layer->objectControllers) {
            const std::string name = part->gameObject()->name;
            if (name == "Body" || name == "Glass") continue;
            SCOPED_TRACE(name);
            const rs::Bounds b = part->GetComponent<rs::Paintable>()->worldBounds();
            const rs::Vec3 c = b.center();
            const float out = c.x < carMiddle.x ? -1.0f : 1.0f;
            // The hub, the tyre's wall above it (its top is under the arch, which hides it from a
            // standing player), and the tyre's front and back.
            const float h = b.max.y - c.y;
            const rs::Vec3 targets[4] = {{c.x, c.y, c.z}, {c.x, c.y + 0.35f * h, c.z}, {c.x, c.y, b.max.z - 0.03f},
                                         {c.x, c.y, b.min.z + 0.03f}};
            // Straight out from it the aim meets the wheel at each of the four. From ahead of it or
            // behind it the bodywork round the arch may stand in front, as the eye sees it: then the
            // aim meets that part of the layer, never something the readout cannot name.
            struct Spot {
                float out, along;
                bool wheel;
            };
            const Spot spots[] = {{0.9f, 0, true}, {2.0f, 0, true}, {3.0f, 0, true}, {1.2f, 0.9f, false}, {1.2f, -0.9f, false}};
            for (const Spot& spot : spots)
                for (const rs::Vec3& t : targets) {
                    const rs::Vec3 feet{(out > 0 ? b.max.x : b.min.x) + out * spot.out, 0, c.z + spot.along};
                    const rs::Vec3 d{t.x - feet.x, t.y - kEye, t.z - feet.z};
                    const float yaw = std::atan2(d.x, d.z) * kDeg;
                    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDeg;
                    char line[160];
                    std::snprintf(line, sizeof line, "teleport %.3f 0 %.3f %.2f %.2f", feet.x, feet.z, yaw, pitch);
                    Cmd(line);
                    Cmd("frames 1");
                    const Json w = Wash();
                    const std::string met = Cmd("ray")["hit"]["path"].s;
                    if (spot.wheel) {
                        EXPECT_EQ(name, w["aimed"].s) << line << " meets " << met;
                        EXPECT_EQ(0u, w["readout"].s.find(name.substr(0, 4) == "Back" ? "Back wheel" : "Front wheel"))
                            << line << ": " << w["readout"].s;
                    } else {
                        EXPECT_FALSE(w["aimed"].s.empty()) << line << " meets " << met;
                        EXPECT_FALSE(w["readout"].s.empty()) << line << " meets " << met;
                    }
                }
            char line[160];
            std::snprintf(line, sizeof line, "teleport %.3f 0 %.3f", (out > 0 ? b.max.x : b.min.x) + out * 1.2f, c.z);
            Cmd(line);
            Cmd(std::string("spray ") + layers[stage] + "/" + name + " 2");
            Cmd("frames 2");
            EXPECT_TRUE(part->scored) << name << " still has " << part->current << " % of the layer";
        }
        Cmd("seconds 3");
        ASSERT_EQ(stages[stage + 1], Wash()["stage"].s);
    }
}

INSTANTIATE_TEST_SUITE_P(Cars, CarWashEveryCar, ::testing::Values(0, 1, 2), CarName);

}  // namespace

namespace {

// Buying and selecting in the shop, opened with its button on a later visit.
struct ShopCase {
    const char* name;
    std::map<std::string, int> prefs;   // besides the finished guided visit
    std::vector<std::string> presses;   // after the shop opened on the foam tools
    std::map<std::string, int> stored;  // -1: absent
    std::vector<std::string> panelsShown, panelsHidden;
    int money;
};

const ShopCase kShopCases[] = {
    {"MoneyAbsentTheCarWashWrites4500", {}, {}, {{"Doller", 4500}}, {}, {}, 4500},
    {"ExactlyThePriceBuysAndLeavesNothing",
     {{"Doller", 600}},
     {"foamgun2", "ConfirmPurchaseButton"},
     {{"foamgun2purchase", 1}, {"Doller", 0}},
     {},
     {"GunPurchasePanel", "NotEnoughCashPanel"},
     0},
    {"ShortOfMoneyShowsTheCashPanelAndStoresNothing",
     {{"Doller", 599}},
     {"foamgun2", "ConfirmPurchaseButton"},
     {{"foamgun2purchase", -1}, {"Doller", 599}},
     {"NotEnoughCashPanel", "GunPurchasePanel"},
     {},
     599},
    {"TheSelectedToolsEntryDoesNothing",
     {{"foamgun1purchase", 1}, {"foamgun1select", 1}},
     {"foamgun1"},
     {},
     {},
     {"GunPurchasePanel", "GunSelectPanel"},
     4500},
    {"AnOwnedToolOpensTheSelectPanel",
     {{"foamgun3purchase", 1}},
     {"foamgun3"},
     {},
     {"GunSelectPanel"},
     {"GunPurchasePanel"},
     4500},
    {"AnUnownedToolOpensThePurchasePanel", {}, {"foamgun4"}, {}, {"GunPurchasePanel"}, {"GunSelectPanel"}, 4500},
    {"SelectingClearsTheOtherEntriesOfTheKind",
     {{"foamgun1purchase", 1}, {"foamgun1select", 1}, {"foamgun3purchase", 1}},
     {"foamgun3", "ConfirmSelectButton"},
     {{"foamgun1select", 0}, {"foamgun3select", 1}, {"FoamGunSelected", 2}},
     {},
     {"GunSelectPanel"},
     4500},
};

class CarWashShop : public CarWashE2E, public ::testing::WithParamInterface<size_t> {};

TEST_P(CarWashShop, BuyingAndSelecting) {
    const ShopCase& c = kShopCases[GetParam()];
    std::map<std::string, Pref> prefs{{"MonitorTutorialFinished", 1}, {"TutorialFinishedCar", 1}};
    for (auto& [k, v] : c.prefs) prefs[k] = v;
    OpenCarWash(prefs);
    Click("InventoryButton");
    for (const std::string& p : c.presses) Click(p);
    Json w = Wash();
    for (auto& [k, v] : c.stored) EXPECT_EQ(v, Stored(k)) << k;
    for (auto& p : c.panelsShown) EXPECT_TRUE(HasPanel(w, p)) << p;
    for (auto& p : c.panelsHidden) EXPECT_FALSE(HasPanel(w, p)) << p;
    EXPECT_EQ(c.money, w["money"].i());
    EXPECT_EQ(std::to_string(c.money), w["moneyText"].s);
    EXPECT_EQ("$" + std::to_string(c.money), Cmd("ui ShopMoney")["text"].s) << "the shop's own money line";
    // The shop's copy of the banner ("Accept the Car!" while a car waits) says what the banner says.
    ASSERT_TRUE(Cmd("ui InstructionPanel")["activeSelf"].b);
    EXPECT_TRUE(Cmd("ui ShopInstruction")["activeSelf"].b);
    EXPECT_EQ(Cmd("ui InstructionText")["text"].s, Cmd("ui ShopInstructionText")["text"].s);
    // Exactly one foam entry shows itself as the one in use when any is selected.
    int inUse = 0;
    for (auto& e : w["shopEntries"].a) inUse += e["shownSelected"].b && e["kind"].i() == 0;
    bool anySelected = false;
    for (auto& [k, v] : c.stored) anySelected |= (k.find("select") != std::string::npos && v == 1);
    for (auto& [k, v] : c.prefs) anySelected |= (k.find("select") != std::string::npos && v == 1);
    EXPECT_EQ(anySelected ? 1 : 0, inUse);
}

INSTANTIATE_TEST_SUITE_P(Cases, CarWashShop, ::testing::Range<size_t>(0, std::size(kShopCases)),
                         [](const ::testing::TestParamInfo<size_t>& i) { return kShopCases[i.param].name; });

TEST_F(CarWashE2E, ShopPagingWrapsAndContinuesFromTheLastPagedSection) {
    OpenCarWash({{"MonitorTutorialFinished", 1}, {"TutorialFinishedCar", 1}});
    Click("InventoryButton");
    auto shown = [this] {
        std::string out;
        const Json w = Wash();
        for (auto& s : w["shopSections"].a) out += s.s;
        return out;
    };
    EXPECT_EQ("FoamSection", shown());
    Click("NextSectionButton");
    Click("NextSectionButton");
    EXPECT_EQ("DryerSection", shown());
    Click("NextSectionButton");
    EXPECT_EQ("FoamSection", shown()) << "the arrow wraps from the dryer tools to the foam tools";
    Click("DryerSectionButton");
    EXPECT_EQ("DryerSection", shown());
    Click("NextSectionButton");
    EXPECT_EQ("WaterSection", shown()) << "paging goes on from the last paged section, not the chosen one";
}

}  // namespace
