#pragma once
// Frame time. Scaled time (deltaTime, time) stops when timeScale is 0; real time does not.
// The loop writes these once per frame; the game only reads them, except timeScale and the
// pauses held by name.
#include <set>
#include <string>

namespace rs {

struct Time {
    // Scaled seconds of the current frame and since start.
    static inline float deltaTime = 0.0f;
    static inline float time = 0.0f;
    // Real seconds of the current frame and since start (unaffected by timeScale).
    static inline float unscaledDeltaTime = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    // The real seconds the current frame was given, before the cut to maximumDeltaTime.
    static inline float realDeltaTime = 0.0f;
    // 1 is normal speed, 0 halts everything that runs in scaled time. Negative values read as 0.
    static inline float timeScale = 1.0f;
    // A longer real frame than this is cut to it, so one stall does not teleport the world.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    // Frames started since the loop began (the first frame is 1).
    static inline long long frameCount = 0;
    // The same clocks without float rounding drift; routines and animations compare these.
    static inline double timeExact = 0.0;
    static inline double realtimeExact = 0.0;

    // Pauses held by name ("settings", "interstitial", "rewarded"): scaled time stands still while
    // any is held. Letting one go sets timeScale back to 1 only when no other is held, so one
    // part of the game resuming (a failed ad load, a closed panel) never undoes another's pause.
    static void HoldPause(const std::string& who) {
        pauseHolders.insert(who);
        timeScale = 0.0f;
    }
    static void ReleasePause(const std::string& who) {
        pauseHolders.erase(who);
        if (pauseHolders.empty()) timeScale = 1.0f;
    }
    // Every pause let go at once (a new scene's start), time running again.
    static void ReleaseAllPauses() {
        pauseHolders.clear();
        timeScale = 1.0f;
    }
    static bool PauseHeld(const std::string& who) { return pauseHolders.count(who) != 0; }
    static inline std::set<std::string> pauseHolders;

    static void Reset() {
        deltaTime = time = unscaledDeltaTime = unscaledTime = realtimeSinceStartup = realDeltaTime = 0.0f;
        timeScale = 1.0f;
        pauseHolders.clear();
        frameCount = 0;
        timeExact = realtimeExact = 0.0;
    }
};

}  // namespace rs
