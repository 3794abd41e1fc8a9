#pragma once
// A scene object: name, tag, layer, active flag, a transform, components and children.
// Objects are made with NewGameObject() or Instantiate() (platform/object/world.h) and live
// until Destroy(); the world owns them.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/object/ref.h"
#include "platform/object/transform.h"

namespace rs {

class Component;

// An object's tag. It reads as a string; assignments are counted, so a lookup by tag may keep
// its list of tagged objects until a tag is assigned somewhere.
class ObjectTag {
public:
    ObjectTag(std::string t = "Untagged") : v_(std::move(t)) {}  // NOLINT: given as a string
    ObjectTag& operator=(std::string t) {
        v_ = std::move(t);
        ++edits;
        return *this;
    }
    operator const std::string&() const { return v_; }
    const std::string& str() const { return v_; }
    bool operator==(const ObjectTag& o) const { return v_ == o.v_; }
    bool operator==(const std::string& o) const { return v_ == o; }
    bool operator==(const char* o) const { return v_ == o; }
    // Tags assigned so far.
    static inline uint64_t edits = 0;

private:
    std::string v_;
};

// An object's layer (0..31). It reads as an int; assignments are counted, so physics, whose
// queries pick colliders by layer, knows when it has to look at every collider's layer again.
class ObjectLayer {
public:
    ObjectLayer(int v = 0) : v_(v) {}  // NOLINT: given as an int
    ObjectLayer(const ObjectLayer&) = default;
    ObjectLayer& operator=(int v) {
        v_ = v;
        ++edits;
        return *this;
    }
    ObjectLayer& operator=(const ObjectLayer& o) { return *this = o.v_; }
    operator int() const { return v_; }
    // Layers assigned so far.
    static inline uint64_t edits = 0;

private:
    int v_;
};

class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    ObjectTag tag;
    ObjectLayer layer = 0;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    // Own flag, and the effective one (own flag and every ancestor's).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag.str() == t; }

    // Adds a component; it is awoken and enabled at once unless the object is being built by
    // a template or scene (then after the build) or is inactive (then on first activation).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        MarkPasses<T>(raw);
        Attach(std::move(c));
        return raw;
    }
    // Adds a component made beforehand, its fields already filled: from here on as above (a
    // scene lets its builders fill its controllers before each takes its place).
    template <class T>
    T* AddComponent(std::unique_ptr<T> c) {
        T* raw = c.get();
        if (!raw) return raw;
        // Made as a T or as something derived from it: only its own type tells which passes.
        if (typeid(*raw) == typeid(T)) MarkPasses<T>(raw);
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && t->alive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && t->alive()) out.push_back(t);
        return out;
    }
    // `c` as a T, or null. A final class has no subclasses, so its own type is the only one that
    // matches: told by comparing types, without the cast's walk through the class tree (lookups
    // of the game's final components run every frame).
    template <class T, class C>
    static T* As(C* c) {
        if constexpr (std::is_final_v<T>)
            return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    // Searches this object, then its descendants depth first; inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* parentObject() const;
    // Build index of the scene the object belongs to; -1 for objects kept across scene loads.
    int scene() const { return scene_; }
    // True between Destroy() and the end of the frame.
    bool destroying() const { return destroying_; }

private:
    friend class World;
    friend class Transform;
    // The transform was moved under another parent (or none): activity and build state follow it.
    void OnParentChanged();
    friend GameObject* NewGameObject(std::string, Transform*);
    friend void DontDestroyOnLoad(GameObject*);
    void Attach(std::unique_ptr<Component> c);
    // Tells the world which per-frame passes a component of exactly type T can need.
    template <class T>
    static void MarkPasses(Component* c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject()->CollectInChildren(out, includeInactive);
    }
    void RefreshActive(bool parentActive);

    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool building_ = false;  // inside a template or scene build: hooks wait for its end
    int scene_ = 0;
};

}  // namespace rs
