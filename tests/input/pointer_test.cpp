#include <vector>

#include "input_fixture.h"
#include "platform/input/touch_controls.h"
#include "platform/loop/time.h"

using namespace rs;

TEST_F(InputTest, PointerPositionAndButtonAcrossFrames) {
    Input::FeedPointer(100, 200, true);
    Input::FeedPointer(110, 205, true);  // moved after the press, before the frame
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Vec2(110, 205), Input::mousePosition);
    // The press position stays at the first event while the pointer moves on, so the delta of this
    // first frame runs from there: 110 - 100 and 205 - 200.
    EXPECT_EQ(Vec2(100, 200), Input::GetPointer(0)->pressPosition);
    EXPECT_EQ(Vec2(10, 5), Input::GetPointer(0)->delta);

    Input::FeedPointer(130, 205, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // Measured from the last frame's position: 130 - 110 = 20.
    EXPECT_EQ(Vec2(20, 0), Input::GetPointer(0)->delta);

    // Released and moved on, then pressed elsewhere, all between two frames.
    Input::FeedPointer(130, 205, false);
    Input::FeedPointer(500, 500, false);
    Input::FeedPointer(600, 600, true);
    // This frame takes the release and the move to 500. The press at 600 is a second change of the
    // button and waits for the next frame.
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Vec2(500, 500), Input::mousePosition) << "the move before the next press shows with the release";
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Vec2(600, 600), Input::mousePosition);
}

TEST_F(InputTest, FingersComeAndGoByIdAndMouseMotionIsPerFrame) {
    Input::FeedPointer(10, 10, true, 3);
    Input::FeedPointer(20, 20, true, 1);
    Input::FeedMouseMotion(4, -2);
    Input::FeedMouseMotion(1, 1);
    Frame();
    ASSERT_EQ(2u, Input::pointers().size());
    // Pointers are listed by id, not by arrival: 3 went down before 1.
    EXPECT_EQ(1, Input::pointers()[0].id);
    EXPECT_EQ(3, Input::pointers()[1].id);
    // Motions within one frame add up: 4 + 1 and -2 + 1.
    EXPECT_EQ(Vec2(5, -1), Input::mouseDelta);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "fingers other than pointer 0 are not the mouse";

    Input::FeedPointer(10, 10, false, 3);
    Frame();
    // No motion was fed since, so the sum has started again from zero.
    EXPECT_EQ(Vec2(0, 0), Input::mouseDelta);
    ASSERT_NE(nullptr, Input::GetPointer(3));
    EXPECT_TRUE(Input::GetPointer(3)->up);
    Frame();
    EXPECT_EQ(nullptr, Input::GetPointer(3)) << "a lifted finger is gone a frame after its release";
    EXPECT_NE(nullptr, Input::GetPointer(1));
}

namespace {
// Borrowed pointers: the components belong to the game object made in MakeKit.
struct Kit {
    WalkStick* stick;
    LookArea* look;
    UseButton* use;
};
// Stick in the bottom-left quarter, use button bottom-right, look area over the whole screen.
Kit MakeKit() {
    GameObject* ui = NewGameObject("touch");
    Kit k;
    // Added first and covering the other two areas, so the tests also show that order of creation
    // does not let it take their fingers.
    k.look = ui->AddComponent<LookArea>();
    k.look->area = {0, 0, 1920, 1080};
    k.stick = ui->AddComponent<WalkStick>();
    k.stick->area = {0, 0, 600, 500};
    // In screen units: a drag of 50 from the centre gives an axis of 0.5.
    k.stick->radius = 100;
    k.use = ui->AddComponent<UseButton>();
    k.use->area = {1600, 100, 200, 200};
    return k;
}
void ExpectNear(Vec2 want, Vec2 got) {
    EXPECT_NEAR(want.x, got.x, 1e-4f);
    EXPECT_NEAR(want.y, got.y, 1e-4f);
}
}  // namespace

TEST_F(InputTest, StickAxesFollowADragFromWhereTheFingerWentDown) {
    Kit k = MakeKit();
    struct Step {
        Vec2 finger;
        Vec2 axis;
    };
    // Offsets count from the first touch at 300,250. For 400,350 the offset is 100,100, longer
    // than the radius, so it is cut to length 1, or 0.7071 on each axis. For 305,250 it is 5 / 100
    // = 0.05, which reads as zero.
    const Step steps[] = {
        {{300, 250}, {0, 0}},      // down: the stick centres here
        {{300, 300}, {0, 0.5f}},   // half way up: half forward
        {{250, 250}, {-0.5f, 0}},  // left
        {{300, 500}, {0, 1}},      // beyond the radius: clamped
        {{400, 350}, {0.70710677f, 0.70710677f}},
        {{305, 250}, {0, 0}},      // inside the dead zone
        {{900, 250}, {1, 0}},      // dragged out of the area: still its finger
    };
    for (const Step& s : steps) {
        Input::FeedPointer(s.finger.x, s.finger.y, true, 2);
        Frame();
        SCOPED_TRACE(testing::Message() << "finger at " << s.finger.x << "," << s.finger.y);
        EXPECT_TRUE(k.stick->pressed());
        ExpectNear(s.axis, k.stick->axis());
        // The stick also drives the common walking axes, so game code need not know which device
        // is in use.
        ExpectNear(s.axis, Input::GetMoveAxis());
    }
    EXPECT_FALSE(k.look->pressed()) << "the finger belongs to the stick";
    Input::FeedPointer(900, 250, false, 2);
    Frame();
    EXPECT_FALSE(k.stick->pressed());
    ExpectNear({0, 0}, Input::GetMoveAxis());
}

