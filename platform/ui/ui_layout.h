#pragma once
// Between the parts of the UI service: walking canvases top-down with frames and clips.
#include <functional>

#include "platform/ui/rect_transform.h"

namespace rs {

class Canvas;

// The frame of `child` (an object below a canvas) given its parent's frame.
UiFrame ChildFrame(const GameObject* child, const UiFrame& parentFrame);

// One object met while walking a canvas, parents before children, later siblings later.
struct UiVisit {
    GameObject* object;
    UiFrame frame;
    bool clipped;  // `clip` (canvas units) limits drawing and presses
    Rect clip;
};

// Walks the active objects under root canvas `canvas`. `pre` runs before an object's
// children, `post` (optional) after them.
void WalkCanvas(Canvas* canvas, const std::function<void(const UiVisit&)>& pre,
                const std::function<void(const UiVisit&)>& post = {});

}  // namespace rs
