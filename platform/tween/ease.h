#pragma once
// Easing curves: how an animation's progress (0 at its start, 1 at its end) maps to the blend
// between its start and end values. The Back and Elastic curves overshoot outside 0..1.
// Every curve lives in one table (ease.cpp), so adding one is a single line.
namespace rs {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the package's default
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InElastic,
    OutElastic,
    InExpo,
    OutExpo,
    Count  // not a curve: the number of curves
};

// The curve's value at progress `t`; t is clamped to 0..1, so Evaluate(e, 0) = 0 and
// Evaluate(e, 1) = 1 for every curve. An out-of-range `ease` reads as Linear.
float Evaluate(Ease ease, float t);
// The curve's name as written in the enum ("OutQuad"); "?" for an out-of-range value.
const char* EaseName(Ease ease);

}  // namespace rs
