// Ray casts against every collider kind: nearest hit, length, masks, triggers, mesh texture
// coordinates, turned and scaled shapes.
#include <cmath>
#include <limits>

#include <functional>

#include "physics_fixture.h"

using namespace rs;

namespace {

// Casts rays into small scenes and compares the hit with figures worked out by hand. Two tables
// drive the parameterised tests: each row of the first is run against a fresh copy of one shared
// scene, each row of the second against a lone quad. The remaining tests build their own objects
// and change them between casts. No test here runs the loop, so a cast must pick up transforms,
// layers and switches as they were last set, without a physics step. Layer names are global state,
// so a test that sets them also resets them.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kCarLayer = 8;

// Corner positions and texture coordinates are the same numbers, so a hit at local (x, y) must
// report exactly (x, y). The two triangles share the diagonal from corner 0 to corner 2. Each call
// builds a new mesh, which lets a test edit its own without touching another's.
MeshPtr UnitQuad() {
    auto m = std::make_shared<MeshData>();
    m->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// One row of the table: a ray and what it should meet. When expect is nullptr the test returns
// early, so distance and normal are not read and rows leave them zero.
struct RayCase {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expect;  // object hit, or nullptr for a miss
    float distance;
    Vec3 normal;
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        LayerMask::SetLayerName(kCarLayer, "Car");
        Box("Near", {0, 0, 5}, {1, 1, 1});
        Box("Far", {0, 0, 10}, {1, 1, 1})->layer = kCarLayer;
        // Near is still expected at 4.5 for such rays, so a collider the ray starts inside must
        // not count as a hit, even with triggers included.
        Box("Zone", {0, 0, 0}, {2, 2, 2}, true);  // every ray from the origin starts inside it
        Ball("Volume", {3, 0, 5}, 0.5f, true);
        Box("Hidden", {6, 0, 5}, {1, 1, 1})->layer = 2;  // "Ignore Raycast"
        GameObject* turned = Box("Turned", {-3, 0, 5}, {1, 1, 1});
        turned->transform()->SetEulerAngles({0, 45, 0});
        // The scale acts along the box's own X, giving half extents of 1, 0.5 and 0.5 before the
        // turn. A ray through the centre therefore leaves by the Z faces, 0.5 / cos 45° = 0.707
        // from the centre, well before the X faces at 1.414.
        turned->transform()->SetLocalScale({2, 1, 1});
        GameObject* pill = NewGameObject("Pill");
        pill->transform()->SetPosition({9, 0, 10});
        auto* cap = pill->AddComponent<CapsuleCollider>();
        cap->radius = 0.5f;
        // The height includes both round caps: the pill reaches from y = -1 to 1, so a ray falling
        // from y = 5 travels 4.
        cap->height = 2.0f;
        GameObject* quad = NewGameObject("Quad");
        quad->transform()->SetPosition({20, 0, 20});
        quad->AddComponent<MeshCollider>()->sharedMesh = UnitQuad();
        GameObject* big = NewGameObject("BigQuad");
        big->transform()->SetPosition({30, 0, 20});
        big->transform()->SetLocalScale({2, 2, 1});
        big->AddComponent<MeshCollider>()->sharedMesh = UnitQuad();
    }
    // The base TearDown resets the loop and the physics settings but not the layer names, so they
    // are put back here.
    void TearDown() override {
        LayerMask::ResetNames();
        PhysicsTest::TearDown();
    }
};

constexpr int kAll = Physics::AllLayers;
constexpr int kDefault = Physics::DefaultRaycastLayers;
constexpr auto kUse = QueryTriggerInteraction::UseGlobal;
const float kInf = Physics::Infinity;
// Sine and cosine of 45°, the parts of the turned box's normals.
const float kDiag = std::sqrt(0.5f);

// Distances run from the origin to the surface: Near is centred at 5 with half size 0.5, so 4.5.
// The limit is inclusive, hence a hit at 4.5 and a miss at 4.49. Mesh rows hit from both sides,
// with the normal turned toward the ray. A zero direction, a NaN origin or a negative length is a
// plain miss. Row names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, RaycastTest,
    ::testing::Values(
        RayCase{"NearestOfTwo", {0, 0, 0}, {0, 0, 1}, kInf, kDefault, kUse, "Near", 4.5f, {0, 0, -1}},
        RayCase{"MaskSkipsTheNearOne", {0, 0, 0}, {0, 0, 1}, kInf, 1 << kCarLayer, kUse, "Far", 9.5f, {0, 0, -1}},
        RayCase{"MissJustPastTheLength", {0, 0, 0}, {0, 0, 1}, 4.49f, kDefault, kUse, nullptr, 0, {}},
        RayCase{"HitAtExactlyTheLength", {0, 0, 0}, {0, 0, 1}, 4.5f, kDefault, kUse, "Near", 4.5f, {0, 0, -1}},
        RayCase{"DirectionNeedNotBeUnit", {0, 0, 0}, {0, 0, 7}, kInf, kDefault, kUse, "Near", 4.5f, {0, 0, -1}},
        RayCase{"HitsATrigger", {3, 0, 0}, {0, 0, 1}, kInf, kDefault, kUse, "Volume", 4.5f, {0, 0, -1}},
        RayCase{"TriggersLeftOutWhenAsked", {3, 0, 0}, {0, 0, 1}, kInf, kDefault, QueryTriggerInteraction::Ignore,
                nullptr, 0, {}},
        RayCase{"IgnoreRaycastLayerOutOfTheDefaultMask", {6, 0, 0}, {0, 0, 1}, kInf, kDefault, kUse, nullptr, 0, {}},
        RayCase{"IgnoreRaycastLayerWithEveryLayer", {6, 0, 0}, {0, 0, 1}, kInf, kAll, kUse, "Hidden", 4.5f, {0, 0, -1}},
        RayCase{"TurnedAndScaledBox", {-3, 0, 0}, {0, 0, 1}, kInf, kDefault, kUse, "Turned", 5 - 0.5f / kDiag,
                {-kDiag, 0, -kDiag}},
        RayCase{"TurnedBoxFromBehind", {-3, 0, 12}, {0, 0, -1}, kInf, kDefault, kUse, "Turned", 7 - 0.5f / kDiag,
                {kDiag, 0, kDiag}},
        RayCase{"CapsuleSide", {9, 0, 0}, {0, 0, 1}, kInf, kDefault, kUse, "Pill", 9.5f, {0, 0, -1}},
        RayCase{"CapsuleCap", {9, 5, 10}, {0, -1, 0}, kInf, kDefault, kUse, "Pill", 4.0f, {0, 1, 0}},
        RayCase{"SphereFromAbove", {3, 4, 5}, {0, -1, 0}, kInf, kDefault, kUse, "Volume", 3.5f, {0, 1, 0}},
        RayCase{"MeshQuad", {20.25f, 0.75f, 0}, {0, 0, 1}, kInf, kDefault, kUse, "Quad", 20.0f, {0, 0, -1}},
        RayCase{"MeshQuadFromBehind", {20.25f, 0.75f, 30}, {0, 0, -1}, kInf, kDefault, kUse, "Quad", 10.0f, {0, 0, 1}},
        RayCase{"MeshMissesBesideTheQuad", {21.25f, 0.75f, 0}, {0, 0, 1}, kInf, kDefault, kUse, nullptr, 0, {}},
        RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, kInf, kDefault, kUse, nullptr, 0, {}},
        RayCase{"NotANumber", {kNaN, 0, 0}, {0, 0, 1}, kInf, kDefault, kUse, nullptr, 0, {}},
        RayCase{"NegativeLength", {0, 0, 0}, {0, 0, 1}, -1.0f, kDefault, kUse, nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(RaycastTest, HitsWhatItShould) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool any = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    if (!c.expect) {
        EXPECT_FALSE(any) << "hit " << (hit.collider ? hit.collider->gameObject()->name : "?");
        return;
    }
    // Asserted rather than expected, because the lines below follow the collider pointer.
    ASSERT_TRUE(any);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject()->name, c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // Distance is in world units whatever the direction's length. For direction (0, 0, 7) the
    // point is 4.5 along the unit vector, at z = 4.5; without normalising it would land at 31.5.
    Vec3 dir = c.direction.Normalized();
    Vec3 at = c.origin + dir * c.distance;
    EXPECT_NEAR(Distance(hit.point, at), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(hit.normal, c.normal), 0.0f, 1e-4f);
}

struct UvCase {
    const char* name;
    Vec3 origin;  // the ray goes along +Z from here onto the unit quad at z = 5
    Vec2 uv;
};
// Takes the plain fixture, so the quad is the only thing a ray can meet.
class MeshHit : public PhysicsTest, public ::testing::WithParamInterface<UvCase> {};

TEST_P(MeshHit, GivesTheInterpolatedTextureCoordinate) {
    const UvCase& c = GetParam();
    GameObject* quad = NewGameObject("Quad");
    quad->transform()->SetPosition({0, 0, 5});
    quad->AddComponent<MeshCollider>()->sharedMesh = UnitQuad();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-5f);
    EXPECT_GE(hit.triangleIndex, 0);
    Vec3 w = hit.barycentricCoordinate;
    // The weights blend the corner coordinates, so they must sum to 1. At (0.9, 0.1) in the first
    // triangle they are 0.1, 0.8 and 0.1: 0.8 * (1, 0) + 0.1 * (1, 1) gives (0.9, 0.1).
    EXPECT_NEAR(w.x + w.y + w.z, 1.0f, 1e-5f);
}

