#pragma once
// 2D affine maps between the spaces of the user interface: an element's own space (its pivot at
// the origin), its canvas (reference pixels, bottom-left origin) and the screen (pixels).
#include <algorithm>

#include "platform/math/math.h"
#include "platform/math/rect.h"

namespace rs {

struct Affine2 {
    // x' = a x + c y + tx ; y' = b x + d y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise on screen for positive degrees (y up).
    static Affine2 Rotate(float degrees) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o)(p) = this(o(p))
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // Identity-like zero map when singular (an element scaled to 0 covers no point).
    bool Invertible() const { return std::fabs(Determinant()) > 1e-12f; }
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) <= 1e-12f) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // True when axis-aligned (no rotation or shear), so rectangles stay rectangles.
    bool AxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
    // Vertical stretch (how many output units one input unit of height becomes).
    float ScaleY() const { return std::sqrt(c * c + d * d); }
};

// Smallest axis-aligned rectangle holding the image of `r` under `m`.
Rect TransformRect(const Affine2& m, const Rect& r);
// Overlap of two rectangles (zero-sized when apart).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace rs
