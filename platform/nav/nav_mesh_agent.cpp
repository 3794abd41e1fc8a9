#include "platform/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cstring>

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/nav/corridor_length.h"
#include "platform/nav/nav_world.h"
#include "platform/object/transform.h"

namespace rs {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The crowd slows an agent down as it nears the goal and would creep toward it for ever; this
// close counts as there.
constexpr float kArriveTolerance = 0.05f;
// A destination this close to the one already given is the same destination.
constexpr float kSameDestination = 1e-3f;

bool Requesting(const dtCrowdAgent* ag) {
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return Slerp(from, to, maxDegrees / angle);
}

void Zero(float* v) { v[0] = v[1] = v[2] = 0.0f; }

static_assert(sizeof(dtCrowdAgentParams) <= 64, "NavMeshAgent::appliedParams_ must hold the crowd parameters");

}  // namespace

// ---- lifecycle ----

void NavMeshAgent::OnEnable() {
    nav::Install();
    auto& agents = nav::Reg().agents;
    if (std::find(agents.begin(), agents.end(), this) == agents.end()) agents.push_back(this);
    written_ = transform()->position();
    TryJoin();
}

void NavMeshAgent::OnDisable() {
    Leave(false);
    auto& agents = nav::Reg().agents;
    agents.erase(std::remove(agents.begin(), agents.end(), this), agents.end());
}

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    // Normally OnDisable has run; this only guards against an agent freed without it.
    if (crowdIndex_ >= 0) Leave(false);
    auto& agents = nav::Reg().agents;
    agents.erase(std::remove(agents.begin(), agents.end(), this), agents.end());
}

void NavMeshAgent::TryJoin() {
    if (crowdIndex_ >= 0 || !isActiveAndEnabled()) return;
    nav::NavWorld* w = nav::WorldFor(agentTypeID);
    if (!w) return;
    dtPolyRef ref = 0;
    Vec3 feet;
    if (!w->Nearest(FeetPosition(), w->PlacementExtents(), &ref, &feet)) {
        if (!warnedOffMesh_) LogWarning("nav agent '" + name() + "' is too far from the nav mesh to join it; waiting");
        warnedOffMesh_ = true;
        return;
    }
    dtCrowdAgentParams params;
    FillParams(params);
    float p[3];
    nav::ToDt(feet, p);
    int idx = w->crowd->addAgent(p, &params);
    if (idx < 0) return;  // crowd full: try again next update
    world_ = w;
    crowdIndex_ = idx;
    warnedOffMesh_ = false;
    std::memcpy(appliedParams_, &params, sizeof(params));
    WritePosition(feet);
    steering_ = feet;
    arrived_ = false;
    requested_ = false;
    if (hasDestination_) Request();
}

void NavMeshAgent::Leave(bool keepDestination) {
    if (crowdIndex_ >= 0 && world_ && world_->crowd) world_->crowd->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    world_ = nullptr;
    requested_ = false;
    arrived_ = false;
    parked_ = false;
    if (!keepDestination) hasDestination_ = false;
    SetRemaining(kInfinity);
    if (length_) length_->Reset();  // its polygons belong to the mesh it leaves
}

// ---- orders ----

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (hasDestination_ && Distance(target, target_) < kSameDestination) {
        if (!isOnNavMesh()) return true;
        const bool failed = requested_ && !parked_ && Agent()->targetState == DT_CROWDAGENT_TARGET_FAILED;
        const bool pushedAway = arrived_ && Remaining() > std::max(stoppingDistance, kArriveTolerance) + radius;
        if (!failed && !pushedAway) return true;  // keep the path it has
    }
    target_ = target;
    destination_ = target;
    hasDestination_ = true;
    requested_ = false;
    arrived_ = false;
    if (isOnNavMesh()) return Request();
    // Not on a mesh yet: remember it for when the agent joins.
    if (nav::NavWorld* w = nav::WorldFor(agentTypeID)) {
        if (!w->NearestAnywhere(target, nullptr, &destination_)) {
            hasDestination_ = false;
            return false;
        }
    }
    SetRemaining(kInfinity);
    return true;
}

