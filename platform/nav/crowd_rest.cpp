#include "platform/nav/crowd_rest.h"

#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rs::nav {
namespace {

// A finished path request stays in the queue for a few updates for its agent to collect (two in
// Detour); once the queue has reported a handle as failed or unknown this many updates in a row,
// nothing is left of it.
constexpr int kRequestGoneAfter = 4;
// Updates in a row with every agent standing before one is left out: a request that was made and
// failed inside one update is never seen here, and this is long enough for the queue to drop it.
constexpr int kSettleRuns = kRequestGoneAfter;

// Added to every reach, for the rounding of positions.
constexpr double kSlack = 1e-3;

void Copy3(const float* from, float* to) { std::memcpy(to, from, 3 * sizeof(float)); }

double Length(const float* v) { return std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]); }

// Farther apart on the ground than `reach` (and the slack).
bool Apart(const CrowdRest::Standing& a, const CrowdRest::Standing& b, double reach) {
    const double dx = double(a.npos[0]) - b.npos[0], dz = double(a.npos[2]) - b.npos[2];
    const double r = reach + kSlack;
    return dx * dx + dz * dz > r * r;
}

bool Zero(const float* v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

}  // namespace

bool CrowdRest::Standing::Is(const dtCrowdAgent& ag) {
    return ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_NONE &&
           !(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE);
}

void CrowdRest::Take(const dtCrowdAgent* agents, int count, Look& out) {
    out.agents.clear();
    out.replanClocks.clear();
    out.allStanding = true;
    for (int i = 0; i < count; ++i) {
        const dtCrowdAgent* ag = &agents[i];
        if (!ag->active) continue;
        Standing s{};
        s.userData = ag->params.userData;
        s.slot = i;
        s.state = ag->state;
        s.targetState = ag->targetState;
        Copy3(ag->npos, s.npos);
        Copy3(ag->vel, s.vel);
        Copy3(ag->dvel, s.dvel);
        Copy3(ag->nvel, s.nvel);
        Copy3(ag->corridor.getPos(), s.corridorPos);
        Copy3(ag->corridor.getTarget(), s.corridorTarget);
        Copy3(ag->boundary.getCenter(), s.boundaryCenter);
        s.firstPoly = ag->corridor.getFirstPoly();
        s.pathCount = ag->corridor.getPathCount();
        s.topologyOptTime = ag->topologyOptTime;
        const dtCrowdAgentParams& p = ag->params;
        s.radius = p.radius;
        s.height = p.height;
        s.maxAcceleration = p.maxAcceleration;
        s.maxSpeed = p.maxSpeed;
        s.collisionQueryRange = p.collisionQueryRange;
        s.pathOptimizationRange = p.pathOptimizationRange;
        s.separationWeight = p.separationWeight;
        s.updateFlags = p.updateFlags;
        s.obstacleAvoidanceType = p.obstacleAvoidanceType;
        s.queryFilterType = p.queryFilterType;
        out.agents.push_back(s);
        out.replanClocks.push_back(ag->targetReplanTime);
        if (!Standing::Is(*ag)) out.allStanding = false;
    }
}

bool CrowdRest::Still(const Standing& s) {
    return s.state == DT_CROWDAGENT_STATE_WALKING && s.targetState == DT_CROWDAGENT_TARGET_NONE &&
           !(s.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) && Zero(s.vel) && Zero(s.dvel) && Zero(s.nvel);
}

bool CrowdRest::FindOutOfReach(const Look& look, float dt) {
    const size_t n = look.agents.size();
    outOfReach_.assign(n, 0);
    double widest = 0.0;
    for (const Standing& s : look.agents) {
        if (s.state != DT_CROWDAGENT_STATE_WALKING) return false;
        widest = std::max(widest, double(s.radius));
    }
    // How far each may move before the collision passes (its speed after this step's
    // acceleration), and how far the passes may push one that touches another: by at most
    // 0.35 of the two radii, or 0.01 of its desired speed, in each of the three passes before
    // the last.
    move_.resize(n);
    push_.resize(n);
    touching_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const Standing& s = look.agents[i];
        move_[i] = (Length(s.vel) + double(s.maxAcceleration) * dt) * dt;
        const double desired = std::max(Length(s.dvel), double(s.maxSpeed));
        push_[i] = 3.0 * std::max(0.35 * (double(s.radius) + widest), 0.01 * desired);
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const Standing &a = look.agents[i], &b = look.agents[j];
            if (!Apart(a, b, double(a.radius) + b.radius + move_[i] + move_[j])) touching_[i] = touching_[j] = 1;
        }
    for (size_t i = 0; i < n; ++i) {
        if (touching_[i]) continue;
        bool out = true;
        for (size_t j = 0; j < n && out; ++j) {
            if (j == i || !touching_[j]) continue;
            const Standing &a = look.agents[i], &b = look.agents[j];
            out = Apart(a, b, double(a.radius) + b.radius + move_[i] + move_[j] + push_[j]);
        }
        outOfReach_[i] = out;
    }
    return true;
}

