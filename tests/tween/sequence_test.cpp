// Sequences: step order, joins, intervals, calls, loops, completion and lost targets.
#include "platform/object/game_object.h"
#include "tween_fixture.h"

using namespace rs;

namespace {
// Collects what happened, in order, with the scaled time it happened at.
struct Timeline {
    std::vector<std::string> events;
    // The returned closure keeps a pointer to this Timeline, so the Timeline has to stay in place
    // for as long as the closure may run. Adding 0.5 before the cast rounds to the nearest tenth:
    // a clock at 0.7999 gives 8.499 and is logged as 8.
    std::function<void()> Mark(std::string what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(static_cast<int>(Time::time * 10 + 0.5f))); };
    }
};
}  // namespace

TEST_F(TweenTest, SequencePlaysStepsInOrderAndCompletesOnce) {
    Probe move, turn, joined, inserted;
    Timeline log;
    // Planned times: move 0 to 0.8, turn 0.8 to 1.0, joined 0.8 to 1.2, pause to 1.5, then the
    // call. Insert places its step 0.2 from the sequence's start and the step's own 0.1 delay
    // follows, so it plays from 0.3 to 0.4.
    Sequence seq = Tweens::NewSequence()
                       .Append(move.To(1, 0.8f).SetEase(Ease::Linear).OnComplete(log.Mark("move")))
                       .Append(turn.To(1, 0.2f).SetEase(Ease::Linear).OnComplete(log.Mark("turn")))
                       .Join(joined.To(1, 0.4f).SetEase(Ease::Linear).OnComplete(log.Mark("joined")))
                       .AppendInterval(0.3f)
                       .AppendCallback(log.Mark("call"))
                       .Insert(0.2f, inserted.To(1, 0.1f).SetDelay(0.1f).OnComplete(log.Mark("inserted")))
                       .OnComplete(log.Mark("sequence"));
    // The joined pair counts by its longer member, 0.4, and the inserted step adds nothing because
    // it ends well before the others.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.8f + 0.4f + 0.3f);
    EXPECT_EQ(Tweens::PlayingCount(), 1) << "the steps are the sequence's, not the frame's";

    Run(4);
    EXPECT_NEAR(move.value, 0.5f, 1e-5f);
    EXPECT_EQ(turn.updates, 0) << "a later step has not started, nor read its start value";
    EXPECT_EQ(inserted.value, 1.0f);
    Run(5);  // 0.9 s
    EXPECT_EQ(move.value, 1.0f);
    EXPECT_NEAR(turn.value, 0.5f, 1e-5f);
    EXPECT_NEAR(joined.value, 0.25f, 1e-5f);
    Run(6);  // 1.5 s: the end
    // Order follows time and not the order of adding. At 1.5 the call and the end fall in one
    // frame, and the sequence reports last.
    EXPECT_EQ(log.events, (std::vector<std::string>{"inserted@4", "move@8", "turn@10", "joined@12", "call@15",
                                                   "sequence@15"}));
    EXPECT_FALSE(seq.IsActive());
    Run(5);
    EXPECT_EQ(log.events.size(), 6u);
}

TEST_F(TweenTest, StepsOnOneObjectChainFromWhereThePreviousEnded) {
    // The nozzle: move to the holder, then turn to its rotation; the turn starts from the
    // rotation the object has when the move is over, not when the sequence was made.
    Transform* pipe = NewObject("pipe");
    Transform* holder = NewObject("holder", {2, 1, 0});
    holder->SetEulerAngles({0, 90, 0});
    bool done = false;
    Tweens::NewSequence()
        .Append(Tweens::Move(pipe, holder->position(), 0.8f))
        .Append(Tweens::Rotate(pipe, holder->rotation(), 0.1f))
        .OnComplete([&] { done = true; });
    Run(8);
    EXPECT_EQ(pipe->position(), holder->position());
    // The move has just ended and the turn has not changed anything yet, so the rotation is still
    // the original one.
    EXPECT_NEAR(Angle(pipe->rotation(), Quat::Identity()), 0.0f, 1e-3f);
    Run(1);
    EXPECT_TRUE(done);
    EXPECT_NEAR(Angle(pipe->rotation(), holder->rotation()), 0.0f, 1e-2f);
}

