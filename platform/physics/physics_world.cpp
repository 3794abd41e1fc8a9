#include "platform/physics/physics_world.h"

// How the physics service behaves, in full (physics.h lists it one line a rule).
//
// Stepping. Physics runs at the loop's Slot::Physics (before the nav update): the
// scaled frame time (Time::deltaTime) is added to an accumulator and spent in fixed steps of
// `fixedDeltaTime`, at most `maxSubSteps` per frame (time beyond that is dropped, so one long
// frame does not snowball). At time scale 0 nothing steps and no events are sent. The service
// installs itself the first time a collider or body is enabled (or Install() is called);
// Loop::Reset() forgets every pair, body and the accumulator but keeps the settings below.
//
// One step: kinematic moves (MovePosition) are applied; dynamic bodies get gravity and drag,
// are stopped by what they touch, and move; then every pair of colliders is compared with the
// step before and the events go out. Queries between steps see colliders where their objects
// stand at the time of the query.
//
// Who meets whom. Two enabled colliders on active objects meet when they are on different
// objects, not moved by the same Rigidbody, and their layers collide (IgnoreLayerCollision).
//  - Trigger events: at least one of the two is a trigger. No Rigidbody is needed on either:
//    anything that is inside a volume is reported, whether it moves by a body, a nav agent, a
//    tween or plain transform code. Two triggers meet too.
//  - Collision events: both solid, touching (gap under 1 cm), and at least one has a Rigidbody
//    (kinematic counts). Only dynamic bodies are pushed apart.
//
// Events, to every enabled component on the collider's object and, when the collider's body
// sits on another object (a parent), on the body's object as well; both sides of a pair hear
// them, each getting the other side's collider (and through it the tag):
//  - OnTriggerEnter(other) in the step the two start to overlap;
//  - OnTriggerStay(other) in every later step while they still overlap;
//  - OnTriggerExit(other) in the step they stop overlapping;
//  - OnCollisionEnter(collision) in the step two solid colliders start touching.
// Exits go out before enters, enters before stays. A component disabled or destroyed by an
// earlier handler in the same step hears nothing more.
//
// Leaving without moving. A collider that stops being enabled-and-active (its component
// disabled, its object deactivated or destroyed) leaves every pair at once, from its OnDisable;
// nothing dangles and nothing is ever called on a destroyed object:
//  - during a frame (any game code, deferred destroys at the end of the frame), the other side
//    gets OnTriggerExit(that collider) right then, while that collider still exists; the leaving
//    side hears nothing (its components are going down too — except, when only the collider
//    component is disabled, the rest of its object hears OnTriggerExit as well);
//  - outside a frame (scene switch, Loop::Reset, a test's own code), the exit is delivered at
//    the start of the next step, and only if both colliders still exist — so a collider
//    destroyed there sends nothing.
// Objects waiting for a deferred Destroy still count as present until the end of the frame, but
// their own components get no more physics events.

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"

namespace rs {

using namespace physics_tuning;

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
int LayerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

}  // namespace

// ---- registry ----

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may still call in while statics are torn down at exit.
    static PhysicsWorld* world = new PhysicsWorld;
    return *world;
}

PhysicsWorld::PhysicsWorld() { ResetLayerMatrix(); }

void PhysicsWorld::Install() {
    if (installed_) return;
    installed_ = true;
    Loop::AddHook(Slot::Physics, [] { PhysicsWorld::Get().FrameHook(); });
    Loop::AddResetHook([] { PhysicsWorld::Get().Reset(); });
}

void PhysicsWorld::Add(Collider* c) {
    Install();
    if (c->slot_ >= 0) return;
    c->slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->serial_ = nextSerial_++;
    c->stepVersion_ = kNever;  // new to the world: counts as changed at the next step
    c->body_ = nullptr;
    c->bodyUnknown_ = true;
    joined_.push_back(c);
    Note(c);
    c->transform()->AddWatcher(c);
    c->Refresh();
    grid_.Place(c, c->shape_.bounds, c->built_ && c->valid_);
}

void PhysicsWorld::Unpend(Collider* c) {
    if (c->pendingAt_ < 0) return;
    size_t i = static_cast<size_t>(c->pendingAt_);
    pending_[i] = pending_.back();
    pending_[i]->pendingAt_ = static_cast<int>(i);
    pending_.pop_back();
    c->pendingAt_ = -1;
}

void PhysicsWorld::PendAll() {
    fieldEditsSeen_ = shapeFieldEdits;
    layerEditsSeen_ = ObjectLayer::edits;
    meshEditsSeen_ = MeshData::edits;
    for (Collider* c : colliders_) MarkPending(c);
}

void PhysicsWorld::BodyChanged(Collider* c) {
    ++c->version_;
    grid_.Touch(c);
    Note(c);
}

void Collider::TransformMoved() { PhysicsWorld::Get().MarkPending(this); }

