/*
 * Pins down when the object world runs its hooks and when objects appear, disappear or survive.
 * Where order matters, Recorder components write their hooks into the fixture's journal, the test
 * steps Loop::Frame, and the lines are compared as one exact sequence; clearing the journal first
 * cuts off what led up to the step under test. Where lifetime matters, the tests hold Ref handles,
 * which read null once their object is destroyed. The fixture resets the loop around each of its
 * tests, while the last test needs no world and ends a process of its own.
 */
#include "engine_fixture.h"

#include <cstdlib>
#include <memory>

using namespace rs;

TEST_F(EngineTest, InstantiateAwakesWholeTreeAfterBuildAndStartsBeforeFirstUpdate) {
    j.lines.clear();
    // A template is a function that builds a tree and returns its root. The hooks wait until it
    // has returned, so a component's Awake can count on the whole tree being there.
    Template tmpl = [&] {
        GameObject* root = NewGameObject("car");
        root->AddComponent<Recorder>(&j, "root");
        GameObject* child = NewGameObject("wheel", root->transform());
        child->AddComponent<Recorder>(&j, "child");
        // Nothing may be awoken while the template is still building.
        EXPECT_TRUE(j.lines.empty());
        return root;
    };
    Ref<GameObject> car = Instantiate(tmpl, {1, 2, 3}, Quat::Euler(0, 90, 0));
    ASSERT_TRUE(car);
    // Hooks go object by object, parent first: the root gets both Awake and OnEnable before the
    // child gets its Awake.
    EXPECT_EQ((std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}), j.lines);
    EXPECT_EQ(Vec3(1, 2, 3), car->transform()->position());
    j.lines.clear();

    Loop::Frame(kDt);
    // Start runs right before the component's own first Update, not in a pass ahead of all
    // updates. In this first frame root.Update therefore runs before child.Start and must not rely
    // on what that sets up.
    EXPECT_EQ((std::vector<std::string>{"root.Start", "root.Update", "child.Start", "child.Update"}), j.lines);
    j.lines.clear();
    Loop::Frame(kDt);
    // The second frame has no Start lines, since Start runs once in a component's life.
    EXPECT_EQ((std::vector<std::string>{"root.Update", "child.Update"}), j.lines);
}

TEST_F(EngineTest, ComponentMadeBeforehandTakesItsTurnWhereItJoins) {
    j.lines.clear();
    // Made before the component called first but added to an object after it, so the journal shows
    // which of the two moments sets its turn.
    auto early = std::make_unique<Recorder>(&j, "early");
    Ref<Recorder> handle(early.get());  // a builder may keep a handle before it joins
    {
        BuildScope scope;
        NewGameObject("first")->AddComponent<Recorder>(&j, "first");
        // The object takes over ownership here. The component itself stays where it is in memory,
        // which is why the handle made earlier must still find it.
        NewGameObject("second")->AddComponent(std::move(early));
    }
    EXPECT_EQ((std::vector<std::string>{"first.Awake", "first.OnEnable", "early.Awake", "early.OnEnable"}), j.lines);
    ASSERT_TRUE(handle);
    EXPECT_EQ("second", handle->gameObject()->name);
    j.lines.clear();
    Loop::Frame(kDt);
    EXPECT_EQ((std::vector<std::string>{"first.Start", "first.Update", "early.Start", "early.Update"}), j.lines);
}

// Components without their own Start or Update never enter the update pass; one handed over as
// its base type is still taken at its real type's word.
TEST_F(EngineTest, AComponentHandedOverAsItsBaseTypeStillTakesItsTurns) {
    j.lines.clear();
    std::unique_ptr<rs::Component> plain = std::make_unique<Recorder>(&j, "plain");
    NewGameObject("holder")->AddComponent(std::move(plain));
    // Drops the Awake and OnEnable lines, leaving just what the frame adds.
    j.lines.clear();
    Loop::Frame(kDt);
    EXPECT_EQ((std::vector<std::string>{"plain.Start", "plain.Update"}), j.lines);
}

TEST_F(EngineTest, ActiveFlagDrivesEnableDisableThroughTheHierarchy) {
    j.lines.clear();
    GameObject* parent = NewGameObject("parent");
    GameObject* child = NewGameObject("child", parent->transform());
    child->AddComponent<Recorder>(&j, "c");
    Loop::Frame(kDt);
    j.lines.clear();

    parent->SetActive(false);
    // The child's own flag stays on while the hierarchy as a whole counts as off. OnDisable comes
    // from within SetActive, with no frame needed.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ((std::vector<std::string>{"c.OnDisable"}), j.lines);
    Loop::Frame(kDt);
    EXPECT_EQ(1u, j.lines.size()) << "no Update while inactive";

    // Both flags have to be on for the child to be active. Switching its own flag off while the
    // parent is off calls nothing, and the parent coming back changes nothing either; OnEnable
    // comes when the last flag that was off goes on.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(1u, j.lines.size()) << "child's own flag still off";
    child->SetActive(true);
    EXPECT_EQ("c.OnEnable", j.lines.back());
}

