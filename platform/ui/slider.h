#pragma once
// A horizontal slider (the volume, the look speeds): a press or a drag along it sets its value
// from where the finger is; the pad's focus steps it with left and right. Whole steps between
// minValue and maxValue. `fill` (a filled image) and `handle` (placed along the track) show the
// value.
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace rs {

class Slider : public Selectable {
public:
    int minValue = 0;
    int maxValue = 100;
    int step = 5;  // one press of left or right on the pad
    Ref<Image> fill;
    Ref<RectTransform> handle;
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    // Clamped into the range; reports it when it changed.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    // `direction` steps up (positive) or down.
    void Step(int direction) { SetValue(value_ + (direction > 0 ? step : -step)); }

    void OnPointerDown(const PointerEventData& e) override { Follow(e.position); }
    void OnPointerDrag(const PointerEventData& e) override { Follow(e.position); }
    void OnEnable() override { Show(); }

private:
    void Follow(Vec2 screen);
    void Show();
    int value_ = 0;
};

}  // namespace rs
