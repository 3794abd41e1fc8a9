/*
 * Times the way to the first frame and the scene loads after it, and words both as lines to print.
 * The start-up phases share one running mark, so Begin has to come before the first Mark, or the
 * time before the phases lands in the first of them. Later loads are followed frame by frame, a
 * changed load count showing the switch.
 */
#include "app/startup_times.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace app {
namespace {
// Set while the program's globals are made, before main runs.
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();

double MsSinceProgramStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_programStart).count();
}

std::string Ms(double ms) {
    if (ms < 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f ms", ms);
    return buf;
}
}  // namespace

void StartupTimes::Begin() {
    last_ = MsSinceProgramStart();
    before_ = last_;
}

void StartupTimes::Mark(Phase phase) {
    double now = MsSinceProgramStart();
    // A first mark lifts the phase from -1 to 0 before adding; repeated marks add up, so 10 ms and
    // then 5 ms give 15.
    ms_[phase] = (ms_[phase] < 0 ? 0 : ms_[phase]) + (now - last_);
    last_ = now;
}

bool StartupTimes::MarkFirstFrame() {
    if (first_) return false;
    first_ = true;
    Mark(FirstFrame);
    return true;
}

std::string StartupTimes::Line() const {
    return "start-up " + Ms(last_) + " to the first frame: window " + Ms(ms_[Window]) + ", renderer " +
           Ms(ms_[Renderer]) + ", scene " + Ms(ms_[Scene]) + ", first frame " + Ms(ms_[FirstFrame]) +
           ", before them " + Ms(before_);
}

std::string LoadTimes::AfterFrame(bool loading, unsigned long loads, int scene, double frameMs) {
    if (!started_) {
        // The first call only takes the count as a baseline, so loads before it go unreported.
        started_ = true;
        loads_ = loads;
        return {};
    }
    // A second switch in the very next frame skips this branch, and its own line replaces the
    // first-frame one.
    if (loads == loads_ && switched_ >= 0) {
        const int scene = switched_;
        switched_ = -1;
        if (loading) {
            ++frames_;
            slowest_ = std::max(slowest_, frameMs);
        }
        return "scene " + std::to_string(scene) + "'s first frame " + Ms(frameMs);
    }
    if (loads == loads_) {
        if (loading) {
            ++frames_;
            slowest_ = std::max(slowest_, frameMs);
        } else {
            frames_ = 0;
            slowest_ = 0;
        }
        return {};
    }
    loads_ = loads;
    // The switching frame counts too: 270 loading frames before it read as 271.
    const int frames = frames_ + 1;
    const double slowest = std::max(slowest_, frameMs);
    frames_ = 0;
    slowest_ = 0;
    switched_ = scene;
    return "scene " + std::to_string(scene) + " in after " + std::to_string(frames) +
           (frames == 1 ? " frame" : " frames") + " of loading: slowest frame " + Ms(slowest) + ", the switch " +
           Ms(frameMs);
}

}  // namespace app
