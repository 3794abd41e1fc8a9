// The game host: parses the command line, opens saved progress, registers the scenes and runs
// the frame loop in a window, offscreen, or headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/host.h"
#include "app/options.h"
#include "app/stop_signal.h"

int main(int argc, char** argv) {
    // Before anything else: a SIGTERM in the first moments (a launcher that changes its mind, a
    // test harness) ends the run cleanly with status 143, not by the default action.
    app::InstallStopSignals();
#ifdef __GLIBC__
    // Start-up draws pictures, meshes and sounds on many short-lived worker threads; each would
    // get a malloc arena of its own, whose freed pages stay resident (some 12 MB in a window).
    // One arena costs them nothing measurable: they allocate little while they work.
    if (!std::getenv("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, 1);
    // Blocks of 128 KB and more get pages of their own that go back to the system when freed
    // (glibc would otherwise raise that bar to the largest block freed so far and keep such
    // blocks in its heap): start-up's big temporaries (sounds made in float, pictures drawn
    // before they are packed, the driver's staging copies) stay resident no longer than they
    // live. The heap's free top goes back only past 4 MB, so a frame's allocations do not grow
    // and shrink the heap every frame.
    if (!std::getenv("MALLOC_MMAP_THRESHOLD_")) mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    if (!std::getenv("MALLOC_TRIM_THRESHOLD_")) mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "roadside: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("roadside %s\n", app::kVersion);
        return 0;
    }
    return app::RunHost(*options);
}
