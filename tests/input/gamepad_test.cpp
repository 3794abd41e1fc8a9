#include <cmath>
#include <limits>

#include "input_fixture.h"
#include "platform/input/gamepad.h"

using namespace rs;

// A stick's raw tilt (SDL's axes: y down) and what the game reads from it (y up).
TEST_F(InputTest, SticksHaveADeadZoneAndASquaredResponse) {
    struct Case {
        const char* name;
        Vec2 raw, shaped;
    } cases[] = {
        {"resting", {0, 0}, {0, 0}},
        {"a resting thumb inside the dead zone", {0.15f, -0.1f}, {0, 0}},
        {"full right", {1, 0}, {1, 0}},
        {"full up reads forward", {0, -1}, {0, 1}},
        {"half past the dead zone gives a quarter", {0.6f, 0}, {0.25f, 0}},
        {"a diagonal keeps its direction", {0.6f, 0.8f}, {0.6f, -0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 s = Gamepad::Shape(c.raw);
        EXPECT_NEAR(c.shaped.x, s.x, 1e-4f);
        EXPECT_NEAR(c.shaped.y, s.y, 1e-4f);
    }
}

TEST_F(InputTest, PadButtonsAreKeysAndThePadBecomesTheLastDevice) {
    EXPECT_EQ(InputDevice::KeyboardMouse, Input::lastDevice);
    Gamepad::FeedButton(0, true);  // south
    EXPECT_EQ(InputDevice::Pad, Input::lastDevice);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::PadA));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::PadA));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::PadA));
    // A finger, then the mouse, then the pad again: each press decides the prompts.
    Input::FeedPointer(100, 100, true, 3);
    EXPECT_EQ(InputDevice::Touch, Input::lastDevice);
    Input::FeedPointer(100, 100, true, 0);
    EXPECT_EQ(InputDevice::KeyboardMouse, Input::lastDevice);
    Gamepad::FeedAxis(PadAxis::LeftX, 0.1f);  // a twitch inside the dead zone is no use of the pad
    EXPECT_EQ(InputDevice::KeyboardMouse, Input::lastDevice);
    Gamepad::FeedAxis(PadAxis::LeftX, 0.9f);
    EXPECT_EQ(InputDevice::Pad, Input::lastDevice);
    // The pad pulled out: what it held is let go.
    Gamepad::SetConnected(0);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::PadA));
    EXPECT_EQ(0.0f, Gamepad::Axis(PadAxis::LeftX));
}

TEST_F(InputTest, PadAxesAreLatchedPerFrameAndKeptInRange) {
    Gamepad::FeedAxis(PadAxis::RightTrigger, 0.7f);
    EXPECT_EQ(0.0f, Gamepad::Axis(PadAxis::RightTrigger)) << "a value fed between frames counts from the next one";
    Frame();
    EXPECT_TRUE(Gamepad::TriggerHeld(PadAxis::RightTrigger));
    Gamepad::FeedAxis(PadAxis::RightTrigger, -0.5f);  // triggers do not go below rest
    Gamepad::FeedAxis(PadAxis::LeftY, 3.0f);
    Gamepad::FeedAxis(PadAxis::RightX, std::numeric_limits<float>::quiet_NaN());
    Frame();
    EXPECT_EQ(0.0f, Gamepad::Axis(PadAxis::RightTrigger));
    EXPECT_EQ(1.0f, Gamepad::Axis(PadAxis::LeftY));
    EXPECT_EQ(0.0f, Gamepad::Axis(PadAxis::RightX)) << "not a number is ignored";
    // A tilted stick is the player in the middle of something, like a held key.
    EXPECT_TRUE(Input::anyHeld()) << "the left stick is pushed fully back";
    Gamepad::FeedAxis(PadAxis::LeftY, 0.1f);
    Frame();
    EXPECT_FALSE(Input::anyHeld()) << "a stick at rest inside its dead zone is let go";
    Gamepad::FeedAxis(PadAxis::LeftY, 3.0f);
    // The walking axes take the left stick with the keys.
    Input::FeedKey(KeyCode::D, true);
    Frame();
    // D and the stick pulled fully back: right and back together, no faster than either.
    EXPECT_NEAR(std::sqrt(0.5f), Input::GetMoveAxis().x, 1e-4f);
    EXPECT_NEAR(-std::sqrt(0.5f), Input::GetMoveAxis().y, 1e-4f);
}

TEST_F(InputTest, PadNamesAreSdlsOwn) {
    EXPECT_EQ(0, Gamepad::ButtonFromName("a"));
    EXPECT_EQ(6, Gamepad::ButtonFromName("start"));
    EXPECT_EQ(11, Gamepad::ButtonFromName("DPUP"));
    EXPECT_EQ(14, Gamepad::ButtonFromName("dpright"));
    EXPECT_FALSE(Gamepad::ButtonFromName("south"));
    EXPECT_EQ(PadAxis::LeftY, Gamepad::AxisFromName("lefty"));
    EXPECT_EQ(PadAxis::RightTrigger, Gamepad::AxisFromName("righttrigger"));
    EXPECT_FALSE(Gamepad::AxisFromName("a"));
    EXPECT_EQ(KeyCode::PadDpadRight, Gamepad::ButtonKey(14));
}
