// The grid physics keeps its colliders in: every query answers as a scan over every collider
// would (same hits, order, distances and ties) through moves, switches, removals and shape
// changes; and a watch sees the changes near it and does no work when nothing changed.
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <random>

#include "physics_fixture.h"
#include "platform/physics/physics_world.h"

using namespace rs;

namespace {

MeshPtr Tent() {
    auto m = std::make_shared<MeshData>();
    m->positions = {{-1, 0, -1}, {1, 0, -1}, {0, 1.5f, 0}, {-1, 0, 1}, {1, 0, 1}};
    m->indices = {0, 1, 2, 1, 4, 2, 4, 3, 2, 3, 0, 2};
    return m;
}

// A world of mixed colliders that the test keeps changing at random.
class GridCheck : public PhysicsTest {
protected:
    std::mt19937 rng{1};
    std::vector<Ref<GameObject>> things;
    std::vector<MeshPtr> meshes{Tent(), Tent()};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Mostly near the middle of the grid, on cell edges now and then, far away at times.
    Vec3 Somewhere() {
        switch (Pick(8)) {
            case 0: return {static_cast<float>(4 * (Pick(9) - 4)), Uniform(-1, 3), static_cast<float>(4 * (Pick(9) - 4))};
            case 1: return {Uniform(250, 270), Uniform(0, 2), Uniform(-20, 20)};  // past the grid's edge
            case 2: return {Uniform(-1000, 1000), 0, Uniform(-1000, 1000)};
            default: return {Uniform(-20, 20), Uniform(-1, 3), Uniform(-20, 20)};
        }
    }
    Collider* Add(GameObject* g) {
        Collider* c = nullptr;
        switch (Pick(4)) {
            case 0: {
                auto* b = g->AddComponent<BoxCollider>();
                b->size = Vec3{Uniform(0.1f, 6), Uniform(0.1f, 3), Uniform(0.1f, 6)};
                c = b;
                break;
            }
            case 1: {
                auto* s = g->AddComponent<SphereCollider>();
                s->radius = Uniform(0.1f, 2);
                c = s;
                break;
            }
            case 2: {
                auto* s = g->AddComponent<CapsuleCollider>();
                s->radius = Uniform(0.1f, 1);
                s->height = Uniform(0.5f, 4);
                c = s;
                break;
            }
            default: {
                auto* m = g->AddComponent<MeshCollider>();
                m->sharedMesh = meshes[static_cast<size_t>(Pick(2))];
                c = m;
            }
        }
        c->isTrigger = Pick(5) == 0;
        return c;
    }
    GameObject* Make() {
        GameObject* g = NewGameObject("thing" + std::to_string(things.size()));
        g->layer = Pick(4);
        g->transform()->SetPosition(Somewhere());
        g->transform()->SetEulerAngles({0, Uniform(0, 360), Pick(4) == 0 ? Uniform(0, 90) : 0});
        Add(g);
        if (Pick(3) == 0) Add(g);  // two on one object
        things.emplace_back(g);
        return g;
    }
    void Build(int n) {
        // A floor wider than the grid, and two boxes in one place (their hits tie).
        Box("floor", {0, -0.5f, 0}, {5000, 1, 5000});
        Box("twinA", {2, 0.5f, 6}, {1, 1, 1});
        Box("twinB", {2, 0.5f, 6}, {1, 1, 1});
        for (int i = 0; i < n; ++i) Make();
        for (int i = 0; i < n / 6; ++i) {
            GameObject* child = Make();
            GameObject* parent = things[static_cast<size_t>(Pick(static_cast<int>(things.size()) - 1))].get();
            if (parent && parent != child) child->transform()->SetParent(parent->transform(), Pick(2) == 0);
        }
    }
    GameObject* Any() {
        for (int tries = 0; tries < 10; ++tries)
            if (GameObject* g = things[static_cast<size_t>(Pick(static_cast<int>(things.size())))].get()) return g;
        return Make();
    }

