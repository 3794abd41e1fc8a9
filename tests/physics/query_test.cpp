// Shape queries (overlaps, casts, penetration) and the walker's capsule move.
#include <algorithm>
#include <cmath>
#include <functional>

#include "physics_fixture.h"
#include "platform/physics/shapes.h"

using namespace rs;

namespace {

// Builds small scenes from boxes and balls and compares what the static Physics queries return
// with distances worked out by hand. The first tests call overlaps, casts and penetration directly
// and look results up by object name. The later ones add a ground slab with its top at y = 0 and
// move a bare capsule centre through MoveCapsule, feeding each returned position into the next
// call. No physics steps are run here, so the queries must see objects just as they were placed or
// changed.
bool Has(const std::vector<Collider*>& cs, const std::string& name) {
    return std::any_of(cs.begin(), cs.end(), [&](Collider* c) { return c->gameObject()->name == name; });
}

// Radii close in on a known gap: the crate's face is at x = 0.5, so from x = 1.2 the gap is 0.7,
// which 0.71 reaches and 0.69 does not. The zone starts at x = 2, beyond the first sphere's end at
// 1.91.
TEST_F(PhysicsTest, OverlapQueriesFindWhatTouchesAndFilter) {
    Box("Crate", {0, 0, 0}, {1, 1, 1});
    Ball("Zone", {3, 0, 0}, 1.0f, true);
    // After the quarter turn the bar covers z from 4 to 8 and only 0.1 to each side in x. A query
    // that used the unturned shape would miss the probe at z = 7.9 and wrongly find the one at x =
    // 1.
    GameObject* turned = Box("Turned", {0, 0, 6}, {4, 0.2f, 0.2f});
    turned->transform()->SetEulerAngles({0, 90, 0});  // now long along Z
    struct {
        const char* what;
        std::vector<Collider*> got;
        // An object named in neither list may turn up without failing the case.
        std::vector<const char*> want, not_;
    } cases[] = {
        {"sphere reaching a face", Physics::OverlapSphere({1.2f, 0, 0}, 0.71f), {"Crate"}, {"Zone", "Turned"}},
        {"sphere just short", Physics::OverlapSphere({1.2f, 0, 0}, 0.69f), {}, {"Crate"}},
        {"triggers too", Physics::OverlapSphere({1.4f, 0, 0}, 1.0f), {"Crate", "Zone"}, {}},
        {"triggers left out", Physics::OverlapSphere({1.4f, 0, 0}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore),
         {"Crate"}, {"Zone"}},
        {"box along the turned bar", Physics::OverlapBox({0, 0, 7.9f}, {0.05f, 0.05f, 0.05f}), {"Turned"}, {}},
        {"box beside the turned bar", Physics::OverlapBox({1.0f, 0, 6}, {0.05f, 0.05f, 0.05f}), {}, {"Turned"}},
        {"capsule across two", Physics::OverlapCapsule({0, 0, 0}, {3, 0, 0}, 0.1f), {"Crate", "Zone"}, {}},
        {"layer mask", Physics::OverlapSphere({0, 0, 0}, 5.0f, 1 << 8), {}, {"Crate", "Zone"}},
    };
    for (auto& c : cases) {
        for (auto* n : c.want) EXPECT_TRUE(Has(c.got, n)) << c.what << ": " << n;
        for (auto* n : c.not_) EXPECT_FALSE(Has(c.got, n)) << c.what << ": " << n;
    }
    // The top face is at 0.5, so the centre at 0.8 is 0.3 away, between the two radii.
    EXPECT_TRUE(Physics::CheckSphere({0, 0.8f, 0}, 0.31f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.8f, 0}, 0.29f));
}

