#pragma once
// The automation protocol: one command a line in, one JSON line out (docs/automation.md).
// The game runs only inside `frames` and `seconds` (and `hold`), at the fixed frame time, so a
// script is repeatable frame for frame. The host's own commands are generic (frames, keys,
// presses, aiming, the store, pictures); what a scene can tell about itself comes from the
// probes its content adds (content::RegisterProbes).
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "platform/automation/commands.h"
#include "platform/math/math.h"

namespace rs {
class GameObject;
}  // namespace rs

namespace app {

class Automation {
public:
    struct Hooks {
        std::function<void()> frame;  // runs one frame of the game (the host's); none: app::GameFrame
        // Writes the current frame to `path`; false with `error` set when it cannot.
        std::function<bool(const std::string& path, std::string& error)> screenshot;
        // True when the game was asked to end: the frames of a command stop, and so does Run.
        std::function<bool()> stop;
        // Makes the window w x h pixels; false with `error` set when it cannot. Without it (a
        // headless run) only the size the interface lays out for changes.
        std::function<bool(int w, int h, std::string& error)> resize;
    };
    Automation(float dt, Hooks hooks);

    // Adds the command `name` (replacing any of that name).
    void AddCommand(const std::string& name, rs::CommandHandler handler) { commands_.Add(name, std::move(handler)); }
    rs::CommandTable& commands() { return commands_; }

    // Runs one command line and returns its one-line JSON answer (empty for a blank line or a
    // comment starting with '#').
    std::string Execute(const std::string& line) { return commands_.Execute(line); }
    // Reads commands until the input ends, `quit`, or a stop; answers go to `out`, one per line (a
    // command cut short by a stop answers ok:false).
    void Run(std::istream& in, std::ostream& out);
    bool quit() const { return quit_; }

    // Adds what the scenes answer (content::RegisterProbes: state, shop, carwash, spray, ...).
    void AddSceneProbes();

    // The control a command holds down, found when the command runs; null with the reason in
    // `why` when it is not there.
    using HeldControl = std::function<rs::GameObject*(std::string& why)>;
    // Answers `NAME PART SECONDS` as a player sweeping a spray would: holds `control` down for
    // SECONDS while the aim sweeps over the active object PART, side to side in rows, up the
    // side that faces the player and over its top, and back (docs/automation.md, `spray`). The
    // scene that has such a control names it (content::RegisterProbes).
    std::string HoldWhileSweeping(const rs::CommandLine& l, const HeldControl& control);

private:
    void AddGenericCommands();
    std::string Drag(const rs::CommandLine& l);
    std::string Pointer(const rs::CommandLine& l);
    void Frames(long long n);
    bool Stopping();
    long long FramesFor(double seconds) const;
    float dt_;
    Hooks hooks_;
    rs::CommandTable commands_;
    bool quit_ = false;
    rs::Vec2 pointerAt_{};  // where `drag` and `pointer` last left pointer 0
    bool stopped_ = false;
};

}  // namespace app
