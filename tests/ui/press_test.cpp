// Press, release and click: direct pointer events, the loop's Input phase, scripted presses,
// the pressed and disabled looks, and the touch-size check.
#include "platform/input/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/key_hold.h"
#include "platform/ui/toggle.h"
#include "tests/ui/ui_fixture.h"

using namespace rs;

// MakeButton is given the log so that each handler call leaves a name and an event in it. The
// exact sequence is compared, which catches repeated and misplaced events as well as lost ones.
TEST_F(UiTest, PressReleaseAndClick) {
    std::vector<std::string> log;
    Canvas* c = NewCanvas("C");
    Button* play = MakeButton("Play", c->gameObject(), {300, 300}, {200, 100}, &log);
    Button* locked = MakeButton("Locked", c->gameObject(), {800, 300}, {200, 100}, &log);
    locked->interactable = false;

    EXPECT_TRUE(Ui::PointerDown({300, 300}));
    EXPECT_TRUE(play->isPressed());
    // Released at a different point, but still within x 200 to 400 and y 250 to 350, so it counts
    // as a click.
    Ui::PointerUp({310, 290});
    EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up", "Play.click"}));

    // Slid off before letting go: the hold ends, no click.
    log.clear();
    Ui::PointerDown({300, 300});
    // The move alone ends the hold, before any release. The later PointerUp must not report a
    // second up.
    Ui::PointerMove({600, 300});
    EXPECT_FALSE(play->isPressed());
    Ui::PointerUp({600, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up"}));

    // Pressed here, released over another button: neither gets a click.
    log.clear();
    // Made interactable first, since a locked button could not be clicked anyway and its silence
    // would prove nothing.
    locked->interactable = true;
    Ui::PointerDown({300, 300});
    Ui::PointerUp({800, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up"}));

    // Not interactable: swallowed, nothing reported; empty screen: not ours.
    log.clear();
    locked->interactable = false;
    // The result tells whether the UI took the press, not whether a handler ran: true here
    // although the log stays empty.
    EXPECT_TRUE(Ui::PointerDown({800, 300}));
    Ui::PointerUp({800, 300});
    EXPECT_FALSE(Ui::PointerDown({1500, 900}));
    Ui::PointerUp({1500, 900});
    EXPECT_TRUE(log.empty());

    // Hidden while held: the press ends silently.
    Ui::PointerDown({300, 300});
    // After this neither up nor click may arrive, even though the release lands where the button
    // was.
    play->gameObject()->SetActive(false);
    Ui::PointerUp({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"Play.down"}));
}

TEST_F(UiTest, TwoFingersHoldTwoButtons) {
    std::vector<std::string> log;
    Canvas* c = NewCanvas("C");
    MakeButton("A", c->gameObject(), {300, 300}, {200, 100}, &log);
    MakeButton("B", c->gameObject(), {800, 300}, {200, 100}, &log);
    // Each pointer id keeps a hold of its own. With a single shared hold, pressing B would
    // displace A, and A could not get its click on release.
    Ui::PointerDown({300, 300}, 0);
    Ui::PointerDown({800, 300}, 1);
    Ui::PointerUp({300, 300}, 0);
    Ui::PointerUp({800, 300}, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "B.down", "A.up", "A.click", "B.up", "B.click"}));
}

namespace {
// Notes when its Update runs, to show that handlers came first.
struct Probe : Component {
    // Not owned: it points at the test's vector, which has to outlive every frame that runs
    // Update.
    std::vector<std::string>* log;
    explicit Probe(std::vector<std::string>* l) : log(l) {}
    void Update() override { log->push_back("update"); }
};
}  // namespace

TEST_F(UiTest, InputPhaseRunsHandlersBeforeUpdateAndBlocksTheWorld) {
    std::vector<std::string> log;
    Canvas* c = NewCanvas("C");
    MakeButton("Fill", c->gameObject(), {300, 300}, {200, 100}, &log);
    // Shares the button's log, so the order of entries shows what ran first within a frame.
    NewGameObject("Probe")->AddComponent<Probe>(&log);

    Input::FeedPointer(300, 300, true);
    Loop::Frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"Fill.down", "update"}));
    // Asked after the frame, once the press has been given to a control. Game code can use the
    // answer to leave that press alone.
    EXPECT_TRUE(Input::IsPointerOverControl(0));  // the world behind does not get this press
    // Nothing new is fed, so the pointer stays down. The frame adds only "update"; a second
    // "Fill.down" would mean the hold was taken for a new press.
    Loop::Frame(kDt);  // held
    Input::FeedPointer(300, 300, false);
    Loop::Frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"Fill.down", "update", "update", "Fill.up", "Fill.click", "update"}));

    log.clear();
    // No control lies here, so the press is left to the world and the two frames log nothing but
    // their updates.
    Input::FeedPointer(1500, 900, true);
    Loop::Frame(kDt);
    EXPECT_FALSE(Input::IsPointerOverControl(0));
    Input::FeedPointer(1500, 900, false);
    Loop::Frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update"}));
}

