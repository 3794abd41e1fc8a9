#pragma once
// Inside the physics service: the registry of enabled colliders and bodies, the pairs that
// touch, the fixed step and the event dispatch. Only platform/physics (and its tests) include
// this; the game uses physics.h, collider.h and rigidbody.h.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace rs {

namespace physics_tuning {
inline constexpr float kContactOffset = 0.01f;  // solid colliders closer than this touch
inline constexpr float kSpeculative = 0.02f;  // extra reach of the contacts the solver looks at
inline constexpr float kSlop = 0.002f;  // overlap left alone, so resting contacts do not jitter
inline constexpr float kSleepSpeed = 0.05f;  // m/s and rad/s under which a body counts as still
inline constexpr float kSleepTime = 0.5f;  // seconds still before it sleeps
inline constexpr float kBounceSpeed = 0.5f;  // slower impacts do not bounce
inline constexpr uint64_t kNever = ~0ull;
}  // namespace physics_tuning

// Sweep and prune along the axis where the boxes spread most, reporting only pairs in which at
// least one box is active (moved, changed, or an awake body): pairs of two still boxes keep what
// they were, so a scene of mostly fixed scenery costs little more than its moving part. Boxes
// longer than 8 m along the axis (floors, long walls) are kept aside and tested directly, so the
// sweep's look-back stays short. The order is kept between calls and re-sorted by insertion.
class BroadPhase {
public:
    // Index pairs (i < j) of overlapping boxes with active[i] or active[j]; boxes with
    // valid[i] == 0 are left out.
    void Find(const std::vector<Bounds>& boxes, const std::vector<char>& valid, const std::vector<char>& active,
              std::vector<std::pair<int, int>>& out);

private:
    std::vector<int> order_;  // small boxes first, sorted by their low end along the axis
    std::vector<float> keys_, sortedKeys_;
    std::vector<int> big_, activeSmall_;
    std::vector<int> position_;  // box index -> place in order_
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    void Install();

    // The loop's Physics hook: spends the frame's scaled time in fixed steps.
    void FrameHook();
    void Step(float dt);
    void Reset();

    // Registered colliders in registry order (which breaks ties between equal answers).
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Where the registered colliders stand, as last built.
    ColliderGrid& grid() { return grid_; }
    // Brings up to date every collider whose shape may be stale (its transform moved, or some
    // shape field, layer or mesh changed) and that `wants(c)` lets through; the rest wait for a
    // query that wants them. A query refreshes exactly the colliders it would have refreshed by
    // looking at every one, so shapes are rebuilt at the same moments either way.
    template <class Wants>
    void RefreshPending(Wants&& wants) {
        CatchUp();
        for (size_t i = 0; i < pending_.size();) {
            Collider* c = pending_[i];
            if (!wants(c)) {
                ++i;
                continue;
            }
            Unpend(c);
            c->Refresh();
        }
    }
    void RefreshPending() {
        RefreshPending([](const Collider*) { return true; });
    }
    // The colliders a query over `region` should look at, in registry order: those the grid
    // holds near it, or every one when the region is too wide for the grid or `indexed` is off.
    const std::vector<Collider*>& Near(const Bounds& region) {
        ColliderGrid::Range r;
        if (!indexed || !ColliderGrid::RangeOf(region, r)) return colliders_;
        grid_.Gather(r, queryScratch_);
        return queryScratch_;
    }
    // Off: every query looks at every collider, as a check of the grid (tests compare the two).
    bool indexed = true;

