// The game played with the gamepad alone, through SDL's virtual joystick: the guided first play
// from an empty store to the first served car and customer, and one car wash.
#include <cstdlib>
#include <string>

#include "core/game_controller.h"
#include "pad_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/screen_keyboard.h"

namespace {

class PadPlay : public PadE2E {
protected:
    bool Shown(const std::string& name) { return rs::FindByName(name) != nullptr; }
    // Types `text` on the on-screen keyboard with the D-pad and south (capitals through shift).
    void TypeWithPad(const std::string& text) {
        for (char c : text) {
            if (c == ' ') {
                PressWithPad("KeySpace");
                continue;
            }
            if (c >= 'A' && c <= 'Z') {
                PressWithPad("KeyShift");
                c = static_cast<char>(c - 'A' + 'a');
            }
            PressWithPad(std::string("Key_") + c);
        }
    }
};

}  // namespace

TEST_F(PadPlay, FromAnEmptyStoreToTheFirstServedCarAndCustomer) {
    StartStation();
    Cmd("frames 2");
    // The picture quality, the first question of a new game.
    ASSERT_TRUE(Shown("QualityPanel"));
    PressWithPad("QualityButton1");
    PressWithPad("QualityDoneButton");
    EXPECT_FALSE(Shown("QualityPanel"));
    EXPECT_EQ("pad", Cmd("controls")["lastDevice"].s);

    // The lease paper: south held while reading it, then the mortgage agreed.
    AimWithStick("LeasePaper");
    Cmd("pad a down");
    Cmd("frames 3");
    Cmd("pad a up");
    Cmd("frames 2");
    ASSERT_TRUE(Shown("AgreeMortgageButton"));
    PressWithPad("AgreeMortgageButton");
    Cmd("frames 2");
    ASSERT_TRUE(Shown("StationStickerPanel"));

    // The name, typed on the game's own keyboard: no physical key was pressed in this run.
    PressWithPad("StationNameField");
    Cmd("frames 1");
    ASSERT_TRUE(rs::ScreenKeyboard::shown()) << "the field opens the on-screen keyboard";
    TypeWithPad("Pad Stop 7");
    PressWithPad("KeyDone");
    EXPECT_FALSE(rs::ScreenKeyboard::shown()) << "done ends the typing";
    PressWithPad("LogoButton2");
    PressWithPad("NamingDoneButton");
    Cmd("seconds 1.2");
    EXPECT_EQ("Pad Stop 7", Cmd("store get username")["value"].s);
    EXPECT_FALSE(Shown("StationStickerPanel"));

    // The house, its door and the waste.
    Cmd("teleport DFrontVolume");
    Cmd("frames 3");
    UseOnWithPad("DoorLeaf");
    Cmd("seconds 1.2");
    Cmd("teleport DFrontVolumeF");
    Cmd("frames 3");
    for (int i = 1; i <= 5; ++i) {
        std::string piece = "TrashPiece" + std::to_string(i);
        Cmd("teleport " + piece);
        Cmd("frames 2");
        UseOnWithPad(piece);
    }
    ASSERT_TRUE(Shown("TrashBag"));
    Cmd("teleport TrashMissionVolume");
    Cmd("frames 3");
    UseOnWithPad("WasteContainer");
    Json s = RunUntil([this](const Json&) { return Shown("WastePanel"); }, 6, 0.1);
    ASSERT_TRUE(Shown("WastePanel"));
    PressWithPad("PayWasteButton");
    EXPECT_EQ(1, Cmd("store get TranshVanished")["value"].i());

    // The computer: shelves, fuel and stock.
    Cmd("teleport ComputerPlace");
    Cmd("frames 2");
    UseOnWithPad("ComputerScreen");
    ASSERT_TRUE(Shown("MonitorPanel"));
    PressWithPad("BuyShelf1Button");
    PressWithPad("BuyShelf2Button");
    PressWithPad("BuyFuelButton");
    PressWithPad("MarketPlus_cola");
    PressWithPad("MarketBuy_cola");
    EXPECT_EQ(2, Cmd("store get cola")["value"].i());
    EXPECT_FALSE(Shown("MonitorPanel"));

    // The service starts; the first car is filled with a trigger held.
    Cmd("teleport GasMissionVolume");
    Cmd("frames 3");
    PressWithPad("StartGasStationServiceButton");
    EXPECT_EQ(1, Cmd("store get TutorialFinished")["value"].i());
    s = RunUntil([](const Json& st) { return !st["currentCar"].isNull() && st["currentCar"]["waited"].n > 0; }, 70);
    ASSERT_FALSE(s["currentCar"].isNull()) << "no car came to the pump";
    Cmd("teleport GasOnPlacePoint");
    Cmd("frames 3");
    UseOnWithPad("Nozzle");
    ASSERT_TRUE(State()["pumpInHand"].b);
    Cmd("seconds 1");
    UseOnWithPad(CurrentFillerHole());
    s = State();
    ASSERT_TRUE(s["pumpInCar"].b);
    int order = std::abs(s["currentCar"]["order"].i());
    const std::string served = s["currentCar"]["id"].s;
    const int money = s["money"].i();
    Axis("righttrigger", 1);
    Cmd("seconds " + std::to_string(order));
    Axis("righttrigger", 0);
    Cmd("frames 2");
    s = RunUntil([&](const Json& st) { return st["currentCar"].isNull() || st["currentCar"]["id"].s != served; }, 8);
    EXPECT_TRUE(s["currentCar"].isNull() || s["currentCar"]["id"].s != served) << "the served car drove off";
    EXPECT_EQ(money + 4 * order, s["money"].i()) << "the full order, paid";
    EXPECT_EQ(1, Cmd("store get gasCarTuto")["value"].i());

    // The first customer: used from behind the till, its product dragged with the pad's pointer.
    Json shop = RunUntilCustomer(FirstInLine, 90);
    const Json* customer = FindCustomer(shop, FirstInLine);
    ASSERT_NE(nullptr, customer) << "no customer came to the till";
    std::string name = (*customer)["name"].s;
    Cmd("teleport CustomerOnPlacePointVolume");
    Cmd("frames 3");
    Cmd("teleport CustomerServeZone");
    Cmd("frames 3");
    UseOnWithPad(name);
    Cmd("seconds 0.6");
    Json counter = Shop()["counter"];
    ASSERT_FALSE(counter.isNull()) << "no product on the counter";
    ASSERT_TRUE(rs::PadFocus::pointerShown()) << "at the counter the pad moves a pointer";
    PointerTo({static_cast<float>(counter["screen"][0].n), static_cast<float>(counter["screen"][1].n)});
    Cmd("pad a down");
    Cmd("frames 2");
    PointerTo({static_cast<float>(counter["scannerScreen"][0].n), static_cast<float>(counter["screen"][1].n)});
    Cmd("pad a up");
    Cmd("seconds 1.5");
    EXPECT_EQ(1, Cmd("store get cola")["value"].i()) << "the customer paid for one can";
    EXPECT_EQ(1, Cmd("store get customerInstructionPanel")["value"].i());
}