    // Where the last change happened: the changed object's place before and after it.
    Vec3 before{}, after{};

    // One random change of the kinds game code makes.
    std::string Change() {
        GameObject* g = Any();
        Ref<GameObject> keep(g);
        before = g->transform()->position();
        std::string what = ChangeOf(g);
        after = keep ? keep->transform()->position() : before;
        return what;
    }
    std::string ChangeOf(GameObject* g) {
        Collider* c = g->GetComponent<Collider>();
        switch (Pick(13)) {
            case 0: g->transform()->SetPosition(Somewhere()); return "moved";
            case 1: g->transform()->Translate({Uniform(-3, 3), 0, Uniform(-3, 3)}); return "nudged";
            case 2: g->transform()->SetEulerAngles({Uniform(0, 90), Uniform(0, 360), 0}); return "turned";
            case 3: g->transform()->SetLocalScale({Uniform(0.3f, 3), Uniform(0.3f, 3), Uniform(0.3f, 3)}); return "scaled";
            case 4: g->SetActive(!g->activeSelf()); return "switched";
            case 5:
                if (c) c->SetEnabled(!c->enabled());
                return "collider switched";
            case 6: DestroyImmediate(g); return "destroyed";
            case 7: Make(); return "made";
            case 8:
                if (auto* b = g->GetComponent<BoxCollider>()) b->size = Vec3{Uniform(0.1f, 9), Uniform(0.1f, 3), Uniform(0.1f, 9)};
                if (auto* s = g->GetComponent<SphereCollider>()) s->radius = Uniform(0.1f, 5);
                if (auto* s = g->GetComponent<CapsuleCollider>()) s->height = Uniform(0.5f, 8);
                if (c) c->center = Vec3{Uniform(-4, 4), 0, Uniform(-4, 4)};
                return "reshaped";
            case 9:
                if (c) c->isTrigger = !c->isTrigger;
                return "trigger flag";
            case 10: g->layer = Pick(4); return "layer";
            case 11: {
                MeshData& m = *meshes[static_cast<size_t>(Pick(2))];
                m.positions[2] = {Uniform(-6, 6), Uniform(0.5f, 4), Uniform(-6, 6)};
                m.Touch();
                return "mesh edited";
            }
            default: {
                GameObject* p = Any();
                g->transform()->SetParent(p == g || p->transform()->IsChildOf(g->transform()) ? nullptr : p->transform());
                return "parent";
            }
        }
    }