bool NavMeshAgent::Request() {
    parked_ = false;
    dtPolyRef ref = 0;
    Vec3 onMesh;
    if (!world_->NearestAnywhere(target_, &ref, &onMesh)) {
        ResetPath();
        return false;
    }
    destination_ = onMesh;
    float p[3];
    nav::ToDt(onMesh, p);
    requested_ = world_->crowd->requestMoveTarget(crowdIndex_, ref, p);
    if (!requested_) {
        ResetPath();
        return false;
    }
    arrived_ = false;
    SetRemaining(Distance(FeetPosition(), destination_));
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    requested_ = false;
    arrived_ = false;
    parked_ = false;
    SetRemaining(kInfinity);
    if (isOnNavMesh()) {
        world_->crowd->resetMoveTarget(crowdIndex_);
        steering_ = FeetPosition();
    }
}

bool NavMeshAgent::Warp(Vec3 position) {
    ResetPath();
    if (isOnNavMesh()) Leave(false);
    transform()->SetPosition(position);
    written_ = transform()->position();
    TryJoin();
    return isOnNavMesh();
}

void NavMeshAgent::SetVelocity(Vec3 v) {
    dtCrowdAgent* ag = EditableAgent();
    if (!ag) return;
    nav::ToDt(v, ag->vel);
    if (v.SqrLength() == 0.0f) {
        Zero(ag->nvel);
        Zero(ag->dvel);
    }
}

// ---- state ----

Vec3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : FeetPosition(); }

bool NavMeshAgent::pathPending() const {
    if (!hasDestination_ || arrived_ || parked_) return false;
    if (!isOnNavMesh()) return true;
    const dtCrowdAgent* ag = Agent();
    return requested_ && Requesting(ag) && !ag->targetReplan;
}

bool NavMeshAgent::hasPath() const {
    if (!hasDestination_ || !isOnNavMesh() || !requested_) return false;
    if (arrived_ || parked_) return true;
    const dtCrowdAgent* ag = Agent();
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID || (Requesting(ag) && ag->targetReplan);
}

float NavMeshAgent::remainingDistance() const {
    return hasDestination_ && isOnNavMesh() ? Remaining() : kInfinity;
}

bool NavMeshAgent::RemainingWithin(float d) const {
    if (hasDestination_ && isOnNavMesh() && SurelyBeyond(d)) return false;
    return remainingDistance() <= d;
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = Agent();
    return ag ? nav::FromDt(ag->vel) : Vec3{};
}

Vec3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = Agent();
    return ag ? nav::FromDt(ag->dvel) : Vec3{};
}

Vec3 NavMeshAgent::steeringTarget() const { return isOnNavMesh() ? steering_ : FeetPosition(); }

// ---- the nav update ----

void NavMeshAgent::PreUpdate() {
    dtCrowdAgent* ag = EditableAgent();
    // Someone moved the object, or the agent was given another type: it goes there.
    Vec3 now = transform()->position();
    if ((now - written_).SqrLength() > 1e-8f || world_->settings.agentTypeID != agentTypeID) {
        Leave(true);
        written_ = now;
        TryJoin();
        ag = EditableAgent();
        if (!ag) return;
    }
    dtCrowdAgentParams params;
    FillParams(params);
    if (std::memcmp(appliedParams_, &params, sizeof(params)) != 0) {
        world_->crowd->updateAgentParameters(crowdIndex_, &params);
        std::memcpy(appliedParams_, &params, sizeof(params));
    }
    if (isStopped) {
        Zero(ag->vel);
        Zero(ag->nvel);
        Zero(ag->dvel);
        Park();
    } else if (parked_) {
        Unpark();
    }
}

