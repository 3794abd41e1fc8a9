/*
 * Steps the engine loop by hand, one frame of kDt at a time, and checks in which frame a
 * coroutine, a delayed call or a scene load takes effect. Components write words into the journal
 * the tests hand them, and the tests compare its lines or counts after a chosen number of frames.
 * A routine runs inside StartCoroutine up to its first wait, so whatever it reads there must be
 * set beforehand. The later tests apply the same stepping to Invoke and to SceneManager, whose
 * switch is expected at the end of a frame.
 */
#include "engine_fixture.h"

using namespace rs;

namespace {

// The routines use j without a null check, while Update tests it first. A Waiter with a null
// journal can therefore run frames and carry an Invoke, but must not start any of these routines.
struct Waiter : Component {
    Journal* j = nullptr;
    bool useRealtime = false;
    float seconds = 1.0f;
    Routine Wait() {
        j->Add("begin");
        // Both fields are read before the first wait, so changing them after StartCoroutine does
        // not alter a wait already begun.
        if (useRealtime)
            co_await WaitForSecondsRealtime(seconds);
        else
            co_await WaitForSeconds(seconds);
        j->Add("end");
    }
    Routine Frames() {
        j->Add("f0");
        co_await NextFrame();
        j->Add("f1");
        co_await NextFrame();
        j->Add("f2");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        j->Add("eof");
    }
    Routine Inner() {
        j->Add("inner.begin");
        co_await WaitForSeconds(0.5f);
        j->Add("inner.end");
    }
    Routine Outer() {
        // Awaiting a routine starts it at once: "inner.begin" is written before StartCoroutine
        // returns to the test.
        co_await Inner();
        j->Add("outer.after");
    }
    Routine Forever() {
        // This loop has no exit of its own, so the number of ticks shows exactly when something
        // outside stopped it.
        for (;;) {
            co_await NextFrame();
            j->Add("tick");
        }
    }
    void Update() override {
        if (j) j->Add("update");
    }
};

Waiter* MakeWaiter(Journal* j) {
    auto* w = NewGameObject("w")->AddComponent<Waiter>();
    w->j = j;
    return w;
}

}  // namespace

TEST_F(EngineTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
    struct Case {
        bool realtime;
        bool expectEnded;
    } cases[] = {{false, false}, {true, true}};
    for (auto c : cases) {
        // Clears the previous case's Waiter and its routine out of the world, so that they cannot
        // write into the journal of this one.
        Loop::Reset();
        j.lines.clear();
        Waiter* w = MakeWaiter(&j);
        w->useRealtime = c.realtime;
        w->StartCoroutine(w->Wait());
        // Set after the wait has begun, which shows that the scale acts on pending waits and not
        // just on their start.
        Time::timeScale = 0.0f;
        Loop::Run(120, kDt);  // two real seconds
        EXPECT_EQ(c.expectEnded, j.Has("end")) << "realtime=" << c.realtime;
        // The scale is static and shared, so it is put back before the next case starts its own
        // wait.
        Time::timeScale = 1.0f;
    }
}

TEST_F(EngineTest, WaitForSecondsResumesOnTheFrameItsTimeIsReached) {
    j.lines.clear();
    Waiter* w = MakeWaiter(&j);
    w->seconds = 0.5f;
    w->StartCoroutine(w->Wait());
    EXPECT_TRUE(j.Has("begin")) << "a routine runs at once up to its first wait";
    // 29 frames of 1/60 s make about 0.483 s, still short of the half second.
    Loop::Run(29, kDt);
    EXPECT_FALSE(j.Has("end"));
    Loop::Frame(kDt);  // frame 30: time = 0.5
    EXPECT_TRUE(j.Has("end"));
}

TEST_F(EngineTest, NextFrameAndEndOfFrameOrdering) {
    j.lines.clear();
    Waiter* w = MakeWaiter(&j);
    w->StartCoroutine(w->Frames());
    w->StartCoroutine(w->EndOfFrame());
    // Drops the "f0" that Frames wrote while starting, leaving only what the next frame adds.
    j.lines.clear();
    Loop::Frame(kDt);
    // Update first, then the next-frame wait, then the end of frame wait.
    EXPECT_EQ((std::vector<std::string>{"update", "f1", "eof"}), j.lines);
    Loop::Frame(kDt);
    // Only the last line is compared, because Update has written another "update" earlier in this
    // frame.
    EXPECT_EQ("f2", j.lines.back());
}

TEST_F(EngineTest, EndOfFrameWaitStartedInUpdateResumesThatSameFrame) {
    j.lines.clear();
    struct Starter : Component {
        Journal* j;
        bool once = false;
        explicit Starter(Journal* jj) : j(jj) {}
        Routine R() {
            co_await WaitForEndOfFrame();
            j->Add("eof@" + std::to_string(Time::frameCount));
        }
        void Update() override {
            // Without this guard each further frame would start another routine and add its lines.
            if (once) return;
            once = true;
            j->Add("update@" + std::to_string(Time::frameCount));
            StartCoroutine(R());
        }
    };
    NewGameObject("s")->AddComponent<Starter>(&j);
    Loop::Frame(kDt);
    // The same frame number in both lines proves that the wait did not slip to the end of the
    // following frame.
    EXPECT_EQ((std::vector<std::string>{"update@1", "eof@1"}), j.lines);
}