    Vec3 Direction() {
        Vec3 d{Uniform(-1, 1), Uniform(-0.4f, 0.2f), Uniform(-1, 1)};
        return d.SqrLength() < 1e-4f ? Vec3{1, 0, 0} : d;
    }
    int Mask() { return Pick(3) == 0 ? (1 << Pick(4)) | (1 << Pick(4)) : Physics::AllLayers; }
    QueryTriggerInteraction Triggers() { return static_cast<QueryTriggerInteraction>(Pick(3)); }
};

// A query's whole answer as numbers, floats bit for bit (two equal NaNs are the same answer).
using Answer = std::vector<uint64_t>;
void Put(Answer& a, float f) { a.push_back(std::bit_cast<uint32_t>(f)); }
void Put(Answer& a, Vec3 v) { Put(a, v.x), Put(a, v.y), Put(a, v.z); }
void Put(Answer& a, const void* p) { a.push_back(reinterpret_cast<uintptr_t>(p)); }
void Put(Answer& a, const RaycastHit& h) {
    Put(a, h.collider), Put(a, h.distance), Put(a, h.point), Put(a, h.normal);
    a.push_back(static_cast<uint64_t>(h.triangleIndex));
}
void Put(Answer& a, const std::vector<Collider*>& cs) {
    for (Collider* c : cs) Put(a, c);
}

struct Query {
    std::string what;
    std::function<Answer()> ask;
};

TEST_F(GridCheck, EveryQueryAnswersAsAScanOfEveryColliderThroughRandomChanges) {
    for (unsigned seed : {1u, 2u, 3u}) {
        rng.seed(seed);
        things.clear();
        Loop::Reset();
        Build(70);
        int hits = 0;
        for (int round = 0; round < 150; ++round) {
            std::string what = Change();
            if (Pick(4) == 0) {
                Steps(1);
                what += ", then a step";
            }
            SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round) + ": " + what);
            std::vector<Query> queries;
            for (int q = 0; q < 6; ++q) {
                // Mostly about the place of the change, where a stale cell would show.
                Vec3 o, d = Direction();
                switch (Pick(6)) {
                    case 0: o = Somewhere(); break;
                    case 1: o = {Uniform(-15, 15), Uniform(0, 2), Uniform(-15, 15)}; break;
                    default: {
                        Vec3 at = Pick(2) ? before : after;
                        Vec3 off{Uniform(-3, 3), Uniform(-1, 2), Uniform(-3, 3)};
                        o = at + off;
                        if (Pick(2) && off.SqrLength() > 1e-3f) d = -off;
                    }
                }
                const float reach = Pick(5) == 0 ? Physics::Infinity : Uniform(0, 40);
                const int mask = Mask();
                const auto trig = Triggers();
                const float r = Uniform(0.05f, 4);
                const Quat turn = Quat::Euler({0, Uniform(0, 90), 0});
                CapsuleMoveSettings s;
                s.layerMask = mask;
                s.ignore = Pick(3) == 0 ? Any() : nullptr;
                const Vec3 delta{Uniform(-0.5f, 0.5f), Uniform(-0.3f, 0.1f), Uniform(-0.5f, 0.5f)};
                queries.push_back({"ray", [=, &hits] {
                                       RaycastHit h;
                                       Answer a{Physics::Raycast(o, d, h, reach, mask, trig)};
                                       hits += static_cast<int>(a[0]);
                                       if (a[0]) Put(a, h);
                                       return a;
                                   }});
                queries.push_back({"all hits", [=] {
                                       Answer a;
                                       for (auto& h : Physics::RaycastAll(o, d, reach, mask, trig)) Put(a, h);
                                       return a;
                                   }});
                queries.push_back({"sphere", [=] {
                                       Answer a;
                                       Put(a, Physics::OverlapSphere(o, r, mask, trig));
                                       return a;
                                   }});
                queries.push_back({"box", [=] {
                                       Answer a;
                                       Put(a, Physics::OverlapBox(o, {r, 1, r * 0.5f}, turn, mask, trig));
                                       return a;
                                   }});
                queries.push_back({"capsule", [=] {
                                       Answer a;
                                       Put(a, Physics::OverlapCapsule(o, o + d * 3.0f, r, mask, trig));
                                       return a;
                                   }});
                queries.push_back({"sweeps", [=] {
                                       RaycastHit h;
                                       Answer a{Physics::SphereCast(o, r * 0.5f, d, h, reach, mask, trig)};
                                       if (a[0]) Put(a, h);
                                       a.push_back(Physics::CapsuleCast(o, o + Vec3{0, 1, 0}, r * 0.3f, d, h, reach, mask, trig));
                                       if (a.back()) Put(a, h);
                                       return a;
                                   }});
                queries.push_back({"walker", [=] {
                                       auto m = Physics::MoveCapsule(o, delta, s);
                                       Answer a{m.grounded, m.hitWalls, m.hitCeiling};
                                       Put(a, m.position), Put(a, m.groundNormal), Put(a, m.ground);
                                       return a;
                                   }});
            }
            // Every query through the grid first: a scan brings each collider it looks at up to
            // date, which would hide a stale cell from the queries after it.
            std::vector<Answer> indexed, scanned;
            for (auto& q : queries) indexed.push_back(q.ask());
            PhysicsWorld::Get().indexed = false;
            for (auto& q : queries) scanned.push_back(q.ask());
            PhysicsWorld::Get().indexed = true;
            for (size_t i = 0; i < queries.size(); ++i) EXPECT_EQ(indexed[i], scanned[i]) << queries[i].what << " " << i / 7;
            if (HasFailure()) return;
        }
        EXPECT_GT(hits, 200);  // the rays did meet things
    }
}

