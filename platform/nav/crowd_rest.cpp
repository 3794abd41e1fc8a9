#include "platform/nav/crowd_rest.h"

#include <DetourPathQueue.h>

#include <algorithm>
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

void Copy3(const float* from, float* to) { std::memcpy(to, from, 3 * sizeof(float)); }

}  // namespace

bool CrowdRest::Standing::Is(const dtCrowdAgent& ag) {
    return ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_NONE &&
           !(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE);
}

bool CrowdRest::AllStanding(const dtCrowdAgent* agents, int count) {
    for (int i = 0; i < count; ++i)
        if (agents[i].active && !Standing::Is(agents[i])) return false;
    return true;
}

void CrowdRest::Take(const dtCrowdAgent* agents, int count, Look& out) {
    out.agents.clear();
    out.replanClocks.clear();
    out.allStanding = true;
    for (int i = 0; i < count; ++i) {
        const dtCrowdAgent* ag = &agents[i];
        if (!ag->active) continue;
        Standing s;
        std::memset(&s, 0, sizeof(s));  // the padding too: states are compared byte for byte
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
        std::memcpy(&s.params, &ag->params, sizeof(s.params));
        out.agents.push_back(s);
        out.replanClocks.push_back(ag->targetReplanTime);
        if (!Standing::Is(*ag)) out.allStanding = false;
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
    if (!AllStanding(agents, count)) {
        // Something moves or plans: the update runs, and cannot be one that changes nothing.
        crowd.update(dt, nullptr);
        ++ran_;
        quietRuns_ = 0;
        WatchRequests(agents, count, *crowd.getPathQueue());
        return;
    }
    Take(agents, count, before_);
    if (enabled && quietRuns_ >= kSettleRuns && requests_.empty() && clock_ != Clock::Unknown && Same(before_, last_)) {
        // The update would leave everything as it is but move the clocks on.
        if (clock_ == Clock::Adds)
            for (const Standing& s : before_.agents) crowd.getEditableAgent(s.slot)->targetReplanTime += dt;
        ++stoodIn_;
        return;
    }
    crowd.update(dt, nullptr);
    ++ran_;
    Take(agents, count, last_);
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
