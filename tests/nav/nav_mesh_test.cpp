#include "nav_fixture.h"

using namespace rs;

namespace {
// True if `p` lies inside the footprint of a box centred at `c` of `size`, grown by `margin`.
bool InFootprint(Vec3 p, Vec3 c, Vec3 size, float margin) {
    return std::fabs(p.x - c.x) < size.x / 2 + margin && std::fabs(p.z - c.z) < size.z / 2 + margin;
}
}  // namespace

TEST_F(NavTest, ObstacleIsCutOutWidenedByTheAgentRadius) {
    Floor(20, 20);
    Box({0, 1, 0}, {4, 2, 4}, false, "pump island");
    NavMeshSettings s;
    s.agentRadius = 0.5f;
    ASSERT_TRUE(NavMesh::Build(s));
    EXPECT_GT(NavMesh::polygonCount(), 0);

    // Open floor: the point itself.
    auto open = NavMesh::SamplePosition({6, 0.3f, 6}, 1.0f);
    ASSERT_TRUE(open);
    EXPECT_NEAR(6, open->x, 1e-3);
    EXPECT_NEAR(0, open->y, 0.15);
    EXPECT_NEAR(6, open->z, 1e-3);

    // Inside the island there is no mesh: the nearest point is past its edge plus the radius.
    auto pushed = NavMesh::SamplePosition({1.5f, 0, 0}, 3.0f);
    ASSERT_TRUE(pushed);
    EXPECT_FALSE(InFootprint(*pushed, {}, {4, 2, 4}, s.agentRadius - 0.2f)) << pushed->x << "," << pushed->z;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1.0f)) << "island centre is 2.5 m from any mesh";
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, 5.0f));

    // A path across goes around, never through.
    auto path = NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(path);
    EXPECT_FALSE(path->partial);
    EXPECT_GT(path->length(), 12.5f);
    for (size_t i = 1; i < path->corners.size(); ++i)
        for (float t = 0; t <= 1.0f; t += 0.05f)
            EXPECT_FALSE(InFootprint(Lerp(path->corners[i - 1], path->corners[i], t), {}, {4, 2, 4}, 0.2f));
}

// Loading the same level again gives the same mesh; any change to what it is made of shows.
TEST_F(NavTest, AYardBuiltAgainAsItWasIsTheSameAndAnyChangeIsBuiltAnew) {
    struct Result {
        float length;
        int polygons;
    };
    auto build = [](Vec3 island, float radius) {
        Loop::Reset();
        Floor(20, 20);
        Box(island, {4, 2, 4}, false, "pump island");
        NavMeshSettings s;
        s.agentRadius = radius;
        EXPECT_TRUE(NavMesh::Build(s));
        auto path = NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0});
        EXPECT_TRUE(path);
        return Result{path ? path->length() : -1.0f, NavMesh::polygonCount()};
    };
    Result first = build({0, 1, 0}, 0.5f);
    EXPECT_GT(first.length, 12.5f);  // round the island
    Result again = build({0, 1, 0}, 0.5f);
    EXPECT_EQ(again.length, first.length);
    EXPECT_EQ(again.polygons, first.polygons);
    EXPECT_NEAR(build({0, 1, 8}, 0.5f).length, 12.0f, 0.3f);  // island out of the way: straight across
    EXPECT_GT(build({0, 1, 0}, 1.5f).length, first.length + 0.1f);  // a wider agent keeps further off
    EXPECT_EQ(build({0, 1, 0}, 0.5f).length, first.length);
}

TEST_F(NavTest, PathToAnUnconnectedIslandIsPartialAndEndsAtTheNearestReachablePoint) {
    Floor(10, 10);
    Floor(4, 4, {20, 0, 0});
    ASSERT_TRUE(NavMesh::Build());
    auto path = NavMesh::CalculatePath({0, 0, 0}, {20, 0, 0});
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->partial);
    EXPECT_NEAR(4.5f, path->corners.back().x, 0.25f);
}

