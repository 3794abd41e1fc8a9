#pragma once
// The car wash scene's interface, built into the interface controller's fields.
#include "platform/object/game_object.h"

class UIManagerCar;
class GameManager;
class PlayerControllerCar;

namespace content {
// Builds every canvas and panel of the car wash and binds the controls to `ui` and `gm`; the
// aim readout and the parts list follow what `player` aims at. Returns the readout's object.
rs::GameObject* BuildCarWashUi(UIManagerCar* ui, GameManager* gm, PlayerControllerCar* player);

// The ? button's help card: a title and numbered steps for each point of a visit, in the order
// of UIManagerCar::HelpStep (no car yet, a car waiting, foam, water, dryer, done).
struct WashHelp {
    const char* titles[6];
    const char* steps[6];
};
const WashHelp& CarWashHelp();
}  // namespace content