// The step's pairs come from the grid as well: the events of a busy world are the ones a scan of
// every collider gives, step for step.
TEST_F(GridCheck, TheStepsEventsAreTheSameAsWithAScanOfEveryCollider) {
    auto run = [&](bool indexed) {
        Loop::Reset();
        Physics::ResetSettings();
        PhysicsWorld::Get().indexed = indexed;
        rng.seed(7);
        things.clear();
        meshes = {Tent(), Tent()};
        std::vector<std::string> lines;
        Build(50);
        for (auto& t : things) {
            t->AddComponent<EventLog>(&lines, t->name);
            if (Pick(3) == 0) t->AddComponent<Rigidbody>()->isKinematic = true;
        }
        for (int step = 0; step < 120; ++step) {
            for (int i = 0; i < 4; ++i) {
                GameObject* g = Any();
                if (Pick(5) == 0)
                    Change();
                else
                    g->transform()->Translate({Uniform(-0.6f, 0.6f), Uniform(-0.2f, 0.2f), Uniform(-0.6f, 0.6f)});
            }
            Steps(1);
            lines.push_back("step " + std::to_string(step));
        }
        PhysicsWorld::Get().indexed = true;
        return lines;
    };
    auto scanned = run(false);
    auto again = run(false);
    auto indexed = run(true);
    ASSERT_EQ(again, scanned);  // the world itself is the same each time
    EXPECT_GT(scanned.size(), 300u);  // plenty happened
    EXPECT_EQ(indexed, scanned);
}

// Several pairs that begin in one step go out in the order of the sweep along the axis where
// the boxes spread most (those ahead of the mover first, then those behind it, nearest first),
// not in the order the colliders were made: the order the game has always heard them in.
TEST_F(PhysicsTest, PairsBeginningInOneStepKeepTheSweepsOrder) {
    std::vector<std::string> lines;
    Box("d", {1.2f, 0, 0}, {0.8f, 0.8f, 0.8f});
    Box("a", {-1.6f, 0, 0}, {0.8f, 0.8f, 0.8f});  // reaches behind the zone's low end
    Box("c", {0.4f, 0, 0}, {0.8f, 0.8f, 0.8f});
    Box("b", {-0.9f, 0, 0}, {0.8f, 0.8f, 0.8f});
    GameObject* zone = Box("zone", {30, 0, 0}, {3, 3, 3}, true);
    zone->AddComponent<EventLog>(&lines, "zone");
    Steps(1);
    zone->transform()->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"zone enter b", "zone enter c", "zone enter d", "zone enter a"}));
}

