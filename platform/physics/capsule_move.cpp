// Physics::MoveCapsule: collide-and-slide for the first-person walker.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <cmath>
#include <vector>

#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace rs {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The collider's own cached shape: no game code runs during a move, so it holds still.
struct Obstacle {
    Collider* collider;
    const WorldShape& shape;
};

struct Hit {
    ShapeSweepHit sweep;
    Collider* collider = nullptr;
};

class Mover {
public:
    // `obstacles` is scratch space handed in, so its room is kept from one move to the next.
    Mover(const CapsuleMoveSettings& s, Vec3 start, Vec3 delta, std::vector<Obstacle>& obstacles)
        : obstacles_(obstacles) {
        obstacles_.clear();
        radius_ = std::max(std::fabs(s.radius), 1e-3f);
        half_ = std::max(std::fabs(s.height) * 0.5f - radius_, 0.0f);
        skin_ = std::clamp(s.skinWidth, 1e-3f, radius_ * 0.5f);
        step_ = std::max(0.0f, s.stepOffset);
        cosSlope_ = std::cos(std::clamp(s.slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
        // Everything the capsule could reach during this move, stepping included.
        Bounds reach = At(start).bounds;
        reach.Encapsulate(At(start + delta).bounds);
        reach = reach.Expanded(skin_ + step_ + 0.05f);
        const Transform* ignore = s.ignore ? s.ignore->transform() : nullptr;
        auto blocks = [&](const Collider* c) {
            if (c->isTrigger) return false;
            int layer = c->gameObject()->layer;
            if (layer < 0 || layer > 31) layer = 0;
            if (!((static_cast<unsigned>(s.layerMask) >> layer) & 1u)) return false;
            return !(ignore && (c->transform() == ignore || c->transform()->IsChildOf(ignore)));
        };
        // Only what the grid holds near the reach can be in it (every collider, if it is too wide).
        PhysicsWorld& world = PhysicsWorld::Get();
        world.RefreshPending(blocks);
        for (Collider* c : world.Near(reach)) {
            if (!blocks(c)) continue;
            const WorldShape& shape = c->worldShape();
            if (shape.bounds.finite() && shape.bounds.Intersects(reach)) obstacles_.push_back({c, shape});
        }
    }

    WorldShape At(Vec3 center) const {
        Vec3 up{0, half_, 0};
        return MakeCapsule(center - up, center + up, radius_);
    }
    float skin() const { return skin_; }
    bool Walkable(Vec3 n) const { return n.y >= cosSlope_ - 1e-4f; }
    float bottom(Vec3 center) const { return center.y - half_ - radius_; }

    bool Cast(Vec3 from, Vec3 dir, float distance, Hit& hit) const {
        WorldShape s = At(from);
        bool found = false;
        float best = distance;
        for (const Obstacle& o : obstacles_) {
            ShapeSweepHit h;
            if (SweepShape(s, dir, best, o.shape, h) && (!found || h.distance < best)) {
                found = true;
                best = h.distance;
                hit = {h, o.collider};
            }
        }
        return found;
    }

    // Pushes the capsule out of whatever it overlaps (a few rounds: one push can lead into another).
    Vec3 Depenetrate(Vec3 p) const {
        for (int round = 0; round < 4; ++round) {
            bool moved = false;
            for (const Obstacle& o : obstacles_) {
                Vec3 dir;
                float dist;
                if (ShapePenetration(At(p), o.shape, dir, dist) && dist > 1e-5f) {
                    p += dir * (dist + 1e-4f);
                    moved = true;
                }
            }
            if (!moved) break;
        }
        return p;
    }

    bool Ground(Vec3 p, Hit& hit) const {
        return Cast(p, {0, -1, 0}, skin_ * 2 + 0.01f, hit) && Walkable(hit.sweep.normal);
    }

    // Moves along `move`, sliding on what blocks it. Horizontal moves walk up walkable slopes
    // and slide along walls without climbing them; vertical moves stop on walkable ground or
    // under a ceiling and slide down anything steeper.
    Vec3 Slide(Vec3 p, Vec3 move, bool vertical, bool mayStep, CapsuleMoveResult& r) const {
        for (int round = 0; round < 4; ++round) {
            float len = move.Length();
            if (len < 1e-6f) break;
            Vec3 dir = move / len;
            Hit hit;
            if (!Cast(p, dir, len + skin_, hit)) {
                p += move;
                break;
            }
            float travel = std::clamp(hit.sweep.distance - skin_, 0.0f, len);
            p += dir * travel;
            Vec3 rest = dir * (len - travel);
            Vec3 n = hit.sweep.normal;
            if (vertical) {
                if (dir.y < 0 && Walkable(n)) {
                    r.grounded = true;
                    r.groundNormal = n;
                    r.ground = hit.collider;
                    break;
                }
                if (dir.y > 0 && n.y < -0.1f) {
                    r.hitCeiling = true;
                    break;
                }
                r.hitWalls = true;
                rest -= n * Dot(rest, n);
            } else if (Walkable(n)) {
                rest -= n * Dot(rest, n);  // up the slope
            } else {
                if (mayStep && hit.sweep.point.y <= bottom(p) + step_ && TryStep(p, rest, r)) return p;
                r.hitWalls = true;
                Vec3 flat{n.x, 0, n.z};
                Vec3 wn = flat.SqrLength() > 1e-8f ? flat.Normalized() : n;
                rest -= wn * Dot(rest, wn);
            }
            move = rest;
        }
        return p;
    }

    // Up by the step height, across, and back down onto walkable ground; `p` is changed only
    // when that works.
    bool TryStep(Vec3& p, Vec3 across, CapsuleMoveResult& r) const {
        float len = across.Length();
        if (len < 1e-5f) return false;
        Hit hit;
        float rise = step_;
        if (Cast(p, {0, 1, 0}, step_ + skin_, hit)) rise = std::max(hit.sweep.distance - skin_, 0.0f);
        if (rise < 1e-3f) return false;
        Vec3 q = p + Vec3{0, rise, 0};
        Vec3 dir = across / len;
        if (Cast(q, dir, len + skin_, hit)) {
            float travel = std::clamp(hit.sweep.distance - skin_, 0.0f, len);
            if (travel < 1e-3f) return false;
            q += dir * travel;
        } else {
            q += across;
        }
        if (!Cast(q, {0, -1, 0}, rise + skin_ * 2, hit) || !Walkable(hit.sweep.normal)) return false;
        q.y -= std::max(hit.sweep.distance - skin_, 0.0f);
        p = q;
        r.grounded = true;
        r.groundNormal = hit.sweep.normal;
        r.ground = hit.collider;
        return true;
    }

    const std::vector<Obstacle>& obstacles() const { return obstacles_; }

private:
    std::vector<Obstacle>& obstacles_;
    float radius_, half_, skin_, step_, cosSlope_;
};

// The last move and what it met. A move is a pure function of its start, its delta, its
// settings and the shapes of the obstacles in reach, so a walker standing still (the same
// call every frame) among unchanged obstacles gets the same answer without sweeping again.
// Anything that moves, appears, goes, or is rebuilt in reach changes the obstacle stamps.
struct MoveMemo {
    bool valid = false;
    Vec3 center, delta;
    CapsuleMoveSettings settings;
    std::vector<std::pair<Collider*, std::pair<uint32_t, uint64_t>>> obstacles;
    CapsuleMoveResult result;
};
MoveMemo g_memo;

bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(Vec3 a, Vec3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(const CapsuleMoveSettings& a, const CapsuleMoveSettings& b) {
    return Same(a.radius, b.radius) && Same(a.height, b.height) && Same(a.skinWidth, b.skinWidth) &&
           Same(a.slopeLimit, b.slopeLimit) && Same(a.stepOffset, b.stepOffset) && a.layerMask == b.layerMask &&
           a.ignore == b.ignore;
}

bool SameObstacles(const std::vector<Obstacle>& now) {
    const auto& then = g_memo.obstacles;
    if (now.size() != then.size()) return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i].collider != then[i].first || PhysicsWorld::ShapeStamp(now[i].collider) != then[i].second)
            return false;
    return true;
}

void Remember(Vec3 center, Vec3 delta, const CapsuleMoveSettings& settings, const std::vector<Obstacle>& obstacles,
              const CapsuleMoveResult& result) {
    g_memo.valid = true;
    g_memo.center = center;
    g_memo.delta = delta;
    g_memo.settings = settings;
    g_memo.obstacles.clear();
    for (const Obstacle& o : obstacles) g_memo.obstacles.push_back({o.collider, PhysicsWorld::ShapeStamp(o.collider)});
    g_memo.result = result;
}

}  // namespace

