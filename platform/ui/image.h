#pragma once
// A picture or a plain coloured rectangle: the sprite (a part of a texture, see
// platform/render/sprite.h) multiplied by `color`; without a sprite, just `color`.
// Type Filled shows only `fillAmount` of it (bars, timers): horizontally from the left (origin 0)
// or right (1), vertically from the bottom (0) or top (1), or radially over 360 degrees from the
// bottom (origin 0), right (1), top (2) or left (3), clockwise unless fillClockwise is off.
// fillAmount is kept within 0..1 (a bar fed 1.15 reads back 1). Sliced draws a nine-sliced
// sprite with fixed corners.
#include <vector>

#include "platform/render/sprite.h"
#include "platform/math/rect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_mesh.h"

namespace rs {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;  // Simple and Filled: fit the sprite's shape inside the rect

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Shows `s` (null: plain colour).
    void SetSprite(SpritePtr s) { sprite = std::move(s); }

    void PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) override;

private:
    float fillAmount_ = 1.0f;
};

// Triangles (three corners each) covering the part of `r` that a fill of `amount` shows, with
// texture coordinates mapped linearly from `uv` over `r`. Empty at 0; the whole of `r` at 1.
std::vector<UiDrawVertex> FillGeometry(const Rect& r, const Rect& uv, FillMethod method, int origin, bool clockwise,
                                       float amount);

}  // namespace rs
