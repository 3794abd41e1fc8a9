#pragma once
// The frame. One call of Loop::Frame runs, in order:
//   1. Input hooks (keys and pointer sampled)
//   2. Physics hooks (bodies moved, trigger and collision events sent)
//   3. Start for newly enabled components, then Update on every active one
//   4. routines waiting for the next frame, a time or a condition; then delayed calls
//   5. Animation hooks (value animations, animators, particles), then LateUpdate
//   6. Draw hooks (none in headless mode)
//   7. routines waiting for the end of the frame; deferred destroys; a requested scene switch
// Engine services plug into their phase with AddHook; the loop knows nothing about them.
#include <functional>

namespace rs {

enum class Phase { Input, Physics, Animation, Draw };

class Loop {
public:
    using Hook = std::function<void()>;
    // Runs `hook` every frame in `phase`; lower `order` runs first. Returns an id for RemoveHook.
    static int AddHook(Phase phase, Hook hook, int order = 0);
    static void RemoveHook(int id);
    // Called by Reset(), after the world has been emptied (services clear their own state).
    static void AddResetHook(std::function<void()> hook);

    // Runs one frame that took `realDelta` seconds of wall time. Scaled time advances by
    // min(realDelta, Time::maximumDeltaTime) * Time::timeScale.
    static void Frame(float realDelta);
    // Runs `frames` frames of `dt` each.
    static void Run(int frames, float dt);
    // Runs frames of `dt` until `seconds` of real time have passed.
    static void RunSeconds(float seconds, float dt);
    // Empties the world, routines, scenes and clocks (tests, shutdown). Hooks stay installed.
    static void Reset();
    // True while Frame() is running.
    static bool inFrame();
};

}  // namespace rs