void NavMeshAgent::Park() {
    // Only a path in hand: one still being searched for finishes first.
    if (parked_ || !hasDestination_ || !requested_ || arrived_) return;
    if (Agent()->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    // It stands with the length it had: measured now, while its corridor is still the one of
    // the last update.
    Remaining();
    // Without a target the crowd does no corner finding, shortcutting or re-planning for it; it
    // still keeps clear of others and is pushed by them.
    world_->crowd->resetMoveTarget(crowdIndex_);
    parked_ = true;
}

void NavMeshAgent::Unpark() {
    // The way on is planned afresh from where it stands.
    Request();
}

void NavMeshAgent::PostUpdate() {
    const dtCrowdAgent* ag = Agent();
    Vec3 feet = nav::FromDt(ag->npos);
    WritePosition(feet);
    if (parked_) {
        // Standing on its way: the path ahead is as long as it was when it stopped.
    } else if (hasDestination_ && requested_ && !arrived_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            SetRemaining(kInfinity);
        } else if (Requesting(ag) && !ag->targetReplan) {
            SetRemaining(Distance(feet, destination_));
        } else {
            MeasureAhead();
            if (!unmeasured_ && remaining_ <= std::max(stoppingDistance, kArriveTolerance)) Arrive();
        }
        if (!arrived_) steering_ = ag->ncorners > 0 ? nav::FromDt(ag->cornerVerts) : destination_;
    } else if (arrived_) {
        SetRemaining(Distance(feet, pathEnd_));
    } else {
        steering_ = feet;
    }

    if (updateRotation) {
        Vec3 v = nav::FromDt(ag->vel);
        v.y = 0.0f;
        if (v.SqrLength() > 1e-4f) {
            Transform* t = transform();
            t->SetRotation(RotateTowards(t->rotation(), Quat::LookRotation(v), std::max(0.0f, angularSpeed) * Time::deltaTime));
        }
    }
}

void NavMeshAgent::Arrive() {
    dtCrowdAgent* ag = EditableAgent();
    pathEnd_ = nav::FromDt(ag->corridor.getTarget());
    if (stoppingDistance < kArriveTolerance) {
        // Step onto the end, so that "there" means there.
        float end[3];
        nav::ToDt(pathEnd_, end);
        ag->corridor.movePosition(end, world_->query.get(), world_->crowd->getFilter(ag->params.queryFilterType));
        std::memcpy(ag->npos, ag->corridor.getPos(), sizeof(ag->npos));
        pathEnd_ = nav::FromDt(ag->npos);
    }
    world_->crowd->resetMoveTarget(crowdIndex_);
    Zero(ag->vel);
    Zero(ag->nvel);
    Zero(ag->dvel);
    arrived_ = true;
    Vec3 feet = nav::FromDt(ag->npos);
    SetRemaining(Distance(feet, pathEnd_));
    steering_ = pathEnd_;
    WritePosition(feet);
}

float NavMeshAgent::PathDistance() const {
    const dtCrowdAgent* ag = Agent();
    const Vec3 pos = nav::FromDt(ag->npos);
    const Vec3 end = nav::FromDt(ag->corridor.getTarget());
    // The crowd's own look-ahead (a few corners) usually reaches the end already.
    const float* corners = ag->cornerVerts;
    int n = ag->ncorners;
    const bool reachesEnd = n > 0 && (ag->cornerFlags[n - 1] & DT_STRAIGHTPATH_END);
    float more[nav::CorridorLength::kMaxCorners * 3];
    if (n == 0) return Distance(pos, end);
    if (!reachesEnd) {
        if (!length_) length_ = std::make_unique<nav::CorridorLength>();
        n = length_->Corners(*world_->query, ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                             ag->corridor.getPathCount(), more);
        corners = more;
    }
    float sum = 0.0f;
    Vec3 prev = pos;
    for (int i = 0; i < n; ++i) {
        Vec3 c = nav::FromDt(corners + i * 3);
        sum += Distance(prev, c);
        prev = c;
    }
    // Longer than the corners fetched: the rest is at least the straight line.
    return sum + Distance(prev, end);
}

