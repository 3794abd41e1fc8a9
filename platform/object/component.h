#pragma once
#include <type_traits>
// A behaviour attached to a game object. The engine calls the hooks below on the main thread:
//   Awake      once, when the object is created (or first activated, if created inactive)
//   OnEnable   each time the component becomes enabled and its object active in the hierarchy
//   Start      once, before the component's first Update
//   Update     every frame while enabled and active
//   OnDisable  each time it stops being enabled-and-active (also just before destruction)
//   OnDestroy  once, when the component or its object is destroyed
// Physics and pointer callbacks arrive only while the component is enabled and active.
// Routines (coroutines) and delayed calls started by a component die with it; routines also
// stop when it is disabled or its object is deactivated.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/object/ref.h"

namespace rs {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
using RoutineId = uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // The component's own switch (a disabled component gets no Update and no callbacks).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    // Start has run (it runs in the first frame the component is active and enabled).
    bool started() const { return started_; }
    // Where the component's Start, Update and LateUpdate run in their passes: lower orders first,
    // equal orders in the order the components were added. A class takes its place by declaring
    // `static constexpr int kUpdateOrder = ...;` (UpdateOrder below); without one it is
    // UpdateOrder::Default.
    int updateOrder() const { return updateOrder_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Starts a routine at once: it runs until its first wait, then the scheduler resumes it.
    // Ignored (returns 0) when the component is not active and enabled.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls `fn` after `delay` seconds of scaled time, while the component lives.
    uint64_t Invoke(std::function<void()> fn, float delay);
    template <class C>
    uint64_t Invoke(void (C::*method)(), float delay) {
        C* self = static_cast<C*>(this);
        return Invoke([self, method] { (self->*method)(); }, delay);
    }
    void CancelInvoke();
    void CancelInvoke(uint64_t id);
    bool IsInvoking() const;

    // A component that does not override Update (or LateUpdate) is dropped from that pass after
    // its first frame, so thousands of renderers and colliders cost nothing per frame. Overrides
    // must not call these base versions.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // The other collider; see platform/physics for when each is sent. Stays and collisions come
    // every step while things touch: a component that does not override OnTriggerStay (or
    // OnCollisionEnter) is not sent them again after the first (overrides must not call these
    // base versions).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) { noTriggerStay_ = true; }
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) { noCollision_ = true; }
    // False once the component has shown that it has no handler of its own.
    bool hearsTriggerStay() const { return !noTriggerStay_; }
    bool hearsCollisions() const { return !noCollision_; }
    // A pointer pressed, dragged and released over this object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

private:
    friend class GameObject;
    friend class World;
    friend void Destroy(Component*);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not run since
    bool destroying_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool noTriggerStay_ = false;
    bool noCollision_ = false;
    // Known when the component was added with its own type: it has no Start, Update or
    // LateUpdate of its own (so it never needs the update pass), or no LateUpdate (so it never
    // needs the late pass). Unknown is taken as needing both.
    bool skipsUpdatePass_ = false;
    bool skipsLatePass_ = false;
    int updateOrder_ = 0;
};

// Named places in the update passes, for the components whose order matters: the hubs that read
// the saved progress and the others call run first, what shows their state after them.
namespace UpdateOrder {
inline constexpr int Early = -100;  // controllers the others read in their own Update
inline constexpr int Default = 0;
inline constexpr int Late = 100;  // readouts that show what the others changed this frame
}  // namespace UpdateOrder

// A class's own kUpdateOrder, else UpdateOrder::Default.
template <class T>
constexpr int UpdateOrderOf() {
    if constexpr (requires { T::kUpdateOrder; })
        return T::kUpdateOrder;
    else
        return UpdateOrder::Default;
}

// Whether a component class has its own Start, Update and LateUpdate (or one from a base class
// between it and Component): seen from the type of the member, at compile time.
template <class T>
inline constexpr bool kOwnsStart = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
template <class T>
inline constexpr bool kOwnsUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
inline constexpr bool kOwnsLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;

}  // namespace rs

#include "platform/object/game_object.h"

namespace rs {
inline Transform* Component::transform() const { return owner_->transform(); }
template <class T>
void GameObject::MarkPasses(Component* c) {
    c->skipsUpdatePass_ = !kOwnsStart<T> && !kOwnsUpdate<T> && !kOwnsLateUpdate<T>;
    c->skipsLatePass_ = !kOwnsLateUpdate<T>;
    c->updateOrder_ = UpdateOrderOf<T>();
}
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
}  // namespace rs