// A caller that knows the colliders it cares about asks one at a time and must hear what the
// box query would have said of each: a touch, a miss by a hair, a trigger, another layer, a
// disabled collider, one on an inactive object, one moved since it was last looked at.
TEST_F(PhysicsTest, OneColliderAtATimeAnswersAsTheBoxQuery) {
    std::vector<GameObject*> objects = {
        Box("Crate", {0, 0, 0}, {1, 1, 1}),
        Box("Beside", {1.3f, 0, 0}, {0.5f, 0.5f, 0.5f}),
        Ball("Zone", {0, 0, 2}, 0.8f, true),
        Box("Layered", {0, 0, -1.5f}, {1, 1, 1}),
        Box("Off", {0.2f, 0, 0}, {1, 1, 1}),
        Box("Asleep", {0.2f, 0.2f, 0}, {1, 1, 1}),
        Box("Mover", {10, 0, 0}, {1, 1, 1}),
        Box("Turned", {0, 0, 6}, {4, 0.2f, 0.2f}),
    };
    objects[3]->layer = 9;
    objects[4]->GetComponent<Collider>()->SetEnabled(false);
    objects[5]->SetActive(false);
    objects[7]->transform()->SetEulerAngles({0, 45, 0});
    Steps(1);
    objects[6]->transform()->SetPosition({0.6f, 0.6f, 0.6f});  // not stepped since
    std::vector<Collider*> all;
    for (GameObject* g : objects) all.push_back(g->GetComponent<Collider>());
    struct Query {
        Vec3 center, half;
        Quat turn;
        int mask;
        QueryTriggerInteraction triggers;
    } queries[] = {
        {{0.5f, 0, 0}, {0.3f, 0.3f, 0.3f}, Quat::Identity(), Physics::AllLayers, QueryTriggerInteraction::UseGlobal},
        {{0.9f, 0, 0}, {0.149f, 0.2f, 0.2f}, Quat::Identity(), Physics::AllLayers, QueryTriggerInteraction::UseGlobal},
        {{0, 0, 1}, {0.5f, 0.5f, 1.5f}, Quat::Euler(0, 30, 0), Physics::AllLayers, QueryTriggerInteraction::Ignore},
        {{0, 0, 1}, {0.5f, 0.5f, 1.5f}, Quat::Euler(0, 30, 0), Physics::AllLayers, QueryTriggerInteraction::Collide},
        {{0, 0, -1}, {1, 1, 1}, Quat::Identity(), 1 << 9, QueryTriggerInteraction::UseGlobal},
        {{1.2f, 0, 7.2f}, {0.1f, 0.1f, 0.1f}, Quat::Euler(10, 20, 30), Physics::AllLayers, QueryTriggerInteraction::UseGlobal},
        {{0, 0, 0}, {30, 30, 30}, Quat::Identity(), Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore},
    };
    int found = 0;
    for (size_t q = 0; q < std::size(queries); ++q) {
        const Query& k = queries[q];
        auto box = Physics::OverlapBox(k.center, k.half, k.turn, k.mask, k.triggers);
        WorldShape shape = Physics::QueryBox(k.center, k.half, k.turn);
        for (Collider* c : all) {
            bool inQuery = std::find(box.begin(), box.end(), c) != box.end();
            EXPECT_EQ(inQuery, Physics::Overlaps(shape, c, k.mask, k.triggers))
                << "query " << q << ", " << c->gameObject()->name;
            found += inQuery;
        }
    }
    EXPECT_GT(found, 6);  // the cases meet something, not only miss
    EXPECT_FALSE(Physics::Overlaps(Physics::QueryBox({0, 0, 0}, {Physics::Infinity, 1, 1}), all[0]));
    EXPECT_FALSE(Physics::Overlaps(Physics::QueryBox({0, 0, 0}, {1, 1, 1}), nullptr));
}

