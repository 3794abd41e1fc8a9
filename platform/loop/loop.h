#pragma once
// The frame. One call of Loop::Frame runs, in order:
//   1. Input hooks (keys and pointer sampled)
//   2. Physics hooks (bodies moved, trigger and collision events sent)
//   3. Start for newly enabled components, then Update on every active one
//   4. routines waiting for the next frame, a time or a condition; then delayed calls
//   5. Animation hooks (value animations, animators, particles), then LateUpdate
//   6. Draw hooks (nothing is drawn in headless mode)
//   7. routines waiting for the end of the frame; deferred destroys; a requested scene switch
//   8. Output hooks (the sound advanced, the frame's saved writes handed to the store)
// Engine services plug into their slot with AddHook; the loop knows nothing about them.
// platform/engine/engine_services.h installs every one of them.
#include <functional>

namespace rs {

enum class Phase { Input, Physics, Animation, Draw, Output };

// Every engine service's place in the frame, in running order: slots run top to bottom, each
// inside the phase it is listed under. A new service takes a new named slot here, so the whole
// order reads in one place and never depends on which service happened to be used first.
enum class Slot {
    // Phase::Input
    InputLatch,  // keys and pointers latched: everything after reads this frame's state
    UiInput,     // pointer presses, drags and releases handed to the interface controls
    Executor,    // actions other threads (advertising, analytics, web opener) left for this one
    // Phase::Physics
    Physics,     // bodies moved, trigger and collision events sent
    Navigation,  // agents steered on the nav mesh, from where the bodies now stand
    // Phase::Animation
    Tweens,     // value animations
    Animators,  // animator clips, after tweens
    Particles,  // particle systems, after both, so effects emit from where their parts now are
    // Phase::Draw
    Paint,  // painted texture tiles uploaded and new painted shares counted, before the draw
    Draw,   // the 3D scene, then the interface, presented
    // Phase::Output, after a requested scene switch, so a new scene's first writes wait a frame
    Audio,        // the sound device advanced by the frame's real time (a pulling device ignores it)
    StoreCommit,  // the frame's saved writes handed to the store's thread (waited for after a load)
};

// The phase a slot runs in.
constexpr Phase PhaseOf(Slot slot) {
    if (slot <= Slot::Executor) return Phase::Input;
    if (slot <= Slot::Navigation) return Phase::Physics;
    if (slot <= Slot::Particles) return Phase::Animation;
    if (slot <= Slot::Draw) return Phase::Draw;
    return Phase::Output;
}

class Loop {
public:
    using Hook = std::function<void()>;
    // Runs `hook` every frame in `slot`. One service a slot: hooks sharing a slot run in the
    // order they were added. Returns an id for RemoveHook.
    static int AddHook(Slot slot, Hook hook);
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
    // Empties the world, routines, scenes and clocks and reseeds Random (tests, shutdown), so
    // what runs next starts as a fresh process would. Hooks stay installed.
    static void Reset();
    // True while Frame() is running.
    static bool inFrame();
};

}  // namespace rs
