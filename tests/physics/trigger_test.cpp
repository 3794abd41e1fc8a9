// Trigger events: walking through volumes, leaving without moving (deactivated, destroyed,
// disabled), and the fixed step that sends them.
#include <cmath>

#include "physics_fixture.h"

using namespace rs;

namespace {

// A walker that moves +0.1 along X in every Update, i.e. by game code between physics steps.
GameObject* Walker(float startX, bool trigger = false) {
    GameObject* g = NewGameObject("Walker");
    g->transform()->SetPosition({startX, 0, 0});
    auto* c = g->AddComponent<SphereCollider>();
    c->radius = 0.25f;
    c->isTrigger = trigger;
    g->AddComponent<Script>()->update = [g] { g->transform()->Translate({0.1f, 0, 0}); };
    return g;
}

// Steps (frame k steps before the k-th Update) that find the walker overlapping a 2 m box
// volume centred at `volumeX`, when it starts at `startX` and walks `frames` frames.
int StepsInside(float startX, float volumeX, int frames) {
    int n = 0;
    for (int k = 0; k < frames; ++k)
        n += std::fabs(startX + 0.1f * static_cast<float>(k) - volumeX) < 1.25f;
    return n;
}

struct WalkCase {
    const char* name;
    bool kinematicBody;  // the walker carries a kinematic Rigidbody
    bool walkerTrigger;
    bool volumeTrigger;
};

class WalkThrough : public PhysicsTest, public ::testing::WithParamInterface<WalkCase> {};

INSTANTIATE_TEST_SUITE_P(Table, WalkThrough,
                         ::testing::Values(WalkCase{"PlainTransformIntoTrigger", false, false, true},
                                           WalkCase{"KinematicBodyIntoTrigger", true, false, true},
                                           WalkCase{"TriggerIntoStaticSolid", false, true, false},
                                           WalkCase{"TriggerIntoTrigger", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(WalkThrough, EnterOnceStayEveryStepExitOnceOnBothSides) {
    const WalkCase& c = GetParam();
    std::vector<std::string> log;
    GameObject* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, c.volumeTrigger);
    volume->AddComponent<EventLog>(&log, "Volume");
    GameObject* walker = Walker(-3.03f, c.walkerTrigger);
    walker->AddComponent<EventLog>(&log, "Walker");
    if (c.kinematicBody) walker->AddComponent<Rigidbody>()->isKinematic = true;
    Steps(60);
    int inside = StepsInside(-3.03f, 0, 60);
    ASSERT_GT(inside, 5);
    for (std::string side : {"Volume", "Walker"}) {
        std::string other = side == "Volume" ? "Walker" : "Volume";
        EXPECT_EQ(Count(log, side + " enter " + other), 1) << side;
        EXPECT_EQ(Count(log, side + " stay " + other), inside - 1) << side;
        EXPECT_EQ(Count(log, side + " exit " + other), 1) << side;
        EXPECT_LT(IndexOf(log, side + " enter " + other), IndexOf(log, side + " stay " + other));
        EXPECT_GT(IndexOf(log, side + " exit " + other), static_cast<int>(log.size()) - 3);
    }
    EXPECT_EQ(Count(log, "Walker hit Volume"), 0);  // triggers never collide
}

TEST_F(PhysicsTest, TwoOverlappingVolumesEachReportTheirOwnPart) {
    std::vector<std::string> log;
    Box("A", {0, 0, 0}, {2, 2, 2}, true)->AddComponent<EventLog>(&log, "A");
    Box("B", {1.5f, 0, 0}, {2, 2, 2}, true)->AddComponent<EventLog>(&log, "B");
    GameObject* walker = Walker(-3.03f);
    walker->AddComponent<EventLog>(&log, "Walker");
    Steps(80);
    for (std::string v : {"A", "B"}) {
        EXPECT_EQ(Count(log, "Walker enter " + v), 1) << v;
        EXPECT_EQ(Count(log, "Walker exit " + v), 1) << v;
        EXPECT_EQ(Count(log, v + " enter Walker"), 1) << v;
        EXPECT_EQ(Count(log, v + " stay Walker"), StepsInside(-3.03f, v == "A" ? 0 : 1.5f, 80) - 1) << v;
        EXPECT_EQ(Count(log, v + " exit Walker"), 1) << v;
    }
    EXPECT_LT(IndexOf(log, "Walker enter A"), IndexOf(log, "Walker enter B"));
    EXPECT_LT(IndexOf(log, "Walker enter B"), IndexOf(log, "Walker exit A"));
    EXPECT_LT(IndexOf(log, "Walker exit A"), IndexOf(log, "Walker exit B"));
    // The two volumes overlap each other too, from the start, and stay so.
    EXPECT_EQ(Count(log, "A enter B"), 1);
    EXPECT_EQ(Count(log, "A exit B"), 0);
}

// A walker standing inside a volume, with a controller whose Update runs `act` once at frame
// `when` (inside the frame, as game code would).
class LeavingTest : public PhysicsTest {
protected:
    std::vector<std::string> log;
    GameObject* volume = nullptr;
    GameObject* walker = nullptr;
    void SetUp() override {
        PhysicsTest::SetUp();
        volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
        volume->AddComponent<EventLog>(&log, "Volume");
        walker = Ball("Walker", {0, 0, 0}, 0.25f);
        walker->AddComponent<EventLog>(&log, "Walker");
        Steps(3);
        ASSERT_EQ(Count(log, "Volume enter Walker"), 1);
        ASSERT_EQ(Count(log, "Volume stay Walker"), 2);
    }
    void InFrame(std::function<void()> act) {
        GameObject* ctl = NewGameObject("Controller");
        bool done = false;
        ctl->AddComponent<Script>()->update = [act, done]() mutable {
            if (!done) act();
            done = true;
        };
        Steps(1);
    }
};

TEST_F(LeavingTest, DeactivatedInsideSendsExitToTheVolumeAtOnceAndComesBackWithAnEnter) {
    InFrame([this] { walker->SetActive(false); });
    EXPECT_EQ(Count(log, "Volume exit Walker"), 1);
    EXPECT_EQ(Count(log, "Walker exit Volume"), 0);  // the leaving side is going down
    size_t before = log.size();
    Steps(5);
    EXPECT_EQ(log.size(), before);  // no stays for a deactivated object
    InFrame([this] { walker->SetActive(true); });
    Steps(1);
    EXPECT_EQ(Count(log, "Volume enter Walker"), 2);
    EXPECT_EQ(Count(log, "Walker enter Volume"), 2);
}

TEST_F(LeavingTest, DestroyedInsideSendsOneExitAndNothingAfterwards) {
    InFrame([this] { Destroy(walker); });  // deferred to the end of the frame
    EXPECT_EQ(Count(log, "Volume exit Walker"), 1);
    size_t before = log.size();
    Steps(5);
    EXPECT_EQ(log.size(), before);
}

TEST_F(LeavingTest, DestroyedByTheVolumesOwnHandlerDuringTheStep) {
    // Like an end line: the volume's handler destroys what entered, at once.
    GameObject* second = Ball("Second", {5, 0, 0}, 0.25f);
    second->AddComponent<EventLog>(&log, "Second");
    volume->GetComponent<EventLog>()->then = [](const std::string& what, Collider* other) {
        if (what == "enter" && other->gameObject()->name == "Second") DestroyImmediate(other->gameObject());
    };
    second->transform()->SetPosition({0.5f, 0, 0});
    Steps(3);
    EXPECT_EQ(Count(log, "Volume enter Second"), 1);
    EXPECT_EQ(Count(log, "Volume exit Second"), 1);
    EXPECT_EQ(Count(log, "Volume stay Second"), 0);
    EXPECT_EQ(Count(log, "Volume stay Walker"), 2 + 3);  // the other one is untouched
}

TEST_F(LeavingTest, DestroyingTheVolumeSendsExitToWhatWasInside) {
    InFrame([this] { Destroy(volume); });
    EXPECT_EQ(Count(log, "Walker exit Volume"), 1);
    EXPECT_EQ(Count(log, "Volume exit Walker"), 0);
}

TEST_F(LeavingTest, DisablingOnlyTheColliderTellsBothSides) {
    InFrame([this] { walker->GetComponent<SphereCollider>()->SetEnabled(false); });
    EXPECT_EQ(Count(log, "Volume exit Walker"), 1);
    EXPECT_EQ(Count(log, "Walker exit Volume"), 1);  // the rest of its object is still active
    InFrame([this] { walker->GetComponent<SphereCollider>()->SetEnabled(true); });
    Steps(1);
    EXPECT_EQ(Count(log, "Volume enter Walker"), 2);
}

TEST_F(LeavingTest, OutsideAFrameTheExitWaitsForTheNextStepAndNeedsBothAlive) {
    walker->SetActive(false);  // the test's own code: no frame running
    EXPECT_EQ(Count(log, "Volume exit Walker"), 0);
    Steps(1);
    EXPECT_EQ(Count(log, "Volume exit Walker"), 1);

    GameObject* other = Ball("Other", {0.5f, 0, 0}, 0.25f);
    Steps(2);
    EXPECT_EQ(Count(log, "Volume enter Other"), 1);
    DestroyImmediate(other);  // gone before any step: nothing to send it to
    Steps(2);
    EXPECT_EQ(Count(log, "Volume exit Other"), 0);
    EXPECT_EQ(Count(log, "Volume stay Other"), 1);
    // Nothing dangles: a newcomer gets a fresh enter.
    Ball("Other", {0.5f, 0, 0}, 0.25f);
    Steps(1);
    EXPECT_EQ(Count(log, "Volume enter Other"), 2);
}

TEST_F(LeavingTest, ResetDropsEverythingWithoutCalls) {
    Loop::Reset();  // destroys the world outside a frame
    EXPECT_EQ(Count(log, "Volume exit Walker"), 0);
    EXPECT_EQ(Count(log, "Walker exit Volume"), 0);
    Steps(2);  // and no late delivery to the dead
    EXPECT_EQ(Count(log, "Volume exit Walker"), 0);
}

TEST_F(PhysicsTest, EventsReachTheBodyOnTheParentToo) {
    std::vector<std::string> log;
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* car = NewGameObject("Car");
    car->AddComponent<Rigidbody>()->isKinematic = true;
    car->AddComponent<EventLog>(&log, "Car");
    GameObject* bumper = Box("Bumper", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    bumper->transform()->SetParent(car->transform());
    bumper->AddComponent<EventLog>(&log, "Bumper");
    car->transform()->SetPosition({5, 0, 0});
    Steps(1);
    car->transform()->SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(log, "Car enter Volume"), 1);
    EXPECT_EQ(Count(log, "Bumper enter Volume"), 1);
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeverMeet) {
    std::vector<std::string> log;
    GameObject* v = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    v->layer = 9;
    v->AddComponent<EventLog>(&log, "Volume");
    GameObject* w = Ball("Walker", {0, 0, 0}, 0.25f);
    w->layer = 8;
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Steps(3);
    EXPECT_TRUE(log.empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(Count(log, "Volume enter Walker"), 1);
}

TEST_F(PhysicsTest, FixedStepFollowsScaledTimeWithACap) {
    Box("Floor", {0, 0, 0}, {1, 1, 1});  // installs nothing new, but gives the step work
    long long s0 = Physics::stepCount();
    Loop::Run(60, 1.0f / 60.0f);  // one second at 60 fps
    EXPECT_NEAR(static_cast<double>(Physics::stepCount() - s0), 50.0, 1.0);
    Time::timeScale = 0;
    long long s1 = Physics::stepCount();
    Loop::Run(30, 1.0f / 60.0f);
    EXPECT_EQ(Physics::stepCount(), s1);  // halted
    Time::timeScale = 1;
    long long s2 = Physics::stepCount();
    Loop::Frame(1.0f);  // a stall: cut to a third of a second, then to the step cap
    EXPECT_EQ(Physics::stepCount() - s2, Physics::maxSubSteps);
    long long s3 = Physics::stepCount();
    Loop::Frame(kStep);  // the time the cap dropped does not come back later
    EXPECT_LE(Physics::stepCount() - s3, 2);
}

TEST_F(PhysicsTest, TimeScaleZeroSendsNoStays) {
    std::vector<std::string> log;
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true)->AddComponent<EventLog>(&log, "Volume");
    Ball("Walker", {0, 0, 0}, 0.25f);
    Steps(2);
    size_t before = log.size();
    Time::timeScale = 0;
    Steps(10);
    EXPECT_EQ(log.size(), before);
}

}  // namespace
