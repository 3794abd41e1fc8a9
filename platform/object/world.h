#pragma once
// The world: every live game object, creation from templates, destruction, lookup by tag, and
// the per-frame passes over components. One world per process; tests reset it between cases.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"

namespace rs {

// A template builds an object tree at the origin and returns its root.
using Template = std::function<GameObject*()>;

// A new empty object, active, in the current scene; under `parent` if given (local pose zero).
GameObject* NewGameObject(std::string name, Transform* parent = nullptr);
// Builds `tmpl`, places its root at `position`/`rotation` (world), then runs Awake and OnEnable
// of the whole tree. Returns null if the template returns null.
Ref<GameObject> Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);
// Destroys the object and its children at the end of the frame (Refs read null from then).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys after `delay` seconds of scaled time.
void Destroy(GameObject* object, float delay);
// Destroys now: OnDisable and OnDestroy run before this returns and Refs read null at once;
// the memory is reclaimed at the end of the frame, so a caller inside the object's own hooks
// may finish its call.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Marks an object the player needs (a tool that other objects carry for a while): it never goes
// down with another. When Destroy or DestroyImmediate is called on one of its ancestors,
// `rescue` runs first (it should move the object somewhere safe); if the object is still inside
// the doomed tree afterwards, it is moved to the top level, keeping its world pose. Destroying
// the object itself, unloading its scene and World::Reset take it like any other.
void KeepWhenParentDestroyed(GameObject* object, std::function<void()> rescue = {});
// Keeps the object (a root) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
// For services that keep work on a component's behalf (routines, delayed calls): `hook` hears
// each time a component stops running, because it was disabled or its object deactivated
// (`destroyed` false) or because it is being destroyed (true). Hooks stay across Reset.
using ComponentStoppedHook = void (*)(Component* component, bool destroyed);
void AddComponentStoppedHook(ComponentStoppedHook hook);
// The first active object with `tag`, or null; all of them.
GameObject* FindWithTag(const std::string& tag);
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
// The first active object named `name`, or null.
GameObject* FindByName(const std::string& name);
// Every live object (active or not), roots and children alike, in creation order.
const std::vector<std::unique_ptr<GameObject>>& AllObjects();

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto& o : AllObjects())
        if (o->alive() && !o->destroying() && (includeInactive || o->activeInHierarchy()))
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& o : AllObjects())
        if (o->alive() && !o->destroying() && (includeInactive || o->activeInHierarchy()))
            for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

// While a BuildScope is open, new objects and components get no hooks; when the outermost scope
// closes, every object built inside it is awoken and enabled (parents first).
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

class World {
public:
    static World& Get();

    // Destroys every object and forgets all state (tests, shutdown).
    void Reset();
    // The frame's component passes; called by the loop.
    void UpdatePass();
    void LateUpdatePass();
    // Ends the frame: deferred destroys, then frees the memory of everything destroyed.
    void FlushDestroyed();
    // Destroys every object of `scene` that is not kept across loads.
    void DestroyScene(int scene);
    // Scene that new objects belong to.
    int currentScene = 0;
    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objectsForLookup() const { return objects_; }
    // Every object with `tag` (alive or not, active or not), in the order of objectsForLookup;
    // kept from one call to the next until an object comes or goes or a tag is assigned.
    const std::vector<GameObject*>& Tagged(const std::string& tag);

private:
    friend class GameObject;
    friend class Component;
    struct TagList {
        uint64_t objects = ~0ull, edits = ~0ull;  // what the list was made from
        std::vector<GameObject*> list;
    };
    std::unordered_map<std::string, TagList> tagged_;
    uint64_t objectsVersion_ = 0;  // moves on whenever objects_ gains or loses an object
    friend class BuildScope;
    friend GameObject* NewGameObject(std::string, Transform*);
    friend void Destroy(GameObject*, float);
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend void DontDestroyOnLoad(GameObject*);
    friend void KeepWhenParentDestroyed(GameObject*, std::function<void()>);
    friend void AddComponentStoppedHook(ComponentStoppedHook);

    void Adopt(std::unique_ptr<GameObject> o);
    // Runs the hooks the component's state now calls for (Awake, OnEnable, OnDisable).
    void SyncComponent(Component* c);
    void OnAttached(Component* c);
    void DestroyNow(GameObject* o);
    void DestroyNow(Component* c);
    bool building() const { return buildDepth_ > 0; }
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    void Stopped(Component* c, bool destroyed);
    void MarkDestroying(GameObject* o);
    void RescueKept(GameObject* doomed);
    void DropDeadBehaviours();
    void Release(GameObject* o);
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> behaviours_;      // Start and Update
    std::vector<Ref<Component>> lateBehaviours_;  // LateUpdate
    // Each pass sorted by update order (stable). Components added while a pass runs wait here.
    std::vector<Ref<Component>> pendingBehaviours_;
    std::vector<Ref<Component>> pendingLateBehaviours_;
    bool passing_ = false;
    void Enlist(std::vector<Ref<Component>>& pass, Component* c);
    void EnlistPending();
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<GameObject>> built_;
    struct Timed {
        Ref<GameObject> object;
        float at;
    };
    std::vector<Timed> timedDestroys_;
    struct Kept {
        Ref<GameObject> object;
        std::function<void()> rescue;
    };
    std::vector<Kept> kept_;
    std::vector<ComponentStoppedHook> stoppedHooks_;
    int buildDepth_ = 0;
    bool deadComponents_ = false;
    bool deadObjects_ = false;
};

}  // namespace rs
