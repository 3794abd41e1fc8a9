// Pairs of colliders that touch, and the trigger and collision events they send.
#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/loop/loop.h"

namespace rs {

using namespace physics_tuning;

void PhysicsWorld::UpdatePairs() {
    bool all = matrixChanged_;
    matrixChanged_ = false;
    // What the bodies moved in this step.
    RefreshPending();
    // The colliders whose stamp moved since the last step (all, after a change of the layer
    // matrix), in registry order; the rest are as they were, and so are their pairs.
    for (Collider* c : stepChanged_) c->changed_ = false;
    stepChanged_.clear();
    for (Collider* c : all ? colliders_ : sinceStep_)
        if (all || c->version_ != c->stepVersion_) stepChanged_.push_back(c);
    for (Collider* c : sinceStep_) c->noted_ = false;
    sinceStep_.clear();
    std::sort(stepChanged_.begin(), stepChanged_.end(), [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
    for (Collider* c : stepChanged_) {
        c->changed_ = true;
        c->stepVersion_ = c->version_;
        c->stepBounds_ = c->shape_.bounds;
    }
    // Drop the pairs that ended since the last step.
    if (std::any_of(pairs_.begin(), pairs_.end(), [](const Pair& p) { return !p.alive; })) {
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return !p.alive; }), pairs_.end());
        pairIndex_.clear();
        for (size_t i = 0; i < pairs_.size(); ++i) pairIndex_[pairs_[i].key] = i;
    }
    // Neither moved nor changed: whatever two colliders were to each other, they still are.
    for (Pair& p : pairs_) {
        p.fresh = false;
        Collider *a = p.a.get(), *b = p.b.get();
        p.seen = a && b && !a->changed_ && !b->changed_;
    }

    // Candidates: each changed collider with every collider whose box comes within the contact
    // offset of its own (a pair of two changed ones once, from the first in registry order).
    candidates_.clear();
    for (Collider* ci : stepChanged_) {
        if (!ci->valid_) continue;
        const Bounds bi = ci->shape_.bounds.Expanded(kContactOffset * 0.5f);
        for (Collider* cj : Near(ci->shape_.bounds.Expanded(kContactOffset * 2))) {
            if (cj == ci || !cj->valid_ || (cj->changed_ && cj->slot_ < ci->slot_)) continue;
            if (!bi.Intersects(cj->shape_.bounds.Expanded(kContactOffset * 0.5f))) continue;
            candidates_.emplace_back(std::min(ci->slot_, cj->slot_), std::max(ci->slot_, cj->slot_));
        }
    }
    for (auto [i, j] : candidates_) {
        Collider *ca = colliders_[static_cast<size_t>(i)], *cb = colliders_[static_cast<size_t>(j)];
        bool trigger = ca->isTrigger || cb->isTrigger;
        if (!trigger && !ca->body_ && !cb->body_) continue;
        if (!Meet(ca, cb)) continue;
        auto it = pairIndex_.find(Key(ca, cb));
        Pair* old = it != pairIndex_.end() ? &pairs_[it->second] : nullptr;
        ContactPoint contact;
        bool touching;
        if (trigger) {
            touching = ShapesOverlap(ca->shape_, cb->shape_);
        } else {
            contactScratch_.clear();
            touching = ShapeContacts(ca->shape_, cb->shape_, kContactOffset, contactScratch_);
            if (touching) {
                const ShapeContact* deepest = &contactScratch_[0];
                for (auto& sc : contactScratch_)
                    if (sc.separation < deepest->separation) deepest = &sc;
                contact = {deepest->point, deepest->normal, deepest->separation, ca, cb};
            }
        }
        if (!touching) continue;
        if (old && old->trigger == trigger) {
            old->seen = true;
            continue;
        }
        begins_.push_back({i, j, trigger, contact});
    }
    // Pairs that begin (or turn between trigger and solid) in this step are taken in the order the
    // sweep over every box would give them, so events go out in the same order as ever. It is
    // worked out only when there is an order to keep: two or more at once.
    if (begins_.size() > 1) {
        size_t n = colliders_.size();
        boxes_.resize(n);
        valid_.resize(n);
        active_.resize(n);
        for (size_t k = 0; k < n; ++k) {
            Collider* c = colliders_[k];
            boxes_[k] = c->shape_.bounds.Expanded(kContactOffset * 0.5f);
            valid_[k] = c->valid_;
            active_[k] = c->changed_;
        }
        pairPhase_.Find(boxes_, valid_, active_, sweepOrder_);
        auto place = [&](const Begin& b) {
            auto at = std::find(sweepOrder_.begin(), sweepOrder_.end(), std::make_pair(b.i, b.j));
            return at - sweepOrder_.begin();
        };
        std::stable_sort(begins_.begin(), begins_.end(), [&](const Begin& x, const Begin& y) { return place(x) < place(y); });
    }
    for (const Begin& b : begins_) {
        Collider *ca = colliders_[static_cast<size_t>(b.i)], *cb = colliders_[static_cast<size_t>(b.j)];
        uint64_t key = Key(ca, cb);
        auto it = pairIndex_.find(key);
        Pair* old = it != pairIndex_.end() ? &pairs_[it->second] : nullptr;
        if (old) {
            // It turned from trigger to solid or back: the old kind ends, the new one begins.
            if (old->trigger && (old->enteredA || old->enteredB)) {
                Event e{EventKind::Exit, old->a, old->b, key};
                e.toA = old->enteredA;
                e.toB = old->enteredB;
                events_.push_back(e);
            }
            *old = Pair{};
            old->a = ca;
            old->b = cb;
        } else {
            pairIndex_[key] = pairs_.size();
            pairs_.push_back(Pair{});
            old = &pairs_.back();
            old->a = ca;
            old->b = cb;
        }
        old->key = key;
        old->sa = ca->serial_;
        old->sb = cb->serial_;
        old->trigger = b.trigger;
        old->seen = old->fresh = true;
        old->contact = b.contact;
    }
    begins_.clear();

