/*
 * Walks agents over small floors and checks that they arrive, keep apart, hold still when told to
 * and cope with being moved, removed or given bad numbers. A test lays floors and boxes first,
 * builds the mesh, then puts agents on it; only the test of agents waiting for a mesh leaves the
 * build to the first frame. After SetDestination() the path may be pending for some frames, so
 * tests run the loop, either for a fixed count or with RunUntil() until a condition holds or its
 * time is up.
 */
#include "nav_fixture.h"

using namespace rs;

namespace {
// Centre and size: the box covers x and z from -2 to 2 and stands on the floor, from y = 0 to 2.
constexpr Vec3 kIsland{0, 1, 0};
constexpr Vec3 kIslandSize{4, 2, 4};
bool InsideIsland(Vec3 p) {
    return std::fabs(p.x - kIsland.x) < kIslandSize.x / 2 && std::fabs(p.z - kIsland.z) < kIslandSize.z / 2;
}
}  // namespace

class AroundTheIsland : public NavTest, public ::testing::WithParamInterface<float> {};

// Runs once for each stopping distance. Start and goal sit at z = 0.2, so the straight line of 16
// m goes through the island and a path around it must be longer.
TEST_P(AroundTheIsland, AgentArrivesAroundAnObstacle) {
    Floor(24, 24);
    Box(kIsland, kIslandSize, false, "pump island");
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-8, 0, 0.2f});
    a->stoppingDistance = GetParam();
    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(Arrived(a)) << "an agent with no destination has not arrived anywhere";

    const Vec3 goal{8, 0, 0.2f};
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_TRUE(a->pathPending() || a->hasPath());
    ASSERT_TRUE(RunUntil([&] { return !a->pathPending(); }, 1.0f)) << "the path must become ready";
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 16.0f) << "path distance, not the straight line through the island";

    float widest = 0;
    bool entered = false;
    Transform* t = a->transform();
    bool arrived = RunUntil([&] { return Arrived(a); }, 20.0f,
                            [&] {
                                entered = entered || InsideIsland(t->position());
                                widest = std::max(widest, std::fabs(t->position().z));
                                // The game's arrival step may check only after velocity reaches zero; it must not
                                // flicker.
                                if (a->remainingDistance() <= a->stoppingDistance) {
                                    EXPECT_FALSE(a->pathPending());
                                }
                            });
    ASSERT_TRUE(arrived) << "remaining " << a->remainingDistance();
    EXPECT_FALSE(entered);
    EXPECT_GT(widest, 2.0f) << "it went around the island";
    EXPECT_LE(a->remainingDistance(), a->stoppingDistance);
    EXPECT_EQ(0.0f, a->velocity().SqrLength());
    EXPECT_FALSE(a->pathPending());
    // With a stopping distance of 1.5 it comes to rest 1.5 m short of the goal, with 0 on the goal
    // itself.
    EXPECT_NEAR(std::max(GetParam(), 0.0f), Flat(t->position(), goal), 0.1f);

    // Standing at its goal, it stays put and keeps reporting arrival.
    Vec3 at = t->position();
    Loop::Run(30, kDt);
    EXPECT_TRUE(Arrived(a));
    EXPECT_LT(Distance(at, t->position()), 1e-4f);
    // Giving the same destination again (the game does it every frame) changes nothing.
    a->SetDestination(goal);
    Loop::Frame(kDt);
    EXPECT_TRUE(Arrived(a));
}

// GoogleTest names allow no dot, so 1.5 is written as Stop15Tenths.
INSTANTIATE_TEST_SUITE_P(StoppingDistances, AroundTheIsland, ::testing::Values(0.0f, 1.5f), [](const auto& info) {
    return "Stop" + std::to_string(static_cast<int>(info.param * 10)) + "Tenths";
});