TEST_F(UiTest, ScriptedPressesRespectTheControlsState) {
    std::vector<std::string> log;
    Canvas* c = NewCanvas("C");
    Button* b = MakeButton("Go", c->gameObject(), {300, 300}, {200, 100}, &log);
    GameObject* label = Element("Label", c->gameObject(), {800, 300}, {200, 100});
    std::string why;

    // A scripted click reports the same three events, in the same order, as a pointer's press and
    // release.
    EXPECT_TRUE(Ui::Click(b->gameObject(), &why));
    EXPECT_EQ(log, (std::vector<std::string>{"Go.down", "Go.up", "Go.click"}));
    log.clear();
    EXPECT_TRUE(Ui::Press(b->gameObject()));
    EXPECT_TRUE(b->isPressed());
    // Frames without any pointer input must not end a scripted hold; only Release does, and it
    // then reports up and click.
    Loop::Run(3, kDt);  // held across frames, like the fill button
    EXPECT_TRUE(Ui::Release(b->gameObject()));
    EXPECT_EQ(log, (std::vector<std::string>{"Go.down", "Go.up", "Go.click"}));
    // The hold is already over, so a second release fails and gives its reason through the
    // optional string.
    EXPECT_FALSE(Ui::Release(b->gameObject(), &why));
    EXPECT_EQ(why, "'Go' is not held");

    log.clear();
    b->interactable = false;
    EXPECT_FALSE(Ui::Click(b->gameObject(), &why));
    EXPECT_EQ(why, "'Go' is not interactable");
    // Restored before hiding, so that the next refusal can only come from the button not being
    // shown.
    b->interactable = true;
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(Ui::Click(b->gameObject(), &why));
    EXPECT_EQ(why, "'Go' is not shown");
    EXPECT_FALSE(Ui::Click(label, &why));
    EXPECT_EQ(why, "'Label' is not a control");
    // A null object is refused like the others rather than dereferenced.
    EXPECT_FALSE(Ui::Click(nullptr, &why));
    // The log was cleared before the refusals, so none of them may have run a handler.
    EXPECT_TRUE(log.empty());
}

TEST_F(UiTest, ToggleFlipsOnClick) {
    Canvas* c = NewCanvas("C");
    GameObject* g = Element("Sound", c->gameObject(), {300, 300}, {100, 100});
    g->AddComponent<Image>();
    // Placed at the middle of the 100 x 100 toggle, so the mark and the toggle share the point
    // {300, 300}.
    GameObject* mark = Element("Check", g, {50, 50}, {60, 60});
    auto* check = mark->AddComponent<Image>();
    auto* t = g->AddComponent<Toggle>();
    // The toggle switches this image on and off with its value, which the enabled checks below
    // follow.
    t->graphic = check;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

    EXPECT_TRUE(Ui::Click(g));
    // The first click turns it off, so a new toggle starts out on.
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->enabled());
    Ui::PointerDown({300, 300});  // a press on the check mark's spot reaches the toggle too
    Ui::PointerUp({300, 300});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(check->enabled());
    t->SetIsOn(true);  // no change, no report
    // The value changes here but the listener stays silent, so the record still ends with the
    // second click.
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, TintShowsPressedAndDisabledStates) {
    Canvas* c = NewCanvas("C");
    Button* b = MakeButton("B", c->gameObject(), {300, 300}, {200, 100});
    auto* img = b->GetComponent<Image>();
    // Pure red makes the arithmetic visible: the tint is multiplied in, so red becomes exactly the
    // tint's red and green stays 0 whatever the tint.
    img->color = Color(1, 0, 0, 1);
    UiDrawList list;
    // Builds a new list on each call, because the tint shows in the drawn item and not in the
    // image's own colour. An image that is not drawn gives a clear colour.
    auto colourOf = [&] {
        Ui::BuildDrawList(list);
        for (auto& it : list.items)
            if (it.source == img) return it.color;
        return Color::Clear();
    };
    EXPECT_EQ(colourOf(), Color(1, 0, 0, 1));
    Ui::PointerDown({300, 300});
    Color pressed = colourOf();
    EXPECT_NEAR(pressed.r, b->colors.pressedColor.r, 1e-6f);
    EXPECT_EQ(pressed.g, 0.0f);
    Ui::PointerUp({300, 300});
    b->interactable = false;
    EXPECT_NEAR(colourOf().a, b->colors.disabledColor.a, 1e-6f);
}

TEST_F(UiTest, SmallTouchTargetsAreNamedOnce) {
    std::vector<std::string> lines;
    // Lowered before any button exists so that the debug line about a small target gets to the
    // sink.
    SetLogLevel(LogLevel::Debug);
    SetLogSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Debug) lines.emplace_back(m);
    });
    Canvas* c = NewCanvas("C");
    MakeButton("Big", c->gameObject(), {300, 300}, {200, 100});
    // Tall enough but only 40 wide: one short side is enough to be named.
    MakeButton("Tiny", c->gameObject(), {800, 300}, {40, 100});
    Button* off = MakeButton("TinyOff", c->gameObject(), {900, 300}, {20, 20});
    // Smaller still, yet a button that cannot be pressed is not counted as a touch target.
    off->interactable = false;
    auto small = Ui::CheckTouchTargets();
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(NameOf(small[0]), "Tiny");
    UiDrawList list;
    // Another build and another check follow, and the log must still hold a single line for Tiny.
    Ui::BuildDrawList(list);
    Ui::CheckTouchTargets();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'Tiny' is 40x100"), std::string::npos) << lines[0];
}