// A caller asking about the same shape over and over keeps the answers (OverlapMemo): whatever
// changes between the askings, each answer must be the one Physics::Overlaps gives then.
TEST_F(PhysicsTest, RememberedOverlapsFollowEveryChange) {
    GameObject* crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
    GameObject* beside = Box("Beside", {1.3f, 0, 0}, {0.5f, 0.5f, 0.5f});
    GameObject* zone = Ball("Zone", {0.6f, 0, 0.6f}, 0.4f, true);
    GameObject* far = Box("Far", {10, 0, 0}, {1, 1, 1});
    Steps(1);
    const Ref<GameObject> objects[] = {Ref<GameObject>(crate), Ref<GameObject>(beside), Ref<GameObject>(zone),
                                       Ref<GameObject>(far)};
    std::vector<GameObject*> made;  // one destroyed and one made in its place
    const std::function<void()> changes[] = {
        [] {},  // nothing: asked again
        [&] { far->transform()->SetPosition({0.7f, 0, 0}); },  // moved into the volume
        [&] { far->transform()->SetPosition({0.95f, 0, 0}); },
        [&] { beside->GetComponent<BoxCollider>()->size = Vec3{1, 1, 1}; },  // grew into it
        [&] { beside->GetComponent<BoxCollider>()->center = Vec3{1, 0, 0}; },  // shifted out
        [&] { crate->GetComponent<Collider>()->isTrigger = true; },
        [&] { crate->GetComponent<Collider>()->isTrigger = false; },
        [&] { zone->GetComponent<Collider>()->isTrigger = false; },
        [&] { crate->layer = 9; },
        [&] { crate->GetComponent<Collider>()->SetEnabled(false); },
        [&] { crate->GetComponent<Collider>()->SetEnabled(true); },
        [&] { far->SetActive(false); },
        [&] { far->SetActive(true); },
        [&] { Steps(1); },
        [&] {
            Destroy(crate);
            made.push_back(Box("New crate", {0.5f, 0, 0}, {1, 1, 1}));
        },
        [&] { Steps(1); },
    };
    struct Query {
        Vec3 center, half;
        int mask;
        QueryTriggerInteraction triggers;
    } queries[] = {
        {{0.5f, 0, 0}, {0.3f, 0.3f, 0.3f}, Physics::AllLayers, QueryTriggerInteraction::Ignore},
        {{0.5f, 0, 0}, {0.3f, 0.3f, 0.3f}, Physics::AllLayers, QueryTriggerInteraction::Collide},
        {{0.5f, 0, 0}, {0.3f, 0.3f, 0.3f}, 1 << 9, QueryTriggerInteraction::Ignore},
        {{1.1f, 0, 0.2f}, {0.2f, 0.6f, 0.2f}, Physics::AllLayers, QueryTriggerInteraction::Ignore},
    };
    // One memo per shape asked with the mask it was made for, and one per shape asked with all.
    std::vector<OverlapMemo> memos(std::size(queries)), mixed(std::size(queries));
    int met = 0;
    for (size_t step = 0; step < std::size(changes); ++step) {
        changes[step]();
        std::vector<Collider*> all;
        for (const Ref<GameObject>& r : objects)
            if (GameObject* g = r.get()) all.push_back(g->GetComponent<Collider>());
        for (GameObject* g : made) all.push_back(g->GetComponent<Collider>());
        for (size_t q = 0; q < std::size(queries); ++q) {
            const Query& k = queries[q];
            WorldShape shape = Physics::QueryBox(k.center, k.half, Quat::Identity());
            for (Collider* c : all) {
                const bool want = Physics::Overlaps(shape, c, k.mask, k.triggers);
                EXPECT_EQ(want, memos[q].Overlaps(shape, c, k.mask, k.triggers))
                    << "after change " << step << ", query " << q << ", " << c->gameObject()->name;
                for (const Query& other : queries)
                    EXPECT_EQ(Physics::Overlaps(shape, c, other.mask, other.triggers),
                              mixed[q].Overlaps(shape, c, other.mask, other.triggers))
                        << "after change " << step << ", query " << q << " asked as another, " << c->gameObject()->name;
                met += want;
            }
        }
    }
    EXPECT_GT(met, 20);  // the cases meet something, not only miss
}

