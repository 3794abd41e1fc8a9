#pragma once
// What the automation protocol can read of the ads and of scene loading: each probe is a list of
// fields, each a name and its value already written as JSON.
#include <string>
#include <utility>
#include <vector>

namespace content {
using ProbeFields = std::vector<std::pair<std::string, std::string>>;
// The ad manager and the advertising client: what is loaded, what shows, the pause it causes.
ProbeFields AdsProbe();
// The scene and the load on its way: engine progress, the smoothed progress, the bar's fill.
ProbeFields LoadingProbe();
}  // namespace content
