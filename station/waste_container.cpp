/*
 * Until TrashMissionCollided is done, a bag landing here is ignored and stays active; afterwards
 * it is switched off, not destroyed, even with no UI manager.
 */
#include "station/waste_container.h"

#include "platform/physics/collider.h"
#include "progress/pref_keys.h"
#include "station_ui/ui_manager_gas.h"

void WasteContainer::OnTriggerEnter(rs::Collider* other) {
    if (!other || other->gameObject()->tag != "trash") return;
    if (!keys::IsDone(keys::TrashMissionCollided)) return;
    if (UIManagerGas::instance) UIManagerGas::instance->OpenWastePanel();
    other->gameObject()->SetActive(false);  // the bag goes down into the container
}
