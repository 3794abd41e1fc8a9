// Which control takes a press: overlaps, sort order, hidden panels, non-interactable controls,
// anchors at several window sizes, scale, rotation and masks.
#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/rect_mask.h"
#include "tests/ui/ui_fixture.h"

using namespace rs;

namespace {
// Plain pointers to the objects a test changes after the first round of checks. Build sets all
// three; the struct owns none of them.
struct Scene {
    GameObject* hidden;
    Button* locked;
    Button* over;
};

// Canvas "Main" (order 0) between "Low" (-1) and "Popup" (5). Canvas units are pixels at 1920x1080.
Scene Build() {
    Canvas* low = NewCanvas("Low", -1);
    Canvas* main = NewCanvas("Main", 0);
    Canvas* popup = NewCanvas("Popup", 5);
    GameObject* m = main->gameObject();
    // Both anchors sit at the parent's lower left corner, so pos is the element's centre measured
    // from there and sizeDelta is its full size. Back, at {480, 540} with size 960 x 1080,
    // therefore covers x 0 to 960.
    auto element = [](const std::string& n, GameObject* p, Vec2 pos, Vec2 size) {
        GameObject* g = NewUiObject(n, p->transform());
        auto* rt = g->GetComponent<RectTransform>();
        rt->SetAnchors({0, 0});
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return g;
    };
    // The image gives the button its hit area and goes on blocking when only the Button component
    // is disabled.
    auto button = [&](const std::string& n, GameObject* p, Vec2 pos, Vec2 size) {
        GameObject* g = element(n, p, pos, size);
        g->AddComponent<Image>();
        return g->AddComponent<Button>();
    };
    element("Back", m, {480, 540}, {960, 1080})->AddComponent<Image>();  // plain panel, left half
    button("Play", m, {300, 300}, {200, 100});
    Scene s;
    // Over spans x 300 to 500 and Play 200 to 400, so they share 300 to 400. Tests of one button
    // alone must stay outside that strip.
    s.over = button("Over", m, {400, 300}, {200, 100});  // later sibling, overlaps Play's right part
    GameObject* hidden = NewUiObject("Hidden", m->transform());
    // Stretched over the whole canvas, so Ghost's position inside it is still a canvas position.
    hidden->GetComponent<RectTransform>()->Stretch();
    button("Ghost", hidden, {1500, 800}, {200, 100});
    // Only the parent is switched off. Ghost itself stays active and must be unreachable through
    // its parent's state.
    hidden->SetActive(false);
    s.hidden = hidden;
    // Lies exactly beneath Locked. If a non-interactable button let presses through, this one
    // would take them and the check would name it.
    button("Under", m, {1500, 300}, {200, 100});
    s.locked = button("Locked", m, {1500, 300}, {200, 100});
    s.locked->interactable = false;
    element("Label", m, {1500, 500}, {300, 80})->AddComponent<Text>()->SetText("not a target");
    Button* parent = button("Parent", m, {1200, 700}, {200, 200});
    // {100, 100} from the parent's corner is the parent's centre, so a press at {1200, 700} meets
    // the icon first.
    element("Icon", parent->gameObject(), {100, 100}, {80, 80})->AddComponent<Image>();
    // Covers x 300 to 400, just the strip where Play and Over overlap, so one point tests three
    // layers.
    button("Top", popup->gameObject(), {350, 300}, {100, 100});
    button("Beneath", low->gameObject(), {1700, 100}, {100, 100});
    button("Covered", low->gameObject(), {250, 300}, {60, 60});
    return s;
}
}  // namespace

