#pragma once
// The demo player in the station: `roadside --demo` lets it play the fuel service by itself.
#include <functional>
#include <string>

namespace content {

struct DemoSettings {
    // A line per served car or car that left unserved, and the status lines.
    std::function<void(const std::string&)> report;
    // Game seconds between status lines (0: none).
    double statusEvery = 0.0;
};

// A store with no progress at all becomes a station whose guided first play is done, with a
// full reserve, so the demo starts where the fuel service runs. False (and `why` set) when the
// store holds progress of a station that has not started its fuel service: the demo does not
// play the guided first play, and it never changes a player's progress.
bool PrepareDemoStore(std::string& why);
// Puts the demo player into the station once the station's player exists; true from then on.
bool AttachDemoPlayer(const DemoSettings& settings);

}  // namespace content
