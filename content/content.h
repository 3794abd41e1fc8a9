#pragma once
// What the host knows of the game: the scenes to register with the scene manager by build index,
// and the probes the scenes add to the automation protocol.
#include <functional>
#include <string>

#include "platform/automation/commands.h"

namespace rs {
class GameObject;
}

namespace content {
constexpr int kStationScene = 1;
void RegisterScenes();
// Starts making what scene `buildIndex` needs before it can be built (its materials, pictures and
// meshes) on worker threads, while the host opens its window.
void PrepareInBackground(int buildIndex);
// The host calls this once the first frame is done: it starts making what the game needs only
// later (the sounds; the station's look while the start scene shows).
void AfterFirstFrame();
// The draw states (platform/render/draw_state.h) the scenes' pictures draw with, one a line, in
// the order the station's first picture meets them: the host has them drawn ahead at start, so
// that the first picture of each scene need not wait for the driver to compile them.
// scripts/draw-states lists what the scenes draw with now, to write here again.
extern const char* const kDrawStates;
// Builds the station scene's objects (scene 1); the scene manager calls it.
void BuildStationScene();
// The host's way to answer `NAME PART SECONDS` by holding a control down while the aim sweeps over
// PART (app::Automation::HoldWhileSweeping); `control` finds the control when the command runs, or
// says why it is not there.
using HoldWhileSweeping = std::function<std::string(const rs::CommandLine& line,
                                                    const std::function<rs::GameObject*(std::string& why)>& control)>;
// Adds every scene's probes (state, items, shop, carwash, ads, loading) and the car wash's `spray`
// (the fire button held, through `sweep`) to the protocol's commands; the host calls it once for
// its automation.
void RegisterProbes(rs::CommandTable& commands, HoldWhileSweeping sweep);
}  // namespace content