TEST_F(UiTest, TopmostControlTakesThePress) {
    Scene s = Build();
    struct Case {
        Vec2 at;
        const char* control;  // ControlAt, "-" for none
        bool overUi;
        const char* note;
    };
    // Two separate answers for each point: which control takes the press, and whether the UI
    // blocks it from the world. A locked button or a plain panel blocks without giving a control.
    auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(NameOf(Ui::ControlAt(c.at)), c.control) << c.note;
            EXPECT_EQ(Ui::IsPointerOverUi(c.at), c.overUi) << c.note;
        }
    };
    check({
        {{250, 300}, "Play", true, "alone"},
        {{450, 300}, "Over", true, "later sibling over the earlier one"},
        {{350, 300}, "Top", true, "higher sort order over both"},
        {{250, 300}, "Play", true, "a canvas of lower order stays under"},
        {{1700, 100}, "Beneath", true, "a lower canvas where nothing covers it"},
        {{1500, 800}, "-", false, "a button on a hidden panel"},
        {{1500, 300}, "-", true, "a non-interactable button swallows the press"},
        {{1500, 500}, "-", false, "labels are no press targets"},
        {{1200, 700}, "Parent", true, "an icon passes the press to its button"},
        {{600, 900}, "-", true, "a plain panel blocks but has no control"},
        {{1800, 1000}, "-", false, "empty screen"},
    });
    // Raycast still reports the locked button it met, while ControlAt filters it out at the same
    // point.
    EXPECT_EQ(NameOf(Ui::Raycast({1500, 300}).control), "Locked");

    // No frame runs between these changes and the checks, so hit testing has to read the current
    // state.
    s.hidden->SetActive(true);
    s.locked->interactable = true;
    s.over->SetEnabled(false);
    check({
        {{1500, 800}, "Ghost", true, "panel shown again"},
        {{1500, 300}, "Locked", true, "interactable again"},
        {{450, 300}, "-", true, "a disabled button's image still blocks, nothing takes the press"},
    });
}

TEST_F(UiTest, EqualSortOrdersStackInEnableOrder) {
    // With equal orders the canvas enabled later lies on top, so B wins until its order drops to
    // 2.
    Canvas* a = NewCanvas("A", 3);
    Canvas* b = NewCanvas("B", 3);
    MakeButton("InA", a->gameObject(), {500, 500}, {100, 100});
    MakeButton("InB", b->gameObject(), {500, 500}, {100, 100});
    EXPECT_EQ(NameOf(Ui::ControlAt({500, 500})), "InB");
    b->sortingOrder = 2;
    EXPECT_EQ(NameOf(Ui::ControlAt({500, 500})), "InA");
}