TEST_F(PhysicsTest, CollidersPastTheGridsEdgeOrWiderThanItAreFound) {
    Box("far", {3000, 0, 0}, {1, 1, 1});
    Box("plane", {0, -0.5f, 0}, {100000, 1, 100000});
    Box("edge", {256.5f, 0, 0}, {2, 1, 1});  // half in the grid, half out
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2990, 0, 0}, {1, 0, 0}, hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject()->name, "far");
    ASSERT_TRUE(Physics::Raycast({40, 5, 40}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject()->name, "plane");
    ASSERT_TRUE(Physics::Raycast({250, 0, 0}, {1, 0, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject()->name, "edge");
    EXPECT_EQ(Physics::OverlapSphere({3000, 0, 0.4f}, 0.2f).size(), 2u);  // far and plane
}

// What the grid learns moves from: a transform's watchers hear every move of it or of a parent
// after the matrix was last read, and a value set again exactly as it was is no move at all.
TEST_F(PhysicsTest, TransformWatchersHearEveryMoveThatChangesTheMatrix) {
    struct Counter : Transform::Watcher {
        int heard = 0;
        void TransformMoved() override { ++heard; }
    } counter;
    GameObject* parent = NewGameObject("parent");
    GameObject* child = NewGameObject("child");
    child->transform()->SetParent(parent->transform());
    Transform* t = child->transform();
    t->AddWatcher(&counter);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool heard;
    };
    const std::vector<Step> steps = {
        {"moved", [&] { t->SetLocalPosition({1, 0, 0}); }, true},
        {"set again to the same place", [&] { t->SetLocalPosition({1, 0, 0}); }, false},
        {"the same turn and scale again", [&] { t->SetLocalRotation(t->localRotation()); t->SetLocalScale(t->localScale()); }, false},
        {"turned", [&] { t->SetLocalEulerAngles({0, 30, 0}); }, true},
        {"scaled", [&] { t->SetLocalScale({2, 2, 2}); }, true},
        {"the parent moved", [&] { parent->transform()->SetPosition({0, 0, 5}); }, true},
        {"the parent moved back", [&] { parent->transform()->SetPosition({0, 0, 0}); }, true},
        {"-0 is another value", [&] { t->SetLocalPosition({1, -0.0f, 0}); }, true},
        {"put under no parent", [&] { t->SetParent(nullptr); }, true},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        t->localToWorldMatrix();  // read, as a collider's refresh does
        const uint64_t version = t->matrixVersion();
        counter.heard = 0;
        s.act();
        EXPECT_EQ(counter.heard > 0, s.heard);
        t->localToWorldMatrix();
        EXPECT_EQ(t->matrixVersion() != version, s.heard);
    }
    t->RemoveWatcher(&counter);
    counter.heard = 0;
    t->SetLocalPosition({3, 3, 3});
    EXPECT_EQ(counter.heard, 0);
}

// A watch over a region, with the objects around it.
class WatchTest : public PhysicsTest {
protected:
    const Bounds region{{-2, 0, -2}, {2, 2, 2}};
    ColliderWatch watch;
    uint64_t Gathers() { return PhysicsWorld::Get().grid().gathers(); }
};

TEST_F(WatchTest, AChangeNearTheRegionIsSeenOneFarAwayIsNotAndNothingChangedCostsNoLook) {
    GameObject* near = Box("near", {1, 1, 0}, {1, 1, 1});
    GameObject* parent = NewGameObject("parent");
    GameObject* child = Ball("child", {-1, 1, 0}, 0.3f);
    child->transform()->SetParent(parent->transform());
    GameObject* tent = NewGameObject("tent");
    auto mesh = Tent();
    tent->AddComponent<MeshCollider>()->sharedMesh = mesh;
    tent->transform()->SetPosition({0, 0, 1.5f});
    GameObject* far = Box("far", {60, 1, 60}, {1, 1, 1});
    struct Step {
        const char* what;
        std::function<void()> change;
        bool seen;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}, false},
        {"near box moved a little", [&] { near->transform()->SetPosition({1, 1, 0.25f}); }, true},
        {"near box set where it already is", [&] { near->transform()->SetPosition({1, 1, 0.25f}); }, false},
        {"near box resized", [&] { near->GetComponent<BoxCollider>()->size = Vec3{2, 1, 1}; }, true},
        {"near box made a trigger", [&] { near->GetComponent<BoxCollider>()->isTrigger = true; }, true},
        {"near box on another layer", [&] { near->layer = 3; }, true},
        {"the child's parent moved", [&] { parent->transform()->SetPosition({0.5f, 0, 0}); }, true},
        {"the tent's mesh edited", [&] { mesh->positions[2] = {0, 1.8f, 0}; mesh->Touch(); }, true},
        {"a body added near (another body moves it now)", [&] { near->AddComponent<Rigidbody>()->isKinematic = true; Steps(1); }, true},
        {"a box made near", [&] { Box("new", {-1, 0.5f, -1}, {0.5f, 0.5f, 0.5f}); }, true},
        {"near box switched off", [&] { near->SetActive(false); }, true},
        {"near box back on (and its body found again by a step)", [&] { near->SetActive(true); Steps(1); }, true},
        {"the new box destroyed", [&] { DestroyImmediate(FindByName("new")); }, true},
        {"far box moved", [&] { far->transform()->SetPosition({70, 1, 60}); }, false},
        {"far box resized, destroyed", [&] { far->GetComponent<BoxCollider>()->size = Vec3{2, 2, 2}; DestroyImmediate(far); }, false},
        {"a box made far away", [&] { Box("far2", {-80, 0, 10}, {1, 1, 1}); }, false},
        {"a step with nothing moving", [&] { Steps(1); }, false},
    };
    watch.Unchanged(region);
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(watch.Unchanged(region), !s.seen);
        // Asked again with nothing changed: yes, and no collider is looked at.
        uint64_t before = Gathers();
        EXPECT_TRUE(watch.Unchanged(region));
        EXPECT_EQ(Gathers(), before);
    }
}

