/*
 * Keeps each object's effective active state equal to its own flag combined with its ancestors',
 * and reports changes to the world component by component. SetActive and OnParentChanged both end
 * in RefreshActive, which updates this object before walking down to its children.
 */
#include "platform/object/game_object.h"

#include "platform/object/component.h"
#include "platform/object/world.h"

namespace rs {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Components go first, while the object they point at still exists.
    components_.clear();
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_.parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before the world hears of the component, because transform(), name()
    // and tag() all go through it.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    World::Get().OnAttached(raw);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || !alive()) return;
    activeSelf_ = on;
    GameObject* p = parentObject();
    // Under an inactive parent this only stores the flag: the effective state stays false until
    // the parent is activated.
    RefreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
    GameObject* p = parentObject();
    // Build state spreads from the new parent to this object, but moving out from under a building
    // parent does not clear it here.
    if (p && !building_ && p->building_) building_ = true;
    RefreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !destroying_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) World::Get().SyncComponent(components_[i].get());
    }
    // Copy: a hook may re-parent children.
    std::vector<Transform*> kids = transform_.children();
    // Children get the member, not `now`, so a hook that switched this object meanwhile is
    // respected.
    for (Transform* c : kids)
        if (c->gameObject()->alive()) c->gameObject()->RefreshActive(activeInHierarchy_);
}

// ---- Component bits that need GameObject ----

const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(const std::string& t) const { return owner_->tag == t; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (alive()) World::Get().SyncComponent(this);
}

}  // namespace rs