TEST_F(PhysicsTest, SphereAndCapsuleCastsStopAtTheFirstSurface) {
    Box("Wall", {0, 0, 5}, {4, 4, 1});
    Ball("Post", {3, 0, 3}, 0.5f);
    RaycastHit hit;
    // The distance is how far the ball's centre travels: the wall's face at 4.5 less the radius
    // 0.5 gives 4.0. The point lies on the face itself.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    EXPECT_NEAR(hit.distance, 4.0f, 2e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 2e-3f);
    // Offset sideways, the ball meets the post first.
    ASSERT_TRUE(Physics::SphereCast({3, 0, 0}, 0.5f, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject()->name, "Post");
    // The two radii add up to 1, so the centre stops at 3 - 1 = 2. The wall ends at x = 2 and is
    // clear of this ball, which sweeps x from 2.5 to 3.5.
    EXPECT_NEAR(hit.distance, 2.0f, 2e-3f);
    // Contact needs 4.0 of travel, so a length of 3.9 must miss.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 3.9f));
    // A capsule lying along X meets the wall's edge region with its end.
    ASSERT_TRUE(Physics::CapsuleCast({1.5f, 0, 0}, {2.5f, 0, 0}, 0.25f, {0, 0, 1}, hit, 10.0f));
    // The capsule's end at x = 2.5 passes 0.5 beside the post's centre and the radii add up to
    // 0.75, so they touch after about 3 - 0.56 = 2.44, well before the wall at 4.25.
    EXPECT_EQ(hit.collider->gameObject()->name, "Post");  // the post at x=3 reaches z=2.5+
    ASSERT_TRUE(Physics::CapsuleCast({-1.5f, 0, 0}, {-0.5f, 0, 0}, 0.25f, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    EXPECT_NEAR(hit.distance, 4.25f, 2e-3f);
    // Starting inside something: that one is skipped.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 5}, 0.2f, {0, 0, 1}, hit, 10.0f));
}

TEST_F(PhysicsTest, ComputePenetrationGivesTheWayOut) {
    GameObject* box = Box("Box", {0, 0, 0}, {2, 2, 2});
    // Parked far from the box on purpose: the poses passed to ComputePenetration count, not the
    // transforms, or the two would never overlap.
    GameObject* ball = Ball("Ball", {10, 0, 0}, 0.5f);
    Vec3 dir;
    float dist;
    // The ball placed 0.3 into the box's top face.
    ASSERT_TRUE(Physics::ComputePenetration(ball->GetComponent<Collider>(), {0.2f, 1.2f, 0}, Quat::Identity(),
                                            box->GetComponent<Collider>(), {0, 0, 0}, Quat::Identity(), dir, dist));
    // The direction is the way the first collider has to move. The ball's lowest point is at 1.2 -
    // 0.5 = 0.7 and the box's top at 1.0, so it goes 0.3 up.
    EXPECT_NEAR(dir.y, 1.0f, 1e-4f);
    EXPECT_NEAR(dist, 0.3f, 1e-4f);
    // Against the box turned 45° about Z, placed where its corner points up at 1.414.
    ASSERT_TRUE(Physics::ComputePenetration(ball->GetComponent<Collider>(), {0, 1.7f, 0}, Quat::Identity(),
                                            box->GetComponent<Collider>(), {0, 0, 0}, Quat::Euler(0, 0, 45), dir, dist));
    // The gap from centre to corner is 1.7 - 1.414 = 0.286, which leaves 0.214 of the radius
    // inside.
    EXPECT_NEAR(dist, 0.5f - (1.7f - std::sqrt(2.0f)), 1e-3f);
    // Unturned, the box ends at y = 1, so a centre at 1.6 is 0.6 away and out of the radius's
    // reach. A null collider also gives false.
    EXPECT_FALSE(Physics::ComputePenetration(ball->GetComponent<Collider>(), {0, 1.6f, 0}, Quat::Identity(),
                                             box->GetComponent<Collider>(), {0, 0, 0}, Quat::Identity(), dir, dist));
    EXPECT_FALSE(Physics::ComputePenetration(nullptr, {}, {}, box->GetComponent<Collider>(), {}, {}, dir, dist));
}

// ---- the walker's capsule ----

class CapsuleMoveTest : public PhysicsTest {
protected:
    CapsuleMoveSettings s;  // radius 0.4, height 1.8: the centre stands 0.9 above the ground
    void SetUp() override {
        // The base set-up resets the world, so the ground has to be made after it.
        PhysicsTest::SetUp();
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    }
    // Walks `frames` frames of `walk` (per frame) with gravity, like a walker would.
    CapsuleMoveResult Walk(Vec3& center, Vec3 walk, int frames) {
        CapsuleMoveResult r;
        float vy = 0;
        for (int i = 0; i < frames; ++i) {
            // Uses the previous frame's result. On the ground the speed is held at -1, or 0.02
            // down per frame, so the move keeps pressing on the floor and can report it; in the
            // air the speed grows by about 0.196 per frame.
            vy = r.grounded ? -1.0f : vy - 9.81f * kStep;
            r = Physics::MoveCapsule(center, walk + Vec3{0, vy * kStep, 0}, s);
            // The caller's centre is updated in place, while the returned result describes the
            // last frame alone.
            center = r.position;
        }
        return r;
    }
};

TEST_F(CapsuleMoveTest, StandsOnTheGroundAndFallsOntoIt) {
    Vec3 c{0, 3, 0};
    // The feet start 2.1 above the ground. Falling that far takes about 33 frames, and the rest
    // let the walker settle.
    auto r = Walk(c, {}, 60);
    EXPECT_TRUE(r.grounded);
    // A capsule at rest keeps the skin width between itself and the surface, so it stands that
    // much above 0.9.
    EXPECT_NEAR(c.y, 0.9f + s.skinWidth, 0.01f);
    EXPECT_EQ(r.ground->gameObject()->name, "Ground");
    EXPECT_NEAR(r.groundNormal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(r.hitWalls);
}

TEST_F(CapsuleMoveTest, SlidesAlongAWallInsteadOfStopping) {
    Box("Wall", {2, 1, 0}, {1, 2, 40});  // face at x = 1.5
    Vec3 c{0, 0.92f, 0};
    // The walk asks for 30 x 0.1 = 3 along both axes; x is held back by the wall while z must
    // still come to 3.
    auto r = Walk(c, {0.1f, 0, 0.1f}, 30);  // diagonally into the wall
    EXPECT_TRUE(r.hitWalls);
    EXPECT_TRUE(r.grounded);
    EXPECT_NEAR(c.x, 1.5f - 0.4f - s.skinWidth, 0.01f);
    EXPECT_NEAR(c.z, 3.0f, 0.05f);  // the along-wall part of the walk is kept
    EXPECT_NEAR(c.y, 0.92f, 0.01f);
}

TEST_F(CapsuleMoveTest, StepsOntoALowLedgeButNotAHighOne) {
    Box("Kerb", {2, 0.1f, 0}, {2, 0.2f, 4});  // 0.2 high, starts at x = 1
    Box("Block", {2, 0.3f, 6}, {2, 0.6f, 4});  // 0.6 high, beside it
    // Two separate lanes: the kerb covers z from -2 to 2 and the block from 4 to 8. Each walk asks
    // for 2.0 in x, past the front faces at x = 1.
    Vec3 low{0, 0.92f, 0}, high{0, 0.92f, 6};
    Walk(low, {0.1f, 0, 0}, 20);
    Walk(high, {0.1f, 0, 0}, 20);
    EXPECT_NEAR(low.y, 0.2f + 0.92f, 0.02f);
    EXPECT_GT(low.x, 1.5f);
    EXPECT_NEAR(high.y, 0.92f, 0.02f);
    EXPECT_NEAR(high.x, 1.0f - 0.4f - s.skinWidth, 0.01f);
}

TEST_F(CapsuleMoveTest, WalksUpAGentleRampButNotASteepOne) {
    // Both slabs are centred at ground height, so their lower ends are sunk in the ground and the
    // slope begins without a ledge to step over.
    GameObject* gentle = Box("Gentle", {3, 0, 0}, {4, 0.2f, 3});
    gentle->transform()->SetEulerAngles({0, 0, 20});  // rises toward +X
    GameObject* steep = Box("Steep", {3, 0, 8}, {4, 0.2f, 3});
    steep->transform()->SetEulerAngles({0, 0, 60});
    Vec3 a{0, 0.92f, 0}, b{0, 0.92f, 8};
    auto ra = Walk(a, {0.05f, 0, 0}, 80);
    auto rb = Walk(b, {0.05f, 0, 0}, 80);
    EXPECT_GT(a.y, 1.25f);  // climbed
    EXPECT_GT(a.x, 3.5f);
    EXPECT_TRUE(ra.grounded);
    EXPECT_LT(b.y, 1.0f);  // stopped at the foot
    EXPECT_TRUE(rb.hitWalls);
    // The steep slope leaves the ground near x = 2.89, and the capsule's radius stops its centre
    // before that. Unhindered, the walk would reach 80 x 0.05 = 4.
    EXPECT_LT(b.x, 2.8f);
}

TEST_F(CapsuleMoveTest, IgnoresItsOwnObjectAndTriggersAndGetsOutOfOverlaps) {
    GameObject* self = NewGameObject("Player");
    self->transform()->SetPosition({0, 0.92f, 0});
    auto* own = self->AddComponent<CapsuleCollider>();
    own->radius = 0.4f;
    own->height = 1.8f;
    Box("Gate", {1.5f, 1, 0}, {0.2f, 2, 4}, true);  // a trigger across the way
    // The player's collider stays at the starting point, where the moved capsule begins; unless
    // ignored, it would be an overlap to get out of.
    s.ignore = self;
    Vec3 c{0, 0.92f, 0};
    Walk(c, {0.1f, 0, 0}, 30);
    EXPECT_NEAR(c.x, 3.0f, 0.01f);
    // Put inside a crate: pushed out of it.
    Box("Crate", {6, 0.5f, 0}, {1, 1, 1});
    Vec3 in{5.7f, 0.92f, 0};
    // The move is zero, so any shift comes from the push out. The crate's left face is at 5.5, so
    // the centre must end near 5.1 or further left.
    auto r = Physics::MoveCapsule(in, {}, s);
    EXPECT_LT(r.position.x, 5.5f - 0.4f + 1e-3f);
    // The end points are the cap centres, 0.9 - 0.4 = 0.5 from the middle. A radius just under 0.4
    // keeps mere touching from counting, and mask 1 is layer 0 alone.
    EXPECT_TRUE(Physics::CheckCapsule(r.position + Vec3{0, -0.5f, 0}, r.position + Vec3{0, 0.5f, 0}, 0.39f, 1) ==
                false);
}

TEST_F(CapsuleMoveTest, BumpsItsHeadOnACeiling) {
    Box("Ceiling", {0, 2.5f, 0}, {4, 0.2f, 4});  // underside at 2.4
    Vec3 c{0, 0.92f, 0};
    // The head starts at 0.92 + 0.9 = 1.82, so only 0.58 of the 1.0 asked for is free.
    auto r = Physics::MoveCapsule(c, {0, 1.0f, 0}, s);
    EXPECT_TRUE(r.hitCeiling);
    EXPECT_NEAR(r.position.y, 2.4f - 0.9f - s.skinWidth, 0.01f);
}

// A walker standing still makes the same move every frame; whatever changes under it must
// still reach it at once.
TEST_F(CapsuleMoveTest, AStandingWalkerNoticesWhatChangesAroundIt) {
    struct {
        const char* what;
        std::function<void(GameObject* floor)> change;
        // Gets positions and the result but not the floor, because a change may have destroyed it.
        std::function<void(Vec3 start, Vec3 now, const CapsuleMoveResult& r)> check;
    } cases[] = {
        {"floor switched off", [](GameObject* f) { f->SetActive(false); },
         [](Vec3 a, Vec3 b, const CapsuleMoveResult& r) {
             EXPECT_LT(b.y, a.y - 1.0f);
             EXPECT_FALSE(r.grounded);
         }},
        {"floor lowered", [](GameObject* f) { f->transform()->SetPosition(f->transform()->position() + Vec3{0, -1, 0}); },
         [](Vec3 a, Vec3 b, const CapsuleMoveResult& r) {
             EXPECT_NEAR(b.y, a.y - 1.0f, 0.02f);
             EXPECT_TRUE(r.grounded);
         }},
        {"floor made thicker", [](GameObject* f) { f->GetComponent<BoxCollider>()->size = Vec3{4, 2, 4}; },
         [](Vec3 a, Vec3 b, const CapsuleMoveResult&) { EXPECT_NEAR(b.y, a.y + 0.5f, 0.02f); }},
        {"floor turned into a trigger", [](GameObject* f) { f->GetComponent<BoxCollider>()->isTrigger = true; },
         [](Vec3 a, Vec3 b, const CapsuleMoveResult&) { EXPECT_LT(b.y, a.y - 1.0f); }},
        {"floor moved to a layer the walker ignores", [](GameObject* f) { f->layer = 2; },
         [](Vec3 a, Vec3 b, const CapsuleMoveResult&) { EXPECT_LT(b.y, a.y - 1.0f); }},
        {"floor replaced by a trigger",
         [](GameObject* f) {
             // Has to be read before the floor is destroyed.
             Vec3 at = f->transform()->position();
             DestroyImmediate(f);
             Box("Ghost", at, {4, 1, 4}, true);
         },
         [](Vec3 a, Vec3 b, const CapsuleMoveResult&) { EXPECT_LT(b.y, a.y - 1.0f); }},
        {"crate pushed into it",
         [](GameObject* f) { Box("Crate", f->transform()->position() + Vec3{0.4f, 1.0f, 0}, {0.6f, 1, 1}); },
         [](Vec3 a, Vec3 b, const CapsuleMoveResult&) { EXPECT_LT(b.x, a.x - 0.25f); }},
    };
    float x = 100;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one world and leave their objects behind, so each floor stands 20
        // further on. The first, at x = 120, is well past the ground's edge at 20.
        x += 20;
        GameObject* floor = Box("Floor", {x, -0.5f, 0}, {4, 1, 4});  // clear of the fixture's ground
        // Like Walk, but the fall speed carries over the change, so the move made just after
        // it is the very move made just before.
        Vec3 center{x, 0.92f, 0};
        CapsuleMoveResult r;
        float vy = 0;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                vy = r.grounded ? -1.0f : vy - 9.81f * kStep;
                r = Physics::MoveCapsule(center, {0, vy * kStep, 0}, s);
                center = r.position;
            }
        };
        frames(30);
        // Without a standing walker the comparison means nothing; a failure here ends the
        // remaining cases too.
        ASSERT_TRUE(r.grounded);
        Vec3 start = center;
        c.change(floor);
        frames(40);
        c.check(start, center, r);
    }
}

TEST_F(CapsuleMoveTest, BadInputLeavesItWhereItWas) {
    auto r = Physics::MoveCapsule({1, 2, 3}, {std::nanf(""), 0, 0}, s);
    // Compared exactly: a move that is not a number must not shift the position even slightly.
    EXPECT_EQ(r.position, (Vec3{1, 2, 3}));
    EXPECT_FALSE(r.grounded);
}

}  // namespace