TEST_F(UiTest, DrawOrderFollowsCanvasesAndHierarchy) {
    // Created first but with the higher order, so its panel must come last: sort order outranks
    // creation order.
    Canvas* top = NewCanvas("Top", 1);
    Canvas* bottom = NewCanvas("Bottom", 0);
    auto* a = Panel("A", bottom->gameObject())->GetComponent<Image>();
    GameObject* bg = Panel("B", bottom->gameObject());
    auto* b = bg->GetComponent<Image>();
    auto* child = Panel("BChild", bg)->GetComponent<Image>();
    auto* t = Panel("T", top->gameObject())->GetComponent<Image>();
    Panel("Off", bottom->gameObject())->SetActive(false);
    UiDrawList list;
    Ui::BuildDrawList(list);
    std::vector<const Component*> order;
    for (auto& it : list.items) order.push_back(it.source);
    // A parent comes before its children and a whole subtree before the next canvas. The panel
    // switched off leaves no item.
    EXPECT_EQ(order, (std::vector<const Component*>{a, b, child, t}));
    // Screen pixels at 1280x720: the full-screen panel covers the window exactly.
    Window(1280, 720);
    // The list is in screen pixels, so it has to be built again after a resize: 1920 canvas units
    // at a scale of 2/3 are 1280 pixels.
    Ui::BuildDrawList(list);
    EXPECT_NEAR(list.items[0].rect.width, 1280, 0.01f);
    EXPECT_NEAR(list.items[0].rect.height, 720, 0.01f);
}

// A key that holds a button: pressed and let go like a finger, only where a finger could press.
TEST_F(UiTest, AKeyHoldsAButtonAsAFingerWould) {
    std::vector<std::string> log;
    Canvas* c = NewCanvas("C");
    Button* spray = MakeButton("Spray", c->gameObject(), {300, 300}, {200, 200}, &log);
    auto* hold = spray->gameObject()->AddComponent<KeyHold>();
    hold->key = ToInt(KeyCode::E);
    auto frame = [] { Loop::Frame(kDt); };
    auto key = [&](bool down) {
        Input::FeedKey(KeyCode::E, down);
        frame();
    };

    key(true);
    EXPECT_TRUE(spray->isPressed());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Spray.down"})) << "held, not pressed again every frame";
    key(false);
    EXPECT_EQ(log, (std::vector<std::string>{"Spray.down", "Spray.up", "Spray.click"}));

    // Covered by a panel in front: a finger could not press it, so neither can the key.
    log.clear();
    GameObject* cover = Panel("Cover", c->gameObject());
    key(true);
    key(false);
    EXPECT_TRUE(log.empty());
    cover->SetActive(false);

    // Not interactable, or hidden: nothing. A key already down when it comes back does nothing
    // until it is pressed again.
    spray->interactable = false;
    key(true);
    key(false);
    spray->interactable = true;
    spray->gameObject()->SetActive(false);
    key(true);
    spray->gameObject()->SetActive(true);
    frame();
    key(false);
    EXPECT_TRUE(log.empty());

    // Hidden while held: the press ends without a release to it; the key comes up unheard.
    key(true);
    spray->gameObject()->SetActive(false);
    frame();
    key(false);
    spray->gameObject()->SetActive(true);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Spray.down"}));
    EXPECT_FALSE(spray->isPressed());
}

// A card over the screen while a name is being typed: a press on the card leaves the field being
// edited with its text, and typing meanwhile goes nowhere.
TEST_F(UiTest, AFieldBeingEditedKeepsItsTextAndFocusUnderACard) {
    Canvas* c = NewCanvas("C");
    GameObject* g = Element("Name", c->gameObject(), {400, 400}, {400, 100});
    g->AddComponent<Image>();
    auto* field = g->AddComponent<InputField>();
    Canvas* card = NewCanvas("Card", 100);
    MakeButton("Close", card->gameObject(), {1200, 400}, {300, 120});
    Ui::PointerDown({400, 400});
    Ui::PointerUp({400, 400});
    ASSERT_TRUE(field->isFocused());
    Ui::FeedText("Road");
    Input::SetModal(true);
    Ui::FeedText("xx");
    Ui::FeedKey(UiKey::Backspace);
    Ui::PointerDown({1200, 400});
    Ui::PointerUp({1200, 400});
    Input::SetModal(false);
    EXPECT_TRUE(field->isFocused());
    Ui::FeedText("side");
    EXPECT_EQ("Roadside", field->text());
    // Without a card, a press elsewhere ends the editing as before.
    Ui::PointerDown({1200, 400});
    EXPECT_FALSE(field->isFocused());
}
