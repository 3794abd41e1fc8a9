// The gamepad on the interface: the focus ring's moves, what south, east, start and a trigger
// press, and where the focus may never be.
#include "platform/input/gamepad.h"
#include "platform/input/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pad_focus.h"
#include "platform/ui/screen_keyboard.h"
#include "tests/ui/ui_fixture.h"

using namespace rs;

namespace {

// Targets at these screen rectangles (no controls: only where they are counts).
std::vector<FocusTarget> Grid(const std::vector<Rect>& rects) {
    // Leaves every control null, so these targets suit only calls that work from the rectangles,
    // as Neighbour and First do in the first test.
    std::vector<FocusTarget> t;
    for (const Rect& r : rects) t.push_back({nullptr, r});
    return t;
}

// Gives controls their pad roles by name: a button called Close, Menu or Fill gets a role, and any
// other gets none. The names passed to MakeButton in the tests therefore decide what east, start
// and the trigger press.
class PadFocusTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        PadFocus::SetRoleOf([](const GameObject& g) {
            if (g.name == "Close") return PadRole::Cancel;
            if (g.name == "Menu") return PadRole::Menu;
            if (g.name == "Fill") return PadRole::Hold;
            return PadRole::None;
        });
    }
    void TearDown() override {
        // The role function is static state, so it is cleared here or it would carry over into the
        // next test.
        PadFocus::SetRoleOf({});
        UiTest::TearDown();
    }
    static void Tap(KeyCode k) {
        // Pad buttons are numbered from PadA, which gives 0, so `k` must be one of the pad's own
        // key codes.
        int b = ToInt(k) - ToInt(KeyCode::PadA);
        Gamepad::FeedButton(b, true);
        // The press needs a frame of its own before the release is fed, or no frame would run with
        // the button down.
        Loop::Frame(kDt);
        Gamepad::FeedButton(b, false);
        Loop::Frame(kDt);
    }
    static std::string Focus() { return PadFocus::ringShown() ? NameOf(PadFocus::focused()) : "-"; }
};

}  // namespace

