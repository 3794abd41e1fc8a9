/*
 * Carries actions from any thread to the main thread and publishes the frame number and real clock
 * for other threads to read. Once a frame RunPending takes the queue and moves the clock, lets the
 * sync hooks wait for their services when in lockstep, then runs what it took. The queue has a
 * lock and the clock values are atomic, but the hooks and the lockstep flag are plain and belong
 * to the main thread.
 */
#include "platform/services/main_thread.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/loop/loop.h"
#include "platform/loop/time.h"

namespace rs {
namespace {
struct State {
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
    std::atomic<long long> frame{0};
    std::atomic<double> realtime{0.0};
    std::atomic<unsigned> generation{1};
    std::thread::id main;
    bool installed = false;
    bool lockstep = true;
    std::vector<std::function<void()>> syncHooks;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void MainThreadExecutor::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    s.main = std::this_thread::get_id();
    Loop::AddHook(Slot::Executor, RunPending);
    Loop::AddResetHook(Reset);
}

long long MainThreadExecutor::ExecuteInUpdate(std::function<void()> action) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (action) s.queue.push_back(std::move(action));
    // With frame 41 published this returns 42, the frame whose RunPending will take the action. An
    // empty action queues nothing but still gets the number.
    return s.frame.load() + 1;
}

void MainThreadExecutor::RunPending() {
    State& s = S();
    std::vector<std::function<void()>> run;
    {
        // The clock moves and the queue is taken under one lock, so an action queued from another
        // thread runs in exactly the frame ExecuteInUpdate named.
        std::lock_guard lock(s.mutex);
        run.swap(s.queue);
        s.frame.store(Time::frameCount);
        s.realtime.store(Time::realtimeExact);
    }
    // Reports handed over now are queued for the next frame, as ExecuteInUpdate promises.
    if (s.lockstep)
        for (auto& hook : s.syncHooks) hook();
    // Runs without the lock, so an action can queue another. The list is local: a Reset called by
    // one action does not stop the rest.
    for (auto& action : run) action();
}

size_t MainThreadExecutor::pending() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.queue.size();
}

std::thread::id MainThreadExecutor::mainThread() { return S().main; }
long long MainThreadExecutor::frame() { return S().frame.load(); }
double MainThreadExecutor::realtime() { return S().realtime.load(); }
unsigned MainThreadExecutor::generation() { return S().generation.load(); }

void MainThreadExecutor::SetLockstep(bool on) { S().lockstep = on; }
bool MainThreadExecutor::lockstep() { return S().lockstep; }
void MainThreadExecutor::AddSyncHook(std::function<void()> hook) { S().syncHooks.push_back(std::move(hook)); }

// The sync hooks and lockstep setting stay. Since the clock returns to 0, a service holding
// reports stamped with old times must drop them itself, as AdClient::Reset does.
void MainThreadExecutor::Reset() {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.queue.clear();
        s.generation.fetch_add(1);
        s.frame.store(0);
        s.realtime.store(0.0);
    }
}

}  // namespace rs
