#pragma once
// Device settings the game sets and the host applies: screen sleep and graphics quality.
namespace rs {

struct Screen {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    // Seconds of no input before the screen may sleep, or NeverSleep / SystemSetting.
    static inline int sleepTimeout = SystemSetting;
};

struct QualitySettings {
    static constexpr int kLevels = 3;  // 0 low, 1 medium, 2 high
    static int GetQualityLevel() { return level_; }
    // Clamped into [0, kLevels - 1].
    static void SetQualityLevel(int level) { level_ = level < 0 ? 0 : (level >= kLevels ? kLevels - 1 : level); }

private:
    static inline int level_ = 2;
};

}  // namespace rs

namespace rs {
// Size of the drawing surface in pixels; the host keeps it current (headless: 1920x1080).
struct ScreenSize {
    static inline int width = 1920;
    static inline int height = 1080;
};
}  // namespace rs