TEST_F(InputTest, KeysDriveTheWalkingAxesOnDesktop) {
    Input::FeedKey(KeyCode::W, true);
    Frame();
    ExpectNear({0, 1}, Input::GetMoveAxis());
    Input::FeedKey(KeyCode::D, true);
    Frame();
    // Two keys together are scaled to length 1, so walking diagonally is no faster.
    ExpectNear({0.70710677f, 0.70710677f}, Input::GetMoveAxis());
    // D stays down from before, so after this frame A and D are both held.
    Input::FeedKey(KeyCode::W, false);
    Input::FeedKey(KeyCode::A, true);
    Frame();
    EXPECT_FLOAT_EQ(0.0f, Input::GetAxis(Axis::Horizontal)) << "A and D cancel";
    EXPECT_FLOAT_EQ(0.0f, Input::GetAxis(Axis::Vertical));
}

TEST_F(InputTest, StickAndLookAreaTrackTheirOwnFingers) {
    Kit k = MakeKit();
    Input::FeedPointer(300, 250, true, 0);   // left thumb on the stick
    Input::FeedPointer(1200, 600, true, 1);  // right thumb on the look area
    Frame();
    EXPECT_EQ(0, k.stick->pointerId());
    EXPECT_EQ(1, k.look->pointerId());
    EXPECT_TRUE(Input::IsPointerOverControl(0));
    EXPECT_FALSE(Input::IsPointerOverControl(1)) << "the look area leaves presses to the world";

    Input::FeedPointer(300, 350, true, 0);
    Input::FeedPointer(1230, 590, true, 1);
    Frame();
    ExpectNear({0, 1}, k.stick->axis());
    // The change since the last frame: 1230 - 1200 and 590 - 600.
    ExpectNear({30, -10}, k.look->delta());
    ExpectNear({30, -10}, LookArea::TotalDelta());

    Frame();  // nobody moved
    // With the fingers still, the look delta drops to zero while the stick keeps its value, being
    // measured from where its finger went down.
    ExpectNear({0, 0}, k.look->delta());
    ExpectNear({0, 1}, k.stick->axis());

    Input::FeedPointer(1230, 590, false, 1);
    Frame();
    EXPECT_FALSE(k.look->pressed());
    EXPECT_TRUE(k.stick->pressed());
}

TEST_F(InputTest, UseButtonDrivesKeyFInTheFramesOfTheFinger) {
    Kit k = MakeKit();
    // A tap inside one frame: one frame F pressed, the next F released.
    Input::FeedPointer(1700, 200, true, 4);
    Input::FeedPointer(1700, 200, false, 4);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    // The finger has already lifted, but its release waits a frame, so the button shows as pressed
    // in step with F.
    EXPECT_TRUE(k.use->pressed());
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F));
    EXPECT_FALSE(k.use->pressed());

    // Held, then the button is hidden under the finger: F lets go rather than sticking.
    Input::FeedPointer(1700, 200, true, 4);
    Frame();
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    // The finger is still down here. The hidden button has to give F back by itself, since no
    // release event arrives.
    k.use->gameObject()->SetActive(false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F));
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::F));
    Input::FeedPointer(1700, 200, false, 4);
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::F)) << "lifting the finger later changes nothing";
}

TEST_F(InputTest, AnInterfaceControlKeepsPressesFromTheLookAreaButNotFromKitButtons) {
    Kit k = MakeKit();
    Input::SetPointerBlocker([](Vec2 p) { return p.x > 1500; });  // a panel on the right
    // Inside the blocked band but outside the use button, so only the look area could have taken
    // it.
    Input::FeedPointer(1550, 900, true, 1);
    Input::FeedPointer(1700, 200, true, 2);  // the use button lies inside the panel's band
    Frame();
    EXPECT_FALSE(k.look->pressed());
    EXPECT_TRUE(Input::IsPointerOverControl(1));
    EXPECT_TRUE(k.use->pressed()) << "kit controls claim first";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
}

