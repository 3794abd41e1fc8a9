#pragma once
// The base of every control that takes presses (button, toggle, input field, drop-down).
// A press reaches the control through a raycast-target graphic on its object or below it.
// A control that is not interactable takes no press but still covers what lies under it, so a
// greyed-out button over the world does not let the press through to a car behind it.
// Its look follows its state through a colour tint on its target graphic: normal, pressed
// (held with the pointer over it) or disabled (not interactable).
#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace rs {

// One pointer event as a control receives it (screen pixels).
struct PointerEventData {
    int pointerId = 0;  // negative for scripted presses
    Vec2 position;
    Vec2 pressPosition;
};

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component {
public:
    // Controls smaller than this (canvas units, either side) are hard to hit with a finger; a
    // debug line names each one once.
    static constexpr float kMinTouchSize = 48.0f;

    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // null: the first graphic on this object
    // A press on it leaves the text field being edited in editing (the on-screen keyboard's keys).
    bool keepsTextFocus = false;

    // Interactable, enabled and active: presses reach it.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Held by a pointer (or a scripted press) that is over it.
    bool isPressed() const;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // The graphic that shows the state tint.
    Graphic* tintTarget() const;
    // The tint for the current state.
    Color CurrentTint() const;

    // Pointer events, sent by the UI in the Input phase. Down: a press began on it. Up: that
    // press ended (wherever the pointer is). Click: it ended over the control.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // Every frame a press that began on it moves (wherever the pointer is).
    virtual void OnPointerDrag(const PointerEventData&) {}

    // A control that stops being active drops its presses without an up or a click.
    void OnDisable() override;

private:
    friend struct UiService;
    bool touchSizeChecked_ = false;
};

}  // namespace rs
