#pragma once
// The car wash scene's interface, built into the interface controller's fields.
#include "platform/object/game_object.h"

class UIManagerCar;
class GameManager;

namespace content {
// Builds every canvas and panel of the car wash and binds the controls to `ui` and `gm`.
// Returns the aim readout label's object.
rs::GameObject* BuildCarWashUi(UIManagerCar* ui, GameManager* gm);
}  // namespace content
