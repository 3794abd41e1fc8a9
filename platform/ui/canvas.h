#pragma once
// The root of a user-interface tree. Its rectangle is the whole window measured in reference
// pixels: the window is scaled from a 1920x1080 reference by matching width and height halfway
// (scale = (w/1920)^(1-m) * (h/1080)^m, m = matchWidthOrHeight), so a 1280x720 window sees the
// same 1920x1080 canvas and a 4:3 window a taller, narrower one. Canvases draw in ascending
// sortingOrder (equal orders in the order they were enabled); later ones are on top and take
// presses first. A Canvas below another Canvas is only a plain element of the outer tree.
//
// A world-space canvas lies in the 3D scene (patience bars above cars): its rectangle comes from
// its own RectTransform (sizeDelta, pivot) in the plane z = 0 of its transform, it is drawn
// through Camera::main() under every screen canvas, and it takes no presses.
//
// Enabling the first canvas installs the UI service (see platform/ui/ui.h).
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/ui/rect_transform.h"

namespace rs {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1920, 1080};

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vec2 referenceResolution = kReferenceResolution;
    float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 height

    // Screen pixels per canvas unit for the current window (ScreenSize).
    float scaleFactor() const;
    // The canvas rectangle in its own units: (0, 0, width, height) on screen; for a world-space
    // canvas its RectTransform's rectangle around the pivot.
    Rect rect() const;
    // Screen pixels (bottom-left origin) to canvas units and back. For a world-space canvas
    // these go through Camera::main() (and return the point unchanged without a camera).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    // False when a Canvas sits above this one (then it is a plain element).
    bool isRootCanvas() const;

    // Scale factor of the common scaler for a window of w x h pixels.
    static float ScaleFactorFor(float w, float h, Vec2 reference = kReferenceResolution, float match = 0.5f);
    // Enabled root canvases in draw order (bottom first): world-space ones, then screen ones.
    static std::vector<Canvas*> RootCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned long long enableSeq_ = 0;
};

// A new object with a RectTransform under `parent` (a UI element), or a root when null.
GameObject* NewUiObject(std::string name, Transform* parent = nullptr);
// A new root object with a Canvas (and its RectTransform) at `sortingOrder`.
Canvas* NewCanvas(std::string name, int sortingOrder = 0);

}  // namespace rs
