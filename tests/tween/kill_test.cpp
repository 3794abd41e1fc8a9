// Stopping animations: by target, by id, all at once, from inside callbacks, and when the
// target is destroyed under a running animation.
#include "platform/object/game_object.h"
#include "platform/render/material.h"
#include "platform/ui/rect_transform.h"
#include "tween_fixture.h"

using namespace rs;

// Starts animations on objects, components, materials and plain values, stops them part way, then
// runs more frames to see what still moves. Most checks compare a value or counter noted at the
// stop with the same one after the untouched animations would have finished. A plain kill has to
// leave values where they stand and stay silent, while a kill with completion jumps to the end and
// reports once. A target that disappears counts as a silent stop.
TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsAnimations) {
    Transform* a = NewObject("a");
    Transform* b = NewObject("b");
    auto* rect = a->gameObject()->AddComponent<RectTransform>();
    auto matA = std::make_shared<Material>();
    auto matB = std::make_shared<Material>();
    Tweens::Move(a, {1, 0, 0}, 1.0f);
    Tweens::Scale(a, 3.0f, 1.0f);
    Tweens::AnchorPos(rect, {50, 50}, 1.0f);  // a's component: found through a's game object
    Tweens::Move(b, {0, 1, 0}, 1.0f);
    Tweens::MaterialColor(matA, Color::Black(), 1.0f);
    Tweens::MaterialColor(matB, Color::Black(), 1.0f);
    // A sequence moving both: only a's step is taken out, b's plays on.
    Transform* c = NewObject("c");
    Transform* d = NewObject("d");
    int seqDone = 0;
    Tweens::NewSequence()
        .Append(Tweens::LocalMoveY(c, 5, 1.0f))
        .Join(Tweens::LocalMoveY(d, 5, 1.0f))
        .OnComplete([&] { ++seqDone; });
    Run(5);
    // Snapshots taken half way through and compared exactly later: a kill has to leave the value
    // where it stands, neither finishing nor rewinding it.
    Vec3 aAt = a->position(), aScale = a->localScale();
    Vec2 rectAt = rect->anchoredPosition;
    float cAt = c->position().y;

    EXPECT_EQ(Tweens::Kill(a), 3);
    EXPECT_EQ(Tweens::Kill(matA), 1);
    EXPECT_EQ(Tweens::Kill(c->gameObject()), 1);
    EXPECT_EQ(Tweens::Kill(b->gameObject()->transform()), 1);
    // Six tweens and one sequence were running. The kills on a, matA and b remove five of these,
    // while c's step was never counted apart from its sequence, so two remain.
    EXPECT_EQ(Tweens::PlayingCount(), 2);  // matB's colour and the sequence
    Run(10);
    EXPECT_EQ(a->position(), aAt);
    EXPECT_EQ(a->localScale(), aScale);
    EXPECT_EQ(rect->anchoredPosition, rectAt);
    EXPECT_NE(b->position(), (Vec3{0, 1, 0}));
    EXPECT_NE(matA->color, Color::Black());
    EXPECT_EQ(matB->color, Color::Black());
    EXPECT_EQ(c->position().y, cAt);
    EXPECT_EQ(d->position().y, 5.0f);
    EXPECT_EQ(seqDone, 1);
}

TEST_F(TweenTest, KillAComponentLeavesItsObjectsOwnAnimations) {
    Transform* t = NewObject("button");
    auto* rect = t->gameObject()->AddComponent<RectTransform>();
    Tweens::Move(t, {1, 1, 1}, 1.0f);
    Tween r = Tweens::AnchorPos(rect, {1, 1}, 1.0f);
    // Killing by this component is narrower than killing by the object's Transform: the Move made
    // on the same object is not matched.
    EXPECT_EQ(Tweens::Kill(rect), 1);
    EXPECT_FALSE(r.IsActive());
    EXPECT_EQ(Tweens::PlayingCount(), 1);
}

