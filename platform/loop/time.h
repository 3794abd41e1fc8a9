#pragma once
// Frame time. Scaled time (deltaTime, time) stops when timeScale is 0; real time does not.
// The loop writes these once per frame; the game only reads them, except timeScale.
namespace rs {

struct Time {
    // Scaled seconds of the current frame and since start.
    static inline float deltaTime = 0.0f;
    static inline float time = 0.0f;
    // Real seconds of the current frame and since start (unaffected by timeScale).
    static inline float unscaledDeltaTime = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    // 1 is normal speed, 0 halts everything that runs in scaled time. Negative values read as 0.
    static inline float timeScale = 1.0f;
    // A longer real frame than this is cut to it, so one stall does not teleport the world.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    // Frames started since the loop began (the first frame is 1).
    static inline long long frameCount = 0;
    // The same clocks without float rounding drift; routines and animations compare these.
    static inline double timeExact = 0.0;
    static inline double realtimeExact = 0.0;

    static void Reset() {
        deltaTime = time = unscaledDeltaTime = unscaledTime = realtimeSinceStartup = 0.0f;
        timeScale = 1.0f;
        frameCount = 0;
        timeExact = realtimeExact = 0.0;
    }
};

}  // namespace rs
