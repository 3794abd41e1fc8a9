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

// A scene load after the first frame, as a player feels it: the frames from the one that asked
// for it to the one that switched, and the slowest of them (--verbose prints it once the new
// scene is in).
class LoadTimes {
public:
    // After every frame: whether a load is on its way, the scene manager's load count, the
    // active scene and how long the frame took. The line to print when the frame switched
    // scenes ("scene 1 in after 271 frames of loading: slowest frame 31 ms, the switch 24 ms"),
    // and after the frame that follows, the new scene's first picture ("scene 1's first frame
    // 40 ms"), else empty.
    std::string AfterFrame(bool loading, unsigned long loads, int scene, double frameMs);

private:
    int switched_ = -1;  // the scene that came in the frame before, for its first frame's line
    unsigned long loads_ = 0;
    bool started_ = false;  // the first frame has been seen
    int frames_ = 0;        // frames of the load on its way so far
    double slowest_ = 0;
};

}  // namespace app
