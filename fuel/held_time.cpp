#include "fuel/held_time.h"

#include <cmath>

namespace game {
namespace {

// Seconds of `frames` frames of `step`: frames / n when the step is the float nearest to 1/n,
// which is exact whenever the frames make whole seconds (or any other value a double holds).
double RunSeconds(float step, long long frames) {
    if (frames == 0 || !(step > 0.0f)) return 0.0;
    double n = std::round(1.0 / static_cast<double>(step));
    if (n >= 1.0 && n <= 1e6 && static_cast<float>(1.0 / n) == step) return static_cast<double>(frames) / n;
    return static_cast<double>(frames) * static_cast<double>(step);
}

}  // namespace

void HeldTime::Add(float frameSeconds) {
    if (!(frameSeconds > 0.0f)) return;  // a paused frame (and NaN) holds nothing
    if (frameSeconds != step_) {
        settled_ += RunSeconds(step_, frames_);
        step_ = frameSeconds;
        frames_ = 0;
    }
    ++frames_;
}

double HeldTime::seconds() const { return settled_ + RunSeconds(step_, frames_); }

}  // namespace game