// Buttons laid over one another: the highest priority takes the finger; among equals the one
// switched on first, and one switched off and on again goes behind the others.
TEST_F(InputTest, OverlappingControlsClaimByPriorityThenByTheOrderTheyCameOn) {
    struct Case {
        const char* name;
        std::vector<int> priorities;  // one button each, switched on in this order
        int switchedOffAndOn;         // index of a button switched off and on again, or -1
        int claims;                   // index of the button that takes the press
    };
    const Case cases[] = {
        {"the highest priority", {5, 10, 5}, -1, 1},
        {"the highest priority last", {1, 2, 3}, -1, 2},
        {"equals: the first on", {3, 3, 3}, -1, 0},
        {"equals: one back on goes last", {3, 3}, 0, 1},
        {"a higher one back on still leads", {7, 3}, 0, 0},
    };
    const KeyCode keys[] = {KeyCode::A, KeyCode::B, KeyCode::C};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        GameObject* ui = NewGameObject("touch");
        std::vector<KeyButton*> buttons;
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            auto* b = ui->AddComponent<KeyButton>(ToInt(keys[i]));
            b->priority = c.priorities[i];
            b->area = {100, 100, 200, 200};
            buttons.push_back(b);
        }
        if (c.switchedOffAndOn >= 0) {
            buttons[static_cast<size_t>(c.switchedOffAndOn)]->SetEnabled(false);
            buttons[static_cast<size_t>(c.switchedOffAndOn)]->SetEnabled(true);
        }
        Input::FeedPointer(150, 150, true, 1);
        Frame();
        for (size_t i = 0; i < buttons.size(); ++i) {
            const bool want = static_cast<int>(i) == c.claims;
            EXPECT_EQ(want, buttons[i]->pressed()) << "button " << i;
            EXPECT_EQ(want, Input::GetKeyDown(keys[i])) << "key of button " << i;
        }
        // Held: the same button keeps the finger, then lets go with it.
        Frame();
        EXPECT_TRUE(buttons[static_cast<size_t>(c.claims)]->pressed());
        Input::FeedPointer(150, 150, false, 1);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(keys[c.claims]));
        for (KeyButton* b : buttons) EXPECT_FALSE(b->pressed());
    }
}

TEST_F(InputTest, AreaSourceIsAskedEveryFrame) {
    GameObject* ui = NewGameObject("touch");
    auto* jump = ui->AddComponent<JumpButton>();
    Rect where{0, 0, 10, 10};
    // Captures by reference, so the assignment below is seen at the next frame. The finger at
    // 520,520 lies outside the first rectangle, and the press succeeds only if the area is asked
    // for again.
    jump->areaSource = [&] { return where; };
    where = {500, 500, 50, 50};  // laid out after creation
    Input::FeedPointer(520, 520, true, 0);
    Frame();
    EXPECT_TRUE(jump->pressed());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

// A full-screen card has the screen: what is pressed meanwhile never reaches the game, a press
// from before it still ends normally, and what the player does is noted as activity.
TEST_F(InputTest, WhileACardHasTheScreenNewPressesAreDroppedWhole) {
    Kit k = MakeKit();
    Input::FeedKey(KeyCode::W, true);  // walking when the card comes
    Frame();
    EXPECT_TRUE(Input::anyHeld());
    Input::SetModal(true);
    Input::FeedKey(KeyCode::F, true);
    Input::FeedMouseButton(1, true);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
    EXPECT_FALSE(Input::GetKey(KeyCode::F));
    EXPECT_FALSE(Input::GetMouseButton(1));
    Input::FeedKey(KeyCode::W, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W)) << "a press from before the card ends as it began";
    // A finger on the use button lies under the card: the kit takes it not.
    Input::FeedPointer(1700, 200, true, 4);
    Frame();
    EXPECT_FALSE(k.use->pressed());
    EXPECT_FALSE(Input::GetKey(KeyCode::F));
    Input::FeedPointer(1700, 200, false, 4);
    Frame();
    // The card goes while F is still down: its release later is not heard either.
    Input::SetModal(false);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::F));
    Input::FeedKey(KeyCode::F, false);
    Input::FeedMouseButton(1, false);
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::F));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    Input::FeedKey(KeyCode::F, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F)) << "the next press counts again";
}

TEST_F(InputTest, PressesReleasesAndDragsAreActivityAndHoverIsNot) {
    auto noted = [] {
        double before = Input::lastActivityTime();
        Frame();
        return Input::lastActivityTime() > before;
    };
    Input::FeedPointer(500, 500, false);  // the mouse moves over the screen
    EXPECT_FALSE(noted());
    Input::FeedPointer(500, 500, true);
    long long frame = Time::frameCount + 1;
    EXPECT_TRUE(noted());
    EXPECT_EQ(frame, Input::lastPressFrame());
    EXPECT_TRUE(Input::anyHeld());
    EXPECT_FALSE(noted()) << "held still";
    Input::FeedPointer(520, 500, true);
    EXPECT_TRUE(noted()) << "dragged";
    Input::FeedPointer(520, 500, false);
    EXPECT_TRUE(noted());
    EXPECT_EQ(frame, Input::lastPressFrame()) << "a release begins no press";
    EXPECT_FALSE(Input::anyHeld());
}