// Rectangles start at their lower left corner while the sketch gives centres: {50, 470, 100, 60}
// is centred on (50 + 50, 470 + 30) = (100, 500). y grows upwards, so down is {0, -1}.
TEST_F(PadFocusTest, TheNearestTargetInThePressedDirectionIsNext) {
    //   0: (100, 500)   1: (400, 500)   2: (700, 520)
    //   3: (100, 200)                   4: (760, 260)
    std::vector<FocusTarget> t = Grid({{50, 470, 100, 60}, {350, 470, 100, 60}, {650, 490, 100, 60},
                                       {50, 170, 100, 60}, {710, 230, 100, 60}});
    // `from` and `to` are indices into the grid, -1 meaning no target that way. In the left case,
    // target 2 is only about 267 from target 4 (60 left, 260 up), yet target 3 must win at 660
    // left and 60 down: distance off to the side has to weigh more than distance along the
    // direction.
    struct Case {
        const char* name;
        int from;
        Vec2 dir;
        int to;
    } cases[] = {
        {"right along a row", 0, {1, 0}, 1},
        {"right again, a little higher", 1, {1, 0}, 2},
        {"nothing further right", 2, {1, 0}, -1},
        {"down to the one below", 0, {0, -1}, 3},
        {"down from the right end", 2, {0, -1}, 4},
        {"up from below", 3, {0, 1}, 0},
        {"left from the far right prefers its row over a nearer one off to the side", 4, {-1, 0}, 3},
        {"nothing above the top row", 1, {0, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting rectangle is itself in the list, so Neighbour must not answer with it.
        EXPECT_EQ(c.to, PadFocus::Neighbour(t, t[static_cast<size_t>(c.from)].screen, c.dir));
    }
    EXPECT_EQ(0, PadFocus::First(t)) << "a panel starts at its top-left control";
    // Height counts before left: the second rectangle is centred on (700, 520), the first on (100,
    // 200).
    EXPECT_EQ(1, PadFocus::First(Grid({{50, 170, 100, 60}, {650, 490, 100, 60}})));
}

TEST_F(PadFocusTest, TheDpadMovesTheRingAndSouthPressesWhatItIsOn) {
    std::vector<std::string> log;
    Canvas* c = NewCanvas("C");
    MakeButton("Left", c->gameObject(), {400, 500}, {200, 100}, &log);
    MakeButton("Middle", c->gameObject(), {800, 500}, {200, 100}, &log);
    Button* right = MakeButton("Right", c->gameObject(), {1200, 500}, {200, 100}, &log);
    Loop::Frame(kDt);
    EXPECT_EQ("-", Focus()) << "no ring before the pad is used";

    // The first press only brings the ring up; it does not also move on to Middle.
    Tap(KeyCode::PadDpadRight);
    EXPECT_EQ("Left", Focus()) << "with no walker this is a menu: the ring starts top left";
    Tap(KeyCode::PadDpadRight);
    EXPECT_EQ("Middle", Focus());
    Tap(KeyCode::PadA);
    EXPECT_EQ(log, (std::vector<std::string>{"Middle.down", "Middle.up", "Middle.click"}));

    // A control that cannot be pressed is skipped; the ring leaves one that stops being pressable.
    right->interactable = false;
    Tap(KeyCode::PadDpadRight);
    EXPECT_EQ("Middle", Focus());
    right->interactable = true;
    Tap(KeyCode::PadDpadRight);
    EXPECT_EQ("Right", Focus());
    right->gameObject()->SetActive(false);
    // No pad input is fed here: a plain frame is enough to move the ring. Middle is 400 away from
    // Right, and Left is 800.
    Loop::Frame(kDt);
    EXPECT_EQ("Middle", Focus()) << "the nearest one left takes the focus";

    // The mouse used: the ring goes until the pad is used again.
    Input::FeedPointer(10, 10, true);
    // The point (10, 10) is on no button, so the ring goes without any control being pressed.
    Loop::Frame(kDt);
    EXPECT_EQ("-", Focus());
}

TEST_F(PadFocusTest, AControlCoveredByAPanelInFrontIsNeverFocused) {
    Canvas* hud = NewCanvas("Hud", 0);
    MakeButton("Shortcut", hud->gameObject(), {300, 900}, {200, 100});
    Canvas* top = NewCanvas("Top", 10);
    GameObject* backdrop = Panel("Backdrop", top->gameObject());
    MakeButton("Ok", backdrop, {900, 500}, {300, 120});
    MakeButton("Close", backdrop, {1300, 500}, {120, 120});
    Loop::Frame(kDt);
    bool covered = false;
    std::vector<FocusTarget> t = PadFocus::Targets(&covered);
    // Stops the test on a wrong count, since the next lines index both entries.
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ("Ok", NameOf(t[0].control));
    EXPECT_EQ("Close", NameOf(t[1].control));
    EXPECT_TRUE(covered) << "the shortcut lies under the panel";
    // Shortcut lies up and to the left of both panel buttons, so up and left are the moves that
    // would reach it.
    for (KeyCode k : {KeyCode::PadDpadUp, KeyCode::PadDpadLeft, KeyCode::PadDpadDown, KeyCode::PadDpadRight}) {
        Tap(k);
        EXPECT_NE("Shortcut", Focus());
    }
    // East presses the panel's way out, wherever the ring is.
    bool closed = false;
    GameObject* close = FindByName("Close");
    close->GetComponent<Button>()->onClick.AddListener([&] { closed = true; });
    Tap(KeyCode::PadB);
    EXPECT_TRUE(closed);
}

TEST_F(PadFocusTest, StartOpensTheMenuAndATriggerHoldsTheHoldControl) {
    std::vector<std::string> log;
    Canvas* c = NewCanvas("C");
    MakeButton("Menu", c->gameObject(), {1800, 1000}, {100, 100}, &log);
    MakeButton("Fill", c->gameObject(), {900, 200}, {400, 150}, &log);
    Loop::Frame(kDt);
    Tap(KeyCode::PadStart);
    EXPECT_EQ(log, (std::vector<std::string>{"Menu.down", "Menu.up", "Menu.click"}));
    log.clear();
    // An axis keeps its value until it is fed again, so one call holds the trigger through all ten
    // frames.
    Gamepad::FeedAxis(PadAxis::RightTrigger, 1.0f);
    for (int i = 0; i < 10; ++i) Loop::Frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"Fill.down"})) << "held for as long as the trigger is";
    EXPECT_TRUE(FindByName("Fill")->GetComponent<Button>()->isPressed());
    Gamepad::FeedAxis(PadAxis::RightTrigger, 0.0f);
    Loop::Frame(kDt);
    Loop::Frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"Fill.down", "Fill.up", "Fill.click"}));
}
