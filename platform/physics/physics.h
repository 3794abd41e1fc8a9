#pragma once
// Physics: ray casts and shape queries, trigger and collision events, and the fixed step that
// moves rigid bodies. The rules, one line each (physics_world.cpp tells why):
//   step       at Slot::Physics: Time::deltaTime spent in `fixedDeltaTime` steps, `maxSubSteps` at most
//   time 0     at time scale 0 nothing steps and no events are sent
//   one step   kinematic moves, then dynamic bodies (gravity, drag, stopped by what they touch), then events
//   queries    between steps they see colliders where their objects stand at the time of the query
//   meeting    enabled colliders on active, different objects, not on one body, whose layers collide
//   triggers   at least one side is a trigger; no Rigidbody needed; two triggers meet too
//   collisions both solid, touching (gap under 1 cm), one with a Rigidbody; only dynamic bodies are pushed
//   events     to the collider's object and its body's object; exits, then enters, then stays
//   leaving    a collider disabled, deactivated or destroyed leaves its pairs; in a frame the other side hears
//              the exit at once, outside one at the next step (if both still exist)
//   destroying objects waiting for a deferred Destroy still count as present, but hear no more events
//   install    on the first enabled collider or body (or Install()); Loop::Reset() keeps the settings
#include <limits>
#include <utility>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/math.h"
#include "platform/object/camera.h"
#include "platform/physics/collider_grid.h"
#include "platform/physics/layers.h"

namespace rs {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
struct WorldShape;

struct RaycastHit {
    Collider* collider = nullptr;  // what was hit (a raw pointer: keep a Ref to hold on to it)
    Vec3 point{};  // where, in world space
    Vec3 normal{};  // the surface normal there, facing back along the ray
    float distance = 0;  // from the ray's origin
    Vec2 textureCoord{};  // MeshCollider with texture coordinates: interpolated there; else 0
    Vec3 barycentricCoordinate{};  // MeshCollider: weights of the hit triangle's corners
    int triangleIndex = -1;  // MeshCollider: the hit triangle
    Rigidbody* rigidbody() const;  // the body moving the collider, or null
    Transform* transform() const;  // that body's transform, else the collider's
};

struct ContactPoint {
    Vec3 point{};  // roughly where the two touch
    Vec3 normal{};  // pointing from the other collider toward this one
    float separation = 0;  // gap, negative when overlapping
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter hands each side: everything is about the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other side's body, or null
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vec3 relativeVelocity{};  // the other side's velocity minus this side's
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// An upright capsule moved with collide-and-slide; see Physics::MoveCapsule.
struct CapsuleMoveSettings {
    float radius = 0.4f;
    float height = 1.8f;  // end to end, caps included
    float skinWidth = 0.02f;  // gap kept to every surface, so the next move starts free
    float slopeLimit = 45.0f;  // degrees: steeper ground counts as wall
    float stepOffset = 0.3f;  // a ledge up to this high is stepped onto while walking
    int layerMask = ~(1 << 2);  // what blocks the capsule (triggers never do)
    const GameObject* ignore = nullptr;  // this object and its children never block (the walker itself)
};

struct CapsuleMoveResult {
    Vec3 position{};  // the capsule's new centre
    bool grounded = false;  // standing on walkable ground at the end
    bool hitWalls = false;  // slid along something too steep to stand on
    bool hitCeiling = false;  // bumped into something above while moving up
    Vec3 groundNormal = Vec3::Up();  // of the ground stood on
    Collider* ground = nullptr;  // the collider stood on, or null
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Settings (kept across Loop::Reset).
    static inline Vec3 gravity{0, -9.81f, 0};
    static inline float fixedDeltaTime = 0.02f;
    static inline int maxSubSteps = 8;
    static inline bool autoSimulation = true;  // false: only Simulate() steps
    static inline bool queriesHitTriggers = true;  // what UseGlobal means
    static inline int solverIterations = 8;