TEST_F(NavTest, TwoAgentsSentToOnePointDoNotOverlap) {
    Floor(20, 20);
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-6, 0, 1}, 0.6f, "car a");
    NavMeshAgent* b = Agent({6, 0, -1}, 0.6f, "car b");
    const Vec3 pump{0, 0, 0};
    a->SetDestination(pump);
    b->SetDestination(pump);
    // 0.6 + 0.6 - 0.1 gives 1.1 m, so an overlap of up to 10 cm is still allowed.
    const float minGap = a->radius + b->radius - 0.1f;
    float closest = 1e9f;
    // The condition never holds, so this runs the full 12 seconds and samples the gap as it goes.
    RunUntil([] { return false; }, 12.0f,
             [&] { closest = std::min(closest, Flat(a->transform()->position(), b->transform()->position())); });
    EXPECT_GE(closest, minGap);
    EXPECT_LT(std::min(Flat(a->transform()->position(), pump), Flat(b->transform()->position(), pump)), 0.7f)
        << "one of them got to the pump";
}

struct OffMeshCase {
    const char* name;
    Vec3 target;
    Vec3 expected;  // nearest point the agent can reach
};

class OffTheMesh : public NavTest, public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(OffTheMesh, DestinationLeadsToTheNearestReachablePoint) {
    Floor(10, 10);
    Floor(4, 4, {20, 0, 0});  // an island nobody can walk to
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({0, 0, 0});
    ASSERT_TRUE(a->SetDestination(GetParam().target));
    ASSERT_TRUE(RunUntil([&] { return Arrived(a); }, 15.0f)) << a->remainingDistance();
    EXPECT_LT(Flat(a->transform()->position(), GetParam().expected), 0.3f)
        << a->transform()->position().x << "," << a->transform()->position().z;
}

// The first floor reaches to x = 5 and the mesh is expected to end half a metre inside it, hence
// 4.5. The target on the island has floor under it but no way to it, so the agent goes to the
// nearest edge of its own floor; the target 8 m up leads to the point straight below.
INSTANTIATE_TEST_SUITE_P(Cases, OffTheMesh,
                         ::testing::Values(OffMeshCase{"beside", {9, 0, 2}, {4.5f, 0, 2}},
                                           OffMeshCase{"island", {20, 0, 0}, {4.5f, 0, 0}},
                                           OffMeshCase{"above", {-2, 8, 3}, {-2, 0, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, TimeScaleZeroHaltsAgents) {
    Floor(30, 10);
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-12, 0, 0});
    a->SetDestination({12, 0, 0});
    Loop::Run(30, kDt);
    Vec3 before = a->transform()->position();
    ASSERT_GT(before.x, -11.9f);

    // Frames still run at scale 0, 60 of them, but they give the agent no time to move in.
    Time::timeScale = 0;
    Loop::Run(60, kDt);
    EXPECT_EQ(before, a->transform()->position());
    Time::timeScale = 1;
    Loop::Run(10, kDt);
    EXPECT_GT(a->transform()->position().x, before.x);
}

TEST_F(NavTest, StoppedAgentHoldsItsPlaceAndGoesOnWhenReleased) {
    Floor(30, 10);
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-12, 0, 0});
    a->SetDestination({12, 0, 0});
    Loop::Run(40, kDt);
    a->isStopped = true;
    // One frame lets the stop take effect before the place and the distance to hold are noted.
    Loop::Frame(kDt);
    Vec3 held = a->transform()->position();
    float left = a->remainingDistance();
    Loop::Run(60, kDt);
    EXPECT_LT(Distance(held, a->transform()->position()), 1e-4f);
    EXPECT_EQ(0.0f, a->velocity().SqrLength());
    // Standing, it does no path work, yet reads as an agent on its way: not arrived, nothing
    // pending, as far from the end as when it stopped.
    EXPECT_TRUE(a->hasPath()) << "stopping keeps the destination";
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(Arrived(a));
    EXPECT_NEAR(left, a->remainingDistance(), 1e-3f);

    a->isStopped = false;
    EXPECT_TRUE(RunUntil([&] { return Arrived(a); }, 15.0f));
    EXPECT_LT(Flat(a->transform()->position(), {12, 0, 0}), 0.1f);
}

TEST_F(NavTest, ArrivalByZeroingVelocityAndStoppingAsACarDoes) {
    Floor(30, 10);
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-12, 0, 0});
    a->SetDestination({0, 0, 0});
    Loop::Run(40, kDt);
    // Park here: destination = own position, velocity zero, stopped.
    a->SetDestination(a->transform()->position());
    a->SetVelocity({});
    a->isStopped = true;
    // Read without a frame in between: the zero must show at once.
    EXPECT_EQ(0.0f, a->velocity().SqrLength());
    Vec3 parked = a->transform()->position();
    Loop::Run(30, kDt);
    EXPECT_LT(Distance(parked, a->transform()->position()), 1e-3f);
    EXPECT_TRUE(Arrived(a));
}

