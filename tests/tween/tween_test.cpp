// Single tweens: values along the way, ends, delays, loops, clocks and the shortcuts.
#include "platform/object/game_object.h"
#include "platform/render/material.h"
#include "platform/ui/rect_transform.h"
#include "tween_fixture.h"

using namespace rs;

// Plays single tweens, or several independent ones, through frames of 0.1 s and samples the
// animated value between runs. Samples along the way are compared with a tolerance, since float
// time and easing round, while many end values are compared exactly. Linear easing is set where
// elapsed time should read directly as progress. The table of loop cases resets the loop for each
// row, because the fixture does so only around a whole test.
TEST_F(TweenTest, MoveFollowsTheDefaultCurveAndLandsExactlyOnItsEnd) {
    Transform* t = NewObject("box", {1, 2, 3});
    // Plain interpolation would miss this end: in float, 1 + (0.1f - 1) gives about 0.10000002, so
    // the exact check further down needs the end value itself to be written.
    const Vec3 end{0.1f, -7.3f, 1e-3f};
    int completions = 0;
    Tween tw = Tweens::Move(t, end, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FLOAT_EQ(tw.Duration(), 1.0f);

    Run(5);  // half way: OutQuad(0.5) = 0.75 of the way
    Vec3 p = t->position();
    // x has gone from 1 to 0.325 and y from 2 to -4.975.
    EXPECT_NEAR(p.x, 1 + (0.1f - 1) * 0.75f, 1e-5f);
    EXPECT_NEAR(p.y, 2 + (-7.3f - 2) * 0.75f, 1e-5f);
    EXPECT_TRUE(tw.IsPlaying());

    Run(5);
    EXPECT_EQ(t->position(), end);  // bit for bit, not merely near
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(Tweens::PlayingCount(), 0);

    Run(3);  // nothing more happens, and the kept handle stays harmless
    EXPECT_EQ(completions, 1);
    // Setters and Kill on an ended tween still chain, and asking for more loops does not revive
    // it.
    tw.SetEase(Ease::InQuad).SetLoops(3).Kill(true);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    Probe probe;
    probe.value = 10;
    Tween tw = probe.To(20, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(3);
    EXPECT_EQ(probe.updates, 0) << "nothing is touched during the delay";
    EXPECT_TRUE(tw.IsActive());
    probe.value = 0;  // changed while the tween waits: it starts from here
    Run(4);           // 0.2 s past the delay
    // This is 0.2 of the way from 0 to 20. Had the start been read when the tween was made, the
    // value would be 12.
    EXPECT_NEAR(probe.value, 4.0f, 1e-4f);
    Run(8);
    EXPECT_EQ(probe.value, 20.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    struct Case {
        int loops;
        LoopType type;
        float final;      // from 0 to 1
        float atOneHalf;  // 1.5 s in: half way through the second loop
    };
    const Case cases[] = {
        {1, LoopType::Restart, 1, 1},      // done after 1 s
        {2, LoopType::Restart, 1, 0.5f},   // jumps back, plays forward again
        {2, LoopType::Yoyo, 0, 0.5f},      // there and back: ends on the start value
        {3, LoopType::Yoyo, 1, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        Loop::Reset();
        Probe probe;
        int done = 0;
        float doneAt = -1;
        probe.To(1, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++done;
            doneAt = Time::time;
        });
        Run(15);
        // Half way through the second loop Restart and Yoyo read the same 0.5, so the direction
        // shows only in the final value.
        EXPECT_NEAR(probe.value, c.atOneHalf, 1e-4f);
        Run(20);
        EXPECT_EQ(probe.value, c.final);
        EXPECT_EQ(done, 1);
        EXPECT_NEAR(doneAt, static_cast<float>(c.loops), 1e-4f);
    }
}

TEST_F(TweenTest, YoyoPlaysTheCurveBackInTime) {
    // Going back retraces the same points: 0.2 s before the turn equals 0.2 s after it.
    Probe probe;
    probe.To(1, 1.0f).SetEase(Ease::InCubic).SetLoops(2, LoopType::Yoyo);
    Run(8);
    float before = probe.value;
    Run(4);
    // At 1.2 s the tween is back at 0.8 and reads 0.512 again. Easing the way back afresh from 1
    // to 0 would give 1 - 0.008 = 0.992.
    EXPECT_NEAR(probe.value, before, 1e-5f);
    EXPECT_NEAR(before, 0.8f * 0.8f * 0.8f, 1e-5f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompletingEndsTheCurrentLoop) {
    auto mat = std::make_shared<Material>();
    mat->SetColor("_EmissionColor", Color::Black());
    const Color glow{0, 1, 0, 1};
    int completions = 0;
    Tween tw = Tweens::MaterialColor(mat, "_EmissionColor", glow, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Yoyo)
                   .OnComplete([&] { ++completions; });
    Run(600);  // a minute of pulsing
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(completions, 0);
    Run(7);  // 60.7 s: in a loop going back toward black
    // Loops last 0.5 s, so 60.7 s lies in the one from 60.5 to 61.0. It is the 122nd, an even one
    // that plays backwards, and completing jumps to its end, which is black and not glow.
    tw.Kill(true);
    EXPECT_EQ(mat->GetColor("_EmissionColor"), Color::Black());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroAndScaledOnesStandStill) {
    Probe scaled, real;
    Tween a = scaled.To(1, 1.0f).SetEase(Ease::Linear);
    Tween b = real.To(1, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::timeScale = 0;
    Run(5);
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_NEAR(real.value, 0.5f, 1e-5f);
    EXPECT_TRUE(a.IsActive());
    Time::timeScale = 2;
    // Each frame now counts 0.2 s for the scaled tween, while the real one adds plain 0.1 s steps
    // to the 0.5 it already had.
    Run(3);  // scaled: 0.6 s in; real: 0.8 s
    EXPECT_NEAR(scaled.value, 0.6f, 1e-5f);
    EXPECT_NEAR(real.value, 0.8f, 1e-5f);
}

TEST_F(TweenTest, PauseHoldsTheClock) {
    Probe probe;
    Tween tw = probe.To(1, 1.0f).SetEase(Ease::Linear);
    Run(2);
    tw.Pause();
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    Run(5);
    EXPECT_NEAR(probe.value, 0.2f, 1e-5f);
    tw.Play();
    Run(3);
    // Only the 0.2 s before the pause and the 0.3 s after it count; with the paused frames
    // included the tween would be at its end.
    EXPECT_NEAR(probe.value, 0.5f, 1e-5f);
}

TEST_F(TweenTest, RotateTakesTheShortestWay) {
    Transform* t = NewObject("door");
    t->SetEulerAngles({0, 350, 0});
    Tweens::Rotate(t, Vec3{0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    float smallest = 360;
    for (int i = 0; i < 10; ++i) {
        Run(1);
        // Wrapping turns 350 into -10, so the short way reads as -8, -6 and so on up to 10, in
        // steps of 2 degrees. The long way round would leave this range on the first frame.
        float yaw = WrapAngle(t->eulerAngles().y);
        EXPECT_GE(yaw, -10.01f);
        EXPECT_LE(yaw, 10.01f);
        smallest = std::min(smallest, std::abs(yaw));
    }
    EXPECT_LT(smallest, 1e-3f) << "passes through 0 at the half-way frame";
    EXPECT_NEAR(WrapAngle(t->eulerAngles().y), 10.0f, 1e-3f);
}

TEST_F(TweenTest, LocalShortcutsWorkInTheParentSpace) {
    Transform* parent = NewObject("parent", {10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    GameObject* child = NewGameObject("child", parent);
    Transform* c = child->transform();
    Tweens::LocalMove(c, {0, 0, 2}, 0.5f);
    Tweens::LocalRotate(c, Vec3{45, 0, 0}, 0.5f);
    Tweens::Scale(c, 2.0f, 0.5f);
    Tweens::LocalMoveY(parent, 3.0f, 0.5f);  // one axis only: x stays 10
    // All four tweens last exactly these five frames, and the parent moving meanwhile does not
    // disturb the child's local values.
    Run(5);
    EXPECT_EQ(c->localPosition(), (Vec3{0, 0, 2}));
    EXPECT_NEAR(Angle(c->localRotation(), Quat::Euler(45, 0, 0)), 0.0f, 1e-2f);
    EXPECT_EQ(c->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(parent->localPosition(), (Vec3{10, 3, 0}));
    // Child's world position: parent (10, 3, 0) plus local +Z turned 90° about Y = +X.
    Vec3 w = c->position();
    EXPECT_NEAR(w.x, 12, 1e-4f);
    EXPECT_NEAR(w.y, 3, 1e-4f);
}

TEST_F(TweenTest, RectTransformMaterialAndGenericShortcuts) {
    GameObject* panel = NewGameObject("reward");
    auto* rect = panel->AddComponent<RectTransform>();
    auto mat = std::make_shared<Material>();
    mat->color = Color::White();
    Vec2 label{0, 0};
    Tweens::AnchorPos(rect, {302, 196}, 3.0f);
    Tweens::Scale(rect, 0.1f, 3.0f).SetEase(Ease::Linear);
    Tweens::MaterialColor(mat, Color{1, 0, 0, 0.5f}, 1.0f);
    Tweens::MaterialFloat(mat, "_Emission", 2.0f, 1.0f);
    Tweens::To([&] { return label; }, [&](Vec2 v) { label = v; }, Vec2{4, 8}, 1.0f);
    Run(15);
    // Half of the 3 s gives 0.55, read from the panel's Transform although the tween was made on
    // the RectTransform.
    EXPECT_NEAR(panel->transform()->localScale().x, 1 + (0.1f - 1) * 0.5f, 1e-5f);
    Run(15);
    EXPECT_EQ(rect->anchoredPosition, (Vec2{302, 196}));
    EXPECT_EQ(panel->transform()->localScale(), (Vec3{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(mat->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(mat->GetFloat("_Emission"), 2.0f);
    EXPECT_EQ(label, (Vec2{4, 8}));
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    Transform* t = NewObject("crate", {1, 1, 1});
    Tweens::Move(t, {0, 2, 0}, 0.5f).SetRelative();
    t->SetEulerAngles({0, 30, 0});
    // The turn is added to the 30 degrees set just above, giving 90, as the move adds 2 to a
    // height of 1.
    Tweens::Rotate(t, Vec3{0, 60, 0}, 0.5f).SetRelative();
    Run(5);
    EXPECT_EQ(t->position(), (Vec3{1, 3, 1}));
    EXPECT_NEAR(WrapAngle(t->eulerAngles().y), 90.0f, 1e-3f);
}

TEST_F(TweenTest, BadInputIsRefusedWithAWarning) {
    Tween a = Tweens::Move(nullptr, {1, 1, 1}, 1.0f);
    Tween b = Tweens::MaterialColor(nullptr, Color::Black(), 1.0f);
    Tween c = Tweens::To(std::function<float()>{}, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    // One warning for each refused call: null object, null material, empty getter.
    EXPECT_EQ(warnings.size(), 3u);
    // A zero, negative or NaN duration ends on the first frame at the end value.
    Probe p1, p2;
    p1.To(5, 0.0f);
    // Finishing in a single frame also shows that the negative delay counts as none.
    p2.To(7, std::nanf("")).SetDelay(-1);
    Run(1);
    EXPECT_EQ(p1.value, 5.0f);
    EXPECT_EQ(p2.value, 7.0f);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}