// When the watch has to look, it tells which colliders it found meeting the region: every one
// whose box meets it (triggers and other layers too), none that is off or away.
TEST_F(WatchTest, ALookTellsTheCollidersWhoseBoxesMeetTheRegion) {
    Box("near", {1, 1, 0}, {1, 1, 1});
    Ball("zone", {-1.5f, 1, 0}, 0.8f, true);
    GameObject* layered = Box("layered", {0, 0.5f, 1.8f}, {0.5f, 0.5f, 0.5f});
    layered->layer = 9;
    Box("off", {0, 1, 0}, {1, 1, 1})->GetComponent<Collider>()->SetEnabled(false);
    Box("beside", {2.6f, 1, 0}, {1, 1, 1});  // its box ends a hair short of the region
    Box("far", {60, 1, 60}, {1, 1, 1});
    auto names = [](const std::vector<Collider*>& cs) {
        std::string out;
        for (Collider* c : cs) out += c->gameObject()->name + " ";
        return out;
    };
    std::vector<Collider*> meeting;
    bool looked = false;
    EXPECT_FALSE(watch.Unchanged(region, meeting, &looked));
    EXPECT_TRUE(looked);
    EXPECT_EQ("near zone layered ", names(meeting));
    EXPECT_TRUE(watch.Unchanged(region, meeting, &looked));
    EXPECT_FALSE(looked) << "nothing changed: the cells alone answer";
    FindByName("near")->transform()->SetPosition({1, 1, 4});
    FindByName("beside")->transform()->SetPosition({2.4f, 1, 0});
    EXPECT_FALSE(watch.Unchanged(region, meeting, &looked));
    EXPECT_TRUE(looked);
    EXPECT_EQ("zone layered beside ", names(meeting));
}

TEST_F(WatchTest, AnotherRegionOrAForgottenWatchLooksAgain) {
    Box("near", {1, 1, 0}, {1, 1, 1});
    EXPECT_FALSE(watch.Unchanged(region));  // the first look
    EXPECT_TRUE(watch.Unchanged(region));
    // The same colliders in a slightly larger region: still the same state.
    EXPECT_TRUE(watch.Unchanged(region.Expanded(0.5f)));
    watch.Forget();
    EXPECT_FALSE(watch.Unchanged(region));
    // Regions too wide for the grid, or not finite, are compared collider by collider.
    const Bounds wide{{-1000, -1, -1000}, {1000, 1, 1000}};
    Box("far", {500, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(watch.Unchanged(wide));
    EXPECT_TRUE(watch.Unchanged(wide));
    FindByName("near")->transform()->Translate({0, 0.5f, 0});
    EXPECT_FALSE(watch.Unchanged(wide));
    const Bounds bad{{0, 0, 0}, {std::nanf(""), 1, 1}};
    EXPECT_FALSE(watch.Unchanged(bad));
    EXPECT_TRUE(watch.Unchanged(bad));
}

}  // namespace