void PhysicsWorld::Remove(Collider* c) {
    if (c->slot_ < 0) return;
    if (c->built_ && c->valid_) removedBounds_.push_back(c->shape_.bounds);
    grid_.Take(c);
    Unpend(c);
    c->transform()->RemoveWatcher(c);
    size_t s = static_cast<size_t>(c->slot_);
    colliders_[s] = colliders_.back();
    colliders_[s]->slot_ = static_cast<int>(s);
    // The last collider took its place, ahead of others now: an order change near it.
    if (colliders_[s] != c) grid_.Touch(colliders_[s]);
    colliders_.pop_back();
    auto drop = [c](std::vector<Collider*>& v) { v.erase(std::remove(v.begin(), v.end(), c), v.end()); };
    if (c->noted_) drop(sinceStep_);
    if (c->changed_) drop(stepChanged_);
    if (c->bodyUnknown_) drop(joined_);
    c->noted_ = c->changed_ = false;
    c->slot_ = -1;
    c->body_ = nullptr;
    EndPairsOf(c);
}

void PhysicsWorld::Add(Rigidbody* b) {
    Install();
    if (b->slot_ >= 0) return;
    ++bodyChanges_;
    b->slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    b->sleeping_ = false;
    b->stillTime_ = 0;
    b->hasLastPosition_ = false;
    b->moveVelocity_ = {};
    b->leftVelocity_ = b->velocity;
    b->leftAngular_ = b->angularVelocity;
    b->leftKinematic_ = b->isKinematic;
    b->leftGravity_ = b->useGravity;
}

void PhysicsWorld::Remove(Rigidbody* b) {
    if (b->slot_ < 0) return;
    ++bodyChanges_;
    size_t s = static_cast<size_t>(b->slot_);
    bodies_[s] = bodies_.back();
    bodies_[s]->slot_ = static_cast<int>(s);
    bodies_.pop_back();
    b->slot_ = -1;
    b->solver_ = -1;
    // Its colliders now belong to another body or none; the next step looks again.
    for (Collider* c : colliders_)
        if (c->body_ == b) {
            c->body_ = nullptr;
            BodyChanged(c);
        }
}

Rigidbody* PhysicsWorld::FindBody(const Collider* c) {
    for (const GameObject* g = c->gameObject(); g; g = g->parentObject())
        for (auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->alive() && rb->slot_ >= 0) return rb;
    return nullptr;
}

bool PhysicsWorld::LayersMeet(int a, int b) const {
    return (layerMeets_[LayerIndex(a)] >> LayerIndex(b)) & 1u;
}

void PhysicsWorld::SetLayersMeet(int a, int b, bool meet) {
    a = LayerIndex(a);
    b = LayerIndex(b);
    if (meet) {
        layerMeets_[a] |= 1u << b;
        layerMeets_[b] |= 1u << a;
    } else {
        layerMeets_[a] &= ~(1u << b);
        layerMeets_[b] &= ~(1u << a);
    }
    matrixChanged_ = true;
}

void PhysicsWorld::ResetLayerMatrix() {
    for (auto& m : layerMeets_) m = ~0u;
    matrixChanged_ = true;
}

void PhysicsWorld::Reset() {
    pairs_.clear();
    pairIndex_.clear();
    queuedExits_.clear();
    removedBounds_.clear();
    accumulator_ = 0;
    steps_ = 0;
}

uint64_t PhysicsWorld::Key(const Collider* a, const Collider* b) {
    uint64_t x = a->serial_, y = b->serial_;
    return x < y ? (x << 32 | y) : (y << 32 | x);
}

bool PhysicsWorld::Meet(const Collider* a, const Collider* b) const {
    if (a->gameObject() == b->gameObject()) return false;
    if (a->body_ && a->body_ == b->body_) return false;
    return LayersMeet(a->gameObject()->layer, b->gameObject()->layer);
}

Vec3 PhysicsWorld::VelocityOf(const Collider* c) const {
    Rigidbody* b = c->body_;
    if (!b) return {};
    return b->isKinematic ? b->moveVelocity_ : b->impactVelocity_;
}

// ---- stepping ----

void PhysicsWorld::FrameHook() {
    if (!Physics::autoSimulation) {
        accumulator_ = 0;
        return;
    }
    float fixed = Physics::fixedDeltaTime;
    if (!(fixed >= 1e-4f && fixed <= 1.0f)) {
        if (!warnedStep_) LogWarning("physics: fixedDeltaTime must be between 0.0001 and 1 s; using 0.02");
        warnedStep_ = true;
        fixed = 0.02f;
    }
    accumulator_ += Time::deltaTime;
    int most = std::max(1, Physics::maxSubSteps);
    for (int n = 0; n < most && accumulator_ + 1e-9 >= fixed; ++n) {
        Step(fixed);
        accumulator_ -= fixed;
    }
    // Time the cap did not let us spend is dropped, so a stall does not snowball.
    if (accumulator_ >= fixed) accumulator_ = std::fmod(accumulator_, static_cast<double>(fixed));
    if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    ++steps_;
    if (!queuedExits_.empty()) {
        std::vector<Event> q;
        q.swap(queuedExits_);
        for (auto& e : q) Dispatch(e);
    }
    ApplyMoves(dt);
    SyncColliders(dt);
    WakeSleepers();
    Dynamics(dt);
    removedBounds_.clear();
    // What the step leaves behind: a difference at the next step means code changed it.
    for (Rigidbody* b : bodies_) {
        b->leftVelocity_ = b->velocity;
        b->leftAngular_ = b->angularVelocity;
        b->leftKinematic_ = b->isKinematic;
        b->leftGravity_ = b->useGravity;
    }
    UpdatePairs();
    std::vector<Event> events;
    events.swap(events_);
    for (auto& e : events) Dispatch(e);
    events.clear();
    if (events_.empty()) events_.swap(events);  // keep the capacity
}

