#pragma once
// The loading bar, and the progress-smoothed scene load behind it: the bar moves toward the
// engine's progress by at most 0.2 a second of game time, and the new scene may activate once the
// bar stands at 0.9, so a load through here never takes less than 4.5 s and the bar never jumps.
// Game time: while the time scale is 0 the bar stands still and the scene never switches.
#include <string>

#include "platform/loop/routine.h"
#include "platform/object/component.h"

namespace rs {
class Image;
class GameObject;
}  // namespace rs

class LoadingPanel : public rs::Component {
public:
    rs::Ref<rs::Image> loadingFiller;      // the bar; fill 0..1
    rs::Ref<rs::GameObject> loadingPanel;  // the overlay; whoever starts a load shows it

    // For a scene control: starts LoadScene_Corotine(index).
    void LoadScene(int index);
    // The smoothed load with the bar.
    rs::Routine LoadScene_Corotine(int index);
    // For a scene control: opens `link` in the system's browser.
    void OpenURL(std::string link);

    // The smoothed load itself; `filler` may be null (the load without a bar).
    static rs::Routine SmoothedLoad(int index, rs::Ref<rs::Image> filler);
    // The smoothed progress of the load on its way (0 when none), for probes.
    static inline float smoothedProgress = 0.0f;
};
