/*
 * Creates the three controllers before they belong to any game object, so that builders can fill
 * them through plain pointers, and hands them over in Place.
 */
#include "content/station/station_parts.h"
#include "core/game_controller.h"
#include "station/player_controller_gas.h"
#include "station_ui/ui_manager_gas.h"

namespace content {

StationControllers::StationControllers()
    : gcOwned_(std::make_unique<GameController>()),
      uiOwned_(std::make_unique<UIManagerGas>()),
      handsOwned_(std::make_unique<PlayerControllerGas>()) {
    gc = gcOwned_.get();
    ui = uiOwned_.get();
    hands = handsOwned_.get();
}

StationControllers::~StationControllers() = default;

// Run this once, after `_player` is set: without a player the hands stay owned here, while the
// other two are still placed.
void StationControllers::Place() {
    if (rs::GameObject* player = gc->_player.get()) player->AddComponent(std::move(handsOwned_));
    rs::NewGameObject("GameController")->AddComponent(std::move(gcOwned_));
    rs::NewGameObject("UIManagerGas")->AddComponent(std::move(uiOwned_));
}

}  // namespace content
