// A crowd whose agents all stand has some of its updates stood in for (platform/nav/crowd_rest.h).
// Each case is played twice, once with every update run and once with updates left out where
// they change nothing, and everything the game can read of the agents, and the crowd's own
// clocks, must agree bit for bit in every frame.
#include <cstdio>

#include "platform/nav/nav_world.h"
#include "tests/nav/nav_fixture.h"

using namespace rs;

namespace {

struct RestCase {
    const char* name;
    // Builds the yard (the mesh is built after it) and its agents.
    std::function<void(std::vector<NavMeshAgent*>&)> build;
    // What happens at the start of frame `frame`.
    std::function<void(std::vector<NavMeshAgent*>&, int frame)> orders;
    int frames;
};

std::string Bits(Vec3 v) {
    char s[96];
    std::snprintf(s, sizeof s, "%a %a %a", v.x, v.y, v.z);
    return s;
}

// Everything the game reads of the agents, and the crowd's clocks, after one frame.
std::string Look(const std::vector<NavMeshAgent*>& agents) {
    std::string out;
    char s[64];
    for (NavMeshAgent* a : agents) {
        out += Bits(a->transform()->position()) + " | " + Bits(a->velocity()) + " | " + Bits(a->steeringTarget());
        std::snprintf(s, sizeof s, " | %a %d%d%d", a->remainingDistance(), a->pathPending(), a->hasPath(), a->isOnNavMesh());
        out += s;
        if (nav::NavWorld* w = nav::WorldFor(a->agentTypeID); w && a->isOnNavMesh()) {
            const dtCrowdAgent* ag = w->crowd->getAgent(a->crowdSlot());
            std::snprintf(s, sizeof s, " | clocks %a %a", ag->targetReplanTime, ag->topologyOptTime);
            out += s;
        }
        out += "\n";
    }
    return out;
}

class CrowdRestTest : public NavTest, public ::testing::WithParamInterface<RestCase> {
protected:
    void TearDown() override {
        nav::CrowdRest::enabled = true;
        NavTest::TearDown();
    }
    // Plays the case; the look of every frame, and how many updates were stood in for.
    std::vector<std::string> Play(bool leaveOut, long* stoodIn) {
        Loop::Reset();
        InstallEngineServices();
        nav::CrowdRest::enabled = leaveOut;
        const RestCase& c = GetParam();
        std::vector<NavMeshAgent*> agents;
        c.build(agents);
        EXPECT_TRUE(NavMesh::Build());
        std::vector<std::string> frames;
        for (int f = 0; f < c.frames; ++f) {
            c.orders(agents, f);
            Loop::Frame(kDt);
            frames.push_back(Look(agents));
        }
        *stoodIn = nav::WorldFor(0) ? nav::WorldFor(0)->rest.stoodIn() : 0;
        return frames;
    }
};

TEST_P(CrowdRestTest, LeavingOutStandingUpdatesChangesNothing) {
    long none = 0, some = 0;
    const std::vector<std::string> every = Play(false, &none);
    const std::vector<std::string> fewer = Play(true, &some);
    EXPECT_EQ(0, none);
    EXPECT_GT(some, 30) << "the case must give the crowd time at rest";
    ASSERT_EQ(every.size(), fewer.size());
    for (size_t f = 0; f < every.size(); ++f) ASSERT_EQ(every[f], fewer[f]) << "first difference in frame " << f;
}

// The fixture's builders, for the cases below.
struct Yard : NavTest {
    using NavTest::Agent;
    using NavTest::Box;
    using NavTest::Floor;
};

NavMeshAgent* Put(std::vector<NavMeshAgent*>& agents, Vec3 at, float radius = 0.5f) {
    NavMeshAgent* a = Yard::Agent(at, radius);
    agents.push_back(a);
    return a;
}

void OpenYard(std::vector<NavMeshAgent*>&) { Yard::Floor(30, 14); }

// Walls across a long yard with gaps at alternate ends, and posts between them: the crowd's
// queue takes a few updates for each path through it.
void Maze(std::vector<NavMeshAgent*>&) {
    Yard::Floor(84, 24);
    for (int i = 0; i < 16; ++i) {
        const float x = -38.0f + 5.0f * static_cast<float>(i);
        Yard::Box({x, 1, i % 2 == 0 ? -2.0f : 2.0f}, {0.4f, 2, 20}, false);
        for (int k = 0; k < 4; ++k) Yard::Box({x + 2.5f, 1, -9.0f + 6.0f * static_cast<float>(k)}, {0.5f, 2, 0.5f}, false);
    }
}

const RestCase kCases[] = {
    {"ArrivesStandsAndGoesOn",
     [](auto& ag) {
         OpenYard(ag);
         Put(ag, {-8, 0, 0});
     },
     [](auto& ag, int f) {
         if (f == 0) ag[0]->SetDestination({0, 0, 0});
         if (f == 300) ag[0]->SetDestination({8, 0, 3});
     },
     600},
    {"StoppedOnTheWayAndReleased",
     [](auto& ag) {
         OpenYard(ag);
         Put(ag, {-10, 0, 0});
     },
     [](auto& ag, int f) {
         if (f == 0) ag[0]->SetDestination({10, 0, 0});
         if (f == 40) ag[0]->isStopped = true;
         if (f == 200) ag[0]->isStopped = false;
     },
     500},
    {"PushedByANewcomer",
     [](auto& ag) {
         OpenYard(ag);
         Put(ag, {-1, 0, 0});
     },
     [](auto& ag, int f) {
         if (f == 0) ag[0]->SetDestination({0, 0, 0});
         if (f == 200) Put(ag, {-8, 0, 0.2f})->SetDestination({0, 0, 0});
     },
     600},
    {"GrowsIntoItsNeighbourWhileStanding",
     [](auto& ag) {
         OpenYard(ag);
         Put(ag, {0, 0, 0});
         Put(ag, {1.2f, 0, 0});
     },
     [](auto& ag, int f) {
         if (f == 200) ag[1]->radius = 1.0f;
     },
     400},
    {"PushedWarpedAndMovedWhileStanding",
     [](auto& ag) {
         OpenYard(ag);
         Put(ag, {0, 0, 0});
     },
     [](auto& ag, int f) {
         if (f == 100) ag[0]->SetVelocity({1, 0, 0});
         if (f == 200) ag[0]->Warp({3, 0, 3});
         if (f == 300) ag[0]->transform()->SetPosition({-3, 0, 2});
     },
     400},
    {"LeavesAndComesBack",
     [](auto& ag) {
         OpenYard(ag);
         Put(ag, {0, 0, 0});
         Put(ag, {3, 0, 0});
     },
     [](auto& ag, int f) {
         if (f == 100) ag[0]->SetEnabled(false);
         if (f == 200) ag[0]->SetEnabled(true);
         if (f == 250) ag[0]->SetDestination({3, 0, 0});
     },
     450},
    {"SearchesLeftBehindInTheQueue",
     [](auto& ag) {
         Maze(ag);
         for (int i = 0; i < 6; ++i) Put(ag, {-40, 0, -7.5f + 3.0f * static_cast<float>(i)});
     },
     [](auto& ag, int f) {
         // Six searches through the maze are called off while the queue still works on them,
         // and it goes on with them while the agents stand; a new search comes after them.
         if (f == 0)
             for (NavMeshAgent* a : ag) a->SetDestination({40, 0, a->transform()->position().z});
         if (f == 1)
             for (NavMeshAgent* a : ag) a->ResetPath();
         if (f == 80) ag[0]->SetDestination({40, 0, 0});
     },
     300},
};

INSTANTIATE_TEST_SUITE_P(Cases, CrowdRestTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
