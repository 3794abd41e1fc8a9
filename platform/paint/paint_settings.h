#pragma once
// What one spray stamp does to a paintable texture: a ball of `radius` world units around the
// point where the spray meets the model, full strength inside `hardness` of the radius and
// fading to nothing at the edge. Each colour channel named in `lower` moves toward 0 and each
// one in `raise` toward 1 by `strength` (of the full range) at full strength.
#include <cstdint>

namespace rs {

// Colour channels as bits, for PaintSettings::lower and ::raise.
enum PaintChannel : uint8_t {
    kPaintR = 1,
    kPaintG = 2,
    kPaintB = 4,
    kPaintA = 8,
};

struct PaintSettings {
    float radius = 0.2f;    // world units
    float strength = 1.0f;  // 0..1 per stamp at the brush's centre
    // Share of the radius painted at full strength (1: a hard edge; 0: fades from the centre).
    float hardness = 0.8f;
    uint8_t lower = kPaintA;  // channels moved toward 0
    uint8_t raise = 0;        // channels moved toward 1
    // With the surface normal at the hit given, texels facing away from it are left alone, so a
    // stamp on one side of a thin panel does not come through on the other.
    bool frontOnly = true;
};

// Strength of the brush at `distance` from its centre (0..1).
inline float PaintFalloff(const PaintSettings& s, float distance) {
    if (s.radius <= 0 || distance >= s.radius) return 0.0f;
    float t = distance / s.radius;
    float h = s.hardness < 0 ? 0.0f : (s.hardness > 1 ? 1.0f : s.hardness);
    if (t <= h) return 1.0f;
    float u = (1.0f - t) / (1.0f - h);  // 1 at the hard core's edge, 0 at the rim
    return u * u * (3.0f - 2.0f * u);
}

}  // namespace rs
