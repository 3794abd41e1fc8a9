#include "platform/loop/scene.h"

#include <map>
#include <optional>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"

namespace rs {
namespace {
struct SceneInfo {
    std::string name;
    SceneManager::Builder builder;
};
std::map<int, SceneInfo>& Registry() {
    static std::map<int, SceneInfo> r;
    return r;
}
int g_active = -1;
std::optional<int> g_pendingLoad;
std::shared_ptr<AsyncOperation> g_asyncOp;
int g_asyncIndex = -1;
std::vector<std::pair<int, std::shared_ptr<AsyncOperation>>> g_unloads;

void Switch(int index) {
    World& w = World::Get();
    // Replace every loaded scene (all objects not kept across loads).
    std::vector<int> scenes;
    for (auto& o : w.objectsForLookup())
        if (o->alive() && o->scene() >= 0) scenes.push_back(o->scene());
    for (int s : scenes) w.DestroyScene(s);
    w.FlushDestroyed();
    g_active = index;
    w.currentScene = index;
    const SceneInfo& info = Registry().at(index);
    BuildScope scope;
    if (info.builder) info.builder();
}
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    Registry()[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) { return Registry().count(buildIndex) > 0; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }

void SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        LogError("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    if (Loop::inFrame()) {
        g_pendingLoad = buildIndex;
    } else {
        Switch(buildIndex);
    }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(buildIndex)) {
        LogError("no scene with build index " + std::to_string(buildIndex));
        return op;  // never completes, like a load that cannot start
    }
    g_asyncOp = op;
    g_asyncIndex = buildIndex;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    g_unloads.emplace_back(buildIndex, op);
    if (!Loop::inFrame()) ProcessPending();
    return op;
}

int SceneManager::GetActiveSceneIndex() { return g_active; }
std::string SceneManager::GetActiveSceneName() {
    auto it = Registry().find(g_active);
    return it == Registry().end() ? std::string() : it->second.name;
}

void SceneManager::ProcessPending() {
    if (!g_unloads.empty()) {
        auto unloads = std::move(g_unloads);
        g_unloads.clear();
        for (auto& [index, op] : unloads) {
            World::Get().DestroyScene(index);
            World::Get().FlushDestroyed();
            if (g_active == index) g_active = -1;
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
    if (g_pendingLoad) {
        int index = *g_pendingLoad;
        g_pendingLoad.reset();
        Switch(index);
        return;
    }
    if (g_asyncOp) {
        // Loading itself is instant here; the climb spreads it over a few frames so that a
        // progress bar has something to show, then it waits at 0.9 for permission.
        if (g_asyncOp->progress < 0.9f) {
            g_asyncOp->progress = std::min(0.9f, g_asyncOp->progress + 0.3f);
        } else if (g_asyncOp->allowSceneActivation) {
            auto op = g_asyncOp;
            g_asyncOp.reset();
            Switch(g_asyncIndex);
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
}

void SceneManager::Reset() {
    g_active = -1;
    g_pendingLoad.reset();
    g_asyncOp.reset();
    g_unloads.clear();
}

}  // namespace rs
