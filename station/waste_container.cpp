#include "station/waste_container.h"

#include "core/game_controller.h"
#include "progress/pref_keys.h"
#include "platform/physics/collider.h"
#include "station/player_controller_gas.h"
#include "station_ui/ui_manager_gas.h"

void WasteContainer::OnTriggerEnter(rs::Collider* other) {
    if (!other || other->gameObject()->tag != "trash") return;
    if (!keys::IsDone(keys::TrashMissionCollided)) return;
    if (UIManagerGas::instance) UIManagerGas::instance->OpenWastePanel();
    other->gameObject()->SetActive(false);  // the bag goes down into the container
}

void GameController::ClearTrash() {
    if (!_player) return;
    if (auto* hands = _player->GetComponent<PlayerControllerGas>()) hands->currentTrashCount = 0;
}
