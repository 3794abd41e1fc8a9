/*
 * Keeps the component that TakeInstance accepts alive across scene loads; a refused one returns
 * before DontDestroyOnLoad.
 */
#include "scenes/car_wash_system.h"

#include "platform/object/game_object.h"
#include "platform/object/singleton.h"
#include "platform/object/world.h"

void CarWashSystem::Awake() {
    if (!rs::TakeInstance(instance, this)) return;
    rs::DontDestroyOnLoad(gameObject());
}

void CarWashSystem::OnDestroy() {
    rs::LeaveInstance(instance, this);
}