TEST_F(TweenTest, KillByIdAndKillAllWithAndWithoutCompleting) {
    Probe glow, other, third;
    int completed = 0;
    glow.To(1, 1.0f).SetId("glow").OnComplete([&] { ++completed; });
    other.To(1, 1.0f).SetId("other").OnComplete([&] { ++completed; });
    third.To(1, 1.0f).OnComplete([&] { ++completed; });
    Run(2);
    // Passing true writes the end value and fires OnComplete before returning, so the two checks
    // below need no further frame.
    EXPECT_EQ(Tweens::Kill("glow", true), 1);
    EXPECT_EQ(glow.value, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::Kill("nobody"), 0);
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    Run(10);
    EXPECT_LT(other.value, 1.0f);
    EXPECT_LT(third.value, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillAndStartAnimations) {
    Probe a, b, c, next;
    Tween ta, tb;
    std::vector<std::string> order;
    // a's update kills b (made after it) and then itself; c's completion kills everything
    // (itself included) and starts a new tween, which plays from the next frame.
    ta = a.To(1, 1.0f).OnUpdate([&] {
        // With the default OutQuad curve a reaches 0.19, 0.36 and then 0.51, so this branch runs
        // on the third frame, the same one in which c's 0.3 s end. a was made first and is updated
        // first, which fixes the order of the log.
        if (a.value > 0.5f) {
            tb.Kill();
            ta.Kill();
            order.push_back("a killed");
        }
    });
    tb = b.To(1, 1.0f);
    c.To(1, 0.3f).OnComplete([&] {
        order.push_back("c done");
        Tweens::KillAll();
        next.To(1, 0.2f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("next done"); });
        EXPECT_EQ(next.updates, 0);
    });
    Run(3);
    EXPECT_EQ(order, (std::vector<std::string>{"a killed", "c done"}));
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(next.updates, 0);
    Run(1);
    EXPECT_NEAR(next.value, 0.5f, 1e-5f);
    Run(1);
    EXPECT_EQ(order.back(), "next done");
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenTest, KillWithCompleteFromInsideItsOwnUpdateRunsOnce) {
    Probe p;
    int completions = 0;
    Tween tw;
    // The value has to be 1 after a single 0.1 s frame, so the end comes from the kill. OnComplete
    // then asks for completion again, and the tween must already count as finished by then or it
    // would complete twice.
    tw = p.To(1, 1.0f).OnUpdate([&] { tw.Kill(true); }).OnComplete([&] {
        ++completions;
        tw.Kill(true);
    });
    Run(1);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
}

// A component that animates its own object and counts what the animation tells it.
struct Lamp : Component {
    int* completions;
    int* updates;
    Lamp(int* c, int* u) : completions(c), updates(u) {}
    void Start() override {
        // The callbacks copy the counter pointers and do not capture this, so they never read the
        // component; the counters belong to the test and outlive the lamp.
        Tweens::Move(transform(), {0, 5, 0}, 1.0f)
            .OnUpdate([u = updates] { ++*u; })
            .OnComplete([c = completions] { ++*c; });
    }
};

TEST_F(TweenTest, TargetDestroyedMidwayEndsQuietly) {
    struct Case {
        const char* how;
        void (*destroy)(GameObject*);
    };
    const Case cases[] = {
        {"Destroy", [](GameObject* g) { Destroy(g); }},
        {"DestroyImmediate", [](GameObject* g) { DestroyImmediate(g); }},
        {"parent destroyed", [](GameObject* g) { Destroy(g->parentObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Loop::Reset();
        GameObject* parent = NewGameObject("shelf");
        GameObject* g = NewGameObject("lamp", parent->transform());
        int completions = 0, updates = 0;
        g->AddComponent<Lamp>(&completions, &updates);
        auto* rect = g->AddComponent<RectTransform>();
        Tween r = Tweens::Scale(rect, 2.0f, 1.0f).OnComplete([&] { ++completions; });
        Run(4);
        int before = updates;
        // Guards the later comparison: if the lamp had not animated at all, updates would equal
        // before at zero and prove nothing.
        EXPECT_GT(before, 0);
        c.destroy(g);
        Run(10);  // the memory is gone after the first of these frames: ASan checks no touch
        EXPECT_EQ(completions, 0);
        // Not one update may follow the destroy call, even where Destroy leaves the object in
        // memory for a while.
        EXPECT_EQ(updates, before);
        EXPECT_FALSE(r.IsActive());
        EXPECT_EQ(Tweens::PlayingCount(), 0);
    }
}

TEST_F(TweenTest, MaterialReleasedMidwayEndsQuietly) {
    auto mat = std::make_shared<Material>();
    int completions = 0;
    Tween tw = Tweens::MaterialColor(mat, "_EmissionColor", Color::White(), 1.0f).OnComplete([&] { ++completions; });
    Run(3);
    // Drops the test's only reference. A tween that kept the material alive would go on and
    // complete within the next ten frames.
    mat.reset();
    Run(10);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tw.IsActive());
    // Kill by the released material finds nothing and touches nothing.
    EXPECT_EQ(Tweens::Kill(static_cast<const Material*>(nullptr)), 0);
}

TEST_F(TweenTest, GenericTweenWithATargetStopsWithIt) {
    GameObject* g = NewGameObject("image");
    auto* rect = g->AddComponent<RectTransform>();
    int completions = 0;
    // The getter and setter hold a raw pointer that the tween cannot see. SetTarget ties the tween
    // to the component's life; without it the lambdas would go on using rect after the object is
    // destroyed.
    Tweens::To([rect] { return rect->sizeDelta; }, [rect](Vec2 v) { rect->sizeDelta = v; }, Vec2{0, 0}, 1.0f)
        .SetTarget(rect)
        .OnComplete([&] { ++completions; });
    Run(2);
    DestroyImmediate(g);
    Run(10);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ResetDropsEveryAnimation) {
    Probe p;
    p.To(1, 1.0f);
    Tweens::NewSequence().AppendInterval(1);
    EXPECT_EQ(Tweens::PlayingCount(), 2);
    Loop::Reset();
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    Run(20);
    EXPECT_EQ(p.updates, 0);
}
