/*
 * Turns SDL controller events into the game's pad input and drives a virtual pad from script
 * commands. Events reach HandleEvent from outside or from Pump; it opens and closes devices
 * through a map keyed by instance id and feeds buttons and scaled axes to rs::Gamepad. PadCommand
 * only sets the virtual device's state, so a scripted press comes back as an SDL event through
 * that same route. Pump does nothing until Open has succeeded, which AttachVirtual sees to itself.
 */
#include "app/gamepads.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/input/gamepad.h"
#include "platform/log/log.h"

namespace app {
namespace {

// Open controllers by joystick instance id.
std::map<SDL_JoystickID, SDL_GameController*>& Controllers() {
    static std::map<SDL_JoystickID, SDL_GameController*> c;
    return c;
}

// SDL's added event carries a device index, while the removed event carries an instance id. The
// index is turned into the id here so that Removed can find the same entry.
void Added(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A device reported twice is opened once, so the single close in Removed or Close balances it.
    if (Controllers().count(id)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        rs::LogWarning(std::string("gamepad: could not open a controller: ") + SDL_GetError());
        return;
    }
    Controllers()[id] = c;
    const char* name = SDL_GameControllerName(c);
    rs::LogInfo(std::string("gamepad connected: ") + (name ? name : "unnamed"));
    rs::Gamepad::SetConnected(static_cast<int>(Controllers().size()));
}

void Removed(SDL_JoystickID id) {
    auto it = Controllers().find(id);
    // An id that was never opened, or that Close has already cleared, is ignored.
    if (it == Controllers().end()) return;
    SDL_GameControllerClose(it->second);
    Controllers().erase(it);
    rs::LogInfo("gamepad removed");
    rs::Gamepad::SetConnected(static_cast<int>(Controllers().size()));
}

// Sint16 reaches one step further below zero: -32768 / 32767 is just under -1 and is raised to -1,
// while 32767 gives exactly 1.
float AxisValue(Sint16 v) { return std::fmax(-1.0f, static_cast<float>(v) / 32767.0f); }

}  // namespace

Gamepads& Gamepads::Get() {
    static Gamepads g;
    return g;
}

void Gamepads::Close() {
    if (!open_) return;
    for (auto& [id, c] : Controllers()) SDL_GameControllerClose(c);
    Controllers().clear();
    rs::Gamepad::SetConnected(0);
    // The virtual joystick's handle is closed before its device is detached, and both before the
    // subsystem shuts down.
    if (virtual_) SDL_JoystickClose(virtual_);
    if (virtualIndex_ >= 0) SDL_JoystickDetachVirtual(virtualIndex_);
    virtual_ = nullptr;
    virtualIndex_ = -1;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    open_ = false;
}

bool Gamepads::Open() {
    if (open_) return true;
    // A pad held while another window has the focus still plays (a Steam Deck's overlay, a
    // second screen).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // On failure open_ stays false, so a later call tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        rs::LogWarning(std::string("gamepad: SDL's game controllers are not available: ") + SDL_GetError());
        return false;
    }
    open_ = true;
    return true;
}

void Gamepads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: Added(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Removed(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons beyond the game's count are dropped, as are axes below.
            if (e.cbutton.button < rs::kPadButtonCount)
                rs::Gamepad::FeedButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis < rs::kPadAxisCount)
                rs::Gamepad::FeedAxis(static_cast<rs::PadAxis>(e.caxis.axis), AxisValue(e.caxis.value));
            break;
        default: break;
    }
}

void Gamepads::Pump() {
    if (!open_) return;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) HandleEvent(e);
    // The raw joystick events under them are read by no one; they must not pile up.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

