#pragma once
// Command line of the game host.
#include <optional>
#include <string>
#include <vector>

namespace app {

// Game seconds between the demo's screenshots (--shots).
inline constexpr float kShotEvery = 15.0f;

struct Options {
    bool headless = false;    // no window, fixed frame time
    bool offscreen = false;   // draw with SDL's offscreen driver (no window on screen)
    int frames = -1;          // stop after this many frames (-1: run until quit)
    float dt = 1.0f / 60.0f;  // frame time in headless and offscreen runs
    std::string dataDir;      // where saved progress lives (empty: the user's data folder)
    std::string script;       // automation script ("-" reads standard input)
    std::string screenshot;   // write the last frame here as PNG
    int scene = 0;            // build index to start in (the start scene)
    std::string ads = "house";  // how the advertising client behaves: house, none, fail-show, instant
    int quality = -1;         // graphics quality level 0..2 (-1: the default, the highest)
    float demo = -1.0f;       // game seconds the demo player plays (-1: no demo; 0: until quit)
    std::string shots;        // with --demo: a folder for a screenshot every kShotEvery game seconds
    bool verbose = false;     // one line of start-up timings on standard error
    bool help = false;
    bool version = false;
};

// Parses argv; on a bad flag or value returns nullopt and sets `error` to one clear line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace app