TEST_F(NavTest, AgentsWaitingForAMeshJoinItWhenItComes) {
    Floor(20, 20);
    NavMeshAgent* early = Agent({-5, 0.5f, 0}, 0.5f, "early");
    early->SetDestination({5, 0, 0});
    EXPECT_FALSE(early->isOnNavMesh());
    EXPECT_TRUE(early->pathPending());
    // Infinite rather than 0, so comparing it with the stopping distance cannot pass for an
    // arrival.
    EXPECT_TRUE(std::isinf(early->remainingDistance()));

    GameObject* later = NewGameObject("later");
    // Switched off before the component is added, so this agent does not join when the mesh comes,
    // but only once it is activated.
    later->SetActive(false);
    later->transform()->SetPosition({0, 0, 5});
    NavMeshAgent* late = later->AddComponent<NavMeshAgent>();

    ASSERT_TRUE(RunUntil([&] { return Arrived(early); }, 15.0f)) << "built on the first frame, then walked";
    EXPECT_LT(Flat(early->transform()->position(), {5, 0, 0}), 0.1f);
    EXPECT_NEAR(0, early->transform()->position().y, 0.15) << "stands on the surface";
    EXPECT_FALSE(late->isOnNavMesh());

    later->SetActive(true);
    EXPECT_TRUE(late->isOnNavMesh());
    late->SetDestination({0, 0, -5});
    EXPECT_TRUE(RunUntil([&] { return Arrived(late); }, 15.0f));
}

TEST_F(NavTest, AgentTurnsToFaceWhereItGoes) {
    Floor(30, 10);
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({-12, 0, 0});
    a->transform()->SetEulerAngles({0, 180, 0});  // facing -Z
    // From facing -Z to +X is a quarter turn, 0.25 s at 360 degrees per second; a dot product
    // above 0.95 means within about 18 degrees.
    a->angularSpeed = 360;
    a->SetDestination({12, 0, 0});
    Loop::Run(90, kDt);
    EXPECT_GT(Dot(a->transform()->forward(), Vec3::Right()), 0.95f);

    NavMeshAgent* b = Agent({-12, 0, 3});
    b->updateRotation = false;
    b->SetDestination({12, 0, 3});
    Loop::Run(90, kDt);
    EXPECT_EQ(Quat::Identity(), b->transform()->rotation());
}