// Does nothing when the pad is already attached, so each pad command can call it first.
bool Gamepads::AttachVirtual(std::string& error) {
    if (virtual_) return true;
    if (!Open()) {
        error = std::string("SDL's game controllers are not available: ") + SDL_GetError();
        return false;
    }
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = rs::kPadButtonCount;
    // Every axis and button present, in SDL's order: SDL maps the device as a standard pad.
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    // Shifting 1 by the count and subtracting 1 sets one low bit per button: a count of 3 would
    // give binary 111.
    d.button_mask = (1u << rs::kPadButtonCount) - 1;
    d.name = "Roadside virtual pad";
    int index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) {
        error = std::string("could not attach a virtual pad: ") + SDL_GetError();
        return false;
    }
    virtualIndex_ = index;
    virtual_ = SDL_JoystickOpen(index);
    if (!virtual_) {
        error = std::string("could not open the virtual pad: ") + SDL_GetError();
        return false;
    }
    // SDL reports the new device now: opened before the first press, the press is an event.
    Pump();
    // Triggers rest at SDL's minimum (no press).
    SDL_JoystickSetVirtualAxis(virtual_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    // A raw trigger axis left at 0 sits mid-range and would read as half pulled.
    SDL_JoystickSetVirtualAxis(virtual_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    return true;
}

std::string Gamepads::PadCommand(const rs::CommandLine& l) {
    const std::string& cmd = l.words[0];
    if (l.words.size() == 2 && l.words[1] == "unplug") {
        // As a cable pulled out: SDL reports the device gone and the game lets go of it.
        if (virtual_) SDL_JoystickClose(virtual_);
        // The controller opened for this pad stays in the map until SDL's removed event reaches
        // Removed.
        if (virtualIndex_ >= 0) SDL_JoystickDetachVirtual(virtualIndex_);
        virtual_ = nullptr;
        virtualIndex_ = -1;
        return rs::CommandOk(cmd).Bool("unplugged", true).str();
    }
    if (l.words.size() != 3)
        return rs::CommandError(cmd, "usage: pad BUTTON down|up, pad AXIS VALUE (SDL's names: a, b, start, dpup, "
                                     "leftx, righttrigger, ...), or pad unplug");
    const std::string& what = l.words[1];
    const std::string& arg = l.words[2];
    auto button = rs::Gamepad::ButtonFromName(what);
    auto axis = rs::Gamepad::AxisFromName(what);
    // Names are checked before attaching, so a misspelled one plugs in no pad. Past this line, a
    // missing button means axis is set.
    if (!button && !axis) return rs::CommandError(cmd, "'" + what + "' is no pad button or axis of SDL's names");
    std::string error;
    if (!AttachVirtual(error)) return rs::CommandError(cmd, error);
    if (button) {
        if (arg != "down" && arg != "up") return rs::CommandError(cmd, "a button goes 'down' or 'up', not '" + arg + "'");
        // SDL applies the new state at its next joystick update, which Pump triggers through
        // SDL_PumpEvents.
        SDL_JoystickSetVirtualButton(virtual_, *button, arg == "down" ? SDL_PRESSED : SDL_RELEASED);
        return rs::CommandOk(cmd).Str("button", what).Str("state", arg).str();
    }
    char* end = nullptr;
    double v = std::strtod(arg.c_str(), &end);
    // The whole word must be a number: "0.5x" stops strtod early and is refused, as are "nan" and
    // 1.5.
    if (end == arg.c_str() || *end != '\0' || !std::isfinite(v) || v < -1.0 || v > 1.0)
        return rs::CommandError(cmd, "an axis value is a number from -1 to 1, not '" + arg + "'");
    bool trigger = *axis == rs::PadAxis::LeftTrigger || *axis == rs::PadAxis::RightTrigger;
    // SDL's triggers run over the whole axis range, resting at its minimum: 0..1 is spread over it.
    double raw = trigger ? (std::fmax(0.0, v) * 2.0 - 1.0) : v;
    // Each sign has its own scale so both ends fit Sint16: -1 gives -32768 and 1 gives 32767. A
    // trigger at 0 becomes raw -1, so -32768; at 0.5 it becomes 0, the middle of the range.
    auto value = static_cast<Sint16>(std::lround(raw >= 0 ? raw * 32767.0 : raw * 32768.0));
    SDL_JoystickSetVirtualAxis(virtual_, static_cast<int>(*axis), value);
    return rs::CommandOk(cmd).Str("axis", what).Num("value", v).str();
}

}  // namespace app
