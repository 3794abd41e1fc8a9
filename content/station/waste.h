#pragma once
// The waste step's world and panel: the container (pressable, with the volume the thrown bag
// lands in and the point it is thrown to), the volume at the container's marker, the bag's
// collider, and the panel that asks 500 for the waste to be taken away.
class GameController;
class UIManagerGas;
class PlayerControllerGas;

namespace rs {
class GameObject;
}

namespace content {

void BuildWaste(GameController* gc, UIManagerGas* ui, PlayerControllerGas* hands, rs::GameObject* container);

}  // namespace content
