/*
 * Owns the scene objects and drives their components from creation to release. New objects enter
 * through Adopt() and components through OnAttached(), which places them in the update passes;
 * SyncComponent() then calls Awake, OnEnable and OnDisable as the flags require, or EndBuild() has
 * it done once a build is complete. Destroy() only marks and queues, while DestroyNow() runs the
 * final hooks and makes Refs read null. Memory is given back later, in FlushDestroyed(), so a raw
 * pointer held across a hook can still be asked whether its object is alive().
 */
#include "platform/object/world.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/loop/time.h"

namespace rs {

World& World::Get() {
    static World world;
    return world;
}

// ---- creation ----

GameObject* NewGameObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    World& w = World::Get();
    raw->scene_ = w.currentScene;
    // Set before the object is parented or given components, so that no hook runs on it until the
    // outermost build ends.
    raw->building_ = w.building();
    w.Adopt(std::move(obj));
    if (parent) {
        // The parent's scene wins over the current one: a child made under an object kept across
        // loads gets -1 as well. Its local pose is left as it is, so it moves with the parent.
        raw->scene_ = parent->gameObject()->scene();
        raw->transform()->SetParent(parent, false);
    }
    return raw;
}

void World::Adopt(std::unique_ptr<GameObject> o) {
    GameObject* raw = o.get();
    objects_.push_back(std::move(o));
    // Tagged() compares this number to tell whether its cached lists still cover the current
    // objects.
    ++objectsVersion_;
    if (building()) built_.push_back(raw);
}

void World::OnAttached(Component* c) {
    // A component without the hooks of a pass would only be dropped from it after its first
    // frame: it is left out at once, so inactive ones do not wait in the passes for ever.
    if (!c->skipsUpdatePass_) Enlist(passing_ ? pendingBehaviours_ : behaviours_, c);
    if (!c->skipsLatePass_) Enlist(passing_ ? pendingLateBehaviours_ : lateBehaviours_, c);
    // During a build this is left to EndBuild(), when the whole tree and its fields are in place.
    if (!c->owner_->building_) SyncComponent(c);
}

void World::Enlist(std::vector<Ref<Component>>& pass, Component* c) {
    // After every component of the same or a lower order: with one order for all, the order
    // they were added in.
    int order = c->updateOrder_;
    auto at = pass.end();
    // Appending is the usual case and needs no search. With live entries of order 0, 0 and 10, a
    // new 10 goes at the end, while a new 5 is placed before the 10.
    if (!pass.empty() && (!pass.back() || pass.back()->updateOrder_ > order))
        at = std::upper_bound(pass.begin(), pass.end(), order,
                              [](int o, const Ref<Component>& r) { return r && o < r->updateOrder_; });
    pass.insert(at, Ref<Component>(c));
}

void World::EnlistPending() {
    // Components added during a pass join the passes once it is over (the pass's own places
    // must not move under it); they wait for the next frame as they always did.
    auto pending = std::move(pendingBehaviours_);
    auto pendingLate = std::move(pendingLateBehaviours_);
    pendingBehaviours_.clear();
    pendingLateBehaviours_.clear();
    // A component destroyed before the pass ended reads null here and does not join.
    for (auto& r : pending)
        if (Component* c = r.get()) Enlist(behaviours_, c);
    for (auto& r : pendingLate)
        if (Component* c = r.get()) Enlist(lateBehaviours_, c);
}

// Brings a component in line with its own enabled flag and its object's activity. It may be called
// repeatedly: awoken_ limits Awake to one call, and live_ lets OnEnable and OnDisable run only on
// a change.
void World::SyncComponent(Component* c) {
    if (!c->alive() || c->destroying_) return;
    GameObject* o = c->owner_;
    if (o->building_) return;
    if (o->activeInHierarchy_ && !c->awoken_) {
        // The flag is set before the hook, so a nested call made from inside Awake does not wake
        // the component again. live_ below follows the same order.
        c->awoken_ = true;
        c->Awake();
        // Awake may destroy its own component or object, and OnEnable must not follow then.
        if (!c->alive() || c->destroying_) return;
    }
    bool want = c->enabled_ && o->activeInHierarchy_ && c->awoken_ && !o->destroying_;
    if (want && !c->live_) {
        c->live_ = true;
        c->OnEnable();
    } else if (!want && c->live_) {
        c->live_ = false;
        c->OnDisable();
        // False tells the hooks that the component is merely disabled and may come back; the
        // destruction paths pass true.
        Stopped(c, false);
    }
}