namespace {
// A path's length summed corner by corner may come out a few units in the last place below the
// straight line it can never be shorter than; a line longer than `d` by more than this leaves no
// doubt.
bool LongerBeyondDoubt(float line, float d) { return line * (1.0f - 1e-4f) > d; }
}  // namespace

void NavMeshAgent::MeasureAhead() {
    const dtCrowdAgent* ag = Agent();
    const int n = ag->ncorners;
    // Only a path past the crowd's own look-ahead costs a search of its corners.
    if (n > 0 && !(ag->cornerFlags[n - 1] & DT_STRAIGHTPATH_END)) {
        const float line = Distance(nav::FromDt(ag->npos), nav::FromDt(ag->corridor.getTarget()));
        // What the agent itself compares it with: where it arrives, where it stops steering.
        const float nearest = std::max({stoppingDistance, kArriveTolerance, 1.0f, 2.0f * std::max(0.01f, radius)});
        if (LongerBeyondDoubt(line, nearest)) {
            remaining_ = line;
            straight_ = line;
            unmeasured_ = true;
            return;
        }
    }
    SetRemaining(PathDistance());
}

void NavMeshAgent::SetRemaining(float d) {
    remaining_ = d;
    unmeasured_ = false;
}

float NavMeshAgent::Remaining() const {
    if (unmeasured_) {
        remaining_ = PathDistance();
        unmeasured_ = false;
    }
    return remaining_;
}

bool NavMeshAgent::SurelyBeyond(float d) const { return unmeasured_ && LongerBeyondDoubt(straight_, d); }

void NavMeshAgent::FillParams(dtCrowdAgentParams& p) const {
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(0.01f, radius);
    p.height = std::max(0.01f, height);
    p.maxAcceleration = std::max(0.0f, acceleration);
    p.maxSpeed = isStopped ? 0.0f : std::max(0.0f, speed);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Only an agent on its way steers around others; one standing still must not side-step.
    // Close to the goal it stops steering too: avoidance shies away from the mesh border and
    // would never let it reach a goal against a wall (bumping still keeps agents apart).
    const bool moving = hasDestination_ && requested_ && !arrived_ && !isStopped;
    const float near = std::max(1.0f, 2.0f * p.radius);
    const bool nearGoal = !SurelyBeyond(near) && Remaining() < near;
    if (moving && !nearGoal && obstacleAvoidance != ObstacleAvoidance::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(obstacleAvoidance) - 1);
    }
    p.queryFilterType = 0;
}

const dtCrowdAgent* NavMeshAgent::Agent() const {
    return crowdIndex_ >= 0 && world_ ? world_->crowd->getAgent(crowdIndex_) : nullptr;
}

dtCrowdAgent* NavMeshAgent::EditableAgent() const {
    return crowdIndex_ >= 0 && world_ ? world_->crowd->getEditableAgent(crowdIndex_) : nullptr;
}

Vec3 NavMeshAgent::FeetPosition() const {
    if (const dtCrowdAgent* ag = Agent()) return nav::FromDt(ag->npos);
    return transform()->position() - Vec3::Up() * baseOffset;
}

void NavMeshAgent::WritePosition(Vec3 feet) {
    Transform* t = transform();
    const Vec3 to = feet + Vec3::Up() * baseOffset;
    // A standing agent would write where it already is, bit for bit: leaving that out spares its
    // colliders and everything watching them the look at a matrix that has not changed.
    const Vec3 at = t->localPosition();
    if (t->parent() || std::memcmp(&at, &to, sizeof to) != 0) t->SetPosition(to);
    written_ = t->position();
}

}  // namespace rs
