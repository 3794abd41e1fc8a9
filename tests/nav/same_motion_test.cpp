// Work the nav update leaves out or keeps from one frame to the next must change nothing: a crowd
// whose agents all stand has updates stood in for (platform/nav/crowd_rest.h), and the corners
// of a long way ahead are kept while they hold (platform/nav/corridor_length.h). Each case is
// played twice, once with the shortcut and once without, and everything the game can read of
// the agents, and the crowd's own clocks, must agree bit for bit in every frame.
#include <cstdio>
#include <sstream>

#include "platform/nav/corridor_length.h"
#include "platform/nav/nav_world.h"
#include "tests/nav/nav_fixture.h"

using namespace rs;

namespace {

struct Case {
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

// The fixture's builders and frame, for the cases below.
struct Yard : NavTest {
    using NavTest::Agent;
    using NavTest::Box;
    using NavTest::Floor;
    using NavTest::kDt;
};

using LookFn = std::function<std::string(const std::vector<NavMeshAgent*>&, int frame)>;

// Plays the case from an empty world; the look of every frame.
std::vector<std::string> Play(const Case& c, const LookFn& look = [](const auto& agents, int) { return Look(agents); }) {
    Loop::Reset();
    InstallEngineServices();
    std::vector<NavMeshAgent*> agents;
    c.build(agents);
    EXPECT_TRUE(NavMesh::Build());
    std::vector<std::string> frames;
    for (int f = 0; f < c.frames; ++f) {
        c.orders(agents, f);
        Loop::Frame(Yard::kDt);
        frames.push_back(look(agents, f));
    }
    return frames;
}

// What the game's own arrival checks read (the agent within its stopping distance, or not),
// and the way left itself only every `every` frames: the rest of the time a long way is not
// measured at all.
std::string GameLook(const std::vector<NavMeshAgent*>& agents, int frame, int every) {
    std::string out;
    char s[64];
    for (NavMeshAgent* a : agents) {
        out += Bits(a->transform()->position()) + " | " + Bits(a->velocity()) + " | " + Bits(a->steeringTarget());
        std::snprintf(s, sizeof s, " | %d%d%d%d", a->RemainingWithin(a->stoppingDistance), a->pathPending(),
                      a->hasPath(), a->isOnNavMesh());
        out += s;
        if (frame % every == 0) {
            std::snprintf(s, sizeof s, " | %a", a->remainingDistance());
            out += s;
        }
        out += "\n";
    }
    return out;
}

void ExpectSameFrames(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t f = 0; f < a.size(); ++f) ASSERT_EQ(a[f], b[f]) << "first difference in frame " << f;
}

// Updates stood in for, and agents left out of updates that ran.
long StoodIn() { return nav::WorldFor(0) ? nav::WorldFor(0)->rest.stoodIn() : 0; }
long LeftOut() { return nav::WorldFor(0) ? nav::WorldFor(0)->rest.agentsLeftOut() : 0; }

class CrowdRestTest : public NavTest, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        nav::CrowdRest::enabled = true;
        NavTest::TearDown();
    }
};

TEST_P(CrowdRestTest, LeavingOutStandingUpdatesChangesNothing) {
    nav::CrowdRest::enabled = false;
    const std::vector<std::string> every = Play(GetParam());
    EXPECT_EQ(0, StoodIn() + LeftOut());
    nav::CrowdRest::enabled = true;
    const std::vector<std::string> fewer = Play(GetParam());
    EXPECT_GT(StoodIn() + LeftOut(), 30) << "the case must give agents time at rest";
    ExpectSameFrames(every, fewer);
}

class KeptCornersTest : public NavTest, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        nav::CorridorLength::keep = true;
        NavTest::TearDown();
    }
};

TEST_P(KeptCornersTest, KeptCornersGiveTheSameWayLeft) {
    nav::CorridorLength::keep = false;
    const std::vector<std::string> fresh = Play(GetParam());
    nav::CorridorLength::keep = true;
    const long before = nav::CorridorLength::reused;
    const std::vector<std::string> kept = Play(GetParam());
    EXPECT_GT(nav::CorridorLength::reused - before, 20) << "the case must have long ways with corners to keep";
    ExpectSameFrames(fresh, kept);
}

class MeasuredWhenAskedTest : public NavTest, public ::testing::WithParamInterface<Case> {};

// The length of a long way ahead is put off until someone asks for it; the agents must move
// the same, arrive in the same frame, and be told the same length, to the bit, whenever asked.
TEST_P(MeasuredWhenAskedTest, AWayMeasuredOnlyWhenAskedIsTheSame) {
    constexpr int kEvery = 37;
    auto everyFrame = [](const std::vector<NavMeshAgent*>& agents, int frame) { return GameLook(agents, frame, 1); };
    const long before = nav::CorridorLength::asked;
    const std::vector<std::string> eager = Play(GetParam(), everyFrame);
    const long eagerAsked = nav::CorridorLength::asked - before;
    const std::vector<std::string> lazy =
        Play(GetParam(), [](const std::vector<NavMeshAgent*>& agents, int frame) { return GameLook(agents, frame, kEvery); });
    const long lazyAsked = nav::CorridorLength::asked - before - eagerAsked;
    ASSERT_GT(eagerAsked, 100) << "the case must have long ways to measure";
    EXPECT_LT(lazyAsked * 4, eagerAsked) << "a way nobody asks about is not measured";
    // The eager play's look of the frames where the lazy one asked too.
    ASSERT_EQ(eager.size(), lazy.size());
    for (size_t f = 0; f < eager.size(); ++f) {
        if (f % kEvery == 0) {
            ASSERT_EQ(eager[f], lazy[f]) << "frame " << f;
            continue;
        }
        // Elsewhere the lazy look leaves the length out.
        std::string trimmed;
        std::istringstream lines(eager[f]);
        for (std::string line; std::getline(lines, line);) trimmed += line.substr(0, line.rfind(" | ")) + "\n";
        ASSERT_EQ(trimmed, lazy[f]) << "frame " << f;
    }
}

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

