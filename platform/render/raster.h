#pragma once
// Drawing icons and UI shapes into a Texture by code, with anti-aliased edges (each pixel is
// covered by the share of the shape that falls on it, worked out from the distance to its edge).
// Coordinates are pixels, y up, (0, 0) the bottom-left corner of the bottom-left pixel; colours
// are blended over what is already there.
#include <vector>

#include "platform/math/math.h"
#include "platform/math/rect.h"
#include "platform/render/texture.h"

namespace rs {

class Raster {
public:
    explicit Raster(Texture& target) : t_(target) {}

    void Clear(Color c) { t_.Fill(c); }
    void FillCircle(Vec2 centre, float radius, Color c);
    // A ring of `width` centred on `radius`.
    void StrokeCircle(Vec2 centre, float radius, float width, Color c);
    void FillRect(Rect r, Color c);
    void FillRoundedRect(Rect r, float cornerRadius, Color c);
    void StrokeRoundedRect(Rect r, float cornerRadius, float width, Color c);
    // A line with round caps.
    void Line(Vec2 a, Vec2 b, float width, Color c);
    // A connected line through `points` (round joins).
    void Polyline(const std::vector<Vec2>& points, float width, Color c);
    // Any simple or self-crossing polygon (even-odd rule).
    void FillPolygon(const std::vector<Vec2>& points, Color c);
    // A vertical gradient over `r`, `bottom` to `top`.
    void FillGradient(Rect r, Color bottom, Color top);

    // Signed distance of `p` to a shape: negative inside.
    static float CircleDistance(Vec2 p, Vec2 centre, float radius);
    static float RoundedRectDistance(Vec2 p, Rect r, float radius);
    static float SegmentDistance(Vec2 p, Vec2 a, Vec2 b);
    static float PolygonDistance(Vec2 p, const std::vector<Vec2>& pts);

private:
    // Blends `c` over every pixel of `bounds` by the coverage that `distance` gives it.
    template <class F>
    void Cover(Rect bounds, Color c, F distance);
    void Blend(int x, int y, Color c, float coverage);
    Texture& t_;
};

}  // namespace rs