void PhysicsWorld::ApplyMoves(float dt) {
    for (Rigidbody* b : bodies_) {
        Transform* t = b->transform();
        if (b->hasTarget_) {
            if (Finite(b->targetPosition_)) t->SetPosition(b->targetPosition_);
            b->hasTarget_ = false;
            if (!b->isKinematic) b->WakeUp();
        }
        if (b->hasTargetRotation_) {
            t->SetRotation(b->targetRotation_);
            b->hasTargetRotation_ = false;
            if (!b->isKinematic) b->WakeUp();
        }
        Vec3 p = t->position();
        b->moveVelocity_ = b->hasLastPosition_ ? (p - b->lastPosition_) / dt : Vec3{};
        b->lastPosition_ = p;
        b->hasLastPosition_ = true;
        if (b->isKinematic) b->pendingVelocity_ = {};
    }
}

void PhysicsWorld::SyncColliders(float) {
    // The body moving each collider: the nearest object up its parent chain that has one. It
    // is looked for again only when bodies came or went, a parent changed or colliders joined.
    const bool look = bodiesFor_ != bodyChanges_ || parentsFor_ != Transform::parentChanges;
    bodiesFor_ = bodyChanges_;
    parentsFor_ = Transform::parentChanges;
    if (look) {
        bodyOf_.clear();
        for (Rigidbody* b : bodies_) bodyOf_.emplace_back(b->gameObject(), b);
        std::sort(bodyOf_.begin(), bodyOf_.end(), [](auto& x, auto& y) { return x.first < y.first; });
    }
    auto bodyFor = [&](const Collider* c) -> Rigidbody* {
        for (const GameObject* g = c->gameObject(); g && !bodyOf_.empty(); g = g->parentObject()) {
            auto it = std::lower_bound(bodyOf_.begin(), bodyOf_.end(), g, [](auto& e, const GameObject* k) { return e.first < k; });
            if (it != bodyOf_.end() && it->first == g) return it->second;
        }
        return nullptr;
    };
    // Only colliders whose transform moved can need a rebuild; only those that joined (or all,
    // after a change of bodies or parents) need their body looked for.
    RefreshPending();
    auto find = [&](Collider* c) {
        c->bodyUnknown_ = false;
        Rigidbody* body = bodyFor(c);
        if (body != c->body_) {
            c->body_ = body;
            BodyChanged(c);  // who moves it changed: its pairs are looked at again
        }
    };
    if (look) {
        for (Collider* c : colliders_) find(c);
    } else {
        std::sort(joined_.begin(), joined_.end(), [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
        for (Collider* c : joined_) find(c);
    }
    joined_.clear();
    // A shape only turns bad in a rebuild, and a rebuilt collider is in sinceStep_.
    std::sort(sinceStep_.begin(), sinceStep_.end(), [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
    for (Collider* c : sinceStep_) {
        if (!c->valid_ && !c->warned_) {
            LogWarning("physics: the collider on \"" + c->gameObject()->name +
                       "\" has a shape that is not a finite number; it is left out until fixed");
            c->warned_ = true;
        }
    }
}

void PhysicsWorld::WakeSleepers() {
    bool anySleeping = false;
    for (Rigidbody* b : bodies_) anySleeping |= b->sleeping_;
    if (!anySleeping) return;
    // Places where something moved, changed or left since the last step.
    std::vector<Bounds> changed = removedBounds_;
    for (Collider* c : sinceStep_) {
        if (c->version_ == c->stepVersion_ || !c->valid_) continue;
        changed.push_back(c->shape_.bounds);
        if (c->stepVersion_ != kNever) changed.push_back(c->stepBounds_);
    }
    for (Rigidbody* b : bodies_) {
        if (!b->sleeping_) continue;
        bool wake = !(b->velocity == b->leftVelocity_) || !(b->angularVelocity == b->leftAngular_) ||
                    b->isKinematic != b->leftKinematic_ || b->useGravity != b->leftGravity_ ||
                    !(b->pendingVelocity_ == Vec3{});
        for (size_t i = 0; !wake && i < colliders_.size(); ++i) {
            Collider* c = colliders_[i];
            if (c->body_ != b || !c->valid_) continue;
            Bounds near = c->shape_.bounds.Expanded(0.05f);
            for (const Bounds& box : changed)
                if (near.Intersects(box)) wake = true;
        }
        if (wake) b->WakeUp();
    }
}

}  // namespace rs
