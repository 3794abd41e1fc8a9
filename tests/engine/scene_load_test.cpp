/*
 * Checks how scene loads are spread over frames: preparation steps first, then the builder that
 * makes the objects. Steps and builders write to the journal, so its order shows what ran and how
 * often, while the AsyncOperation shows progress and completion. An async load runs one step a
 * frame, holds at 0.9 until activation is allowed and switches in a following frame, whereas
 * LoadScene does everything within the call. Work handed over for workers starts with the load
 * itself, and a requested unload of the active scene completes together with the load that
 * replaces it.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine_fixture.h"

using namespace rs;

namespace {
// A scene whose preparation has `steps` slow steps, each writing into the journal.
void RegisterStaged(Journal& j, int index, const std::string& name, int steps) {
    std::vector<SceneManager::Builder> prepare;
    // The steps run long after this function has returned, so name and i are copied into them. The
    // journal is held by reference and must outlive the registration's use.
    for (int i = 0; i < steps; ++i) prepare.push_back([&j, name, i] { j.Add(name + ".prepare" + std::to_string(i)); });
    SceneManager::Register(
        index, name,
        [&j, name] {
            j.Add(name + ".build");
            NewGameObject(name + "-thing");
        },
        prepare);
}
}  // namespace

TEST_F(EngineTest, AnAsyncLoadPreparesOneStepAFrameAndItsProgressFollowsTheSteps) {
    RegisterStaged(j, 0, "start", 0);
    RegisterStaged(j, 1, "station", 3);
    SceneManager::LoadScene(0);
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    // The steps share the first 0.9 equally: three steps give 0.9 / 3 = 0.3 a frame. With none
    // left, the value stays at 0.9 for as long as activation is withheld.
    const float expected[] = {0.3f, 0.6f, 0.9f, 0.9f, 0.9f};
    for (float e : expected) {
        Loop::Frame(kDt);
        EXPECT_NEAR(e, op->progress, 1e-5);
        EXPECT_FALSE(op->isDone);
        EXPECT_EQ(nullptr, FindByName("station-thing")) << "no object before the switch";
        EXPECT_NE(nullptr, FindByName("start-thing"));
    }
    // "start.build" comes from the immediate load of scene 0, which was registered with no steps
    // and so wrote no prepare line.
    EXPECT_EQ((std::vector<std::string>{"start.build", "station.prepare0", "station.prepare1", "station.prepare2"}),
              j.lines);
    EXPECT_EQ(1, SceneManager::loadingIndex());
    op->allowSceneActivation = true;
    Loop::Frame(kDt);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(1.0f, op->progress);
    EXPECT_EQ("station.build", j.lines.back());
    // Three steps and one build make four. A step repeated at the switch would raise the sum.
    EXPECT_EQ(4, j.Count("station.prepare0") + j.Count("station.prepare1") + j.Count("station.prepare2") +
                     j.Count("station.build"))
        << "nothing is prepared twice";
    EXPECT_EQ(nullptr, SceneManager::loading());
}

TEST_F(EngineTest, AnAsyncLoadStartsItsMadeOnceValuesOnWorkersAndStillStepsAFrameAtATime) {
    // A made-once value, as the game's caches are: made on first use, waited for by a second asker.
    struct Cache {
        // A second caller of Get blocks until the first has finished, then returns without making
        // the value again.
        std::once_flag once;
        // Atomic because the main thread polls it while a worker may be setting it. The plain
        // fields are read only after the main thread's own Get has returned, and call_once orders
        // that after the worker's writes.
        std::atomic<bool> begun{false};
        std::thread::id madeOn;
        int made = 0;
        void Get() {
            std::call_once(once, [this] {
                begun = true;
                // Keeps the value in the making for a while, so the frame step can arrive early
                // and has to wait for it.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                madeOn = std::this_thread::get_id();
                ++made;
            });
        }
    };
    // Static storage lets the lambdas below use the cache without capturing it.
    static Cache cache;
    RegisterStaged(j, 0, "start", 0);
    // The first list holds the steps run one a frame, the second the work started on workers when
    // the load begins. cache.Get stands in both, so the step finds or awaits what the worker
    // makes.
    SceneManager::Register(
        1, "station", [this] { j.Add("station.build"); }, {[this] { j.Add("step"); }, [] { cache.Get(); }},
        {[] { cache.Get(); }});
    SceneManager::LoadScene(0);
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    // However loaded the machine, the worker has begun before the frames run.
    for (int i = 0; i < 5000 && !cache.begun; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(cache.begun) << "nothing was started when the load began";
    // Two steps share the 0.9, giving 0.45 each. The worker's job adds no share of its own.
    const float expected[] = {0.45f, 0.9f, 0.9f};
    for (float e : expected) {
        Loop::Frame(kDt);
        EXPECT_NEAR(e, op->progress, 1e-5) << "the bar moves a step a frame as before";
    }
    EXPECT_EQ(1, cache.made);
    EXPECT_NE(std::this_thread::get_id(), cache.madeOn) << "made on a worker, the step found it made";
    EXPECT_EQ(1, j.Count("step")) << "a step that is not made-once runs once, on the main thread";
    op->allowSceneActivation = true;
    Loop::Frame(kDt);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ("station.build", j.lines.back());
}

TEST_F(EngineTest, ALoadAtOnceStillRunsThePreparation) {
    RegisterStaged(j, 1, "station", 2);
    SceneManager::LoadScene(1);
    // No frame is run here: the steps, in order, and then the build all happen inside LoadScene.
    EXPECT_EQ((std::vector<std::string>{"station.prepare0", "station.prepare1", "station.build"}), j.lines);
}

// The loading bar lives in the scene being replaced: asking to unload it before the load must not
// take the bar (and the routine that drives it) away until the new scene is there.
TEST_F(EngineTest, UnloadingTheActiveSceneWaitsForTheLoadThatReplacesIt) {
    RegisterStaged(j, 0, "start", 0);
    RegisterStaged(j, 1, "station", 2);
    SceneManager::LoadScene(0);
    struct Bar : Component {
        int frames = 0;
        void Update() override { ++frames; }
    };
    Ref<Bar> bar(FindByName("start-thing")->AddComponent<Bar>());
    std::vector<int> unloaded;
    SceneManager::AddUnloadHook([&](int index) { unloaded.push_back(index); });
    GameObject* keeper = NewGameObject("AdManager");
    DontDestroyOnLoad(keeper);

    struct Starter : Component {
        std::shared_ptr<AsyncOperation> unload, load;
        void Update() override {
            // The stored load doubles as the mark that both requests were made, so they are made
            // in the first Update only.
            if (load) return;
            // The unload is asked for before any load is known, which is the order that could
            // leave the game without a scene.
            unload = SceneManager::UnloadSceneAsync(SceneManager::GetActiveSceneIndex());
            load = SceneManager::LoadSceneAsync(1);
            load->allowSceneActivation = false;
        }
    };
    Starter* s = FindByName("start-thing")->AddComponent<Starter>();
    auto unload = [&] { return s->unload; };
    Loop::Run(10, kDt);
    ASSERT_TRUE(bar);
    EXPECT_EQ(0, SceneManager::GetActiveSceneIndex());
    // Copies are taken because the Starter belongs to the scene being replaced. After the switch s
    // must not be touched, but the operations live on through these pointers.
    std::shared_ptr<AsyncOperation> u = unload(), l = s->load;
    EXPECT_FALSE(u->isDone);
    EXPECT_GE(bar->frames, 10);
    EXPECT_TRUE(unloaded.empty());
    l->allowSceneActivation = true;
    Loop::Frame(kDt);
    EXPECT_TRUE(u->isDone);
    EXPECT_TRUE(l->isDone);
    EXPECT_FALSE(bar) << "the start scene is gone once the station is in";
    EXPECT_EQ(nullptr, FindByName("start-thing"));
    EXPECT_EQ(keeper, FindByName("AdManager")) << "objects kept across loads survive";
    // The hook ran once, for scene 0, and not before the switch.
    EXPECT_EQ(std::vector<int>{0}, unloaded);
    EXPECT_EQ(1, SceneManager::GetActiveSceneIndex());
}