TEST_F(EngineTest, ObjectCreatedInactiveAwakesOnFirstActivation) {
    j.lines.clear();
    Template tmpl = [&] {
        GameObject* g = NewGameObject("panel");
        g->AddComponent<Recorder>(&j, "p");
        // Switched off before the template returns, so even Awake is held back. A component on
        // such a panel has set nothing up until the panel is first shown.
        g->SetActive(false);
        return g;
    };
    Ref<GameObject> p = Instantiate(tmpl, {}, {});
    EXPECT_TRUE(j.lines.empty());
    // Awake and OnEnable both run inside this call, before any frame.
    p->SetActive(true);
    EXPECT_EQ((std::vector<std::string>{"p.Awake", "p.OnEnable"}), j.lines);
}

TEST_F(EngineTest, DestroyTakesEffectAtEndOfFrameAndRefsReadNull) {
    j.lines.clear();
    GameObject* g = NewGameObject("trash");
    g->AddComponent<Recorder>(&j, "t");
    GameObject* kid = NewGameObject("bag", g->transform());
    // Three handles watch the object, its child and its component, since all of them have to go
    // together.
    Ref<GameObject> ref(g), kidRef(kid);
    Ref<Recorder> comp(g->GetComponent<Recorder>());

    // Destroys its victim in the middle of a frame, from Update, and notes whether a new handle
    // still finds it right after the call.
    struct Killer : Component {
        GameObject* victim;
        bool sawAliveAfterDestroy = false;
        explicit Killer(GameObject* v) : victim(v) {}
        void Update() override {
            if (!victim) return;
            Destroy(victim);
            sawAliveAfterDestroy = Ref<GameObject>(victim) != nullptr;
            // The raw pointer would be left dangling once the frame ends, so it is cleared; the
            // check at the top of Update then skips any later frame.
            victim = nullptr;
        }
    };
    auto* killer = NewGameObject("killer")->AddComponent<Killer>(g);
    Loop::Frame(kDt);
    EXPECT_TRUE(killer->sawAliveAfterDestroy) << "still there until the end of the frame";
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(kidRef == nullptr) << "children go with their parent";
    EXPECT_TRUE(comp == nullptr);
    // Counted rather than just looked for, so a second OnDestroy for the same object would fail
    // the test.
    EXPECT_EQ(1, j.Count("t.OnDestroy"));
    EXPECT_TRUE(j.Has("t.OnDisable"));
    EXPECT_EQ(nullptr, FindByName("trash"));
}

TEST_F(EngineTest, ADestroyedChildLeavesItsSurvivingParent) {
    for (bool immediate : {false, true}) {
        // The second round starts from an empty world, free of the shelf and the child left by the
        // first.
        Loop::Reset();
        GameObject* shelf = NewGameObject("shelf");
        GameObject* a = NewGameObject("a", shelf->transform());
        GameObject* b = NewGameObject("b", shelf->transform());
        if (immediate)
            DestroyImmediate(a);
        else
            Destroy(a);
        // Destroy needs the end of a frame to take effect; after DestroyImmediate the frame must
        // change nothing more.
        Loop::Frame(kDt);
        ASSERT_EQ(1, shelf->transform()->childCount()) << immediate;
        EXPECT_EQ(b->transform(), shelf->transform()->GetChild(0)) << immediate;
        // The survivor moves up from index 1 to 0, so indexes stored before a sibling is destroyed
        // no longer hold.
        EXPECT_EQ(0, b->transform()->GetSiblingIndex()) << immediate;
    }
}

namespace {
// The controllers' rule: a second copy destroys its own object at once.
struct Single : Component {
    // Shared by all copies and kept between tests, which is why the test below sets it to null
    // before it begins.
    static inline Single* instance = nullptr;
    void Awake() override {
        if (instance && instance != this) {
            DestroyImmediate(gameObject());
            // Without this return the destroyed copy would go on to register itself in place of
            // the first one.
            return;
        }
        instance = this;
    }
    void OnDestroy() override {
        // The second copy gets here too when it is destroyed; the comparison stops it from
        // clearing the first one's entry.
        if (instance == this) instance = nullptr;
    }
};
}  // namespace

