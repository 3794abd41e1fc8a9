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
//
// While others move, an agent that stands still (no path, no velocity) and that no other agent
// can reach during the update is left out of it on its own, by the same reasoning: once an update
// in which it stood out of everyone's reach has left it as it was, another such update would do so
// again. It stays in the crowd's grid, so the others see it, steer around it and bump into it as
// before; only its own work (its surroundings, its corridor, its move) is not done. "Out of reach"
// is judged on the most an update can move each agent: its speed and acceleration for the step,
// and, for one already touching another, the pushes of the four collision passes.
#include <DetourCrowd.h>

#include <vector>

namespace rs::nav {

class CrowdRest {
public:
    // One update of `dt` seconds, run or stood in for. Every agent of the crowd is in one of its
    // first `slotsInUse` places (the crowd fills the lowest free place first).
    void Update(dtCrowd& crowd, float dt, int slotsInUse);

    // Updates run and stood in for so far, and agents left out of updates that ran (for tests
    // and benchmarks).
    long ran() const { return ran_; }
    long stoodIn() const { return stoodIn_; }
    long agentsLeftOut() const { return agentsLeftOut_; }
    // Off: every update runs (tests compare the two).
    static inline bool enabled = true;

    // What an update reads of a standing agent, and what it may write, but the replan clock.
    // Compared byte for byte, so laid out without gaps: every byte is a field's.
    struct Standing {
        const void* userData;
        int slot, state, targetState;
        float npos[3], vel[3], dvel[3], nvel[3];
        float corridorPos[3], corridorTarget[3], boundaryCenter[3];
        unsigned firstPoly;
        int pathCount;
        float topologyOptTime;
        // The agent's parameters.
        float radius, height, maxAcceleration, maxSpeed, collisionQueryRange, pathOptimizationRange,
            separationWeight;
        int updateFlags, obstacleAvoidanceType, queryFilterType, unused;
        // Walking with no path to follow (then the update finds no corners, plans nothing and
        // cuts the corridor to the polygon it stands on) and no avoidance to sample.
        static bool Is(const dtCrowdAgent& agent);
    };
    static_assert(sizeof(dtPolyRef) == sizeof(unsigned));
    static_assert(sizeof(Standing) == sizeof(void*) + 4 * (3 + 21 + 3 + 7 + 4), "Standing has a gap");
    struct Look {
        std::vector<Standing> agents;
        std::vector<float> replanClocks;  // targetReplanTime, agent by agent
        bool allStanding = true;          // walking, no target, no avoidance
    };
private:
    enum class Clock { Unknown, Adds, Keeps };  // what the update does to a standing agent's clock
    // What the last update that ran left of the agent in one place of the crowd.
    struct Memo {
        Standing last{};
        bool keeps = false;  // it stood out of reach, and the update left it as it was
        Clock clock = Clock::Unknown;
    };

    // Standing, and not moving at all.
    static bool Still(const Standing& s);
    // Which agents of `look` no other agent can reach in an update of `dt` (into reachable_); false
    // when that cannot be told (an agent not walking).
    bool FindOutOfReach(const Look& look, float dt);
    // Runs the update, leaving out the standing agents out of reach whose last update kept them.
    void Run(dtCrowd& crowd, float dt, int count);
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
    std::vector<Memo> memos_;       // by place in the crowd
    std::vector<char> outOfReach_;  // by agent of before_
    std::vector<double> move_, push_;
    std::vector<char> touching_;
    std::vector<size_t> leftOut_;   // agents of before_ left out of this update
    long ran_ = 0, stoodIn_ = 0, agentsLeftOut_ = 0;
};

}  // namespace rs::nav
