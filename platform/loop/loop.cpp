/*
 * Advances the clocks first, then runs the phase hooks between the world's and the routines'
 * passes in a fixed order, so every pass of a frame reads the same times. Hooks live in one list
 * kept sorted by slot, and each phase runs its share of it. Resetting clears state but leaves that
 * list installed.
 */
#include "platform/loop/loop.h"

#include <algorithm>
#include <vector>

#include "platform/loop/routine.h"
#include "platform/loop/scene.h"
#include "platform/loop/time.h"
#include "platform/math/random.h"
#include "platform/object/world.h"

namespace rs {
namespace {
struct HookEntry {
    int id;
    Slot slot;
    Loop::Hook fn;
};
std::vector<HookEntry>& Hooks() {
    static std::vector<HookEntry> h;
    return h;
}
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> h;
    return h;
}
int g_nextHook = 1;
bool g_inFrame = false;

void RunPhase(Phase phase) {
    // Copy: a hook may add or remove hooks.
    std::vector<Loop::Hook> run;
    // A hook removed during its own phase still runs this time, and one added waits for the
    // phase's next run.
    for (auto& h : Hooks())
        if (PhaseOf(h.slot) == phase) run.push_back(h.fn);
    for (auto& fn : run) fn();
}
}  // namespace

int Loop::AddHook(Slot slot, Hook hook) {
    int id = g_nextHook++;
    auto& hooks = Hooks();
    hooks.push_back({id, slot, std::move(hook)});
    std::stable_sort(hooks.begin(), hooks.end(), [](auto& a, auto& b) { return a.slot < b.slot; });
    return id;
}

void Loop::RemoveHook(int id) {
    auto& hooks = Hooks();
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](auto& h) { return h.id == id; }), hooks.end());
}

void Loop::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

bool Loop::inFrame() { return g_inFrame; }

void Loop::Frame(float realDelta) {
    g_inFrame = true;
    if (!(realDelta >= 0.0f)) realDelta = 0.0f;  // also catches NaN
    // Only the game clocks are capped: with a maximum of 0.1 and a scale of 2, a 0.5 s frame gives
    // deltaTime 0.2 but realDeltaTime 0.5.
    float dt = std::min(realDelta, Time::maximumDeltaTime);
    float scale = Time::timeScale > 0.0f ? Time::timeScale : 0.0f;
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::realDeltaTime = realDelta;
    Time::deltaTime = dt * scale;
    Time::timeExact += static_cast<double>(dt) * scale;
    Time::time = static_cast<float>(Time::timeExact);
    Time::unscaledTime += dt;
    Time::realtimeExact += realDelta;
    Time::realtimeSinceStartup = static_cast<float>(Time::realtimeExact);

    World& world = World::Get();
    RunPhase(Phase::Input);
    RunPhase(Phase::Physics);
    world.UpdatePass();
    routines::RunFramePass();
    routines::RunInvokes();
    RunPhase(Phase::Animation);
    world.LateUpdatePass();
    RunPhase(Phase::Draw);
    routines::RunEndOfFramePass();
    world.FlushDestroyed();
    // Cleared before the scene switch, so inFrame() already reads false there and in the Output
    // hooks.
    g_inFrame = false;
    SceneManager::ProcessPending();
    RunPhase(Phase::Output);
}

void Loop::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

void Loop::RunSeconds(float seconds, float dt) {
    if (dt <= 0) return;
    // The slack absorbs rounding: ten frames of 0.7f sum to just under 7, and without it an
    // eleventh would run.
    double end = Time::realtimeExact + seconds - 1e-6;
    while (Time::realtimeExact < end) Frame(dt);
}

void Loop::Reset() {
    World::Get().Reset();
    routines::Reset();
    SceneManager::Reset();
    for (auto& h : ResetHooks()) h();
    // Clocks and seed come last, so time or random numbers used by the reset hooks don't carry
    // over.
    Time::Reset();
    Random::InitState(Random::kStartSeed);
}

}  // namespace rs