const Case kRestCases[] = {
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

// Standing agents beside moving ones: left out one by one while nothing can reach them.
const Case kMixedCases[] = {
    {"QueueWithCarsDrivingPast",
     [](auto& ag) {
         OpenYard(ag);
         for (int i = 0; i < 4; ++i) Put(ag, {-6.0f + 3.0f * static_cast<float>(i), 0, -3}, 1.2f);
         Put(ag, {-13, 0, 0.2f}, 1.2f)->speed = 6;
         Put(ag, {13, 0, 1.5f}, 1.2f)->speed = 6;
     },
     [](auto& ag, int f) {
         if (f == 0) ag[4]->SetDestination({13, 0, 0.2f});
         if (f == 0) ag[5]->SetDestination({-13, 0, 1.5f});
         if (f == 200) ag[4]->SetDestination({-13, 0, -2.8f});  // back, brushing the queue
     },
     500},
    {"ArrivesBehindTheQueueAndNudgesIt",
     [](auto& ag) {
         OpenYard(ag);
         for (int i = 0; i < 3; ++i) Put(ag, {2.0f + 2.6f * static_cast<float>(i), 0, 0}, 1.2f);
         Put(ag, {-12, 0, 0}, 1.2f)->speed = 5;
     },
     [](auto& ag, int f) {
         if (f == 0) ag[3]->SetDestination({0.5f, 0, 0});  // a little into the last one's place
     },
     400},
    {"WalksThroughAStandingCrowd",
     [](auto& ag) {
         OpenYard(ag);
         for (int i = 0; i < 6; ++i)
             for (int k = 0; k < 2; ++k)
                 Put(ag, {-5.0f + 2.0f * static_cast<float>(i), 0, -1.0f + 2.0f * static_cast<float>(k)}, 0.4f);
         Put(ag, {-12, 0, 0.1f}, 0.4f);
     },
     [](auto& ag, int f) {
         if (f == 0) ag.back()->SetDestination({12, 0, 0.1f});
         if (f == 250) ag.back()->SetDestination({-12, 0, -0.1f});
     },
     500},
};

// Long ways with many corners, and what changes them on the way.
const Case kLongWayCases[] = {
    {"ThroughTheMaze",
     [](auto& ag) {
         Maze(ag);
         Put(ag, {-40, 0, 0})->speed = 6;
     },
     [](auto& ag, int f) {
         if (f == 0) ag[0]->SetDestination({40, 0, 0});
     },
     900},
    {"PassingEachOtherInTheMaze",
     [](auto& ag) {
         Maze(ag);
         Put(ag, {-40, 0, 1})->speed = 6;
         Put(ag, {40, 0, -1})->speed = 5;
     },
     [](auto& ag, int f) {
         if (f == 0) ag[0]->SetDestination({40, 0, 1});
         if (f == 0) ag[1]->SetDestination({-40, 0, -1});
     },
     900},
    {"StoppedTurnedBackAndSentOn",
     [](auto& ag) {
         Maze(ag);
         Put(ag, {-40, 0, 0})->speed = 6;
     },
     [](auto& ag, int f) {
         if (f == 0) ag[0]->SetDestination({40, 0, 0});
         if (f == 150) ag[0]->isStopped = true;
         if (f == 200) ag[0]->isStopped = false;
         if (f == 300) ag[0]->SetDestination({-40, 0, 8});
         if (f == 400) ag[0]->SetDestination({40, 0, -8});
     },
     700},
    {"TheMazeChangesUnderIt",
     [](auto& ag) {
         Maze(ag);
         Put(ag, {-40, 0, 0})->speed = 6;
     },
     [](auto& ag, int f) {
         if (f == 0) ag[0]->SetDestination({40, 0, 0});
         // A new wall with a gap at the other end: the mesh is built anew, with polygons that
         // may have the old ones' numbers.
         if (f == 200) Yard::Box({20, 1, -3}, {0.4f, 2, 18}, false);
     },
     700},
};

INSTANTIATE_TEST_SUITE_P(Cases, CrowdRestTest, ::testing::ValuesIn(kRestCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Mixed, CrowdRestTest, ::testing::ValuesIn(kMixedCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Cases, KeptCornersTest, ::testing::ValuesIn(kLongWayCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Cases, MeasuredWhenAskedTest, ::testing::ValuesIn(kLongWayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