    // The nearest hit along the ray within `maxDistance`, triggers included unless told not
    // to. Rays starting inside a box, sphere or capsule do not hit it. The direction need not
    // be unit length; a zero or non-finite ray hits nothing.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether the ray hits anything.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders that overlap or touch the shape.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat::Identity(),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask = AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The box OverlapBox looks with, for Overlaps.
    static WorldShape QueryBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat::Identity());
    // Whether a shape query with `shape` over `layerMask` would report `c`: the very test
    // OverlapBox (Sphere, Capsule) runs, for one collider, so a caller that knows the few
    // colliders it cares about need not gather every one near the shape. False for a collider
    // not registered (disabled, on an inactive object) or not a finite shape.
    static bool Overlaps(const WorldShape& shape, const Collider* c, int layerMask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vec3 center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Sweeps a ball (or a capsule between `point1` and `point2`) along `direction` and reports
    // the first collider it would touch: `hit.distance` is how far it can travel, `hit.point`
    // and `hit.normal` are on the collider's surface. Colliders the shape already overlaps at
    // the start are skipped (use ComputePenetration for those).
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                            float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // If collider `a`, placed at positionA/rotationA, overlaps `b` placed at positionB/rotationB
    // (each keeping its own scale and centre), the unit `direction` and `distance` to move `a`
    // by to separate them (the deepest overlap, for a mesh). False when they do not overlap.
    static bool ComputePenetration(const Collider* a, Vec3 positionA, Quat rotationA, const Collider* b,
                                   Vec3 positionB, Quat rotationB, Vec3& direction, float& distance);

    // The walker's move: an upright capsule whose centre is at `center` tries to move by `delta`
    // (one frame's walk plus gravity) and slides along what blocks it, like a character
    // controller. In order: it first pushes itself out of anything it overlaps; moves
    // horizontally, sliding along walls and walking up slopes up to `slopeLimit` (a ledge up to
    // `stepOffset` high is stepped onto when it started on the ground); then moves vertically,
    // stopping on walkable ground (no sliding down gentle slopes) or under a ceiling and sliding
    // down steeper ones; finally checks for ground just below. It keeps `skinWidth` from every
    // surface. Triggers never block; `ignore` (normally the walker's own object) is skipped;
    // everything else on `layerMask` blocks, rigid bodies included (they are not pushed).
    // Typical use each frame, with the walker's own vertical speed:
    //     vy = grounded ? -1 : vy + Physics::gravity.y * dt;       // -1 keeps it pressed down
    //     auto r = Physics::MoveCapsule(c, walk * dt + Vec3{0, vy * dt, 0}, settings);
    //     transform->SetPosition(r.position - centerOffset); grounded = r.grounded;
    //     if (r.hitCeiling && vy > 0) vy = 0;
    static CapsuleMoveResult MoveCapsule(Vec3 center, Vec3 delta, const CapsuleMoveSettings& settings);

    // Layer pairs that never meet (both ways round); all pairs meet by default.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Settings above and the layer matrix back to their defaults (layer names: LayerMask).
    static void ResetSettings();

    // Installs the step hook (also done by the first enabled collider or body). Idempotent.
    static void Install();
    // Runs one step of `step` seconds now, events included (tools and tests).
    static void Simulate(float step);
    // Steps run since the last reset.
    static long long stepCount();
};

// What stands in a region, so that a query repeated with the same arguments can tell that
// nothing it could meet has changed (and its last answer still holds).
class ColliderWatch {
public:
    // True when the registered colliders whose boxes meet `region` are the very ones of the
    // last call, in the same order and with the same shapes (moved, resized, turned into a
    // trigger, moved to another layer: all count as changes). False on the first call, after
    // Forget, and whenever something there changed; the watch then holds the new state.
    // Asked again with the same region, it looks only at the change times of the grid cells
    // the region meets, unless one of them changed.
    bool Unchanged(const Bounds& region);
    // The same, and when it had to look at the colliders themselves (`*looked` true then), the
    // ones whose boxes meet the region, in registry order, into `meeting`.
    bool Unchanged(const Bounds& region, std::vector<Collider*>& meeting, bool* looked);
    void Forget() { known_ = false; }

private:
    static bool SameBits(const Bounds& a, const Bounds& b);
    std::vector<std::pair<uint32_t, uint64_t>> seen_;
    bool known_ = false;
    bool cells_ = false;  // the region's cells were known (else every collider was looked at)
    bool inGrid_ = false;  // the region is one the grid answers (range_ holds its cells)
    std::vector<Collider*> scratch_;
    ColliderGrid::Range range_{};
    Bounds region_{};
    uint64_t lookedAt_ = 0;  // the grid's time at the last look
};

// Physics::Overlaps of one shape against colliders one at a time, asked again and again while
// the shape stays where it is: each answer is kept with the collider's shape stamp, and a
// collider whose shape has not changed since is answered again without testing the shapes. For
// a handful of colliders (each answer is looked up among the kept ones); Forget when the shape
// is another one.
class OverlapMemo {
public:
    bool Overlaps(const WorldShape& shape, const Collider* c, int layerMask, QueryTriggerInteraction triggers);
    void Forget() { met_.clear(); }

private:
    struct Met {
        std::pair<uint32_t, uint64_t> stamp;
        int layerMask;
        QueryTriggerInteraction triggers;
        bool overlaps;
    };
    std::vector<Met> met_;
};

// A ray cast for a ray cast every frame (the player's aim): while the ray and the colliders
// near it are as they were, the last answer is given again without testing any shape.
class RepeatedRaycast {
public:
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask = Physics::DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

private:
    struct Key {
        Vec3 origin, direction;
        float maxDistance;
        int layerMask;
        QueryTriggerInteraction triggers;
        bool hitTriggers;
        bool Same(const Key& o) const;  // bit for bit: -0 is not 0 here
    };
    Key key_{};
    bool haveKey_ = false;
    bool found_ = false;
    RaycastHit hit_{};
    ColliderWatch watch_;
};

}  // namespace rs
