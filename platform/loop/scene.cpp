/*
 * Keeps a registry of scene-building functions by build index and carries out requests to load and
 * unload scenes. Requests made inside a frame are stored in the globals below and handled by
 * ProcessPending; outside a frame, LoadScene and UnloadSceneAsync act at once. Both kinds of load
 * end in Switch, which destroys the old scenes, runs their unload hooks and then builds the new
 * one. An asynchronous load first runs its prepare steps, one for each ProcessPending call, while
 * worker threads may make shared values ahead of it.
 */
#include "platform/loop/scene.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"

namespace rs {
namespace {
struct SceneInfo {
    std::string name;
    SceneManager::Builder builder;
    std::vector<SceneManager::Builder> prepare;
    std::vector<SceneManager::Builder> alsoMade;
};
// A map keeps its elements in place, so the SceneInfo reference held by Switch stays valid if a
// builder registers other scenes. Registering the same index again overwrites the entry.
std::map<int, SceneInfo>& Registry() {
    static std::map<int, SceneInfo> r;
    return r;
}
std::vector<std::function<void(int)>>& UnloadHooks() {
    static std::vector<std::function<void(int)>> h;
    return h;
}
struct Loading {
    std::shared_ptr<AsyncOperation> op;
    int index = -1;
    // Also the index of the next prepare step to run.
    size_t stepsDone = 0;
};
int g_active = -1;
unsigned long g_loads = 0;
// Holds one request: of two LoadScene calls in a frame, the last wins.
std::optional<int> g_pendingLoad;
std::optional<Loading> g_async;
std::vector<std::pair<int, std::shared_ptr<AsyncOperation>>> g_unloads;
// Unloads that wait for the load on its way to replace their scene.
std::vector<std::shared_ptr<AsyncOperation>> g_unloadsAtSwitch;

// The threads of PrepareInBackground; joined before a scene is built, at Reset and at exit.
struct Preparing {
    std::vector<std::thread> threads;
    void Join() {
        for (auto& t : threads)
            if (t.joinable()) t.join();
        threads.clear();
    }
    // Destroying a std::thread that is still joinable ends the program, so exit has to wait for
    // the steps.
    ~Preparing() { Join(); }
};
Preparing& Background() {
    static Preparing p;
    return p;
}

void DestroyScenes(const std::set<int>& scenes) {
    World& w = World::Get();
    for (int s : scenes) w.DestroyScene(s);
    // The objects of all the given scenes are flushed before the first hook runs, so no hook is
    // called between two scenes' teardown.
    w.FlushDestroyed();
    for (int s : scenes)
        for (auto& hook : UnloadHooks()) hook(s);
}

void Switch(int index, bool prepared) {
    World& w = World::Get();
    // Replace every loaded scene (all objects not kept across loads).
    std::set<int> scenes;
    for (auto& o : w.objectsForLookup())
        if (o->alive() && o->scene() >= 0) scenes.insert(o->scene());
    // Added separately so that an active scene with no objects left still gets its unload hooks.
    if (g_active >= 0) scenes.insert(g_active);
    DestroyScenes(scenes);
    for (auto& op : g_unloadsAtSwitch) {
        op->progress = 1.0f;
        op->isDone = true;
    }
    g_unloadsAtSwitch.clear();
    // Set before the steps and the builder run, so they already see the new scene as active.
    g_active = index;
    ++g_loads;
    w.currentScene = index;
    const SceneInfo& info = Registry().at(index);
    // Steps still running in the background need not be waited for here: a step asked for again
    // waits for its made-once value, so the build goes as far as it can meanwhile.
    if (!prepared)
        for (auto& step : info.prepare)
            if (step) step();
    {
        // The inner block closes the build scope before the join below, so that waiting for
        // threads is not part of the build.
        BuildScope scope;
        if (info.builder) info.builder();
    }
    Background().Join();
}

bool LoadOnItsWay() { return g_pendingLoad.has_value() || g_async.has_value(); }
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder, std::vector<Builder> prepare,
                            std::vector<Builder> alsoMade) {
    Registry()[buildIndex] = {std::move(name), std::move(builder), std::move(prepare), std::move(alsoMade)};
}

void SceneManager::PrepareInBackground(int buildIndex, std::vector<Builder> alsoNeeded) {
    auto it = Registry().find(buildIndex);
    std::vector<Builder> steps = std::move(alsoNeeded);
    if (it != Registry().end()) {
        const std::vector<Builder>& made = it->second.alsoMade.empty() ? it->second.prepare : it->second.alsoMade;
        // Copied, because the loop below moves each step into its thread and the registry must
        // keep its own for the load itself.
        steps.insert(steps.end(), made.begin(), made.end());
    }
    for (Builder& step : steps) {
        if (!step) continue;
        try {
            // Each step gets its own thread, and an exception escaping one would end the program.
            Background().threads.emplace_back(std::move(step));
        } catch (const std::system_error&) {
            // No thread to be had: the load makes it when it needs it.
        }
    }
}

bool SceneManager::IsRegistered(int buildIndex) { return Registry().count(buildIndex) > 0; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }

void SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        LogError("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    if (Loop::inFrame()) {
        // Only noted here: switching now would destroy objects whose code may still be running in
        // this frame.
        g_pendingLoad = buildIndex;
    } else {
        // An asynchronous load dropped this way never sets `isDone` on its operation.
        g_async.reset();
        Switch(buildIndex, false);
    }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(buildIndex)) {
        LogError("no scene with build index " + std::to_string(buildIndex));
        return op;  // never completes, like a load that cannot start
    }
    g_async = Loading{op, buildIndex, 0};
    // Without `alsoMade` no thread starts here, and the prepare steps run only in ProcessPending.
    if (!Registry().at(buildIndex).alsoMade.empty()) PrepareInBackground(buildIndex);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    g_unloads.emplace_back(buildIndex, op);
    // Outside a frame this also moves an asynchronous load on by a step, since ProcessPending does
    // both.
    if (!Loop::inFrame()) ProcessPending();
    return op;
}

