/*
 * Each shape is reduced to a bounding box and a signed distance to its edge, which Cover turns
 * into a coverage between 0 and 1 for each pixel near the shape. Blend then composites one pixel
 * over the texture, so the order of the draw calls is the order of the layers. FillGradient has no
 * distance function and blends whole pixels directly. The texture is touched once after a shape's
 * pixels are written, not once a pixel.
 */
#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>

namespace rs {

float Raster::CircleDistance(Vec2 p, Vec2 c, float r) { return (p - c).Length() - r; }

// The point is folded into one quadrant around the centre, and q is measured from the centre of
// the corner's arc. For a 10 x 6 rectangle with radius 2 the middle gives q = (-3, -1), so the
// distance is 0 - 1 - 2 = -3, the way to the nearest side.
float Raster::RoundedRectDistance(Vec2 p, Rect r, float radius) {
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    Vec2 half{r.width * 0.5f, r.height * 0.5f};
    Vec2 q{std::fabs(p.x - (r.x + half.x)) - half.x + radius, std::fabs(p.y - (r.y + half.y)) - half.y + radius};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Raster::SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // The limits keep the nearest point between the two ends, which is what rounds the caps; a
    // segment of no length takes t = 0 and measures to `a`.
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).Length();
}

float Raster::PolygonDistance(Vec2 p, const std::vector<Vec2>& pts) {
    if (pts.size() < 3) return 1e9f;
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
        const Vec2 &a = pts[i], &b = pts[j];
        // Even-odd test: each edge crossed to the right of p flips the flag. A horizontal edge
        // fails the first comparison, so the division by b.y - a.y cannot be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -d : d;
}

void Raster::Blend(int x, int y, Color c, float coverage) {
    if (coverage <= 0 || x < 0 || y < 0 || x >= t_.width || y >= t_.height) return;
    float a = c.a * std::min(coverage, 1.0f);
    Color d = t_.GetPixel(x, y);
    // Source-over with straight alpha. Half-covered opaque white over a clear pixel gives outA =
    // 0.5 and r = 0.5 / 0.5 = 1, so soft edges keep their colour instead of darkening.
    float outA = a + d.a * (1 - a);
    Color out{0, 0, 0, outA};
    if (outA > 1e-6f) {
        out.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        out.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        out.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    }
    t_.SetPixel(x, y, out);
}

template <class F>
void Raster::Cover(Rect b, Color c, F distance) {
    // One pixel of room on each side takes in the soft edge; a box wholly off the texture leaves
    // the loops empty.
    int x0 = std::max(0, static_cast<int>(std::floor(b.x - 1))), y0 = std::max(0, static_cast<int>(std::floor(b.y - 1)));
    int x1 = std::min(t_.width - 1, static_cast<int>(std::ceil(b.x + b.width + 1)));
    int y1 = std::min(t_.height - 1, static_cast<int>(std::ceil(b.y + b.height + 1)));
    // In tiles of 8 x 8 pixels: every distance here is a true distance (it changes by at most
    // the step taken), so a tile whose centre lies farther than its half diagonal (and a margin
    // for rounding) beyond the half-pixel edge band is covered wholly or not at all, and only
    // tiles across an edge are worked out pixel by pixel: the same pixels for a fraction of the
    // distance calls (the icons are drawn at start-up).
    constexpr int kTile = 8;
    // In a full tile the outermost pixel centres lie 3.5 pixels from the middle on both axes, 4.95
    // away; with the edge band and margin that makes 5.46.
    const float reach = (kTile - 1) * 0.70710678f + 0.5f + 0.01f;
    for (int ty = y0; ty <= y1; ty += kTile)
        for (int tx = x0; tx <= x1; tx += kTile) {
            const int ex = std::min(x1, tx + kTile - 1), ey = std::min(y1, ty + kTile - 1);
            const float d = distance(Vec2{(tx + ex) * 0.5f + 0.5f, (ty + ey) * 0.5f + 0.5f});
            if (ex - tx == kTile - 1 && ey - ty == kTile - 1) {
                if (d >= reach) continue;  // wholly outside
                if (d <= -reach) {         // wholly inside
                    for (int y = ty; y <= ey; ++y)
                        for (int x = tx; x <= ex; ++x) Blend(x, y, c, 1.0f);
                    continue;
                }
            }
            // A pixel centre on the edge gets 0.5, one half a pixel inside gets 1 and one half a
            // pixel outside gets 0.
            for (int y = ty; y <= ey; ++y)
                for (int x = tx; x <= ex; ++x)
                    Blend(x, y, c, std::clamp(0.5f - distance(Vec2{x + 0.5f, y + 0.5f}), 0.0f, 1.0f));
        }
    t_.Touch();
}

