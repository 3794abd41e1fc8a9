#pragma once
// How long the way to the first frame took, phase by phase (--verbose prints it as one line).
// The clock starts when the program is loaded; Begin() closes what went before the phases
// (options, saved progress, services), and each Mark() gives its phase the time since the mark
// before it, so the parts add up to the whole.
#include <string>

namespace app {

class StartupTimes {
public:
    enum Phase { Window, Renderer, Scene, FirstFrame, kPhaseCount };

    void Begin();
    void Mark(Phase phase);
    // Marks the first frame and returns true the first time only.
    bool MarkFirstFrame();
    // "start-up 212 ms to the first frame: window 31 ms, renderer 12 ms, scene 120 ms, first
    // frame 44 ms, before them 5 ms"; a phase never marked (no window headless) reads "-".
    std::string Line() const;

private:
    double last_ = 0;  // ms since program start of the last mark
    double before_ = 0;
    double ms_[kPhaseCount] = {-1, -1, -1, -1};
    bool first_ = false;
};

}  // namespace app