int SceneManager::GetActiveSceneIndex() { return g_active; }
unsigned long SceneManager::loadCount() { return g_loads; }
std::string SceneManager::GetActiveSceneName() {
    auto it = Registry().find(g_active);
    return it == Registry().end() ? std::string() : it->second.name;
}
std::shared_ptr<AsyncOperation> SceneManager::loading() { return g_async ? g_async->op : nullptr; }
int SceneManager::loadingIndex() { return g_async ? g_async->index : -1; }

void SceneManager::AddUnloadHook(std::function<void(int)> hook) { UnloadHooks().push_back(std::move(hook)); }

void SceneManager::ProcessPending() {
    if (!g_unloads.empty()) {
        // Taken out first, so an unload requested by a hook during the loop goes into the emptied
        // list and waits for the next call.
        auto unloads = std::move(g_unloads);
        g_unloads.clear();
        for (auto& [index, op] : unloads) {
            if (LoadOnItsWay() && index == g_active) {
                g_unloadsAtSwitch.push_back(op);
                continue;
            }
            DestroyScenes({index});
            if (g_active == index) g_active = -1;
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
    if (g_pendingLoad) {
        int index = *g_pendingLoad;
        // Both requests are cleared before the switch, so a load asked for by the new scene's
        // builder is kept. A pending LoadScene beats an asynchronous load, whichever was asked for
        // first.
        g_pendingLoad.reset();
        g_async.reset();
        Switch(index, false);
        return;
    }
    if (!g_async) return;
    Loading& l = *g_async;
    const SceneInfo& info = Registry().at(l.index);
    // With 4 steps, progress reads 0.225, 0.45, 0.675 and 0.9 after four calls, and the fifth can
    // switch. With none, the first call sets 0.9 and the second can switch.
    size_t steps = info.prepare.size();
    if (l.stepsDone < steps) {
        // One slow step a frame, so the running scene keeps drawing and the bar tells the truth.
        if (info.prepare[l.stepsDone]) info.prepare[l.stepsDone]();
        ++l.stepsDone;
    } else if (l.op->allowSceneActivation && l.op->progress >= 0.9f - 1e-6f) {
        // Copied out because `l` refers into g_async, which is emptied before Switch; for the same
        // reason this branch must return without touching `l` again.
        auto op = l.op;
        int index = l.index;
        g_async.reset();
        Switch(index, true);
        op->progress = 1.0f;
        op->isDone = true;
        return;
    }
    // A scene with nothing to prepare is ready after its first frame.
    l.op->progress = l.stepsDone >= steps ? 0.9f : 0.9f * (static_cast<float>(l.stepsDone) / static_cast<float>(steps));
}

void SceneManager::Reset() {
    // Waits for running steps first. Registered scenes, unload hooks and the load count survive a
    // reset.
    Background().Join();
    g_active = -1;
    g_pendingLoad.reset();
    g_async.reset();
    g_unloads.clear();
    g_unloadsAtSwitch.clear();
}

}  // namespace rs
