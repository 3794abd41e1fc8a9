#pragma once
// The main-thread executor: any thread hands it an action, and the loop runs that action on the
// main thread during the next frame (in the frame's executor phase, before Update). Services that
// report from threads of their own (the advertising client, the web opener) reach the game only
// through here, so game code never runs off the main thread.
#include <cstddef>
#include <functional>
#include <thread>

namespace rs {

class MainThreadExecutor {
public:
    // Installs the per-frame hook at Slot::Executor (after presses reach the interface, before
    // Update) and the reset hook (idempotent; main thread).
    static void Install();
    // Queues `action` for the next frame and returns that frame's number. Safe from any thread.
    // An action queued while the executor phase runs waits for the frame after.
    static long long ExecuteInUpdate(std::function<void()> action);
    // Runs every action queued before this call, in the order they were queued (the loop's hook).
    static void RunPending();
    // Actions waiting for the next frame.
    static size_t pending();
    // The thread that runs the loop (the one that called Install).
    static std::thread::id mainThread();
    // The loop's frame count and real clock as the last executor phase saw them; readable from
    // any thread (services time their reports by the game's clock, so headless runs at any speed
    // see the same delays in game seconds).
    static long long frame();
    static double realtime();
    // Lockstep (the default, and what fixed-step runs use): each executor phase first lets the
    // services' threads hand over every report already due by the new clock, so a headless run
    // gets its reports in the same frames however fast or slow the machine is. A game in a window
    // turns it off and takes reports whenever they come.
    static void SetLockstep(bool on);
    static bool lockstep();
    // Called in each executor phase while in lockstep, after the clock has moved (services wait
    // there for their own threads, briefly).
    static void AddSyncHook(std::function<void()> hook);
    // Drops queued actions (loop reset); bumps the generation so late reports are ignored.
    static void Reset();
    static unsigned generation();
};

}  // namespace rs
