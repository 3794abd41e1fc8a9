/*
 * Swings the rectangle up to 14 units either way, one cycle in about 1.26 s, measuring from the
 * position Start saved so offsets don't add up.
 */
#include "scenes/bob.h"

#include <cmath>

#include "platform/loop/time.h"
#include "platform/ui/rect_transform.h"

void Bob::Start() {
    if (auto* rt = GetComponent<rs::RectTransform>()) home_ = rt->anchoredPosition;
}

void Bob::LateUpdate() {
    float s = 14.0f * std::sin(rs::Time::unscaledTime * 5.0f);
    if (auto* rt = GetComponent<rs::RectTransform>())
        rt->anchoredPosition = {home_.x + axis.x * s, home_.y + axis.y * s};
}