TEST_F(EngineTest, DestroyImmediateInsideAwakeKeepsTheFirstSingleton) {
    Single::instance = nullptr;
    GameObject* a = NewGameObject("a");
    a->AddComponent<Single>();
    Ref<GameObject> b = Instantiate([] {
        GameObject* g = NewGameObject("b");
        g->AddComponent<Single>();
        return g;
    }, {}, {});
    // Instantiate hands back an empty handle when the object destroys itself in Awake, so a caller
    // has to check before using it.
    EXPECT_TRUE(b == nullptr);
    EXPECT_EQ(a->GetComponent<Single>(), Single::instance);
    Loop::Frame(kDt);  // memory of b is reclaimed here; ASan checks nothing touches it
    EXPECT_EQ(a->GetComponent<Single>(), Single::instance);
}

TEST_F(EngineTest, ComponentsAddedDuringUpdateWaitForNextFrame) {
    j.lines.clear();
    struct Spawner : Component {
        Journal* j;
        bool done = false;
        explicit Spawner(Journal* jj) : j(jj) {}
        void Update() override {
            // Spawns once, so the journal holds the hooks of a single new component.
            if (done) return;
            done = true;
            NewGameObject("new")->AddComponent<Recorder>(j, "n");
        }
    };
    NewGameObject("s")->AddComponent<Spawner>(&j);
    Loop::Frame(kDt);
    // Awake and OnEnable run at once, within the spawning Update, but Start and Update wait for
    // the next frame. Had the new component joined the running pass, their lines would be here as
    // well.
    EXPECT_EQ((std::vector<std::string>{"n.Awake", "n.OnEnable"}), j.lines);
    Loop::Frame(kDt);
    EXPECT_EQ("n.Update", j.lines.back());
}

TEST_F(EngineTest, FindWithTagSeesOnlyActiveObjects) {
    GameObject* a = NewGameObject("a");
    a->tag = "Car";
    GameObject* b = NewGameObject("b");
    b->tag = "Car";
    b->SetActive(false);
    EXPECT_EQ(a, FindWithTag("Car"));
    EXPECT_EQ(1u, FindGameObjectsWithTag("Car").size());
    // Two objects still carry the tag, yet with both inactive the lookup finds none.
    a->SetActive(false);
    EXPECT_EQ(nullptr, FindWithTag("Car"));
}

// Lookups by tag keep their list between calls: every way the answer can change must show in
// the very next lookup.
TEST_F(EngineTest, LookupsByTagFollowEveryChange) {
    GameObject* a = NewGameObject("a");
    a->tag = "Car";
    // Looks the tag up afresh on each call and returns the names, so that the order is compared
    // too.
    auto names = [] {
        std::vector<std::string> out;
        for (GameObject* g : FindGameObjectsWithTag("Car")) out.push_back(g->name);
        return out;
    };
    GameObject* b = NewGameObject("b");
    // This lookup comes before b gets its tag on purpose: it fills the kept list, so the next
    // check would fail if that list went stale.
    EXPECT_EQ((std::vector<std::string>{"a"}), names());
    b->tag = "Car";
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), names()) << "a tag given after the object was made";
    a->tag = "Untagged";
    EXPECT_EQ((std::vector<std::string>{"b"}), names()) << "a tag taken away";
    Destroy(b);
    // The destroyed object leaves the world at the end of a frame, so the lookup is checked after
    // one.
    Loop::Frame(kDt);
    EXPECT_TRUE(names().empty()) << "a destroyed object";
    EXPECT_EQ(nullptr, FindWithTag("Car"));
    a->tag = "Car";
    EXPECT_EQ(a, FindWithTag("Car")) << "the tag given back";
}

TEST_F(EngineTest, TransformWorldAndLocalAgree) {
    GameObject* p = NewGameObject("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetEulerAngles({0, 90, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = NewGameObject("c", p->transform());
    c->transform()->SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+Z) to +X; scale 2 doubles the offset.
    Vec3 w = c->transform()->position();
    // The parent's 10 plus the doubled offset of 2 along X gives 12.
    EXPECT_NEAR(12, w.x, 1e-4);
    EXPECT_NEAR(0, w.z, 1e-4);
    EXPECT_NEAR(90, c->transform()->eulerAngles().y, 1e-3);

    // The second argument keeps the world pose. With no parent left to supply the scale, the
    // child's local scale has to become 2.
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(12, c->transform()->position().x, 1e-4);
    EXPECT_NEAR(2, c->transform()->localScale().x, 1e-4);
    // Euler in and out, and moving the parent no longer moves the child.
    p->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(12, c->transform()->position().x, 1e-4);
}