// The first spot lies in the second triangle, the next in the first, and the middle falls on their
// shared edge, where a gap between triangles would let the ray through.
const UvCase kUvCases[] = {{"UpperLeftQuarter", {0.25f, 0.75f, 0}, {0.25f, 0.75f}},
                           {"NearACorner", {0.9f, 0.1f, 0}, {0.9f, 0.1f}},
                           {"TheMiddle", {0.5f, 0.5f, 0}, {0.5f, 0.5f}}};
INSTANTIATE_TEST_SUITE_P(Spots, MeshHit, ::testing::ValuesIn(kUvCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Scaled and turned with its object: the same spot of the quad gives the same coordinate.
TEST_F(PhysicsTest, AScaledAndTurnedMeshGivesTheSameCoordinateForTheSameSpot) {
    GameObject* quad = NewGameObject("Quad");
    quad->transform()->SetPosition({0, 0, 5});
    quad->AddComponent<MeshCollider>()->sharedMesh = UnitQuad();
    quad->transform()->SetLocalScale({2, 2, 1});
    quad->transform()->SetEulerAngles({0, 180, 0});  // now faces +Z and spans x -2..0
    RaycastHit hit;
    // The half turn flips X and the scale doubles it, so world (-0.5, 1.5) is local (0.5 / 2, 1.5
    // / 2) = (0.25, 0.75).
    ASSERT_TRUE(Physics::Raycast(Vec3{-0.5f, 1.5f, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.x, 0.25f, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, MeshWithoutTextureCoordinatesOrWithBadIndicesStillHitsSafely) {
    auto mesh = UnitQuad();
    mesh->uvs.clear();
    mesh->indices.push_back(0);
    mesh->indices.push_back(1);
    // Only the triangle holding this index is dropped; the two good ones must still be hit.
    mesh->indices.push_back(99);  // past the end: left out
    GameObject* g = NewGameObject("Quad");
    g->AddComponent<MeshCollider>()->sharedMesh = mesh;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3{0.5f, 0.5f, -1}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.textureCoord.x, 0.0f);
    EXPECT_EQ(hit.textureCoord.y, 0.0f);
    // The collider has just answered a ray with the old mesh, so this also checks that nothing of
    // it lingers.
    g->GetComponent<MeshCollider>()->sharedMesh = nullptr;
    EXPECT_FALSE(Physics::Raycast(Vec3{0.5f, 0.5f, -1}, Vec3{0, 0, 1}));
}

TEST_F(PhysicsTest, RayOverloadRaycastAllAndFollowingTheTransform) {
    Box("A", {0, 0, 5}, {1, 1, 1});
    Box("B", {0, 0, 8}, {1, 1, 1}, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject()->name, "A");
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    // Triggers are included and hits are expected nearest first: A at 4.5, then B at 7.5.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "A");
    EXPECT_EQ(all[1].collider->gameObject()->name, "B");
    // A query right after code moved an object sees it where it now is, without a step.
    FindByName("A")->transform()->SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "B");
    // Disabled colliders and inactive objects are not there.
    FindByName("B")->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "A");
    // A is the last collider left that could be hit, so the ray now finds nothing.
    FindByName("A")->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, ChildColliderFollowsItsParentAndReportsTheParentsBody) {
    GameObject* car = NewGameObject("Car");
    auto* body = car->AddComponent<Rigidbody>();
    body->isKinematic = true;
    GameObject* part = NewGameObject("Door", car->transform());
    part->transform()->SetLocalPosition({1, 0, 0});
    part->AddComponent<BoxCollider>();
    // The parent moves after the child is attached, which puts the door at (1, 0, 10) and its
    // front face at 9.5.
    car->transform()->SetPosition({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), part);
    EXPECT_EQ(hit.rigidbody(), body);
    // The hit's transform is that of the body, not of the part struck; the collider is the way to
    // the part.
    EXPECT_EQ(hit.transform(), car->transform());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

TEST_F(PhysicsTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(9, "Pickable"));
    EXPECT_FALSE(LayerMask::SetLayerName(10, "Pickable"));  // taken
    // Layers are bits of an int mask, so 31 is the highest.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Out"));
    // An unknown name adds no bit; it must not turn its -1 into a shift. The result is 1 + 512 =
    // 513.
    EXPECT_EQ(LayerMask::GetMask("Default", "Pickable", "Nope"), (1 << 0) | (1 << 9));
    EXPECT_EQ(LayerMask::LayerToName(9), "Pickable");
    EXPECT_EQ(Physics::DefaultRaycastLayers & (1 << 2), 0);
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Pickable"), -1);
}

// The aim is cast every frame and answered from the last cast while nothing near it changed:
// after each change the repeated ray must answer exactly as a fresh cast does.
TEST_F(PhysicsTest, ARepeatedRayAnswersAsAFreshOneAfterEveryChange) {
    GameObject* near = Box("near", {0, 0, 3}, {1, 1, 1});
    GameObject* far = Box("far", {0, 0, 6}, {1, 1, 1});
    // The changes pile up: each step starts from the scene the previous one left. The nearest
    // surface goes 2.5, 5.5, 2.5, 2.95, 5.5, 1.0, 1.0, 5.5, 5.5, and then there is none.
    struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"near box moved aside", [&] { near->transform()->SetPosition({3, 0, 3}); }},
        {"near box back", [&] { near->transform()->SetPosition({0, 0, 3}); }},
        {"near box made small", [&] { near->GetComponent<BoxCollider>()->size = Vec3{0.1f, 0.1f, 0.1f}; }},
        {"near box moved off the ray's layers", [&] { near->layer = 2; }},
        {"a box put in between", [&] { Box("between", {0, 0, 1.5f}, {1, 1, 1}); }},
        {"the box in between turned into a trigger", [&] { FindByName("between")->GetComponent<BoxCollider>()->isTrigger = true; }},
        {"triggers no longer hit by default", [&] { Physics::queriesHitTriggers = false; }},
        {"the box in between destroyed", [&] { DestroyImmediate(FindByName("between")); }},
        {"the far box switched off", [&] { far->SetActive(false); }},
    };
    // One object serves all the steps, so it carries its last answer into every change.
    RepeatedRaycast aim;
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // The first pass checks that a change is noticed, the second that asking again with
        // nothing changed gives the same answer.
        for (int again = 0; again < 2; ++again) {
            RaycastHit fresh, repeated;
            bool a = Physics::Raycast({0, 0, 0}, {0, 0, 1}, fresh, 10.0f);
            bool b = aim.Raycast({0, 0, 0}, {0, 0, 1}, repeated, 10.0f);
            ASSERT_EQ(a, b);
            if (!a) continue;
            EXPECT_EQ(fresh.collider, repeated.collider);
            // Compared exactly, not within a tolerance: a remembered answer has to be the very
            // same numbers.
            EXPECT_EQ(fresh.distance, repeated.distance);
            EXPECT_EQ(fresh.point, repeated.point);
        }
    }
    Physics::ResetSettings();
}

}  // namespace
