#pragma once
// The car wash scene (build index 2): the wash bay with its computer, the car in the bay, the
// player with the spray tools in hand, and the interface.
#include <string>

namespace content {
constexpr int kCarWashScene = 2;
void BuildCarWashScene();

// The tools of the shop, by kind (0 foam, 1 water, 2 dryer) and number (0..3).
struct WashToolInfo {
    const char* name;   // store-key prefix of the tool
    const char* title;  // what the shop calls it
    int price;
};
const WashToolInfo& WashTool(int kind, int number);
}  // namespace content