void AddComponentStoppedHook(ComponentStoppedHook hook) {
    if (hook) World::Get().stoppedHooks_.push_back(hook);
}

void World::Stopped(Component* c, bool destroyed) {
    for (ComponentStoppedHook hook : stoppedHooks_) hook(c, destroyed);
}

void World::EndBuild() {
    // Nested builds only count down: the inner of two scopes goes from 2 to 1 and returns, and the
    // outer one wakes everything.
    if (--buildDepth_ > 0) return;
    // Awake the whole batch parents first; hooks may build more objects, which queue up behind.
    for (size_t i = 0; i < built_.size(); ++i) {
        // Flags are cleared for the whole batch before any hook runs, because SyncComponent()
        // ignores an object that is still building and an early Awake may activate a later one.
        GameObject* o = built_[i].get();
        if (o) o->building_ = false;
    }
    std::vector<Ref<GameObject>> batch;
    // built_ is empty before the first hook, so a build opened inside a hook collects and wakes
    // its own batch.
    batch.swap(built_);
    for (auto& ref : batch) {
        GameObject* o = ref.get();
        if (!o || o->destroying_) continue;
        GameObject* p = o->parentObject();
        bool parentActive = p ? p->activeInHierarchy_ : true;
        // Reads the parent's effective flag, which is up to date because a parent made earlier
        // comes earlier in the batch.
        o->activeInHierarchy_ = o->activeSelf_ && parentActive;
        // Goes by index because Awake may add components and so move the vector's storage.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            SyncComponent(c);
            // A hook destroyed the object; its remaining components have already been dealt with.
            if (!ref) break;
        }
    }
}

BuildScope::BuildScope() { World::Get().BeginBuild(); }
BuildScope::~BuildScope() { World::Get().EndBuild(); }

Ref<GameObject> Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    if (!tmpl) return nullptr;
    Ref<GameObject> root;
    {
        // The scope closes before the return, so Awake and OnEnable have run by then. The result
        // is a Ref because one of them may have destroyed the new object, and the caller then gets
        // null.
        BuildScope scope;
        GameObject* r = tmpl();
        if (!r) return nullptr;
        if (parent) r->transform()->SetParent(parent, false);
        // Position and rotation are in world space, so they are set after parenting, and before
        // the scope ends so that Awake sees the final pose.
        r->transform()->SetPosition(position);
        r->transform()->SetRotation(rotation);
        root = r;
    }
    return root;
}

// ---- destruction ----

void World::MarkDestroying(GameObject* o) {
    o->destroying_ = true;
    for (Transform* c : o->transform()->children()) MarkDestroying(c->gameObject());
}

void KeepWhenParentDestroyed(GameObject* object, std::function<void()> rescue) {
    if (!object || !object->alive()) return;
    auto& kept = World::Get().kept_;
    // An object has at most one entry: registering it again replaces the earlier rescue. Entries
    // of destroyed objects are dropped on the way.
    std::erase_if(kept, [object](const World::Kept& k) { return !k.object || k.object.get() == object; });
    kept.push_back({object, std::move(rescue)});
}

void World::RescueKept(GameObject* doomed) {
    if (kept_.empty()) return;
    std::erase_if(kept_, [](const Kept& k) { return !k.object; });
    // Copy: a rescue may mark further objects.
    std::vector<Kept> kept = kept_;
    for (Kept& k : kept) {
        GameObject* o = k.object.get();
        if (!o || o == doomed || o->destroying() || !o->transform()->IsChildOf(doomed->transform())) continue;
        // The callback has the first chance to move the object elsewhere. If it is still below the
        // doomed one afterwards, it becomes a root and keeps its world pose.
        if (k.rescue) k.rescue();
        if (k.object && o->transform()->IsChildOf(doomed->transform())) o->transform()->SetParent(nullptr, true);
    }
}

void Destroy(GameObject* object) {
    if (!object || !object->alive() || object->destroying()) return;
    World& w = World::Get();
    // Must come before the marking, since RescueKept() passes over objects already marked as
    // destroying.
    w.RescueKept(object);
    w.MarkDestroying(object);
    w.destroyQueue_.push_back(object);
}

void Destroy(GameObject* object, float delay) {
    if (!object || !object->alive()) return;
    if (delay <= 0) return Destroy(object);
    // Until the time comes the object is not marked, so lookups still find it. At time 10 with a
    // delay of 0.5, it goes in the first flush where the time has reached 10.5.
    World::Get().timedDestroys_.push_back({object, Time::time + delay});
}

