/*
 * Turns an animation's progress into a blend value through a table of named functions. Evaluate
 * clamps the progress, settles out-of-range curves and both ends itself, and calls the table only
 * for what lies between; EaseName reads the same table. Both index it by the enum's value, which
 * the compile-time checks on size and order make possible.
 */
#include "platform/tween/ease.h"

#include <cmath>

#include "platform/math/math.h"

namespace rs {
namespace {

// Overshoot of the Back curves (about 10 %), the value every animation tool has settled on.
constexpr float kBack = 1.70158f;
// Each half of InOutBack is drawn at half height, which halves its overshoot. The larger factor
// makes up for it: 2.595 would dip about 20 % in a full curve, so 10 % in a half.
constexpr float kBackInOut = kBack * 1.525f;
// A factor for the angle: the sine of t * 10 times this repeats when t * 10 grows by 3, that is
// every 0.3 of the progress.
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;

// Four parabolas that meet at 1. As n is d squared, the first reaches 1 at t = 1/d; the second is
// lowest, 0.75, at 1.5/d and back at 1 at 2/d, since 7.5625 * (0.5 / 2.75)^2 = 0.25.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct Curve {
    Ease ease;
    const char* name;
    float (*fn)(float);
};

// Indexed by Ease; the static_assert below keeps the order honest.
constexpr Curve kCurves[] = {
    {Ease::Linear, "Linear", [](float t) { return t; }},
    {Ease::InQuad, "InQuad", [](float t) { return t * t; }},
    {Ease::OutQuad, "OutQuad", [](float t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::InOutQuad, "InOutQuad",
     [](float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; }},
    {Ease::InCubic, "InCubic", [](float t) { return t * t * t; }},
    {Ease::OutCubic, "OutCubic", [](float t) { return 1 - std::pow(1 - t, 3.0f); }},
    {Ease::InOutCubic, "InOutCubic",
     [](float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }},
    {Ease::InSine, "InSine", [](float t) { return 1 - std::cos(t * kPi / 2); }},
    {Ease::OutSine, "OutSine", [](float t) { return std::sin(t * kPi / 2); }},
    {Ease::InOutSine, "InOutSine", [](float t) { return -(std::cos(kPi * t) - 1) / 2; }},
    {Ease::InBack, "InBack", [](float t) { return (kBack + 1) * t * t * t - kBack * t * t; }},
    {Ease::OutBack, "OutBack",
     [](float t) { return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f); }},
    {Ease::InOutBack, "InOutBack",
     [](float t) {
         return t < 0.5f ? std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                         : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
     }},
    {Ease::InBounce, "InBounce", [](float t) { return 1 - OutBounce(1 - t); }},
    {Ease::OutBounce, "OutBounce", OutBounce},
    {Ease::InElastic, "InElastic",
     [](float t) {
         if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
         return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
     }},
    {Ease::OutElastic, "OutElastic",
     [](float t) {
         if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
         // The shift of 0.75 is a quarter wave, so at t = 0 the sine is -1 and the curve starts at
         // 0.
         return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
     }},
    // Exponential curves never quite reach their ends on their own; pin them.
    {Ease::InExpo, "InExpo", [](float t) { return t <= 0 ? 0.0f : std::pow(2.0f, 10 * t - 10); }},
    {Ease::OutExpo, "OutExpo", [](float t) { return t >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t); }},
};
// The array takes its size from its entries, so a forgotten curve shortens it and is caught here.
static_assert(sizeof(kCurves) / sizeof(kCurves[0]) == static_cast<int>(Ease::Count), "one entry per curve");

constexpr bool InOrder() {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i)
        if (static_cast<int>(kCurves[i].ease) != i) return false;
    return true;
}
static_assert(InOrder(), "kCurves is indexed by Ease");

// A cast can put other numbers in an Ease, hence this check before the table is indexed.
bool Valid(Ease e) { return static_cast<int>(e) >= 0 && e < Ease::Count; }

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    if (!Valid(ease)) return t;
    // The curves' formulas round to within a few ulps of 0 and 1 at the ends; an animation
    // must land exactly on its end values.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    return kCurves[static_cast<int>(ease)].fn(t);
}

const char* EaseName(Ease ease) { return Valid(ease) ? kCurves[static_cast<int>(ease)].name : "?"; }

}  // namespace rs