TEST_F(EngineTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 140, 0}, {350, 271, 5}, {45, 0, 0}, {0, 0, 200}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        // The rotations are compared, not the angles, because different angles can name the same
        // turn: 350 and -10 degrees, for instance.
        Quat back = Quat::Euler(q.EulerAngles());
        EXPECT_LT(Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(EngineTest, ObjectsKeptAcrossSceneLoadsSurvive) {
    SceneManager::Register(1, "one", [] { NewGameObject("in-one"); });
    SceneManager::Register(2, "two", [] { NewGameObject("in-two"); });
    SceneManager::LoadScene(1);
    GameObject* keeper = NewGameObject("keeper");
    DontDestroyOnLoad(keeper);
    EXPECT_NE(nullptr, FindByName("in-one"));
    SceneManager::LoadScene(2);
    EXPECT_EQ(nullptr, FindByName("in-one"));
    EXPECT_NE(nullptr, FindByName("in-two"));
    // The same pointer comes back, so the object itself was kept and not made again in the new
    // scene.
    EXPECT_EQ(keeper, FindByName("keeper"));
    EXPECT_EQ(2, SceneManager::GetActiveSceneIndex());
}

TEST_F(EngineTest, AnObjectKeptWhenItsParentIsDestroyedIsRescuedFirst) {
    // The cases cover a destroy at the end of the frame, at once and after a delay, and one with
    // no rescue function, where the tool is left without a parent.
    struct Case {
        const char* name;
        void (*destroy)(GameObject*);
        bool withRescue;
    } cases[] = {
        {"Destroy", [](GameObject* g) { Destroy(g); }, true},
        {"DestroyImmediate", [](GameObject* g) { DestroyImmediate(g); }, true},
        {"Destroy after a delay", [](GameObject* g) { Destroy(g, 0.05f); }, true},
        {"Destroy, no rescue given", [](GameObject* g) { Destroy(g); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* car = NewGameObject("car");
        car->transform()->SetPosition({5, 0, 0});
        GameObject* hole = NewGameObject("hole", car->transform());
        hole->transform()->SetLocalPosition({0, 1, 0});
        // The tool is a grandchild of the destroyed car, so the rescue has to reach deeper than
        // direct children.
        GameObject* tool = NewGameObject("tool", hole->transform());
        tool->transform()->SetLocalPosition({0, 0, 1});
        GameObject* home = NewGameObject("home");
        Ref<GameObject> toolRef(tool), carRef(car);
        int rescues = 0;
        KeepWhenParentDestroyed(tool, c.withRescue ? std::function<void()>([&] {
            ++rescues;
            tool->transform()->SetParent(home->transform(), true);
        })
                                                   : std::function<void()>());
        c.destroy(car);
        // Ten frames of 1/60 s make about 0.17 s, enough for the delayed destroy at 0.05 s.
        for (int i = 0; i < 10; ++i) Loop::Frame(kDt);
        EXPECT_FALSE(carRef);
        ASSERT_TRUE(toolRef) << "the tool went down with the car";
        EXPECT_EQ(c.withRescue ? 1 : 0, rescues);
        EXPECT_EQ(c.withRescue ? home->transform() : nullptr, tool->transform()->parent());
        // The offsets add up to (5, 0, 0) + (0, 1, 0) + (0, 0, 1) = (5, 1, 1), and the tool must
        // stay there although its parents are gone.
        EXPECT_EQ(Vec3(5, 1, 1), tool->transform()->position()) << "kept where it was";
        // Destroyed itself, it goes like any other object.
        Destroy(tool);
        // In the rescue cases this is the tool's parent, destroyed while the tool's own destroy
        // still waits for the end of the frame. Being kept from a parent's destroy must not save
        // it now.
        DestroyImmediate(home);
        Loop::Frame(kDt);
        EXPECT_FALSE(toolRef);
    }
}

TEST_F(EngineTest, AnObjectKeptFromItsParentsDestroyStillGoesWithItsScene) {
    SceneManager::Register(1, "one", [] {
        GameObject* car = NewGameObject("car");
        // The mark covers the destroy of a parent, not a scene load; surviving that takes
        // DontDestroyOnLoad.
        KeepWhenParentDestroyed(NewGameObject("tool", car->transform()));
    });
    SceneManager::Register(2, "two", [] {});
    SceneManager::LoadScene(1);
    Ref<GameObject> tool(FindByName("tool"));
    ASSERT_TRUE(tool);
    SceneManager::LoadScene(2);
    EXPECT_FALSE(tool) << "the tool outlived its scene";
}

// Constant-initialised, so it is destroyed after every static made while the program ran: the
// place of a world or cache that still holds objects when the program ends.
std::unique_ptr<Object> g_heldUntilExit;

// The exit runs in a child process, so the test program goes on. Statics are destroyed in reverse
// order of their making, so the held object is destroyed after slot tables made later; a crash
// there would spoil the expected exit code 0.
TEST(ObjectSlots, AnObjectDestroyedAfterTheEnginesStaticsStillGivesItsSlotBack) {
    EXPECT_EXIT(
        {
            { Object first; }  // the slot tables exist from here on, made after g_heldUntilExit
            g_heldUntilExit = std::make_unique<Object>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