void Destroy(Component* component) {
    if (!component || !component->alive() || component->destroying_) return;
    // SyncComponent() ignores the component from here on, but live_ is untouched, so a running one
    // is still updated until the flush disables it.
    component->destroying_ = true;
    World::Get().componentDestroyQueue_.push_back(component);
}

void DestroyImmediate(GameObject* object) {
    if (!object || !object->alive()) return;
    // An object already marked had its kept descendants rescued when Destroy() was called on it or
    // on an ancestor.
    if (!object->destroying()) World::Get().RescueKept(object);
    World::Get().DestroyNow(object);
}

void DestroyImmediate(Component* component) {
    if (!component || !component->alive()) return;
    World::Get().DestroyNow(component);
}

void World::DestroyNow(Component* c) {
    if (!c->alive()) return;
    c->destroying_ = true;
    if (c->live_) {
        c->live_ = false;
        c->OnDisable();
    }
    Stopped(c, true);
    // A component that was never awoken, such as one on an object that was never active, gets no
    // OnDestroy.
    if (c->awoken_) c->OnDestroy();
    Stopped(c, true);  // anything OnDestroy started
    c->ReleaseSlot();
    deadComponents_ = true;
}

void World::DestroyNow(GameObject* o) {
    if (!o->alive()) return;
    MarkDestroying(o);
    // Stop everything in the subtree first (OnDisable), then OnDestroy, children before parents.
    std::vector<GameObject*> subtree;
    // Lists parents before children: A with children B and C gives A, B, C. Walking it backwards
    // below yields C, B, A.
    auto collect = [&](auto& self, GameObject* g) -> void {
        subtree.push_back(g);
        for (Transform* t : g->transform()->children()) self(self, t->gameObject());
    };
    collect(collect, o);
    for (GameObject* g : subtree) {
        // Cleared before the hooks, so a SyncComponent() call made from one cannot wake or enable
        // anything on this object.
        g->activeInHierarchy_ = false;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->alive() && c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
            if (c->alive()) Stopped(c, true);
        }
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (!c->alive()) continue;
            c->destroying_ = true;
            if (c->awoken_) c->OnDestroy();
            Stopped(c, true);
            c->ReleaseSlot();
        }
    }
    // Detach the root so a surviving parent no longer lists it, then free the slots.
    o->transform()->LeaveParent();
    // Slots are freed only after the last OnDestroy, so those hooks can still reach the subtree's
    // objects through Refs.
    for (GameObject* g : subtree) Release(g);
    deadObjects_ = true;
}

void World::Release(GameObject* o) { o->ReleaseSlot(); }

void World::DropDeadBehaviours() {
    auto dead = [](const Ref<Component>& r) { return !r; };
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), dead), behaviours_.end());
    lateBehaviours_.erase(std::remove_if(lateBehaviours_.begin(), lateBehaviours_.end(), dead), lateBehaviours_.end());
}

void World::FlushDestroyed() {
    // Timed destroys that are due.
    if (!timedDestroys_.empty()) {
        std::vector<Timed> keep;
        for (auto& t : timedDestroys_) {
            if (!t.object) continue;
            // A due object is queued here and destroyed by the loop below in the same flush.
            if (Time::time >= t.at)
                Destroy(t.object.get());
            else
                keep.push_back(t);
        }
        timedDestroys_.swap(keep);
    }
    // Deferred destroys; a hook may queue more, so loop until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> cq;
        // The queue is swapped out first, so requests made by hooks land in an empty one and are
        // handled on the next round.
        cq.swap(componentDestroyQueue_);
        for (auto& r : cq)
            if (Component* c = r.get()) DestroyNow(c);
        std::vector<Ref<GameObject>> q;
        q.swap(destroyQueue_);
        for (auto& r : q)
            if (GameObject* g = r.get()) DestroyNow(g);
    }
    if (deadComponents_) {
        deadComponents_ = false;
        for (auto& o : objects_) {
            auto& cs = o->components_;
            cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return !c->alive(); }), cs.end());
        }
        DropDeadBehaviours();
    }
    if (deadObjects_) {
        deadObjects_ = false;
        // Move the dead out first: their destructors must not run while objects_ is being edited.
        std::vector<std::unique_ptr<GameObject>> dead;
        // Stable, so the survivors keep their order of creation, which decides what FindWithTag()
        // and FindByName() return when several objects fit.
        auto mid = std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return o->alive(); });
        for (auto it = mid; it != objects_.end(); ++it) dead.push_back(std::move(*it));
        objects_.erase(mid, objects_.end());
        // Moved on before the memory goes, so a tag list that still holds these pointers is
        // rebuilt before its next use.
        ++objectsVersion_;
        DropDeadBehaviours();
        dead.clear();
    }
}

