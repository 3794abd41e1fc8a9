#pragma once
// The demo player's step at the station computer: when the reserve runs low it opens the fuel
// order with the main menu's FUEL button, presses + until the order fills the reserve (or the
// money would not pay for more), buys it and closes the computer again.
#include <memory>

#include "demo/demo_player.h"

namespace demo {
std::unique_ptr<Step> MakeOrderFuel();
}
