#pragma once
// Device settings the game sets and the host applies: screen sleep and graphics quality.
namespace rs {

struct Screen {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    // Seconds of no input before the screen may sleep, or NeverSleep / SystemSetting.
    static inline int sleepTimeout = SystemSetting;
    // The game asks for the whole screen; the host's window follows (and F11 writes it back).
    static inline bool fullScreen = false;
};

struct QualitySettings {
    static constexpr int kLevels = 3;  // 0 low, 1 medium, 2 high
    static int GetQualityLevel() { return level_; }
    // Clamped into [0, kLevels - 1]. Ignored while a level is pinned.
    static void SetQualityLevel(int level) {
        if (!pinned_) level_ = Clamp(level);
    }
    // A level the player asked for when starting the game (the command line) holds for the whole
    // run: the game's own choice is still stored, and applies on a run without one.
    static void Pin(int level) {
        level_ = Clamp(level);
        pinned_ = true;
    }
    static void Unpin() { pinned_ = false; }
    static bool pinned() { return pinned_; }

private:
    static int Clamp(int level) { return level < 0 ? 0 : (level >= kLevels ? kLevels - 1 : level); }
    static inline int level_ = 2;
    static inline bool pinned_ = false;
};

}  // namespace rs

namespace rs {
// Size of the drawing surface in pixels; the host keeps it current (headless: 1920x1080).
struct ScreenSize {
    static inline int width = 1920;
    static inline int height = 1080;
};
}  // namespace rs