TEST_F(EngineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    j.lines.clear();
    Waiter* w = MakeWaiter(&j);
    w->StartCoroutine(w->Outer());
    EXPECT_TRUE(j.Has("inner.begin"));
    Loop::Run(29, kDt);
    EXPECT_FALSE(j.Has("inner.end"));
    // Frame 30 ends the inner wait, and the outer routine goes on within that same frame rather
    // than one later.
    Loop::Frame(kDt);
    EXPECT_TRUE(j.Has("inner.end"));
    EXPECT_TRUE(j.Has("outer.after"));
}

TEST_F(EngineTest, RoutineOfDeactivatedObjectNeverResumes) {
    struct Case {
        const char* how;
    } cases[] = {{"deactivate"}, {"disable"}, {"destroy"}, {"stopall"}};
    for (auto c : cases) {
        Loop::Reset();
        j.lines.clear();
        Waiter* w = MakeWaiter(&j);
        w->StartCoroutine(w->Forever());
        Loop::Frame(kDt);
        // One frame gives one tick. The counts below build on this, so the case stops here if it
        // does not hold.
        ASSERT_EQ(1, j.Count("tick"));
        std::string how = c.how;
        if (how == "deactivate") w->gameObject()->SetActive(false);
        if (how == "disable") w->SetEnabled(false);
        if (how == "destroy") Destroy(w->gameObject());
        if (how == "stopall") w->StopAllCoroutines();
        Loop::Run(5, kDt);
        // Switching the object on again must not revive the routine, hence five more frames with
        // no new tick.
        if (how == "deactivate") {
            w->gameObject()->SetActive(true);
            Loop::Run(5, kDt);
        }
        // A destroy waits for the end of the frame, so the routine gets that one frame more.
        EXPECT_EQ(how == "destroy" ? 2 : 1, j.Count("tick")) << how;
        // Zero shows that the routine was dropped altogether and not merely left paused.
        EXPECT_EQ(0u, routines::Count()) << how;
    }
}

TEST_F(EngineTest, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    struct Self : Component {
        int after = 0;
        Routine R() {
            co_await NextFrame();
            gameObject()->SetActive(false);
            ++after;  // the routine finishes its step; its frame is freed at the next wait
            co_await NextFrame();
            ++after;
        }
    };
    auto* s = NewGameObject("s")->AddComponent<Self>();
    s->StartCoroutine(s->R());
    // The first frame resumes the routine and raises after to 1. The other three would let a
    // surviving routine reach 2.
    Loop::Run(4, kDt);
    EXPECT_EQ(1, s->after);
    EXPECT_EQ(0u, routines::Count());
}

TEST_F(EngineTest, InvokeRunsInScaledTimeAndDiesWithItsComponent) {
    int calls = 0;
    auto* w = MakeWaiter(nullptr);
    w->Invoke([&] { ++calls; }, 1.0f);
    // 59 frames are about 0.983 s, so the call is not due until the sixtieth.
    Loop::Run(59, kDt);
    EXPECT_EQ(0, calls);
    Loop::Frame(kDt);
    EXPECT_EQ(1, calls);

    // Due after 30 frames, but the object goes at the end of the first. Running 60 leaves ample
    // time for a call that wrongly survived.
    w->Invoke([&] { ++calls; }, 0.5f);
    Destroy(w->gameObject());
    Loop::Run(60, kDt);
    EXPECT_EQ(1, calls);
}

TEST_F(EngineTest, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    SceneManager::Register(0, "start", [] { NewGameObject("start-thing"); });
    SceneManager::Register(1, "station", [] { NewGameObject("station-thing"); });
    SceneManager::LoadScene(0);
    auto op = SceneManager::LoadSceneAsync(1);
    // Withheld before any frame runs, so the load has no chance to switch scenes first.
    op->allowSceneActivation = false;
    Loop::Run(30, kDt);
    EXPECT_FLOAT_EQ(0.9f, op->progress);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(nullptr, FindByName("start-thing"));
    op->allowSceneActivation = true;
    // One frame after permission is enough: the old scene's object is gone and the new one's is
    // there.
    Loop::Frame(kDt);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(1.0f, op->progress);
    EXPECT_EQ(nullptr, FindByName("start-thing"));
    EXPECT_NE(nullptr, FindByName("station-thing"));
}

TEST_F(EngineTest, SceneLoadRequestedInAFrameHappensAtItsEnd) {
    SceneManager::Register(1, "station", [] { NewGameObject("station-thing"); });
    SceneManager::Register(2, "wash", [] { NewGameObject("wash-thing"); });
    // Outside a frame the load is done at once, which is why the station object can be looked up
    // just below without running a frame.
    SceneManager::LoadScene(1);
    struct Loader : Component {
        bool sawOldScene = false;
        void Update() override {
            SceneManager::LoadScene(2);
            sawOldScene = FindByName("station-thing") != nullptr;
        }
    };
    Loader* l = FindByName("station-thing")->AddComponent<Loader>();
    // The Loader dies with its scene, so the raw pointer must not be used after the frame. The Ref
    // compares equal to null instead.
    Ref<Loader> lr(l);
    Loop::Frame(kDt);
    EXPECT_TRUE(lr == nullptr);
    EXPECT_NE(nullptr, FindByName("wash-thing"));
    EXPECT_EQ(2, SceneManager::GetActiveSceneIndex());

    // With no load pending and no frame running, the unload also takes effect at once and leaves
    // -1 as the active index.
    SceneManager::UnloadSceneAsync(2);
    EXPECT_EQ(nullptr, FindByName("wash-thing"));
    EXPECT_EQ(-1, SceneManager::GetActiveSceneIndex());
}