CapsuleMoveResult Physics::MoveCapsule(Vec3 center, Vec3 delta, const CapsuleMoveSettings& settings) {
    CapsuleMoveResult r;
    r.position = center;
    if (!Finite(center) || !Finite(delta) || !std::isfinite(settings.radius) || !std::isfinite(settings.height)) {
        LogWarning("physics: MoveCapsule got a position, move or size that is not a finite number; not moved");
        return r;
    }
    static std::vector<Obstacle> scratch;
    Mover m(settings, center, delta, scratch);
    if (g_memo.valid && Same(center, g_memo.center) && Same(delta, g_memo.delta) && Same(settings, g_memo.settings) &&
        SameObstacles(m.obstacles()))
        return g_memo.result;
    Vec3 p = m.Depenetrate(center);
    Hit ground;
    bool startedGrounded = m.Ground(p, ground);
    p = m.Slide(p, {delta.x, 0, delta.z}, false, startedGrounded, r);
    p = m.Slide(p, {0, delta.y, 0}, true, false, r);
    if (!r.grounded && delta.y <= 0 && m.Ground(p, ground)) {
        // Just above the ground (walking down a slope, or resting): stand on it.
        p.y -= std::max(ground.sweep.distance - m.skin(), 0.0f);
        r.grounded = true;
        r.groundNormal = ground.sweep.normal;
        r.ground = ground.collider;
    }
    r.position = m.Depenetrate(p);
    Remember(center, delta, settings, m.obstacles(), r);
    return r;
}

}  // namespace rs