namespace {

class PadWash : public PadPlay {
protected:
    Json Wash() { return Cmd("carwash"); }
    int Stored(const std::string& key) {
        Json v = Cmd("store get " + key);
        return v["exists"].b ? v["value"].i() : -1;
    }
    void BuyAndSelect(const std::string& entry) {
        PressWithPad(entry);
        PressWithPad("ConfirmPurchaseButton");
        PressWithPad(entry);
        PressWithPad("ConfirmSelectButton");
    }
    // A trigger holds SPRAY while the right stick sweeps the view over `part`: rows across the
    // side that faces the player and over its top, the way the `spray` command sweeps, slowly
    // enough for a stick to follow.
    void SprayWithStick(const std::string& part, float seconds) {
        std::string why;
        rs::GameObject* g = rs::FindByReference(part, why);
        ASSERT_NE(nullptr, g) << why;
        auto* c = g->GetComponent<rs::Collider>();
        ASSERT_NE(nullptr, c);
        rs::Vec3 centre = c->bounds().center(), e = c->bounds().extents();
        rs::Vec3 eye = rs::Camera::main()->transform()->position();
        rs::Vec3 look = centre - eye;
        rs::Vec3 right = rs::Vec3{look.z, 0, -look.x}.Normalized();
        rs::Vec3 toward = rs::Vec3{-look.x, 0, -look.z}.Normalized();
        float halfWidth = std::fabs(e.x * right.x) + std::fabs(e.z * right.z);
        float halfDepth = std::fabs(e.x * toward.x) + std::fabs(e.z * toward.z);
        float length = 2 * e.y + 2 * halfDepth;
        int rows = std::max(2, static_cast<int>(std::ceil(length / 0.3f)) + 1);
        auto at = [&](int row, float u) {
            float along = length * static_cast<float>(row) / static_cast<float>(rows - 1);
            rs::Vec3 p = along <= 2 * e.y ? centre + toward * halfDepth + rs::Vec3{0, along - e.y, 0}
                                          : centre + toward * (halfDepth - (along - 2 * e.y)) + rs::Vec3{0, e.y * 0.96f, 0};
            return p + right * (u * halfWidth);
        };
        AimWithStick(part);
        Axis("righttrigger", 1);
        int frames = static_cast<int>(seconds * 60 / static_cast<float>(rows));
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i <= frames; ++i) {
                float f = static_cast<float>(i) / static_cast<float>(frames);
                StickToward(at(r, r % 2 ? 1 - 2 * f : 2 * f - 1));
            }
        Axis("righttrigger", 0);
        StickRest();
    }
};

}  // namespace

