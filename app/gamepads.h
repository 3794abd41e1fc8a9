#pragma once
// The host's gamepads: SDL's GameController API (with SDL's controller database and any
// SDL_GAMECONTROLLERCONFIG mappings from the environment, which SDL reads itself) fed into the
// game's input (platform/input/gamepad.h). Pads connected or removed while the game runs are
// opened and closed as their events come.
//
// A virtual pad for scripts: the first `pad` command attaches one with SDL's own virtual
// joystick (SDL_JoystickAttachVirtualEx), a real SDL device that SDL maps and reports like a
// plugged-in pad, so a script plays through the same path as a player's pad.
#include <string>

#include "platform/automation/commands.h"

union SDL_Event;
struct _SDL_Joystick;

namespace app {

// One per process: SDL's devices are.
class Gamepads {
public:
    static Gamepads& Get();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller subsystem; false (with a logged reason) when it cannot.
    bool Open();
    // Closes every pad and the virtual one (a later Open starts again).
    void Close();
    // A window's event loop hands every event here; controller events are taken.
    void HandleEvent(const SDL_Event& e);
    // Takes the controller events SDL has queued (before a frame); does nothing until opened.
    void Pump();

    // `pad BUTTON down|up` and `pad AXIS VALUE` on the virtual pad (SDL's names; values -1..1,
    // triggers 0..1); `pad unplug` removes it (the next command plugs it in again).
    std::string PadCommand(const rs::CommandLine& l);

private:
    Gamepads() = default;
    bool AttachVirtual(std::string& error);
    bool open_ = false;
    int virtualIndex_ = -1;
    _SDL_Joystick* virtual_ = nullptr;
};

}  // namespace app
