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
}  // namespace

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
