#pragma once
#include "app/options.h"

namespace app {
inline constexpr const char* kVersion = "0.1.0";
// Runs the game as the options say; returns the process exit code.
int RunHost(const Options& options);
}  // namespace app