    // Exits first, then enters, then stays.
    for (Pair& p : pairs_) {
        if (p.alive && !p.seen) EndPair(p, events_);
    }
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (!p.alive || !p.fresh) continue;
        // A collision nobody handles is not worth the trip.
        if (!p.trigger && !Hears(p.a.get(), EventKind::Collision) && !Hears(p.b.get(), EventKind::Collision)) continue;
        Event e{p.trigger ? EventKind::Enter : EventKind::Collision, p.a, p.b, p.key};
        e.index = i;
        if (!p.trigger) {
            e.contact = p.contact;
            if (Collider* a = p.a.get()) e.velocityA = VelocityOf(a);
            if (Collider* b = p.b.get()) e.velocityB = VelocityOf(b);
        }
        events_.push_back(e);
    }
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (!p.alive || p.fresh || !p.trigger || !p.enteredA || !p.enteredB) continue;
        if (!Hears(p.a.get(), EventKind::Stay) && !Hears(p.b.get(), EventKind::Stay)) continue;
        Event e{EventKind::Stay, p.a, p.b, p.key};
        e.index = i;
        events_.push_back(e);
    }
}

void PhysicsWorld::EndPair(Pair& p, std::vector<Event>& exits) {
    p.alive = false;
    pairIndex_.erase(p.key);
    // A trigger pair says goodbye to the sides it said hello to.
    if (!p.trigger || !(p.enteredA || p.enteredB)) return;
    Event e{EventKind::Exit, p.a, p.b, p.key};
    e.toA = p.enteredA;
    e.toB = p.enteredB;
    exits.push_back(e);
}

void PhysicsWorld::EndPairsOf(Collider* c) {
    std::vector<Event> exits;
    for (Pair& p : pairs_) {
        if (p.alive && (p.sa == c->serial_ || p.sb == c->serial_)) EndPair(p, exits);
    }
    if (exits.empty()) return;
    if (Loop::inFrame()) {
        for (auto& e : exits) Dispatch(e);
    } else {
        queuedExits_.insert(queuedExits_.end(), exits.begin(), exits.end());
    }
}

bool PhysicsWorld::PairAlive(const Event& e) const {
    // Pairs are only compacted at the start of UpdatePairs, so the place holds during dispatch.
    return e.index < pairs_.size() && pairs_[e.index].key == e.key && pairs_[e.index].alive;
}

void PhysicsWorld::Dispatch(const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    if (e.kind == EventKind::Exit) {
        if (e.toA) DeliverSide(e, a, b, true);
        if (e.toB && e.a && e.b) DeliverSide(e, b, a, false);
        return;
    }
    if (!a->registered() || !b->registered() || !PairAlive(e)) return;
    if (e.kind == EventKind::Enter) pairs_[e.index].enteredA = true;
    DeliverSide(e, a, b, true);
    if (!e.a || !e.b || !a->registered() || !b->registered() || !PairAlive(e)) return;
    if (e.kind == EventKind::Enter) pairs_[e.index].enteredB = true;
    DeliverSide(e, b, a, false);
}

bool PhysicsWorld::Hears(const Collider* c, EventKind kind) const {
    if (!c) return false;
    const GameObject* objects[2] = {c->gameObject(), c->body_ ? c->body_->gameObject() : nullptr};
    for (const GameObject* g : objects) {
        if (!g) continue;
        for (auto& comp : g->components())
            if (kind == EventKind::Stay ? comp->hearsTriggerStay() : comp->hearsCollisions()) return true;
    }
    return false;
}

void PhysicsWorld::DeliverSide(const Event& e, Collider* self, Collider* other, bool sideA) {
    GameObject* objects[2] = {self->gameObject(), nullptr};
    Rigidbody* body = self->registered() ? self->body_ : FindBody(self);
    if (body && body->gameObject() != objects[0]) objects[1] = body->gameObject();
    Collision collision;
    if (e.kind == EventKind::Collision) {
        collision.collider = other;
        collision.rigidbody = other->body_;
        collision.gameObject = other->gameObject();
        collision.transform = other->transform();
        collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        ContactPoint cp = e.contact;
        if (!sideA) {
            cp.normal = -cp.normal;
        }
        cp.thisCollider = self;
        cp.otherCollider = other;
        collision.contacts.push_back(cp);
    }
    Ref<Collider> selfRef(self), otherRef(other);
    for (GameObject* g : objects) {
        if (!g) continue;
        Ref<GameObject> gref(g);
        // By index: a handler may add components to the object (removal waits for the frame's end).
        for (size_t i = 0; gref && i < g->components().size(); ++i) {
            if (!g->activeInHierarchy() || g->destroying()) break;
            if (!selfRef || !otherRef) return;
            if (e.kind != EventKind::Exit && (!self->registered() || !other->registered())) return;
            Component* c = g->components()[i].get();
            if (!c->alive() || !c->isActiveAndEnabled()) continue;
            if (e.kind == EventKind::Stay && !c->hearsTriggerStay()) continue;
            if (e.kind == EventKind::Collision && !c->hearsCollisions()) continue;
            switch (e.kind) {
                case EventKind::Enter: c->OnTriggerEnter(other); break;
                case EventKind::Stay: c->OnTriggerStay(other); break;
                case EventKind::Exit: c->OnTriggerExit(other); break;
                case EventKind::Collision: c->OnCollisionEnter(collision); break;
            }
        }
    }
}

}  // namespace rs
