// Rigid bodies: falling, coming to rest on every floor kind, friction, collision events, sleep,
// kinematic pushes.
#include <cmath>

#include "physics_fixture.h"

using namespace rs;

namespace {

enum class Kind { Box, Sphere, Capsule };

// A dynamic body of `kind` whose lowest point is `bottom` below its centre.
GameObject* Body(const std::string& name, Kind kind, Vec3 pos, float& bottom) {
    GameObject* g = NewGameObject(name);
    g->transform()->SetPosition(pos);
    switch (kind) {
        case Kind::Box:
            g->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
            bottom = 0.2f;
            break;
        case Kind::Sphere:
            g->AddComponent<SphereCollider>()->radius = 0.25f;
            bottom = 0.25f;
            break;
        case Kind::Capsule: {
            auto* c = g->AddComponent<CapsuleCollider>();
            c->radius = 0.2f;
            c->height = 1.0f;
            bottom = 0.5f;
            break;
        }
    }
    g->AddComponent<Rigidbody>();
    return g;
}

MeshPtr FloorMesh(float half) {
    // Two triangles, wound either way (mesh colliders are two-sided).
    auto m = std::make_shared<MeshData>();
    m->positions = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

struct RestCase {
    const char* name;
    Kind body;
    bool meshFloor;
};

class ComesToRest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

INSTANTIATE_TEST_SUITE_P(Table, ComesToRest,
                         ::testing::Values(RestCase{"BoxOnBox", Kind::Box, false},
                                           RestCase{"SphereOnBox", Kind::Sphere, false},
                                           RestCase{"CapsuleOnBox", Kind::Capsule, false},
                                           RestCase{"BoxOnMesh", Kind::Box, true},
                                           RestCase{"SphereOnMesh", Kind::Sphere, true},
                                           RestCase{"CapsuleOnMesh", Kind::Capsule, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ComesToRest, DroppedFromAHeightItLandsAndStaysPut) {
    const RestCase& c = GetParam();
    float top;
    if (c.meshFloor) {
        GameObject* floor = NewGameObject("Floor");
        floor->transform()->SetPosition({0, 1, 0});
        floor->AddComponent<MeshCollider>()->sharedMesh = FloorMesh(5);
        top = 1;
    } else {
        Box("Floor", {0, 0.5f, 0}, {10, 1, 10});
        top = 1;
    }
    float bottom;
    GameObject* body = Body("Body", c.body, {0.3f, 4, -0.2f}, bottom);
    auto* rb = body->GetComponent<Rigidbody>();
    Steps(40);  // 0.8 s: it has fallen through most of the height by now
    EXPECT_LT(body->transform()->position().y, 3.0f);
    Steps(160);
    Vec3 p = body->transform()->position();
    EXPECT_NEAR(p.y, top + bottom, 0.02f);
    EXPECT_NEAR(p.x, 0.3f, 0.01f);
    EXPECT_NEAR(p.z, -0.2f, 0.01f);
    EXPECT_LT(rb->velocity.Length(), 0.01f);
    EXPECT_TRUE(rb->IsSleeping());
    // Zeroing the velocity of a body at rest (a car told to stop) leaves it where it is.
    rb->velocity = Vec3::Zero();
    Steps(100);
    EXPECT_NEAR(Distance(body->transform()->position(), p), 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, BagThrownIntoAnOpenTopContainerStopsInsideAndIsReported) {
    // A container 1.2 m square inside, walls 0.1 thick and 1 m high, on the ground.
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Box("Bottom", {0, 0.05f, 0}, {1.4f, 0.1f, 1.4f});
    Box("WallL", {-0.65f, 0.5f, 0}, {0.1f, 1, 1.4f});
    Box("WallR", {0.65f, 0.5f, 0}, {0.1f, 1, 1.4f});
    Box("WallB", {0, 0.5f, -0.65f}, {1.2f, 1, 0.1f});
    Box("WallF", {0, 0.5f, 0.65f}, {1.2f, 1, 0.1f});
    std::vector<std::string> log;
    Box("Inside", {0, 0.5f, 0}, {1.2f, 0.8f, 1.2f}, true)->AddComponent<EventLog>(&log, "Inside");
    // The bag flew to a point above the container while kinematic, then is let go with some
    // sideways speed left, so it hits a wall on the way down.
    GameObject* bag = Box("Bag", {-0.2f, 1.6f, 0}, {0.3f, 0.3f, 0.3f});
    bag->tag = "trash";
    auto* rb = bag->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    Steps(10);
    EXPECT_NEAR(bag->transform()->position().y, 1.6f, 1e-5f);  // held while kinematic
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->velocity = {1.5f, 0, 0.3f};
    Steps(250);
    Vec3 p = bag->transform()->position();
    EXPECT_NEAR(p.y, 0.1f + 0.15f, 0.02f);
    EXPECT_LT(std::fabs(p.x), 0.6f - 0.15f + 0.01f);
    EXPECT_LT(std::fabs(p.z), 0.6f - 0.15f + 0.01f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(Count(log, "Inside enter Bag"), 1);
    EXPECT_EQ(Count(log, "Inside exit Bag"), 0);
    // Asleep, it is still inside: the volume hears it at every step.
    int stays = Count(log, "Inside stay Bag");
    Steps(10);
    EXPECT_EQ(Count(log, "Inside stay Bag"), stays + 10);
}

TEST_F(PhysicsTest, FrictionStopsASlidingBoxAndIceLetsItGlide) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    float bottom;
    GameObject* rough = Body("Rough", Kind::Box, {0, 0.2f, 0}, bottom);
    GameObject* ice = Body("Ice", Kind::Box, {0, 0.2f, 5}, bottom);
    ice->GetComponent<Collider>()->friction = 0;
    FindByName("Floor")->GetComponent<Collider>()->friction = 0;
    rough->GetComponent<Collider>()->friction = 1.2f;  // averages to 0.6 with the floor
    rough->GetComponent<Rigidbody>()->velocity = {2, 0, 0};
    ice->GetComponent<Rigidbody>()->velocity = {2, 0, 0};
    Steps(100);
    // μ = 0.6: it stops after v²/(2μg) ≈ 0.34 m.
    EXPECT_NEAR(rough->transform()->position().x, 0.34f, 0.05f);
    EXPECT_LT(rough->GetComponent<Rigidbody>()->velocity.Length(), 0.01f);
    EXPECT_NEAR(ice->transform()->position().x, 4.0f, 0.05f);
    EXPECT_NEAR(ice->transform()->position().y, 0.2f, 0.01f);
}

TEST_F(PhysicsTest, CollisionEnterReachesBothSidesOnce) {
    std::vector<std::string> log;
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorLog = floor->AddComponent<EventLog>(&log, "Floor");
    float bottom;
    GameObject* box = Body("Crate", Kind::Box, {0, 2, 0}, bottom);
    auto* boxLog = box->AddComponent<EventLog>(&log, "Crate");
    Steps(150);
    EXPECT_EQ(Count(log, "Floor hit Crate"), 1);
    EXPECT_EQ(Count(log, "Crate hit Floor"), 1);
    const Collision& seenByCrate = boxLog->lastCollision;
    EXPECT_EQ(seenByCrate.gameObject, floor);
    EXPECT_EQ(seenByCrate.rigidbody, nullptr);
    ASSERT_EQ(seenByCrate.contactCount(), 1);
    EXPECT_NEAR(seenByCrate.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the floor toward the crate
    EXPECT_GT(seenByCrate.relativeVelocity.y, 3.0f);  // the floor comes up at the falling crate
    const Collision& seenByFloor = floorLog->lastCollision;
    EXPECT_EQ(seenByFloor.gameObject, box);
    EXPECT_EQ(seenByFloor.rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_NEAR(seenByFloor.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_LT(seenByFloor.relativeVelocity.y, -3.0f);
}

TEST_F(PhysicsTest, SleepingBodyWakesWhenItsSupportGoesOrCodeMovesIt) {
    GameObject* shelf = Box("Shelf", {0, 1, 0}, {2, 0.2f, 2});
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    float bottom;
    GameObject* box = Body("Crate", Kind::Box, {0, 1.3f, 0}, bottom);
    auto* rb = box->GetComponent<Rigidbody>();
    Steps(60);
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(box->transform()->position().y, 1.3f, 0.02f);
    shelf->SetActive(false);  // the support is gone
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 0.2f, 0.02f);
    Steps(40);
    ASSERT_TRUE(rb->IsSleeping());
    rb->velocity = {0, 3, 0};  // code changes its velocity: it flies again
    Steps(5);
    EXPECT_GT(box->transform()->position().y, 0.3f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesADynamicBody) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    float bottom;
    GameObject* crate = Body("Crate", Kind::Box, {1, 0.2f, 0}, bottom);
    Steps(40);
    ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
    GameObject* pusher = Box("Pusher", {-1, 0.3f, 0}, {0.5f, 0.6f, 0.5f});
    auto* kb = pusher->AddComponent<Rigidbody>();
    kb->isKinematic = true;
    for (int i = 0; i < 100; ++i) {
        kb->MovePosition(pusher->transform()->position() + Vec3{0.03f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-3f);
    // The crate is pushed ahead of it: its left face is at or past the pusher's right face.
    EXPECT_GT(crate->transform()->position().x - 0.2f, 2.0f + 0.25f - 0.03f);
    EXPECT_NEAR(crate->transform()->position().y, 0.2f, 0.03f);
}

TEST_F(PhysicsTest, TwoDynamicBodiesStack) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    float bottom;
    GameObject* lower = Body("Lower", Kind::Box, {0, 0.5f, 0}, bottom);
    GameObject* upper = Body("Upper", Kind::Box, {0.05f, 1.5f, 0}, bottom);
    Steps(200);
    EXPECT_NEAR(lower->transform()->position().y, 0.2f, 0.02f);
    EXPECT_NEAR(upper->transform()->position().y, 0.6f, 0.03f);
}

TEST_F(PhysicsTest, GravityDragAndForces) {
    float bottom;
    GameObject* b = Body("Ball", Kind::Sphere, {0, 100, 0}, bottom);
    auto* rb = b->GetComponent<Rigidbody>();
    Steps(50);  // one second of free fall
    EXPECT_NEAR(rb->velocity.y, -9.81f, 0.01f);
    EXPECT_NEAR(b->transform()->position().y, 100 - 0.5f * 9.81f, 0.15f);
    rb->useGravity = false;
    rb->velocity = {};
    rb->AddForce({0, 0, 2}, ForceMode::Impulse);  // mass 1: 2 m/s
    Steps(1);
    EXPECT_NEAR(rb->velocity.z, 2.0f, 1e-4f);
    rb->drag = 1;
    Steps(50);
    EXPECT_LT(rb->velocity.z, 2.0f * 0.4f);
    rb->isKinematic = true;
    Vec3 p = b->transform()->position();
    Steps(10);
    EXPECT_EQ(b->transform()->position(), p);  // kinematic: physics leaves it alone
}

TEST_F(PhysicsTest, NonFiniteShapeIsLeftOutWithoutHarm) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* bad = Box("Bad", {0, 1, 0}, {1, 1, 1});
    bad->GetComponent<BoxCollider>()->size = {std::nanf(""), 1, 1};
    float bottom;
    GameObject* ok = Body("Ok", Kind::Sphere, {3, 1, 0}, bottom);
    Steps(100);
    EXPECT_NEAR(ok->transform()->position().y, 0.25f, 0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 3.0f));
}

// Which body moves a collider is kept from step to step; a collider put under a body (or taken
// from it) must be moved by the new one from the next step: here, a loose box touching a wall
// hits it only once it belongs to a body.
TEST_F(PhysicsTest, AColliderPutUnderABodyBelongsToItFromTheNextStep) {
    std::vector<std::string> lines;
    Box("wall", {0, 0, 0}, {1, 2, 2})->AddComponent<EventLog>(&lines, "wall");
    GameObject* crate = Box("crate", {0.9f, 0, 0}, {1, 1, 1});  // overlaps the wall a little
    GameObject* cart = NewGameObject("cart");
    cart->transform()->SetPosition({5, 0, 0});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    Steps(5);
    EXPECT_EQ(0, Count(lines, "wall hit crate")) << "two colliders without a body never meet";
    crate->transform()->SetParent(cart->transform());
    Steps(5);
    EXPECT_EQ(1, Count(lines, "wall hit crate"));
    crate->transform()->SetParent(nullptr);
    lines.clear();
    crate->transform()->SetPosition({5, 0, 0});
    Steps(3);
    crate->transform()->SetPosition({0.9f, 0, 0});
    Steps(5);
    EXPECT_EQ(0, Count(lines, "wall hit crate")) << "taken from the body, it is loose again";
}

}  // namespace
