/*
 * Turns a finger's place on the track into a whole number in the range, stores it, and moves the
 * fill and handle to match before reporting a change.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"

namespace rs {

void Slider::SetValue(int v) {
    int before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(int v) {
    // std::clamp needs its upper bound no lower than its lower one, so a reversed range yields
    // minValue.
    value_ = std::clamp(v, minValue, std::max(minValue, maxValue));
    Show();
}

void Slider::Follow(Vec2 screen) {
    RectTransform* rt = rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    if (!rt || !c || !IsInteractable()) return;
    Rect r = rt->WorldRect();
    if (r.width <= 0) return;
    float t = std::clamp((c->ScreenToCanvas(screen).x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + static_cast<int>(std::lround(t * static_cast<float>(maxValue - minValue))));
}

void Slider::Show() {
    // An empty range divides by 1, giving 0.
    float span = static_cast<float>(std::max(1, maxValue - minValue));
    float t = static_cast<float>(value_ - minValue) / span;
    if (Image* f = fill.get()) f->SetFillAmount(t);
    if (RectTransform* h = handle.get()) {
        h->anchorMin = h->anchorMax = {t, 0.5f};
        h->anchoredPosition = {0, 0};
    }
}

}  // namespace rs
