#include "carwash/game_manager.h"

#include "platform/object/world.h"

void GameManager::Awake() {
    if (instance && instance != this && instance->alive()) {
        rs::DestroyImmediate(gameObject());
        return;
    }
    instance = this;
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
