/*
 * Answers ray casts, sweeps and overlap queries against the registered colliders, and passes
 * settings, layer pairs and stepping on to PhysicsWorld. A query refuses bad input, works out a
 * box that encloses whatever it could meet, and lets ForEachCandidate run the exact shape test on
 * the colliders near that box that pass the mask and trigger rule. Casts for the nearest hit
 * shorten their reach with each hit found, so later candidates have less to beat. The three
 * caching classes at the end give earlier answers again by comparing shape stamps, grid change
 * times or the bits of the arguments. They depend on pending colliders being refreshed before the
 * grid is consulted.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace rs {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// UseGlobal is resolved when the query runs, so a change to queriesHitTriggers takes effect from
// the next query on.
bool WantTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// A layer number outside 0..31 counts as layer 0, since shifting by it would be undefined. The
// mask is made unsigned because masks such as AllLayers are negative ints; layer 2 against
// DefaultRaycastLayers reads bit 2, which is clear, and gives false.
bool InMask(const Collider* c, int mask) {
    int layer = c->gameObject()->layer;
    if (layer < 0 || layer > 31) layer = 0;
    return (static_cast<unsigned>(mask) >> layer) & 1u;
}

// The colliders a query over `region` could meet (PhysicsWorld::Near), each brought up to date
// first if `wants` lets it through. Whatever lies outside the region cannot meet the query.
template <class Wants>
const std::vector<Collider*>& Candidates(const Bounds& region, Wants&& wants) {
    PhysicsWorld& world = PhysicsWorld::Get();
    // Must come before Near: a collider that has moved but is still pending would be looked up by
    // its old place and could be missed.
    world.RefreshPending(wants);
    return world.Near(region);
}

// Calls f(collider, its world shape) for every registered collider near `region` that the mask
// and trigger rule let through (f runs no game code, so the registry cannot change under it).
template <class F>
void ForEachCandidate(const Bounds& region, int mask, QueryTriggerInteraction q, F&& f) {
    bool triggers = WantTriggers(q);
    auto wants = [&](const Collider* c) { return InMask(c, mask) && !(c->isTrigger && !triggers); };
    for (Collider* c : Candidates(region, wants)) {
        // The list is chosen by place alone, so it can hold colliders that the mask or trigger
        // rule refuses. Those were also passed over by the refresh, so their shapes must not be
        // used here.
        if (!wants(c)) continue;
        if (const WorldShape* s = PhysicsWorld::QueryShape(c)) f(c, *s);
    }
}

// Where a ray could meet anything: the box around it, a little wider for rounding in the slab
// tests. Not finite for an endless ray.
Bounds RayRegion(Vec3 origin, Vec3 u, float maxDistance) {
    // The infinite corner makes the box non-finite on purpose: ColliderGrid::RangeOf refuses such
    // a region, so no range of cells limits an endless ray.
    if (!std::isfinite(maxDistance)) return {Vec3{}, Vec3{Physics::Infinity, 0, 0}};
    // Rounding error grows with the size of the coordinates, so the margin does too. From (100, 0,
    // 0) with a reach of 50, far is 150 and the margin is 0.001 + 0.0015 = 0.0025.
    float far = std::max({std::fabs(origin.x), std::fabs(origin.y), std::fabs(origin.z)}) + maxDistance;
    return Bounds::Around(origin, origin + u * maxDistance).Expanded(1e-3f + far * 1e-5f);
}

void Fill(RaycastHit& hit, Collider* c, const ShapeRayHit& h) {
    // Starts from an empty hit so that nothing is left over from a farther collider recorded
    // earlier in the same cast.
    hit = {};
    hit.collider = c;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.textureCoord = h.uv;
    hit.barycentricCoordinate = h.barycentric;
    hit.triangleIndex = h.triangle;
}

// A unit direction from `d`, or false for a zero or non-finite one.
bool Unit(Vec3 d, Vec3& u) {
    if (!Finite(d)) return false;
    float len = d.Length();
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!(len > 1e-12f)) return false;
    u = d / len;
    return true;
}

// Zero and infinity both pass; NaN and negative distances do not.
bool GoodDistance(float d) { return !std::isnan(d) && d >= 0; }

// A ray's slab test against many boxes, with each reciprocal worked out once instead of per box:
// the same arithmetic as Bounds::RayEntry, so a box it turns away RayShape would turn away too.
struct RaySlabs {
    Vec3 o, d, inv;
    bool flat[3];
    RaySlabs(Vec3 origin, Vec3 dir) : o(origin), d(dir) {
        for (int i = 0; i < 3; ++i) {
            // An axis the ray hardly moves along is marked flat and gets no reciprocal, which
            // would be huge or infinite. MayHit then only asks whether the origin lies between the
            // box's two faces on that axis.
            flat[i] = std::fabs(d[i]) < 1e-12f;
            inv[i] = flat[i] ? 0.0f : 1.0f / d[i];
        }
    }
    // Keeps the stretch of the ray, [tmin, tmax], that lies inside the slabs seen so far, and
    // fails once it is empty. From x = 0 along +x, a box over x 2..4 gives 2..4; with maxDistance
    // 1.5 the stretch becomes 2..1.5 and the box is refused. Because tmin starts at 0, a box
    // wholly behind the origin is refused too.
    bool MayHit(const Bounds& b, float maxDistance) const {
        float tmin = 0, tmax = maxDistance;
        for (int i = 0; i < 3; ++i) {
            if (flat[i]) {
                if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
                continue;
            }
            float t1 = (b.min[i] - o[i]) * inv[i], t2 = (b.max[i] - o[i]) * inv[i];
            // Along a negative direction the far face comes out first, so the two are put in order
            // of distance.
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        return true;
    }
};

std::vector<Collider*> Overlapping(const WorldShape& query, int mask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    if (!query.bounds.finite()) return out;
    // The overlap tests begin with the boxes: nothing outside the query's box can overlap it.
    ForEachCandidate(query.bounds, mask, q, [&](Collider* c, const WorldShape& s) {
        if (ShapesOverlap(query, s)) out.push_back(c);
    });
    return out;
}

// Finds the nearest collider the moving shape would touch. `hit` is written only when something is
// found, and on equal distances the earlier candidate stays.
bool Sweep(const WorldShape& query, Vec3 direction, RaycastHit& hit, float maxDistance, int mask,
           QueryTriggerInteraction q) {
    Vec3 u;
    if (!query.bounds.finite() || !Unit(direction, u) || !GoodDistance(maxDistance)) return false;
    bool found = false;
    float best = maxDistance;
    // The sweep tests begin with the box the shape sweeps through (a touch wider).
    Bounds swept = query.bounds;
    // Joins the boxes at the start and the end, which covers all positions between on a straight
    // path. A ball of radius 1 moved 10 along x from the origin gives x from -1 to 11.
    swept.Encapsulate(Bounds{query.bounds.min + u * maxDistance, query.bounds.max + u * maxDistance});
    swept = swept.Expanded(0.01f);
    ForEachCandidate(swept, mask, q, [&](Collider* c, const WorldShape& s) {
        ShapeSweepHit h;
        if (SweepShape(query, u, best, s, h) && (!found || h.distance < best)) {
            found = true;
            best = h.distance;
            // Clears the mesh fields too: a sweep reports no texture coordinates, and
            // triangleIndex stays -1.
            hit = {};
            hit.collider = c;
            hit.point = h.point;
            hit.normal = h.normal;
            hit.distance = h.distance;
        }
    });
    return found;
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    if (Rigidbody* b = collider->attachedRigidbody()) return b->transform();
    return collider->transform();
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    Vec3 u;
    if (!Finite(origin) || !Unit(direction, u) || !GoodDistance(maxDistance)) return false;
    bool found = false;
    float best = maxDistance;
    RaySlabs slabs(origin, u);
    ForEachCandidate(RayRegion(origin, u, maxDistance), layerMask, triggers, [&](Collider* c, const WorldShape& s) {
        ShapeRayHit h;
        // The cheap box test goes first and uses the best distance so far, so a collider that
        // begins beyond the nearest hit never reaches RayShape.
        if (slabs.MayHit(s.bounds, best) && RayShape(s, origin, u, best, h) && (!found || h.distance < best)) {
            found = true;
            best = h.distance;
            Fill(hit, c, h);
        }
    });
    return found;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

// Still finds the nearest hit and throws it away; it does not stop at the first one.
bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vec3 u;
    if (!Finite(origin) || !Unit(direction, u) || !GoodDistance(maxDistance)) return out;
    ForEachCandidate(RayRegion(origin, u, maxDistance), layerMask, triggers, [&](Collider* c, const WorldShape& s) {
        ShapeRayHit h;
        // Each candidate is tested over the full distance, not a shrinking one, because farther
        // hits are wanted as well.
        if (RayShape(s, origin, u, maxDistance, h)) {
            out.emplace_back();
            Fill(out.back(), c, h);
        }
    });
    // Stable, so hits at equal distance keep the order in which the candidates came.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    if (!std::isfinite(radius)) return {};
    return Overlapping(MakeSphere(center, radius), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    return Overlapping(MakeBox(center, orientation.Normalized(), halfExtents), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask,
                                               QueryTriggerInteraction triggers) {
    if (!std::isfinite(radius)) return {};
    return Overlapping(MakeCapsule(point0, point1, radius), layerMask, triggers);
}

// Built exactly as in OverlapBox, normalised orientation included, so that Overlaps gives the same
// answer for the same arguments.
WorldShape Physics::QueryBox(Vec3 center, Vec3 halfExtents, Quat orientation) {
    return MakeBox(center, orientation.Normalized(), halfExtents);
}

bool Physics::Overlaps(const WorldShape& shape, const Collider* c, int layerMask, QueryTriggerInteraction triggers) {
    // The null and registered tests come first, because the ones after them read the collider and
    // its game object.
    if (!c || !c->registered() || (c->isTrigger && !WantTriggers(triggers)) || !InMask(c, layerMask)) return false;
    if (!shape.bounds.finite()) return false;
    const WorldShape* s = PhysicsWorld::QueryShape(c);
    return s && ShapesOverlap(shape, *s);
}

bool OverlapMemo::Overlaps(const WorldShape& shape, const Collider* c, int layerMask, QueryTriggerInteraction triggers) {
    // Tested before any kept answer is used, so a change of queriesHitTriggers or of the
    // collider's layer cannot bring back an answer that no longer applies. The shape itself is not
    // part of what is compared below, hence the need for Forget when it changes.
    if (!c || !c->registered() || (c->isTrigger && !WantTriggers(triggers)) || !InMask(c, layerMask)) return false;
    if (!shape.bounds.finite()) return false;
    const WorldShape* s = PhysicsWorld::QueryShape(c);
    if (!s) return false;
    // Read after QueryShape, so that the stamp goes with the shape about to be tested.
    const auto stamp = PhysicsWorld::ShapeStamp(c);
    for (const Met& m : met_)
        if (m.stamp == stamp && m.layerMask == layerMask && m.triggers == triggers) return m.overlaps;
    // Shapes that changed leave answers no one asks for again: dropped now and then.
    if (met_.size() >= 16) met_.clear();
    const bool overlaps = ShapesOverlap(shape, *s);
    // The list was emptied if it held 16, so it never grows past that. Asking about 17 colliders
    // in turn would keep wiping answers before they are used again.
    met_.push_back({stamp, layerMask, triggers, overlaps});
    return overlaps;
}

// Gathers every overlapping collider before looking whether there is one, so it costs as much as
// OverlapSphere.
bool Physics::CheckSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

bool Physics::CheckCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !OverlapCapsule(point0, point1, radius, layerMask, triggers).empty();
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    if (!std::isfinite(radius)) return false;
    return Sweep(MakeSphere(origin, radius), direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                          int layerMask, QueryTriggerInteraction triggers) {
    if (!std::isfinite(radius)) return false;
    return Sweep(MakeCapsule(point1, point2, radius), direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::ComputePenetration(const Collider* a, Vec3 positionA, Quat rotationA, const Collider* b, Vec3 positionB,
                                 Quat rotationB, Vec3& direction, float& distance) {
    if (!a || !b || !Finite(positionA) || !Finite(positionB)) return false;
    // Shapes are built for the given poses rather than taken from the world, so neither collider
    // has to be registered or moved there. Layers and triggers are not considered.
    WorldShape sa = a->ShapeAt(positionA, rotationA.Normalized());
    WorldShape sb = b->ShapeAt(positionB, rotationB.Normalized());
    if (!sa.bounds.finite() || !sb.bounds.finite()) return false;
    return ShapePenetration(sa, sb, direction, distance);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        LogWarning("physics: IgnoreLayerCollision needs layers 0..31");
        return;
    }
    // The world stores which layers meet, the opposite of `ignore`, hence the negation here and in
    // GetIgnoreLayerCollision.
    PhysicsWorld::Get().SetLayersMeet(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !PhysicsWorld::Get().LayersMeet(layer1, layer2);
}

// These values repeat the initialisers in physics.h; change both together, or a reset will differ
// from a fresh start.
void Physics::ResetSettings() {
    gravity = {0, -9.81f, 0};
    fixedDeltaTime = 0.02f;
    maxSubSteps = 8;
    autoSimulation = true;
    queriesHitTriggers = true;
    solverIterations = 8;
    PhysicsWorld::Get().ResetLayerMatrix();
}

void Physics::Install() { PhysicsWorld::Get().Install(); }

void Physics::Simulate(float step) {
    PhysicsWorld::Get().Install();
    // Steps whatever autoSimulation says; that setting is not looked at here.
    PhysicsWorld::Get().Step(step);
}

long long Physics::stepCount() { return PhysicsWorld::Get().steps(); }

bool ColliderWatch::Unchanged(const Bounds& region) {
    bool looked = false;
    return Unchanged(region, scratch_, &looked);
}

// Compares the stamps of the colliders meeting the region with those of the last look, skipping
// even that when the grid's change times settle it. On that early return `*looked` is false and
// `meeting` is left as the caller passed it.
bool ColliderWatch::Unchanged(const Bounds& region, std::vector<Collider*>& meeting, bool* looked) {
    *looked = false;
    PhysicsWorld& world = PhysicsWorld::Get();
    // Refreshes every pending collider, with no filter, so that moves not yet placed show up in
    // the change times read below.
    world.RefreshPending();
    // Asked again about the same region (the usual case), it meets the same cells.
    const bool sameRegion = known_ && SameBits(region, region_);
    ColliderGrid::Range range;
    bool inGrid;
    if (sameRegion) {
        range = range_;
        inGrid = inGrid_;
    } else {
        inGrid = ColliderGrid::RangeOf(region, range);
    }
    // Change times count only if the grid is in use and the region has a range of cells, both now
    // and at the last look. With a last look at time 40 and the clock at 45, cells last changed at
    // 38 mean nothing new, while 41 means looking again.
    const bool cells = world.indexed && inGrid;
    // The same region over cells none of which changed since the last look (nothing at all
    // changed, when the grid's clock has not moved): the same colliders meet it, in the same
    // order and with the same shapes.
    if (sameRegion && cells && cells_ &&
        (world.grid().now() == lookedAt_ || world.grid().LastChange(range) <= lookedAt_))
        return true;
    // Compared as it goes: the list is only rewritten from the first difference on.
    if (!known_) seen_.clear();
    // While `same` holds, the first n stamps have matched. With A, B, C kept and A, C found, A
    // matches, then C differs from B: the list is cut to A and C is appended.
    bool same = known_;
    size_t n = 0;
    *looked = true;
    meeting.clear();
    const std::vector<Collider*>* near = &world.Near(region);
    for (Collider* c : *near) {
        const WorldShape* s = PhysicsWorld::QueryShape(c);
        // Near works by whole cells, so it can return colliders outside the region; counting them
        // would report changes that cannot matter.
        if (!s || !s->bounds.Intersects(region)) continue;
        meeting.push_back(c);
        const auto stamp = PhysicsWorld::ShapeStamp(c);
        if (same && n < seen_.size() && seen_[n] == stamp) {
            ++n;
            continue;
        }
        if (same) {
            same = false;
            seen_.resize(n);
        }
        seen_.push_back(stamp);
        ++n;
    }
    // Reached with stamps left over when the colliders found are only the beginning of the old
    // list: A, B, C kept and A, B found leaves n at 2, so C is dropped and the answer is false.
    if (n != seen_.size()) {
        same = false;
        seen_.resize(n);
    }
    known_ = true;
    cells_ = cells;
    inGrid_ = inGrid;
    range_ = range;
    region_ = region;
    // Taken after the colliders were read, so changes already in the new list do not count as new
    // next time.
    lookedAt_ = world.grid().now();
    return same;
}

// Compares bits, not values: a NaN equals itself here and -0 differs from 0. A mismatch costs only
// a fresh look.
bool ColliderWatch::SameBits(const Bounds& a, const Bounds& b) {
    auto bits = [](Vec3 v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
    };
    return bits(a.min) == bits(b.min) && bits(a.max) == bits(b.max);
}

// The direction is compared as passed, before normalising, so the same ray with a doubled
// direction is cast again. hitTriggers is included because it decides what UseGlobal means.
bool RepeatedRaycast::Key::Same(const Key& o) const {
    auto bits = [](Vec3 v) { return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)}; };
    return bits(origin) == bits(o.origin) && bits(direction) == bits(o.direction) &&
           std::bit_cast<uint32_t>(maxDistance) == std::bit_cast<uint32_t>(o.maxDistance) && layerMask == o.layerMask &&
           triggers == o.triggers && hitTriggers == o.hitTriggers;
}

bool RepeatedRaycast::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers) {
    Key key{origin, direction, maxDistance, layerMask, triggers, Physics::queriesHitTriggers};
    Vec3 u;
    // Only a finite ray has a region to watch.
    if (!Finite(origin) || !Unit(direction, u) || !(maxDistance >= 0.0f && maxDistance < 1e6f)) {
        // Forgetting both key and watch makes the next finite ray cast afresh instead of being
        // compared with a state from before this call.
        haveKey_ = false;
        watch_.Forget();
        return Physics::Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    }
    Bounds region = Bounds::Around(origin, origin + u * maxDistance).Expanded(1e-3f);
    bool same = haveKey_ && key.Same(key_);
    // The watch is brought up to date either way, so the next frame compares with this one.
    bool still = watch_.Unchanged(region);
    // The watch knows nothing of layerMask, so a change in a collider the ray ignores also causes
    // a new cast; that costs time but not correctness.
    if (!same || !still) {
        key_ = key;
        haveKey_ = true;
        found_ = Physics::Raycast(origin, direction, hit_, maxDistance, layerMask, triggers);
    }
    // hit_ may still hold an older hit when found_ is false, so it is copied only on success, and
    // the caller's `hit` is otherwise left alone, as in Physics::Raycast.
    if (found_) hit = hit_;
    return found_;
}

}  // namespace rs
