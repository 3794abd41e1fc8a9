// The dynamics of one step: gravity and drag, contacts, the solver, the move, and sleep.
#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/physics_world.h"

namespace rs {
namespace {
// Advances the dynamic bodies by one step. Each awake, non-kinematic body is copied into
// solverBodies_ with its integrated velocity, and solver_ holds its place there. Candidate pairs
// become solverContacts_, which the solver visits repeatedly, changing only the copied velocities.
// Overlap correction gathers separately in push, and the last loop writes velocity, position,
// rotation and sleep state back to the bodies. Finite keeps NaN and infinity from spreading from
// one body to others through shared contacts.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

using namespace physics_tuning;

// Needs dt above zero, because an open gap is divided by it. Indices in solver_ hold only during
// this call: -1 means the body takes no part, and both ends of the step set it.
void PhysicsWorld::Dynamics(float dt) {
    solverBodies_.clear();
    movedTree_ = false;
    for (Rigidbody* b : bodies_) {
        b->solver_ = -1;
        b->moved_ = false;
        b->impactVelocity_ = {};
        if (b->isKinematic || b->sleeping_) continue;
        // A mass that is tiny, negative or not finite counts as 1, so the inverse stays usable; a
        // mass of 4 gives 0.25.
        float invMass = b->mass > 1e-6f && std::isfinite(b->mass) ? 1.0f / b->mass : 1.0f;
        Vec3 v = b->velocity + b->pendingVelocity_;
        b->pendingVelocity_ = {};
        if (!Finite(v)) v = {};
        if (b->useGravity && Finite(Physics::gravity)) v += Physics::gravity * dt;
        // Clamped at zero so strong drag stops a body instead of reversing it: with dt 0.02, drag
        // 2 keeps 0.96 of the velocity and drag 100 keeps none.
        v *= std::max(0.0f, 1.0f - std::max(0.0f, b->drag) * dt);
        // Taken before contacts change it, so it keeps the speed the body arrived with.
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
            // Triggers are left out because they must not push anything.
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
        // A woken body joins at rest, without this step's gravity; contacts alone can set it
        // moving.
        solverBodies_.push_back({other, {}, invMass});
    }
    // The first search did not treat the woken bodies as moving, so pairs between them and other
    // resting colliders may be absent.
    if (solverBodies_.size() != before) findCandidates();  // with what the woken ones touch

    solverContacts_.clear();
    for (auto [i, j] : candidates_) {
        Collider *ca = colliders_[static_cast<size_t>(i)], *cb = colliders_[static_cast<size_t>(j)];
        int sa = ca->body_ ? ca->body_->solver_ : -1, sb = cb->body_ ? cb->body_->solver_ : -1;
        if (sa < 0 && sb < 0) continue;
        if (!Meet(ca, cb)) continue;
        // From here on side a is always a solver body; only b may be static or kinematic, with
        // index -1.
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
            // The normal points from b towards a, so a negative vn means the two are closing.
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
            // An open gap permits some approach: 0.1 apart with dt 0.02 gives -5, just enough to
            // close it. Touching or overlapping shapes may not approach at all.
            float target = c.sep > 0 ? -c.sep / dt : 0.0f;
            if (c.bounce > 0) target = std::max(target, c.bounce);
            // The running total is clamped, not each change, so a later pass can take back an
            // earlier push that proved too strong.
            float acc = std::max(c.accN + (target - vn) / k, 0.0f);
            float dn = acc - c.accN;
            c.accN = acc;
            A.v += c.n * (dn * A.invMass);
            if (B) B->v -= c.n * (dn * invB);

            // Read again, since the normal impulse has just changed both velocities.
            vb = B ? B->v : c.otherVelocity;
            Vec3 rel = A.v - vb;
            Vec3 vt = rel - c.n * Dot(rel, c.n);
            Vec3 t = c.accT - vt / k;
            float most = c.mu * c.accN, len = t.Length();
            // With mu 0.5 and a push of 4 the limit is 2, so a friction impulse of length 5 is
            // scaled by 0.4.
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
        // The lighter body moves further: masses 1 and 3 share the correction as 3/4 and 1/4. Only
        // what earlier contacts have not already pushed along this normal is added.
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
        // push changes the position alone, so correcting an overlap leaves no speed behind for the
        // next step.
        t->SetPosition(t->position() + s.v * dt + s.push);
        Vec3 w = b->angularVelocity * std::max(0.0f, 1.0f - std::max(0.0f, b->angularDrag) * dt);
        if (!Finite(w)) w = {};
        b->angularVelocity = w;
        float speed = w.Length();
        // The speed check also avoids dividing by zero when making the axis.
        if (speed > 1e-6f) t->SetRotation(Quat::AngleAxis(speed * dt * kRad2Deg, w / speed) * t->rotation());
        // Both speeds must stay low for kSleepTime without a break; one faster step starts the
        // count again.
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

}  // namespace rs