TEST_F(PadWash, OneCarWashedWithThePadAlone) {
    StartStation({{"TutorialFinished", 1},
                  {"CarWashUnlocked", 1},
                  {"GateTutorialFinished", 1},
                  {"DFrontCollided", 1},
                  {"Dfrontcolliderf", 1},
                  {"TranshVanished", 1},
                  {"QualityShowed", 1},
                  {"Doller", 2000}});
    Json w = WaitForAWashCar();
    ASSERT_TRUE(w["washCustomers"].a.size() == 1 && w["washCustomers"][0]["clickable"].b);
    Cmd("teleport WashBayFront");
    Cmd("frames 2");
    UseOnWithPad("WashCarCollider");
    PressWithPad("WashStartButton");
    Cmd("frames 2");
    ASSERT_TRUE(Wash()["carWash"].b) << "the start button opens the car wash";

    // The guided first visit to the tool shop.
    Cmd("seconds 1");
    UseOnWithPad("Monitor");
    BuyAndSelect("foamgun1");
    PressWithPad("WaterSectionButton");
    BuyAndSelect("watergun1");
    PressWithPad("DryerSectionButton");
    BuyAndSelect("drygun1");
    EXPECT_EQ(1, Stored("MonitorTutorialFinished"));
    PressWithPad("AllSetButton");
    Cmd("seconds 1.5");
    UseOnWithPad("Body");

    const char* tools[3] = {"FoamTool1", "WaterTool1", "DryerTool1"};
    const char* next[3] = {"water", "dryer", "finished"};
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(tools[stage]);
        PressWithPad("ToolButton");
        PressWithPad(tools[stage]);
        ASSERT_EQ(stage, Wash()["gunInHand"].i());
        Cmd("teleport WashSpotLeft");
        Cmd("frames 2");
        SprayWithStick("FrontLeft", 3);
        SprayWithStick("BackLeft", 3);
        Cmd("teleport WashSpotRight");
        Cmd("frames 2");
        SprayWithStick("FrontRight", 3);
        Cmd("seconds 3");
        ASSERT_EQ(next[stage], Wash()["stage"].s);
    }
    EXPECT_TRUE(Wash()["carWashDone"].b);
    PressWithPad("WashCompleteButton");
    Cmd("seconds 6");
    EXPECT_TRUE(State()["station"].b) << "back at the station";
}

// The protocol's pad commands refuse what SDL's pad has not, in a sentence, and the pad is a
// real SDL device: connected by the first command, removed and connected again mid-play.
TEST_F(PadPlay, PadCommandsAndHotPlug) {
    StartStation({{"TutorialFinished", 1}, {"QualityShowed", 1}, {"GateTutorialFinished", 1}});
    struct Case {
        const char* line;
        const char* error;  // part of the sentence
    } refused[] = {
        {"pad south down", "no pad button or axis"},
        {"pad a sideways", "'down' or 'up'"},
        {"pad leftx 1.5", "from -1 to 1"},
        {"pad leftx left", "from -1 to 1"},
        {"pad a", "usage"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.line);
        Json j = Json::Parse(Raw(c.line));
        EXPECT_FALSE(j["ok"].b);
        EXPECT_NE(std::string::npos, j["error"].s.find(c.error)) << j["error"].s;
    }
    Cmd("frames 1");
    EXPECT_EQ(1, Cmd("controls")["pads"].i()) << "the first pad command plugged the virtual pad in";

    // The left stick walks the way the view faces; the pad pulled out mid-walk stops the player.
    rs::FirstPersonController* w = Walker();
    ASSERT_NE(nullptr, w);
    Cmd("seconds 0.5");
    rs::Vec3 from = w->transform()->position();
    Axis("lefty", -1);
    Cmd("seconds 1");
    rs::Vec3 walked = w->transform()->position() - from;
    rs::Vec3 facing = w->transform()->forward();
    EXPECT_GT(walked.x * facing.x + walked.z * facing.z, 0.8f * w->walkSpeed) << "a second of full tilt forward";
    Cmd("pad unplug");
    Cmd("frames 2");
    EXPECT_EQ(0, Cmd("controls")["pads"].i());
    rs::Vec3 stopped = w->transform()->position();
    Cmd("seconds 0.5");
    EXPECT_LT((w->transform()->position() - stopped).Length(), 0.05f) << "nothing holds the stick any more";
    Tap("a");
    EXPECT_EQ(1, Cmd("controls")["pads"].i()) << "a pad plugged in again plays at once";
}
