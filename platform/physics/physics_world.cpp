#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"

namespace rs {
namespace {

constexpr float kContactOffset = 0.01f;  // solid colliders closer than this touch
constexpr float kSpeculative = 0.02f;  // extra reach of the contacts the solver looks at
constexpr float kSlop = 0.002f;  // overlap left alone, so resting contacts do not jitter
constexpr float kSleepSpeed = 0.05f;  // m/s and rad/s under which a body counts as still
constexpr float kSleepTime = 0.5f;  // seconds still before it sleeps
constexpr float kBounceSpeed = 0.5f;  // slower impacts do not bounce
constexpr uint64_t kNever = ~0ull;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
int LayerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

}  // namespace

// ---- broad phase ----

void BroadPhase::Find(const std::vector<Bounds>& boxes, const std::vector<char>& valid,
                      const std::vector<char>& active, std::vector<std::pair<int, int>>& out) {
    constexpr float kBig = 8.0f;
    out.clear();
    int n = static_cast<int>(boxes.size());
    auto at = [](auto& v, int i) -> decltype(auto) { return v[static_cast<size_t>(i)]; };
    if (static_cast<int>(order_.size()) != n) {
        order_.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) at(order_, i) = i;
    }
    // Sweep along the axis where the centres spread most.
    Vec3 sum{}, sq{};
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (!at(valid, i)) continue;
        Vec3 c = at(boxes, i).center();
        sum += c;
        sq += Scale(c, c);
        ++count;
    }
    int axis = 0;
    if (count > 0) {
        float k = static_cast<float>(count);
        Vec3 var = sq / k - Scale(sum, sum) / (k * k);
        axis = var.x >= var.y && var.x >= var.z ? 0 : (var.y >= var.z ? 1 : 2);
    }
    big_.clear();
    activeSmall_.clear();
    keys_.resize(static_cast<size_t>(n));
    float reach = 0;  // the longest small box: how far back a sweep has to look
    for (int i = 0; i < n; ++i) {
        float key = std::numeric_limits<float>::infinity();
        if (at(valid, i)) {
            const Bounds& b = at(boxes, i);
            float len = b.max[axis] - b.min[axis];
            if (len > kBig) {
                big_.push_back(i);
            } else {
                key = b.min[axis];
                reach = std::max(reach, len);
                if (at(active, i)) activeSmall_.push_back(i);
            }
        }
        at(keys_, i) = key;
    }
    // Insertion sort: the order from the last call is nearly right.
    for (int i = 1; i < n; ++i) {
        int v = at(order_, i);
        float k = at(keys_, v);
        int j = i - 1;
        while (j >= 0 && at(keys_, at(order_, j)) > k) {
            at(order_, j + 1) = at(order_, j);
            --j;
        }
        at(order_, j + 1) = v;
    }
    position_.resize(static_cast<size_t>(n));
    sortedKeys_.resize(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
        at(position_, at(order_, p)) = p;
        at(sortedKeys_, p) = at(keys_, at(order_, p));
    }
    auto emit = [&](int i, int j) { out.emplace_back(std::min(i, j), std::max(i, j)); };
    // Each active small box looks ahead over everything, and back over still boxes only (an
    // active box behind it finds this one itself).
    for (int i : activeSmall_) {
        const Bounds& bi = at(boxes, i);
        int p = at(position_, i);
        for (int q = p + 1; q < n && at(sortedKeys_, q) <= bi.max[axis]; ++q) {  // stops at the big, invalid tail
            int j = at(order_, q);
            if (bi.Intersects(at(boxes, j))) emit(i, j);
        }
        float from = bi.min[axis] - reach;
        for (int q = p - 1; q >= 0 && at(sortedKeys_, q) >= from; --q) {
            int j = at(order_, q);
            if (!at(active, j) && bi.Intersects(at(boxes, j))) emit(i, j);
        }
    }
    // Big boxes: against every small one when active, else against the active ones; and each
    // other.
    for (size_t a = 0; a < big_.size(); ++a) {
        int b = big_[a];
        const Bounds& bb = at(boxes, b);
        if (at(active, b)) {
            for (int q = 0; q < n; ++q) {
                int j = at(order_, q);
                if (at(keys_, j) == std::numeric_limits<float>::infinity()) break;
                if (bb.Intersects(at(boxes, j))) emit(b, j);
            }
        } else {
            for (int j : activeSmall_)
                if (bb.Intersects(at(boxes, j))) emit(b, j);
        }
        for (size_t c = a + 1; c < big_.size(); ++c) {
            int o = big_[c];
            if ((at(active, b) || at(active, o)) && bb.Intersects(at(boxes, o))) emit(b, o);
        }
    }
}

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
    Loop::AddHook(Phase::Physics, [] { PhysicsWorld::Get().FrameHook(); }, 0);
    Loop::AddResetHook([] { PhysicsWorld::Get().Reset(); });
}

