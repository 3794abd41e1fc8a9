// The game host: parses the command line, opens saved progress, registers the scenes and runs
// the frame loop in a window, offscreen, or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/options.h"

int main(int argc, char** argv) {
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
