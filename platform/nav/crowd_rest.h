#pragma once
// Inside the nav service: runs a crowd's updates, and stands in for the ones that cannot change
// anything.
//
// A crowd update is a function of the crowd's state. When every agent stands (no path to follow,
// no avoidance, nothing pushing it) an update often leaves that state exactly as it found it,
// bit for bit, apart from each agent's replan clock. Once one update has done so, the next one
// given the same state would do the same again, so it need not run: the clock is moved on as the
// update moves it and nothing else happens. An update runs again as soon as anything differs from
// what the last one left (an order, a parameter, a velocity, an agent coming or going).
//
// Two things outside the agents also change with updates, and both must be idle before updates
// are left out: the crowd's path queue, which goes on searching (and then forgetting) paths asked
// for by agents that were stopped or removed meanwhile; and agents crossing off-mesh links (the
// station's meshes have none; an agent on one is not standing anyway).
#include <DetourCrowd.h>

#include <vector>

namespace rs::nav {

class CrowdRest {
public:
    // One update of `dt` seconds, run or stood in for. Every agent of the crowd is in one of its
    // first `slotsInUse` places (the crowd fills the lowest free place first).
    void Update(dtCrowd& crowd, float dt, int slotsInUse);

    // Updates run and stood in for so far (for tests and benchmarks).
    long ran() const { return ran_; }
    long stoodIn() const { return stoodIn_; }
    // Off: every update runs (tests compare the two).
    static inline bool enabled = true;

private:
    // What an update reads of a standing agent, and what it may write, but the replan clock.
    struct Standing {
        int slot;
        unsigned char state, targetState;
        float npos[3], vel[3], dvel[3], nvel[3];
        float corridorPos[3], corridorTarget[3], boundaryCenter[3];
        dtPolyRef firstPoly;
        int pathCount;
        float topologyOptTime;
        dtCrowdAgentParams params;
        // Walking with no path to follow (then the update finds no corners, plans nothing and
        // cuts the corridor to the polygon it stands on) and no avoidance to sample.
        static bool Is(const dtCrowdAgent& agent);
    };
    struct Look {
        std::vector<Standing> agents;
        std::vector<float> replanClocks;  // targetReplanTime, agent by agent
        bool allStanding = true;          // walking, no target, no avoidance
    };
    enum class Clock { Unknown, Adds, Keeps };  // what the update does to a standing agent's clock

    static bool AllStanding(const dtCrowdAgent* agents, int count);
    static void Take(const dtCrowdAgent* agents, int count, Look& out);
    static bool Same(const Look& a, const Look& b);
    void WatchRequests(const dtCrowdAgent* agents, int count, const dtPathQueue& queue);

    Look before_, last_;
    int quietRuns_ = 0;  // updates in a row that found every agent standing and changed nothing
    Clock clock_ = Clock::Unknown;
    // Path requests seen under way; each is forgotten once the queue has held nothing under that
    // handle for long enough that no finished request can linger.
    struct Request {
        dtPathQueueRef ref;
        int idleRuns;
    };
    std::vector<Request> requests_;
    long ran_ = 0, stoodIn_ = 0;
};

}  // namespace rs::nav