TEST_F(TweenTest, SequenceLoopsRestartOrPlayBack) {
    struct Case {
        LoopType type;
        float at15[2];   // a and b 1.5 s in (second loop, half way)
        float final[2];  // after both loops
    };
    const Case cases[] = {
        {LoopType::Restart, {1, 0.0f}, {1, 1}},  // rewound to the start, a has played again
        {LoopType::Yoyo, {1, 0.0f}, {0, 0}},     // going back: b undone first, then a
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
        Loop::Reset();
        Probe a, b;
        int calls = 0, done = 0;
        Tweens::NewSequence()
            .Append(a.To(1, 0.5f).SetEase(Ease::Linear))
            .Append(b.To(1, 0.5f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++calls; })
            .SetLoops(2, c.type)
            .OnComplete([&] { ++done; });
        // Both types show a at 1 and b at 0 at 1.5 s, so this earlier sample tells them apart.
        // Restart is 0.2 s into a's 0.5 s, giving 0.4; Yoyo has gone back to 0.8 s, where a is
        // complete and b stands at 0.3 / 0.5 = 0.6.
        Run(12);  // 1.2 s
        if (c.type == LoopType::Restart) {
            EXPECT_NEAR(a.value, 0.4f, 1e-4f);
            EXPECT_EQ(b.value, 0.0f);
        } else {
            EXPECT_EQ(a.value, 1.0f);
            EXPECT_NEAR(b.value, 0.6f, 1e-4f);
        }
        Run(3);
        EXPECT_NEAR(a.value, c.at15[0], 1e-4f);
        EXPECT_NEAR(b.value, c.at15[1], 1e-4f);
        Run(10);
        EXPECT_EQ(a.value, c.final[0]);
        EXPECT_EQ(b.value, c.final[1]);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(calls, c.type == LoopType::Restart ? 2 : 1) << "calls fire on forward passes";
    }
}

TEST_F(TweenTest, SequenceEndsQuietlyWhenAStepsTargetIsDestroyed) {
    Transform* bag = NewObject("bag");
    Probe other;
    int done = 0, called = 0;
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::Move(bag, {0, 0, 5}, 1.0f))
                       .Join(other.To(1, 2.0f))
                       .AppendCallback([&] { ++called; })
                       .OnComplete([&] { ++done; });
    Run(3);
    Destroy(bag->gameObject());
    // Losing a target ends the whole sequence, unlike killing one step by its target, after which
    // the rest plays on. Three more seconds would have been enough for other and the call, so
    // their absence shows that the sequence stopped.
    Run(30);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(called, 0);
    EXPECT_LT(other.value, 1.0f);
}

TEST_F(TweenTest, StepsAreRefusedOnceTheSequenceRunsAndTweensBelongToOneSequence) {
    Probe a, b, c;
    Tween ta = a.To(1, 0.5f);
    Sequence s1 = Tweens::NewSequence().Append(ta);
    Sequence s2 = Tweens::NewSequence().Append(ta);  // already in s1
    EXPECT_EQ(warnings.size(), 1u);
    // The refused step leaves s2 empty, and an empty sequence ends by itself, as the last check
    // shows.
    EXPECT_FLOAT_EQ(s2.Duration(), 0.0f);
    s1.Append(s1);  // itself
    EXPECT_EQ(warnings.size(), 2u);
    Run(1);
    s1.Append(b.To(1, 0.5f));  // s1 has started
    EXPECT_EQ(warnings.size(), 3u);
    Tween tc = c.To(1, 0.5f);
    Run(1);
    s1.Join(tc);  // tc has started on its own (and s1 has too)
    EXPECT_EQ(warnings.size(), 4u);
    Run(10);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_EQ(b.value, 1.0f) << "b, refused, played on its own";
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    EXPECT_FALSE(s2.IsActive());
}

TEST_F(TweenTest, SequencesNestAndKillingTheOuterStopsTheInner) {
    Probe a, b;
    Sequence inner = Tweens::NewSequence().Append(a.To(1, 0.5f)).Append(b.To(1, 0.5f));
    Sequence outer = Tweens::NewSequence().AppendInterval(0.2f).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.2f);
    Run(1);
    EXPECT_EQ(a.updates, 0);
    // The inner sequence runs from 0.2 to 1.2, so at 0.8 it is 0.6 in: a ended at 0.5 of it and b
    // has played for 0.1 s.
    Run(7);  // 0.8 s: a done, b started
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_GT(b.value, 0.0f);
    EXPECT_TRUE(inner.IsActive());
    outer.Kill();
    EXPECT_FALSE(inner.IsActive());
    float bAt = b.value;
    Run(5);
    EXPECT_EQ(b.value, bAt);
}

TEST_F(TweenTest, SequenceOnRealTimeRunsAtTimeScaleZero) {
    Probe a;
    bool done = false;
    // Real time is set on the sequence and its step follows; a would otherwise stand still at
    // scale zero. The 0.2 s delay and the 0.3 s step fill the five frames exactly.
    Tweens::NewSequence().Append(a.To(1, 0.3f)).SetUpdate(true).SetDelay(0.2f).OnComplete([&] { done = true; });
    Time::timeScale = 0;
    Run(5);
    EXPECT_TRUE(done);
    EXPECT_EQ(a.value, 1.0f);
}