    static bool Refresh(const Collider* c) { return c->Refresh(); }
    // The collider in `slot` was rebuilt: the grid follows.
    void Rebuilt(int slot) {
        Collider* c = colliders_[static_cast<size_t>(slot)];
        grid_.Place(c, c->shape_.bounds, c->valid_);
        Note(c);
    }
    void MarkPending(Collider* c) {
        if (c->pendingAt_ >= 0 || c->slot_ < 0) return;
        c->pendingAt_ = static_cast<int>(pending_.size());
        pending_.push_back(c);
    }
    // The collider's shape brought up to date, or null when it is not a finite shape.
    static const WorldShape* QueryShape(const Collider* c) {
        c->Refresh();
        return c->valid_ ? &c->shape_ : nullptr;
    }
    // Names the collider's current shape: a different pair means a different collider (or the
    // same one registered again) or a shape rebuilt since.
    static std::pair<uint32_t, uint64_t> ShapeStamp(const Collider* c) { return {c->serial_, c->version_}; }
    // The body that moves `c` (looked up now, not the step's cached value).
    static Rigidbody* FindBody(const Collider* c);
    bool LayersMeet(int a, int b) const;
    void SetLayersMeet(int a, int b, bool meet);
    void ResetLayerMatrix();
    long long steps() const { return steps_; }

private:
    enum class EventKind { Exit, Enter, Stay, Collision };
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
        uint64_t key = 0;
        size_t index = 0;  // the pair's place in pairs_ (enter, stay, collision)
        bool toA = true, toB = true;  // exit: only to the sides that heard the enter
        ContactPoint contact{};  // collision: as seen from a
        Vec3 velocityA{}, velocityB{};
    };
    struct Pair {
        Ref<Collider> a, b;
        uint64_t key = 0;
        uint32_t sa = 0, sb = 0;  // serials of a and b
        bool trigger = false;
        bool alive = true;
        bool seen = false;  // still touching in this step
        bool fresh = false;  // began in this step
        bool enteredA = false, enteredB = false;  // the enter has been sent to that side
        ContactPoint contact{};  // collision: where they first touched, as seen from a
    };
    struct SolverBody {
        Rigidbody* rb;
        Vec3 v;
        float invMass;
        Vec3 push{};  // position correction gathered from overlaps
    };
    struct SolverContact {
        int a, b;  // solver bodies; b < 0: a static or kinematic collider moving at `otherVelocity`
        Vec3 n;  // from b toward a
        float sep, mu, bounce;
        Vec3 otherVelocity{};
        float accN = 0;
        Vec3 accT{};
    };

    static uint64_t Key(const Collider* a, const Collider* b);
    bool Meet(const Collider* a, const Collider* b) const;
    void Dispatch(const Event& e);
    bool PairAlive(const Event& e) const;
    void DeliverSide(const Event& e, Collider* self, Collider* other, bool sideA);
    // Some component of the objects that hear `c`'s events (its own and its body's) may handle
    // a stay or a collision event (`kind`).
    bool Hears(const Collider* c, EventKind kind) const;
    // The pair is over: out of the index, and an exit event for a trigger pair that had entered.
    void EndPair(Pair& p, std::vector<Event>& exits);
    void EndPairsOf(Collider* c);
    void Unpend(Collider* c);
    // A shape field, layer or mesh changed somewhere since the last look: every collider may
    // need a refresh.
    void CatchUp() {
        if (shapeFieldEdits != fieldEditsSeen_ || ObjectLayer::edits != layerEditsSeen_ || MeshData::edits != meshEditsSeen_)
            PendAll();
    }
    void PendAll();
    // Its stamp changed without a rebuild (another body moves it).
    void BodyChanged(Collider* c);
    // Its stamp moved (or it joined): the next step looks at its pairs.
    void Note(Collider* c) {
        if (c->noted_) return;
        c->noted_ = true;
        sinceStep_.push_back(c);
    }

    void ApplyMoves(float dt);
    void SyncColliders(float dt);
    void WakeSleepers();
    void Dynamics(float dt);
    void UpdatePairs();
    Vec3 VelocityOf(const Collider* c) const;

    std::vector<Collider*> colliders_;
    ColliderGrid grid_;
    std::vector<Collider*> pending_;  // colliders whose transform moved since their last refresh
    uint64_t fieldEditsSeen_ = 0, layerEditsSeen_ = 0, meshEditsSeen_ = 0;
    std::vector<Collider*> queryScratch_;  // a query's gathering (queries do not nest)
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> pairs_;
    std::unordered_map<uint64_t, size_t> pairIndex_;
    std::vector<Event> queuedExits_;  // from colliders that left outside a frame
    std::vector<Bounds> removedBounds_;  // where colliders left since the last step (wakes sleepers)
    BroadPhase dynamicsPhase_;
    // Pairs that begin in a step, and the sweep that orders them when several do.
    struct Begin {
        int i, j;  // collider slots, i < j
        bool trigger;
        ContactPoint contact;
    };
    std::vector<Begin> begins_;
    BroadPhase pairPhase_;
    std::vector<std::pair<int, int>> sweepOrder_;
    // Colliders whose stamp moved since the last step, joined since, and changed in the last step.
    std::vector<Collider*> sinceStep_, joined_, stepChanged_;
    uint32_t layerMeets_[32];
    bool matrixChanged_ = false;
    bool movedTree_ = false;  // a moved body had children: refresh every collider after the move
    uint32_t nextSerial_ = 1;
    double accumulator_ = 0;
    long long steps_ = 0;
    bool installed_ = false;
    bool warnedStep_ = false;

    // Scratch space reused between steps.
    std::vector<Bounds> boxes_;
    std::vector<char> valid_, active_;
    std::vector<std::pair<const GameObject*, Rigidbody*>> bodyOf_;  // by object, sorted
    // The bodies and parents bodyOf_ and every collider's body_ were worked out for: while
    // neither changed, nor has a collider joined, each keeps its body.
    uint64_t bodyChanges_ = 0, bodiesFor_ = ~0ull, parentsFor_ = ~0ull;
    std::vector<std::pair<int, int>> candidates_;
    std::vector<ShapeContact> contactScratch_;
    std::vector<SolverBody> solverBodies_;
    std::vector<SolverContact> solverContacts_;
    std::vector<Event> events_;

    PhysicsWorld();
};

}  // namespace rs
