#pragma once
// A safe reference to a transform: it reads null once the transform's object is destroyed.
// Transforms live inside their game object, so the handle is the object's Ref.
#include "platform/object/game_object.h"

namespace rs {

class TransformRef {
public:
    TransformRef() = default;
    TransformRef(std::nullptr_t) {}
    TransformRef(Transform* t) : object_(t ? t->gameObject() : nullptr) {}
    TransformRef(GameObject* g) : object_(g) {}

    Transform* get() const {
        GameObject* g = object_.get();
        return g ? g->transform() : nullptr;
    }
    Transform* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    GameObject* gameObject() const { return object_.get(); }

private:
    Ref<GameObject> object_;
};

}  // namespace rs
