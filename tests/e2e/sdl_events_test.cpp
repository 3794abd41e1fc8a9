// The window's events as the game reads them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/sdl_events.h"
#include "platform/engine/engine_services.h"
#include "platform/input/input.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui.h"

namespace {
SDL_Event Key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    return e;
}
SDL_Event Motion(int dx, int dy, Uint32 buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 600;
    e.motion.y = 400;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.state = buttons;
    return e;
}
SDL_Event RightButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 600;
    e.button.y = 400;
    return e;
}
}  // namespace

// The view turns with what the mouse does while the right button is down, never with a move made
// just before the press in the same frame (that jerked the view as the look began).
TEST(SdlEvents, OnlyMotionWithTheRightButtonDownTurnsTheView) {
    rs::Loop::Reset();
    rs::InstallEngineServices();
    app::FeedSdlEvent(Motion(300, -200, 0), 1280, 720);  // the pointer moved to where the look starts
    app::FeedSdlEvent(RightButton(true), 1280, 720);
    app::FeedSdlEvent(Motion(40, 10, SDL_BUTTON_RMASK), 1280, 720);
    rs::Loop::Frame(1.0f / 60);
    EXPECT_TRUE(rs::Input::GetMouseButton(1));
    EXPECT_FLOAT_EQ(40.0f, rs::Input::mouseDelta.x);
    EXPECT_FLOAT_EQ(-10.0f, rs::Input::mouseDelta.y);
    app::FeedSdlEvent(RightButton(false), 1280, 720);
    app::FeedSdlEvent(Motion(25, 0, 0), 1280, 720);
    rs::Loop::Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(0.0f, rs::Input::mouseDelta.x);
    rs::Loop::Reset();
}

// A key held as a name field starts being edited is still let go when it comes up while typing;
// otherwise the player would walk on by himself once the name is done.
TEST(SdlEvents, AKeyLetGoWhileTypingIsLetGo) {
    rs::Loop::Reset();
    rs::InstallEngineServices();
    rs::Canvas* c = rs::NewCanvas("C");
    rs::GameObject* g = rs::NewUiObject("Name", c->transform());
    g->AddComponent<rs::Image>();
    auto* field = g->AddComponent<rs::InputField>();
    app::FeedSdlEvent(Key(SDLK_w, true), 1920, 1080);
    rs::Loop::Frame(1.0f / 60);
    ASSERT_TRUE(rs::Input::GetKey(rs::KeyCode::W));
    field->ActivateInputField();
    ASSERT_TRUE(rs::Ui::wantsTextInput());
    app::FeedSdlEvent(Key(SDLK_a, true), 1920, 1080);  // typing: for the field, not the walker
    app::FeedSdlEvent(Key(SDLK_w, false), 1920, 1080);
    rs::Loop::Frame(1.0f / 60);
    EXPECT_FALSE(rs::Input::GetKey(rs::KeyCode::W));
    EXPECT_FALSE(rs::Input::GetKey(rs::KeyCode::A));
    EXPECT_FALSE(rs::Input::anyHeld());
    rs::Loop::Reset();
}