TEST_F(NavTest, SourcesMayBeMeshesInAnyWindingAndFollowTheirTransform) {
    // A 1 × 1 quad, wound so its face points down, scaled up to 12 × 12 and moved.
    auto quad = std::make_shared<MeshData>();
    quad->positions = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    quad->indices = {0, 1, 2, 0, 2, 3, 7, 8, 9};  // the last triangle is broken and must be ignored
    GameObject* g = NewGameObject("lot");
    g->transform()->SetPosition({100, 2, 0});
    g->transform()->SetLocalScale({12, 1, 12});
    g->AddComponent<NavMeshSource>()->mesh = quad;
    ASSERT_TRUE(NavMesh::Build());
    auto p = NavMesh::SamplePosition({105, 2, 5}, 0.5f);
    ASSERT_TRUE(p);
    EXPECT_NEAR(2, p->y, 0.15);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5.0f));
}

TEST_F(NavTest, FailedBuildsSayWhyAndLoseNothing) {
    Floor(10, 10);
    ASSERT_TRUE(NavMesh::Build());
    const int polys = NavMesh::polygonCount();

    NavMeshSettings bad;
    bad.cellSize = 0;
    logged.clear();
    EXPECT_FALSE(NavMesh::Build(bad));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(std::string::npos, logged.back().find("cell size")) << logged.back();
    EXPECT_EQ(polys, NavMesh::polygonCount()) << "the old mesh stays";

    // Too wide for one mesh (a scale mistake): refused, not attempted.
    Floor(100000, 10, {0, 0, 50});
    logged.clear();
    EXPECT_FALSE(NavMesh::Build());
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(std::string::npos, logged.back().find("too large")) << logged.back();
    EXPECT_TRUE(NavMesh::IsBuilt());
}

TEST_F(NavTest, NothingWalkableRemovesTheMesh) {
    NavMeshSource* floor = Floor(10, 10);
    ASSERT_TRUE(NavMesh::Build());
    floor->walkable = false;
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::IsBuilt());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1));
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}));
}

TEST_F(NavTest, MeshIsBuiltOnTheFirstFrameAndRebuiltWhenSourcesChange) {
    Floor(20, 20);
    EXPECT_FALSE(NavMesh::IsBuilt());
    Loop::Frame(kDt);
    ASSERT_TRUE(NavMesh::IsBuilt()) << "the nav update builds the default mesh by itself";
    auto straight = NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(straight);
    EXPECT_NEAR(12, straight->length(), 0.1);

    NavMeshSource* wall = Box({0, 1, 0}, {1, 2, 10}, false, "wall");
    Loop::Frame(kDt);
    auto around = NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0});
    ASSERT_TRUE(around);
    EXPECT_GT(around->length(), 14) << "the new wall is in the mesh";

    wall->gameObject()->SetActive(false);
    Loop::Frame(kDt);
    EXPECT_NEAR(12, NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0})->length(), 0.1);
}

TEST_F(NavTest, SceneBuiltInOneScopeIsCountedByBuild) {
    {
        BuildScope scene;
        Floor(20, 20);
        Box({0, 1, 0}, {1, 2, 10}, false, "wall");
        ASSERT_TRUE(NavMesh::Build());
    }
    EXPECT_GT(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0})->length(), 14);
}

TEST_F(NavTest, EachAgentTypeHasItsOwnClearance) {
    Floor(20, 20);
    Box({0, 1, 0}, {2, 2, 2}, false, "post");
    NavMeshSettings people;
    people.agentRadius = 0.4f;
    NavMeshSettings cars;
    cars.agentTypeID = 1;
    cars.agentRadius = 1.5f;
    ASSERT_TRUE(NavMesh::Build(people));
    ASSERT_TRUE(NavMesh::Build(cars));
    // 2 m from the post's centre: 1 m from its side.
    EXPECT_TRUE(NavMesh::SamplePosition({2, 0, 0}, 0.2f, 0));
    EXPECT_FALSE(NavMesh::SamplePosition({2, 0, 0}, 0.2f, 1));
    EXPECT_FALSE(NavMesh::IsBuilt(2));
}