void Raster::FillCircle(Vec2 centre, float radius, Color c) {
    Cover({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, c,
          [&](Vec2 p) { return CircleDistance(p, centre, radius); });
}

void Raster::StrokeCircle(Vec2 centre, float radius, float width, Color c) {
    float outer = radius + width * 0.5f;
    // The absolute value measures to the outline instead of the disc: radius 10 and width 4 cover
    // from 8 to 12.
    Cover({centre.x - outer, centre.y - outer, outer * 2, outer * 2}, c,
          [&](Vec2 p) { return std::fabs(CircleDistance(p, centre, radius)) - width * 0.5f; });
}

void Raster::FillRect(Rect r, Color c) { FillRoundedRect(r, 0, c); }

void Raster::FillRoundedRect(Rect r, float radius, Color c) {
    Cover(r, c, [&](Vec2 p) { return RoundedRectDistance(p, r, radius); });
}

void Raster::StrokeRoundedRect(Rect r, float radius, float width, Color c) {
    Rect outer{r.x - width, r.y - width, r.width + 2 * width, r.height + 2 * width};
    Cover(outer, c, [&](Vec2 p) { return std::fabs(RoundedRectDistance(p, r, radius)) - width * 0.5f; });
}

void Raster::Line(Vec2 a, Vec2 b, float width, Color c) {
    float h = width * 0.5f;
    Rect bounds{std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::fabs(a.x - b.x) + width, std::fabs(a.y - b.y) + width};
    Cover(bounds, c, [&](Vec2 p) { return SegmentDistance(p, a, b) - h; });
}

void Raster::Polyline(const std::vector<Vec2>& pts, float width, Color c) {
    if (pts.empty()) return;
    float h = width * 0.5f;
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // One coverage pass for the whole line, so the joins are not blended twice.
    Cover({lo.x - h, lo.y - h, hi.x - lo.x + width, hi.y - lo.y + width}, c, [&](Vec2 p) {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
        // A single point has no segments and becomes a round dot.
        if (pts.size() == 1) d = (p - pts[0]).Length();
        return d - h;
    });
}

void Raster::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Cover({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, c, [&](Vec2 p) { return PolygonDistance(p, pts); });
}

void Raster::FillGradient(Rect r, Color bottom, Color top) {
    int x0 = std::max(0, static_cast<int>(std::floor(r.x))), x1 = std::min(t_.width, static_cast<int>(std::ceil(r.x + r.width)));
    int y0 = std::max(0, static_cast<int>(std::floor(r.y))), y1 = std::min(t_.height, static_cast<int>(std::ceil(r.y + r.height)));
    for (int y = y0; y < y1; ++y) {
        // Taken at the row's centre: a rectangle of height 4 at y = 0 gets t = 0.125, 0.375, 0.625
        // and 0.875.
        float t = r.height > 0 ? Clamp01((y + 0.5f - r.y) / r.height) : 0.0f;
        Color c = Lerp(bottom, top, t);
        for (int x = x0; x < x1; ++x) Blend(x, y, c, 1.0f);
    }
    t_.Touch();
}

}  // namespace rs