void PhysicsWorld::Add(Collider* c) {
    Install();
    if (c->slot_ >= 0) return;
    c->slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    lastBounds_.push_back({});
    c->serial_ = nextSerial_++;
    c->stepVersion_ = kNever;  // new to the world: counts as changed at the next step
    c->body_ = nullptr;
    c->Refresh();
}

void PhysicsWorld::Remove(Collider* c) {
    if (c->slot_ < 0) return;
    if (c->built_ && c->valid_) removedBounds_.push_back(c->shape_.bounds);
    size_t s = static_cast<size_t>(c->slot_);
    colliders_[s] = colliders_.back();
    colliders_[s]->slot_ = static_cast<int>(s);
    lastBounds_[s] = lastBounds_.back();
    colliders_.pop_back();
    lastBounds_.pop_back();
    c->slot_ = -1;
    c->body_ = nullptr;
    EndPairsOf(c);
}

void PhysicsWorld::Add(Rigidbody* b) {
    Install();
    if (b->slot_ >= 0) return;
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
            ++c->version_;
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
    // The body moving each collider: the nearest object up its parent chain that has one.
    bodyOf_.clear();
    for (Rigidbody* b : bodies_) bodyOf_.emplace_back(b->gameObject(), b);
    std::sort(bodyOf_.begin(), bodyOf_.end(), [](auto& x, auto& y) { return x.first < y.first; });
    auto bodyFor = [&](const Collider* c) -> Rigidbody* {
        for (const GameObject* g = c->gameObject(); g && !bodyOf_.empty(); g = g->parentObject()) {
            auto it = std::lower_bound(bodyOf_.begin(), bodyOf_.end(), g, [](auto& e, const GameObject* k) { return e.first < k; });
            if (it != bodyOf_.end() && it->first == g) return it->second;
        }
        return nullptr;
    };
    for (Collider* c : colliders_) {
        c->Refresh();
        Rigidbody* body = bodyFor(c);
        if (body != c->body_) {
            c->body_ = body;
            ++c->version_;  // who moves it changed: its pairs are looked at again
        }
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
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c->version_ == c->stepVersion_ || !c->valid_) continue;
        changed.push_back(c->shape_.bounds);
        if (c->stepVersion_ != kNever) changed.push_back(lastBounds_[i]);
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

void PhysicsWorld::Dynamics(float dt) {
    solverBodies_.clear();
    movedTree_ = false;
    for (Rigidbody* b : bodies_) {
        b->solver_ = -1;
        b->moved_ = false;
        b->impactVelocity_ = {};
        if (b->isKinematic || b->sleeping_) continue;
        float invMass = b->mass > 1e-6f && std::isfinite(b->mass) ? 1.0f / b->mass : 1.0f;
        Vec3 v = b->velocity + b->pendingVelocity_;
        b->pendingVelocity_ = {};
        if (!Finite(v)) v = {};
        if (b->useGravity && Finite(Physics::gravity)) v += Physics::gravity * dt;
        v *= std::max(0.0f, 1.0f - std::max(0.0f, b->drag) * dt);
        b->impactVelocity_ = v;
        b->solver_ = static_cast<int>(solverBodies_.size());
        solverBodies_.push_back({b, v, invMass});
    }
    if (solverBodies_.empty()) return;

    // Candidate pairs: the boxes of moving bodies reach as far as they could travel this step.
    size_t n = colliders_.size();
    boxes_.resize(n);
    valid_.resize(n);
    active_.resize(n);
    auto findCandidates = [&] {
        for (size_t i = 0; i < n; ++i) {
            Collider* c = colliders_[i];
            valid_[i] = c->valid_ && !c->isTrigger;
            Bounds box = c->shape_.bounds;
            bool moving = c->body_ && c->body_->solver_ >= 0;
            if (moving)
                box = box.Expanded(solverBodies_[static_cast<size_t>(c->body_->solver_)].v.Length() * dt + kSpeculative);
            boxes_[i] = box;
            active_[i] = moving;
        }
        dynamicsPhase_.Find(boxes_, valid_, active_, candidates_);
    };
    findCandidates();

    // A moving body that reaches a sleeping one wakes it, so both take part in this step.
    size_t before = solverBodies_.size();
    for (auto [i, j] : candidates_) {
        Collider *ci = colliders_[static_cast<size_t>(i)], *cj = colliders_[static_cast<size_t>(j)];
        bool ai = ci->body_ && ci->body_->solver_ >= 0, aj = cj->body_ && cj->body_->solver_ >= 0;
        if (ai == aj) continue;
        Rigidbody* other = ai ? cj->body_ : ci->body_;
        if (!other || other->isKinematic || !other->sleeping_ || !Meet(ci, cj)) continue;
        other->WakeUp();
        other->solver_ = static_cast<int>(solverBodies_.size());
        float invMass = other->mass > 1e-6f && std::isfinite(other->mass) ? 1.0f / other->mass : 1.0f;
        solverBodies_.push_back({other, {}, invMass});
    }
    if (solverBodies_.size() != before) findCandidates();  // with what the woken ones touch

    solverContacts_.clear();
    for (auto [i, j] : candidates_) {
        Collider *ca = colliders_[static_cast<size_t>(i)], *cb = colliders_[static_cast<size_t>(j)];
        int sa = ca->body_ ? ca->body_->solver_ : -1, sb = cb->body_ ? cb->body_->solver_ : -1;
        if (sa < 0 && sb < 0) continue;
        if (!Meet(ca, cb)) continue;
        if (sa < 0) {
            std::swap(ca, cb);
            std::swap(sa, sb);
        }
        Vec3 va = solverBodies_[static_cast<size_t>(sa)].v;
        Vec3 vb = sb >= 0 ? solverBodies_[static_cast<size_t>(sb)].v : VelocityOf(cb);
        float margin = (va - vb).Length() * dt + kSpeculative;
        contactScratch_.clear();
        if (!ShapeContacts(ca->shape_, cb->shape_, margin, contactScratch_)) continue;
        float mu = std::max(0.0f, (ca->friction + cb->friction) * 0.5f);
        float e = std::clamp((ca->bounciness + cb->bounciness) * 0.5f, 0.0f, 1.0f);
        for (const ShapeContact& sc : contactScratch_) {
            if (!Finite(sc.normal) || !std::isfinite(sc.separation)) continue;
            SolverContact c{sa, sb, sc.normal, sc.separation, mu, 0.0f, vb};
            float vn = Dot(va - vb, sc.normal);
            // It would reach the surface within this step: turn it round now (a little early).
            if (e > 0 && vn < -kBounceSpeed && sc.separation + vn * dt < 0) c.bounce = -e * vn;
            solverContacts_.push_back(c);
        }
    }

    // Sequential impulses: a contact may close its gap this step but not pass it, and pushes
    // only (never pulls); friction is held within mu times the push.
    int iterations = std::clamp(Physics::solverIterations, 1, 64);
    for (int it = 0; it < iterations; ++it) {
        for (SolverContact& c : solverContacts_) {
            SolverBody& A = solverBodies_[static_cast<size_t>(c.a)];
            SolverBody* B = c.b >= 0 ? &solverBodies_[static_cast<size_t>(c.b)] : nullptr;
            float invB = B ? B->invMass : 0.0f;
            float k = A.invMass + invB;
            if (k <= 0) continue;
            Vec3 vb = B ? B->v : c.otherVelocity;
            float vn = Dot(A.v - vb, c.n);
            float target = c.sep > 0 ? -c.sep / dt : 0.0f;
            if (c.bounce > 0) target = std::max(target, c.bounce);
            float acc = std::max(c.accN + (target - vn) / k, 0.0f);
            float dn = acc - c.accN;
            c.accN = acc;
            A.v += c.n * (dn * A.invMass);
            if (B) B->v -= c.n * (dn * invB);

            vb = B ? B->v : c.otherVelocity;
            Vec3 rel = A.v - vb;
            Vec3 vt = rel - c.n * Dot(rel, c.n);
            Vec3 t = c.accT - vt / k;
            float most = c.mu * c.accN, len = t.Length();
            if (len > most) t = len > 0 ? t * (most / len) : Vec3{};
            Vec3 dt3 = t - c.accT;
            c.accT = t;
            A.v += dt3 * A.invMass;
            if (B) B->v -= dt3 * invB;
        }
    }

    // What still overlaps after the move is pushed out directly (not through the velocity, so
    // nothing is flung out); duplicate contacts along one normal push only once.
    for (const SolverContact& c : solverContacts_) {
        if (c.sep >= -kSlop) continue;
        SolverBody& A = solverBodies_[static_cast<size_t>(c.a)];
        SolverBody* B = c.b >= 0 ? &solverBodies_[static_cast<size_t>(c.b)] : nullptr;
        float invB = B ? B->invMass : 0.0f;
        float k = A.invMass + invB;
        if (k <= 0) continue;
        Vec3 vb = B ? B->v : c.otherVelocity;
        float after = c.sep + Dot(A.v - vb, c.n) * dt;
        float need = (-after - kSlop) * 0.8f;
        if (need <= 0) continue;
        float wantA = need * A.invMass / k, have = Dot(A.push, c.n);
        if (have < wantA) A.push += c.n * (wantA - have);
        if (B) {
            float wantB = need * invB / k, haveB = -Dot(B->push, c.n);
            if (haveB < wantB) B->push -= c.n * (wantB - haveB);
        }
    }

    for (SolverBody& s : solverBodies_) {
        Rigidbody* b = s.rb;
        if (!Finite(s.v)) s.v = {};
        b->velocity = s.v;
        Transform* t = b->transform();
        t->SetPosition(t->position() + s.v * dt + s.push);
        Vec3 w = b->angularVelocity * std::max(0.0f, 1.0f - std::max(0.0f, b->angularDrag) * dt);
        if (!Finite(w)) w = {};
        b->angularVelocity = w;
        float speed = w.Length();
        if (speed > 1e-6f) t->SetRotation(Quat::AngleAxis(speed * dt * kRad2Deg, w / speed) * t->rotation());
        if (s.v.Length() < kSleepSpeed && speed < kSleepSpeed) {
            b->stillTime_ += dt;
            if (b->stillTime_ >= kSleepTime) b->Sleep();
        } else {
            b->stillTime_ = 0;
        }
        b->solver_ = -1;
        b->moved_ = true;
        // A body with children may carry colliders of other bodies along.
        if (b->transform()->childCount() > 0) movedTree_ = true;
    }
}

// ---- pairs and events ----

void PhysicsWorld::UpdatePairs() {
    bool all = matrixChanged_;
    matrixChanged_ = false;
    size_t n = colliders_.size();
    boxes_.resize(n);
    valid_.resize(n);
    active_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Collider* c = colliders_[i];
        if (movedTree_ || (c->body_ && c->body_->moved_)) c->Refresh();
        c->changed_ = all || c->version_ != c->stepVersion_;
        c->stepVersion_ = c->version_;
        boxes_[i] = c->shape_.bounds.Expanded(kContactOffset * 0.5f);
        valid_[i] = c->valid_;
        active_[i] = c->changed_;
        lastBounds_[i] = c->shape_.bounds;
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

    pairPhase_.Find(boxes_, valid_, active_, candidates_);
    for (auto [i, j] : candidates_) {
        Collider *ca = colliders_[static_cast<size_t>(i)], *cb = colliders_[static_cast<size_t>(j)];
        bool trigger = ca->isTrigger || cb->isTrigger;
        if (!trigger && !ca->body_ && !cb->body_) continue;
        if (!Meet(ca, cb)) continue;
        uint64_t key = Key(ca, cb);
        auto it = pairIndex_.find(key);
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
        old->trigger = trigger;
        old->seen = old->fresh = true;
        old->contact = contact;
    }

    // Exits first, then enters, then stays.
    for (Pair& p : pairs_) {
        if (!p.alive || p.seen) continue;
        p.alive = false;
        pairIndex_.erase(p.key);
        if (p.trigger && (p.enteredA || p.enteredB)) {
            Event e{EventKind::Exit, p.a, p.b, p.key};
            e.toA = p.enteredA;
            e.toB = p.enteredB;
            events_.push_back(e);
        }
    }
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (!p.alive || !p.fresh) continue;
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
        Event e{EventKind::Stay, p.a, p.b, p.key};
        e.index = i;
        events_.push_back(e);
    }
}

void PhysicsWorld::EndPairsOf(Collider* c) {
    std::vector<Event> exits;
    for (Pair& p : pairs_) {
        if (!p.alive || (p.sa != c->serial_ && p.sb != c->serial_)) continue;
        p.alive = false;
        pairIndex_.erase(p.key);
        if (p.trigger && (p.enteredA || p.enteredB)) {
            Event e{EventKind::Exit, p.a, p.b, p.key};
            e.toA = p.enteredA;
            e.toB = p.enteredB;
            exits.push_back(e);
        }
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
