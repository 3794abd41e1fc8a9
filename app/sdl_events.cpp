#include "app/sdl_events.h"

#include <SDL.h>

#include "platform/input/input.h"
#include "platform/ui/screen_keyboard.h"
#include "platform/ui/ui.h"

namespace app {
namespace {

// SDL keys to our key codes: letters, digits and space are ASCII on both sides.
int KeyOf(SDL_Keycode k) {
    // SDL names letter keys by their lowercase code whether or not Shift is held, so one range
    // covers them.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9) || k == SDLK_SPACE) return static_cast<int>(k);
    switch (k) {
        case SDLK_ESCAPE: return rs::ToInt(rs::KeyCode::Escape);
        case SDLK_RETURN: return rs::ToInt(rs::KeyCode::Return);
        case SDLK_BACKSPACE: return rs::ToInt(rs::KeyCode::Backspace);
        case SDLK_TAB: return rs::ToInt(rs::KeyCode::Tab);
        case SDLK_UP: return rs::ToInt(rs::KeyCode::UpArrow);
        case SDLK_DOWN: return rs::ToInt(rs::KeyCode::DownArrow);
        case SDLK_LEFT: return rs::ToInt(rs::KeyCode::LeftArrow);
        case SDLK_RIGHT: return rs::ToInt(rs::KeyCode::RightArrow);
        case SDLK_LSHIFT: return rs::ToInt(rs::KeyCode::LeftShift);
        case SDLK_RSHIFT: return rs::ToInt(rs::KeyCode::RightShift);
        default: break;
    }
    // Counts on the game's function key codes being consecutive: F3 is F1 + 2.
    if (k >= SDLK_F1 && k <= SDLK_F12) return rs::ToInt(rs::KeyCode::F1) + static_cast<int>(k - SDLK_F1);
    // Tells the caller to drop the key.
    return -1;
}

// While the right button is held the mouse turns the view. The pointer is captured then
// (relative mode: hidden, unbounded by the window's edges), so a half turn is one movement and
// the pointer never leaves the window half way; on release it comes back where it was pressed.
struct Capture {
    bool on = false;
    int x = 0, y = 0;  // window coordinates of the press
    unsigned window = 0;
};
Capture g_capture;

void StartCapture(const SDL_MouseButtonEvent& b) {
    if (g_capture.on) return;
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return;  // no capture here: the button still looks
    g_capture = {true, b.x, b.y, b.windowID};
}

void EndCapture() {
    if (!g_capture.on) return;
    g_capture.on = false;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    if (SDL_Window* w = SDL_GetWindowFromID(g_capture.window)) SDL_WarpMouseInWindow(w, g_capture.x, g_capture.y);
}

// Fingers get ids above the mouse's 0, so a touch and the mouse never share one.
int FingerId(SDL_FingerID id) {
    // The mask bounds the result to 1..16384, so it fits an int whatever the 64-bit id is: finger
    // 5 becomes 6.
    return 1 + static_cast<int>(id & 0x3fff);
}

}  // namespace

void FeedSdlEvent(const SDL_Event& e, int width, int height) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            bool down = e.type == SDL_KEYDOWN;
            if (down) rs::ScreenKeyboard::NotePhysicalKey();
            int code = KeyOf(e.key.keysym.sym);
            if (rs::Ui::wantsTextInput()) {
                // Typing into a field: editing keys go to the field, not to the walker. A key let
                // go is still let go, so one held as the field opened does not stay held for good.
                if (down && e.key.keysym.sym == SDLK_BACKSPACE) rs::Ui::FeedKey(rs::UiKey::Backspace);
                if (down && e.key.keysym.sym == SDLK_RETURN) rs::Ui::FeedKey(rs::UiKey::Enter);
                if (!down && code >= 0) rs::Input::FeedKey(code, false);
                break;
            }
            if (code >= 0) rs::Input::FeedKey(code, down);
            break;
        }
        case SDL_TEXTINPUT:
            if (rs::Ui::wantsTextInput()) rs::Ui::FeedText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // A captured pointer stands still for the game; only its motion turns the view.
            if (!g_capture.on)
                rs::Input::FeedPointer(static_cast<float>(e.motion.x), static_cast<float>(height - e.motion.y),
                                   (e.motion.state & SDL_BUTTON_LMASK) != 0);
            // Only motion made with the right button down turns the view: a move just before the
            // press, in the same frame, would otherwise be taken as a look once the button is down
            // and jerk the view.
            if (g_capture.on || (e.motion.state & SDL_BUTTON_RMASK) != 0 || rs::Input::cursorLocked)
                rs::Input::FeedMouseMotion(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT)
                rs::Input::FeedPointer(static_cast<float>(e.button.x), static_cast<float>(height - e.button.y), down);
            else if (e.button.button == SDL_BUTTON_RIGHT) {
                rs::Input::FeedMouseButton(1, down);
                if (down)
                    StartCapture(e.button);
                else
                    EndCapture();
            }
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                rs::Input::FeedMouseButton(2, down);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            rs::Input::FeedMouseWheel(flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            bool down = e.type != SDL_FINGERUP;
            rs::Input::FeedPointer(e.tfinger.x * static_cast<float>(width),
                                   (1.0f - e.tfinger.y) * static_cast<float>(height), down,
                                   FingerId(e.tfinger.fingerId));
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                EndCapture();
                rs::Input::ReleaseAll();
            }
            break;
        default: break;
    }
}

}  // namespace app