void World::DestroyScene(int scene) {
    // Roots are gathered first because hooks may add to objects_ during the destruction.
    // RescueKept() is not called here, so kept objects go down with their root.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->alive() && o->scene_ == scene && !o->transform()->parent()) roots.push_back(o.get());
    for (GameObject* r : roots)
        if (r->alive()) DestroyNow(r);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform()->root();
    auto mark = [](auto& self, GameObject* g) -> void {
        // -1 is no build index, so DestroyScene() passes the tree over when a scene is unloaded.
        // The marking starts at the root because only roots are compared there.
        g->scene_ = -1;
        for (Transform* c : g->transform()->children()) self(self, c->gameObject());
    };
    mark(mark, root->gameObject());
}

// ---- passes ----

void World::UpdatePass() {
    // While this is set, OnAttached() sends new components to the pending lists, so behaviours_
    // does not move under the loop.
    passing_ = true;
    size_t n = behaviours_.size();  // components added during the pass wait for the next frame
    bool dropped = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i].get();
        if (!c || !c->live_) continue;
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            // Start may have destroyed or disabled the component, and Update must not follow.
            if (!c->alive() || !c->live_) continue;
        }
        c->Update();
        dropped |= c->noUpdate_;
    }
    if (dropped) {
        // Started components without an Update of their own leave the pass for good.
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                         [](auto& r) {
                                             Component* c = r.get();
                                             // One that has not started stays even without an
                                             // Update, because this pass is also what calls Start.
                                             return !c || (c->noUpdate_ && c->started_);
                                         }),
                          behaviours_.end());
    }
    passing_ = false;
    EnlistPending();
}

void World::LateUpdatePass() {
    passing_ = true;
    size_t n = lateBehaviours_.size();
    bool dropped = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateBehaviours_[i].get();
        // A component added during the update pass is already listed here but has not started, so
        // its first LateUpdate waits until Start has run in the next frame.
        if (c && c->live_ && c->started_) {
            c->LateUpdate();
            dropped |= c->noLateUpdate_;
        }
    }
    if (dropped)
        lateBehaviours_.erase(std::remove_if(lateBehaviours_.begin(), lateBehaviours_.end(),
                                             [](auto& r) {
                                                 Component* c = r.get();
                                                 return !c || c->noLateUpdate_;
                                             }),
                              lateBehaviours_.end());
    passing_ = false;
    EnlistPending();
}

void World::Reset() {
    for (auto& o : objects_)
        if (o->alive() && !o->transform()->parent()) DestroyNow(o.get());
    // Hooks run above may have queued more work. With the queues emptied, the flush has nothing
    // left to destroy and just releases memory.
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    timedDestroys_.clear();
    kept_.clear();
    FlushDestroyed();
    objects_.clear();
    // Counts on instead of returning to zero, so tag lists cached before the reset cannot pass for
    // current.
    ++objectsVersion_;
    behaviours_.clear();
    lateBehaviours_.clear();
    pendingBehaviours_.clear();
    pendingLateBehaviours_.clear();
    built_.clear();
    buildDepth_ = 0;
    currentScene = 0;
}

// ---- lookup ----

const std::vector<GameObject*>& World::Tagged(const std::string& tag) {
    TagList& t = tagged_[tag];
    // The list is rebuilt when the set of objects or any tag has changed. Activity and destruction
    // marks do not count, so callers must filter the result themselves.
    if (t.objects != objectsVersion_ || t.edits != ObjectTag::edits) {
        t.list.clear();
        for (auto& o : objects_)
            if (o->tag.str() == tag) t.list.push_back(o.get());
        t.objects = objectsVersion_;
        t.edits = ObjectTag::edits;
    }
    return t.list;
}

GameObject* FindWithTag(const std::string& tag) {
    for (GameObject* o : World::Get().Tagged(tag))
        if (o->alive() && !o->destroying() && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : World::Get().Tagged(tag))
        if (o->alive() && !o->destroying() && o->activeInHierarchy()) out.push_back(o);
    return out;
}

// The name is compared first: it differs for nearly every object (mostly in length alone).

GameObject* FindByName(const std::string& name) {
    for (auto& o : World::Get().objectsForLookup())
        if (o->name == name && o->alive() && !o->destroying() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// Includes inactive objects and destroyed ones not yet flushed, so callers have to check alive()
// and destroying() themselves.
const std::vector<std::unique_ptr<GameObject>>& AllObjects() { return World::Get().objectsForLookup(); }

}  // namespace rs