void CrowdRest::Run(dtCrowd& crowd, float dt, int count) {
    if (memos_.size() < static_cast<size_t>(crowd.getAgentCount())) memos_.resize(crowd.getAgentCount());
    // Only worth judging when some agent stands still: to be left out now, or to show that it
    // may be next time.
    const bool anyStill = std::any_of(before_.agents.begin(), before_.agents.end(), Still);
    const bool judged = enabled && anyStill && FindOutOfReach(before_, dt);
    leftOut_.clear();
    if (judged)
        for (size_t i = 0; i < before_.agents.size(); ++i) {
            const Standing& s = before_.agents[i];
            const Memo& m = memos_[s.slot];
            if (outOfReach_[i] && m.keeps && Still(s) && std::memcmp(&m.last, &s, sizeof s) == 0) {
                // The crowd passes over an agent that is not walking in all but its grid.
                crowd.getEditableAgent(s.slot)->state = DT_CROWDAGENT_STATE_INVALID;
                leftOut_.push_back(i);
            }
        }
    crowd.update(dt, nullptr);
    ++ran_;
    agentsLeftOut_ += static_cast<long>(leftOut_.size());
    for (size_t i : leftOut_) {
        const int slot = before_.agents[i].slot;
        dtCrowdAgent* ag = crowd.getEditableAgent(slot);
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        if (memos_[slot].clock == Clock::Adds) ag->targetReplanTime += dt;
    }
    Take(crowd.getAgent(0), count, last_);
    // What each agent that took part shows of the update: kept as it was while out of reach?
    size_t next = 0;
    for (size_t i = 0; i < last_.agents.size(); ++i) {
        const Standing& now = last_.agents[i];
        Memo& m = memos_[now.slot];
        std::memcpy(&m.last, &now, sizeof now);
        if (next < leftOut_.size() && leftOut_[next] == i) {
            ++next;
            continue;
        }
        const Standing& was = before_.agents[i];
        const float clockWas = before_.replanClocks[i], clockNow = last_.replanClocks[i];
        m.keeps = judged && outOfReach_[i] && Still(was) && std::memcmp(&was, &now, sizeof now) == 0;
        m.clock = clockNow == clockWas + dt ? Clock::Adds : clockNow == clockWas ? Clock::Keeps : Clock::Unknown;
        if (m.clock == Clock::Unknown) m.keeps = false;
    }
}

bool CrowdRest::Same(const Look& a, const Look& b) {
    return a.agents.size() == b.agents.size() &&
           (a.agents.empty() || std::memcmp(a.agents.data(), b.agents.data(), a.agents.size() * sizeof(Standing)) == 0);
}

void CrowdRest::Update(dtCrowd& crowd, float dt, int slotsInUse) {
    // The crowd keeps its agents side by side; getAgent(i) is the i-th of them.
    const dtCrowdAgent* agents = crowd.getAgent(0);
    const int count = std::min(slotsInUse, crowd.getAgentCount());
    bool allStanding = true, anyStill = false;
    for (int i = 0; i < count; ++i)
        if (agents[i].active) {
            allStanding = allStanding && Standing::Is(agents[i]);
            anyStill = anyStill || (Standing::Is(agents[i]) && Zero(agents[i].vel) && Zero(agents[i].dvel) && Zero(agents[i].nvel));
        }
    if (!allStanding && !anyStill) {
        // Everyone moves or plans: nothing to leave out, and what each agent's last update left
        // still holds for that state, should it come back.
        crowd.update(dt, nullptr);
        ++ran_;
        quietRuns_ = 0;
        WatchRequests(agents, count, *crowd.getPathQueue());
        return;
    }
    Take(agents, count, before_);
    if (!before_.allStanding) {
        // Something moves or plans: the update runs, and cannot be one that changes nothing.
        Run(crowd, dt, count);
        quietRuns_ = 0;
        WatchRequests(agents, count, *crowd.getPathQueue());
        return;
    }
    if (enabled && quietRuns_ >= kSettleRuns && requests_.empty() && clock_ != Clock::Unknown && Same(before_, last_)) {
        // The update would leave everything as it is but move the clocks on.
        if (clock_ == Clock::Adds)
            for (const Standing& s : before_.agents) crowd.getEditableAgent(s.slot)->targetReplanTime += dt;
        ++stoodIn_;
        return;
    }
    Run(crowd, dt, count);
    WatchRequests(agents, count, *crowd.getPathQueue());

    bool quiet = last_.allStanding && Same(before_, last_);
    if (quiet) {
        // The one thing it changed: did it move each clock on by dt, or leave it? (Both at once
        // only where adding dt changes nothing.)
        bool adds = true, keeps = true;
        for (size_t i = 0; i < last_.replanClocks.size(); ++i) {
            const float was = before_.replanClocks[i], now = last_.replanClocks[i];
            adds = adds && now == was + dt;
            keeps = keeps && now == was;
        }
        clock_ = adds ? Clock::Adds : keeps ? Clock::Keeps : Clock::Unknown;
        quiet = clock_ != Clock::Unknown;
    }
    quietRuns_ = quiet ? quietRuns_ + 1 : 0;
}

void CrowdRest::WatchRequests(const dtCrowdAgent* agents, int count, const dtPathQueue& queue) {
    for (Request& r : requests_) r.idleRuns = dtStatusFailed(queue.getRequestStatus(r.ref)) ? r.idleRuns + 1 : 0;
    std::erase_if(requests_, [](const Request& r) { return r.idleRuns >= kRequestGoneAfter; });
    // A request still under way after an update shows on its agent; it may be left behind in the
    // queue if the agent is stopped, sent elsewhere or removed before it is done.
    for (int i = 0; i < count; ++i) {
        const dtCrowdAgent* ag = &agents[i];
        if (!ag->active || ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;
        const dtPathQueueRef ref = ag->targetPathqRef;
        if (ref == DT_PATHQ_INVALID) continue;
        if (std::none_of(requests_.begin(), requests_.end(), [&](const Request& r) { return r.ref == ref; }))
            requests_.push_back({ref, 0});
    }
}

}  // namespace rs::nav