TEST_F(NavTest, WarpAndOutsideMovesPlaceTheAgent) {
    Floor(20, 20);
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = Agent({0, 0, 0});
    a->SetDestination({8, 0, 8});
    // A warp drops the path and puts the agent down on the surface, here from y = 0.4 to about 0.
    // One that finds no mesh near its target returns false and leaves the agent off the mesh.
    ASSERT_TRUE(a->Warp({-5, 0.4f, -5}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(Distance(a->transform()->position(), {-5, 0, -5}), 0.15f);
    EXPECT_FALSE(a->Warp({50, 0, 0})) << "no mesh out there";
    EXPECT_FALSE(a->isOnNavMesh());

    // Placing the object by hand: the agent continues from there to its destination.
    NavMeshAgent* b = Agent({0, 0, -8});
    b->SetDestination({8, 0, -8});
    Loop::Run(10, kDt);
    b->transform()->SetPosition({0, 0, 8});
    Loop::Run(5, kDt);
    // Still near z = 8: the agent took the new place instead of pulling the object back to its old
    // one near z = -8. Unlike a warp, this keeps the destination.
    EXPECT_GT(b->transform()->position().z, 7.5f);
    ASSERT_TRUE(RunUntil([&] { return Arrived(b); }, 15.0f));
    EXPECT_LT(Flat(b->transform()->position(), {8, 0, -8}), 0.1f);
}

TEST_F(NavTest, DestroyingAgentsMidwayIsClean) {
    Floor(30, 30);
    Box({0, 1, 0}, {4, 2, 4}, false, "island");
    ASSERT_TRUE(NavMesh::Build());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        // Starts and goals are mirrored in z (the first agent goes from -6 to 6), so the straight
        // lines between them all cross at the island.
        agents.push_back(Agent({-10, 0, -6.0f + 2.0f * i}));
        agents.back()->SetDestination({10, 0, 6.0f - 2.0f * i});
    }
    Loop::Run(30, kDt);
    // Four ways to leave the crowd. After the next frames the first three pointers must not be
    // used again, as their agents are gone; the fourth agent still exists and can be asked about
    // its state.
    Destroy(agents[0]->gameObject());           // at the end of the frame
    DestroyImmediate(agents[1]->gameObject());  // now
    DestroyImmediate(agents[2]);                // the component alone
    agents[3]->gameObject()->SetActive(false);  // deactivated: leaves the crowd
    Loop::Run(5, kDt);
    EXPECT_FALSE(agents[3]->isOnNavMesh());
    Box({0, 1, 8}, {2, 2, 2}, false, "new post");  // forces a rebuild with agents on it
    EXPECT_TRUE(RunUntil([&] { return Arrived(agents[4]) && Arrived(agents[5]); }, 20.0f));
    NavMesh::Clear();
    EXPECT_FALSE(agents[4]->isOnNavMesh());
    Loop::Run(3, kDt);
}

TEST_F(NavTest, BadNumbersAreRefusedWithoutHarm) {
    Floor(20, 20);
    NavMeshSource* broken = Box({0, 1, 0}, {2, 2, 2}, false, "broken");
    broken->transform()->SetPosition({std::nanf(""), 0, 0});
    ASSERT_TRUE(NavMesh::Build()) << "a source with a broken transform adds nothing";
    // The middle of the floor is still walkable, so the broken box cut no hole there.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.2f));
    EXPECT_FALSE(NavMesh::SamplePosition({std::nanf(""), 0, 0}, 1.0f));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, std::nanf("")));

    NavMeshAgent* a = Agent({-5, 0, 0});
    EXPECT_FALSE(a->SetDestination({0, std::numeric_limits<float>::infinity(), 0}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    // Bad values in these fields do not make SetDestination() fail; the agent just stays where it
    // is, and its position must not turn into NaN.
    a->speed = -3;
    a->radius = std::nanf("");
    a->acceleration = -1;
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    Loop::Run(60, kDt);
    EXPECT_TRUE(std::isfinite(a->transform()->position().x));
    EXPECT_NEAR(-5, a->transform()->position().x, 0.01f) << "no speed: it stays";
}

TEST_F(NavTest, LongWindingPathBecomesReadyAndIsMeasuredAlongTheWay) {
    Floor(40, 20);
    for (int i = 0; i < 7; ++i) {
        const float x = -15.0f + 5.0f * i;
        const float z = i % 2 == 0 ? -2.0f : 2.0f;  // gaps alternate at either end
        // Each wall is 16 m long on a floor 20 m deep, so it leaves 4 m free at one end: z from 6
        // to 10 when `i` is even, from -10 to -6 when it is odd.
        Box({x, 1, z}, {0.4f, 2, 16}, false, "wall");
    }
    ASSERT_TRUE(NavMesh::Build());
    const Vec3 from{-18, 0, 0}, to{18, 0, 0};
    auto planned = NavMesh::CalculatePath(from, to);
    ASSERT_TRUE(planned);
    ASSERT_FALSE(planned->partial);
    ASSERT_GT(planned->length(), 80.0f) << "the walls force a zig-zag";

    NavMeshAgent* a = Agent(from);
    a->speed = 6;
    ASSERT_TRUE(a->SetDestination(to));
    int pendingFrames = 0;
    while (a->pathPending() && pendingFrames < 60) {
        // While the path is pending the distance must not read less than the straight line, give
        // or take 0.1, or the agent could seem to have arrived before it set out.
        EXPECT_GE(a->remainingDistance(), Distance(a->transform()->position(), to) - 0.1f);
        Loop::Frame(kDt);
        ++pendingFrames;
    }
    EXPECT_LT(pendingFrames, 60) << "the path must become ready";
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(planned->length(), a->remainingDistance(), 3.0f);
    EXPECT_TRUE(RunUntil([&] { return Arrived(a); }, 40.0f)) << a->remainingDistance();
    EXPECT_LT(Flat(a->transform()->position(), to), 0.1f);
}