// A corner button and a bottom bar keep their margins, in canvas units, at any window size.
TEST_F(UiTest, AnchorsFollowTheWindow) {
    struct Case {
        int w, h;
        float canvasW, canvasH;
    };
    // At 1024 x 768 the scale is the geometric mean of 1024/1920 and 768/1080, about 0.6158, and
    // 1024 / 0.6158 gives the canvas width of about 1662.8.
    for (const Case& c : std::vector<Case>{{1920, 1080, 1920, 1080}, {1280, 720, 1920, 1080}, {1024, 768, 1662.77f, 1247.08f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Loop::Reset();
        Window(c.w, c.h);
        Canvas* canvas = NewCanvas("Hud");
        Rect cr = canvas->rect();
        EXPECT_NEAR(cr.width, c.canvasW, 0.05f);
        EXPECT_NEAR(cr.height, c.canvasH, 0.05f);
        float s = canvas->scaleFactor();
        EXPECT_NEAR(c.w / s, cr.width, 0.01f);

        Button* corner = MakeButton("Corner", canvas->gameObject(), {-40, -30}, {160, 80}, nullptr, {1, 1});
        // With the pivot in the upper right corner, {-40, -30} is the margin itself. With a
        // centred pivot the 160 wide button would reach 40 units past the right edge.
        corner->rectTransform()->pivot = {1, 1};
        GameObject* bar = Element("Bar", canvas->gameObject(), {0, 20}, {-200, 60});
        auto* brt = bar->GetComponent<RectTransform>();
        // The anchors span the canvas width, so sizeDelta.x is added to that width: 1920 - 200 =
        // 1720, which leaves 100 on each side. Vertically they coincide, so 60 is the plain
        // height, and the bottom pivot puts the lower edge at 20.
        brt->anchorMin = {0, 0};
        brt->anchorMax = {1, 0};
        brt->pivot = {0.5f, 0};
        bar->AddComponent<Image>();
        bar->AddComponent<Button>();

        Rect r = corner->rectTransform()->WorldRect();
        EXPECT_NEAR(r.x + r.width, cr.width - 40, 0.01f);
        EXPECT_NEAR(r.y + r.height, cr.height - 30, 0.01f);
        EXPECT_NEAR(r.width, 160, 0.01f);
        Rect b = brt->WorldRect();
        EXPECT_NEAR(b.x, 100, 0.01f);
        EXPECT_NEAR(b.width, cr.width - 200, 0.01f);
        EXPECT_NEAR(b.y, 20, 0.01f);

        // Pointer positions are screen pixels, so margins given in canvas units are multiplied by
        // s. The point {right, top} is the corner button's upper right corner.
        float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
        float right = W - 40 * s, top = H - 30 * s;
        EXPECT_EQ(NameOf(Ui::ControlAt({right - 80 * s, top - 40 * s})), "Corner");
        // The misses lie only 2 pixels outside an edge, so a small error in scale or margin shows
        // up.
        EXPECT_EQ(NameOf(Ui::ControlAt({right - 160 * s - 2, top - 40 * s})), "-");
        EXPECT_EQ(NameOf(Ui::ControlAt({right + 2, top - 40 * s})), "-");
        EXPECT_EQ(NameOf(Ui::ControlAt({W / 2, 50 * s})), "Bar");
        EXPECT_EQ(NameOf(Ui::ControlAt({100 * s - 2, 50 * s})), "-");
        EXPECT_EQ(NameOf(Ui::ControlAt({W - 100 * s + 2, 50 * s})), "-");
        EXPECT_EQ(NameOf(Ui::ControlAt({W / 2, 80 * s + 2})), "-");
    }
}

TEST_F(UiTest, ScaleRotationAndMasksShapeTheHitArea) {
    Canvas* c = NewCanvas("C");
    // Scaled to half about its centre: 100 x 50 left of 200 x 100.
    Button* half = MakeButton("Half", c->gameObject(), {400, 400}, {200, 100});
    half->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // Halved about its centre, the button spans x 350 to 450 and y 375 to 425. The miss at x = 470
    // lies inside the unscaled 300 to 500.
    EXPECT_EQ(NameOf(Ui::ControlAt({445, 420})), "Half");
    EXPECT_EQ(NameOf(Ui::ControlAt({470, 400})), "-");
    // A parent's scale carries to its children.
    GameObject* holder = Element("Holder", c->gameObject(), {1000, 400}, {100, 100});
    holder->transform()->SetLocalScale({2, 2, 1});
    Button* inner = MakeButton("Inner", holder, {50, 50}, {40, 40});  // 80 x 80 on screen
    EXPECT_EQ(NameOf(Ui::ControlAt({1035, 400})), "Inner");
    EXPECT_EQ(NameOf(Ui::ControlAt({1045, 400})), "-");
    EXPECT_NEAR(inner->rectTransform()->WorldRect().width, 80, 0.01f);
    // Turned a quarter: the 200 x 40 bar stands upright.
    Button* turned = MakeButton("Turned", c->gameObject(), {1500, 500}, {200, 40});
    turned->transform()->SetLocalEulerAngles({0, 0, 90});
    // Upright, the bar covers y 400 to 600 and only x 1480 to 1520. The second point would hit it
    // if the rotation were ignored.
    EXPECT_EQ(NameOf(Ui::ControlAt({1500, 590})), "Turned");
    EXPECT_EQ(NameOf(Ui::ControlAt({1590, 500})), "-");
    // A mask cuts off the part of a child outside it.
    GameObject* mask = Element("Mask", c->gameObject(), {400, 800}, {200, 100});
    mask->AddComponent<RectMask2D>();
    // Wide runs from x = 100 to 700, but the mask shows only 300 to 500. The point at 600 is
    // inside the button and outside the mask.
    MakeButton("Wide", mask, {100, 50}, {600, 60});
    EXPECT_EQ(NameOf(Ui::ControlAt({450, 800})), "Wide");
    EXPECT_EQ(NameOf(Ui::ControlAt({600, 800})), "-");
}

TEST_F(UiTest, ElementPositionMovesByAnchoredPosition) {
    Canvas* c = NewCanvas("C");
    GameObject* panel = Element("Panel", c->gameObject(), {500, 500}, {400, 400});
    // Anchored at the panel's centre, so an offset of zero already means canvas position {500,
    // 500}, and moving to the canvas origin takes an offset of {-500, -500}.
    GameObject* e = Element("E", panel, {0, 0}, {50, 50}, {0.5f, 0.5f});
    auto* rt = e->GetComponent<RectTransform>();
    EXPECT_EQ(rt->position(), (Vec2{500, 500}));
    rt->SetPosition({0, 0});
    EXPECT_EQ(rt->anchoredPosition, (Vec2{-500, -500}));
    EXPECT_EQ(rt->position(), (Vec2{0, 0}));
    // The canvas is two levels up, so it has to be found through the panel.
    EXPECT_EQ(rt->canvas(), c);
}
