#pragma once
// The class-wide instance of a component there is one of in a scene (the game's controllers,
// `GameController::instace`, `SoundManager::instance`, ...): the first to wake takes the place,
// and a second one, while the first still lives, removes its own object at once.
#include "platform/object/world.h"

namespace rs {

// In Awake: `self` becomes `instance`, true; or, another live one holding it, `self`'s object is
// destroyed at once and the answer is false (Awake returns then).
template <class T>
bool TakeInstance(T*& instance, T* self) {
    if (instance && instance != self && instance->alive()) {
        DestroyImmediate(self->gameObject());
        return false;
    }
    instance = self;
    return true;
}

// In OnDestroy: `self` gives the place up, true; false when it did not hold it.
template <class T>
bool LeaveInstance(T*& instance, T* self) {
    if (instance != self) return false;
    instance = nullptr;
    return true;
}

}  // namespace rs
