/*
 * Keeps one live instance across scene loads: a later copy destroys its whole game object in
 * Awake.
 */
#include "scenes/car_wash_system.h"

#include "platform/object/game_object.h"
#include "platform/object/world.h"

void CarWashSystem::Awake() {
    if (instance && instance != this && instance->alive()) {
        rs::DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    rs::DontDestroyOnLoad(gameObject());
}

void CarWashSystem::OnDestroy() {
    // A discarded duplicate must not clear the survivor's pointer.
    if (instance == this) instance = nullptr;
}
