#pragma once
// The touch-control kit: on-screen controls that the station and car wash interfaces place on
// the screen. They are logic only — the user-interface layer draws them from the state below.
//
// Each control has a screen rectangle. A pointer pressed inside it is claimed by the control,
// which follows that one pointer until it is lifted, so a thumb on the walking stick and a
// thumb on the look area work at the same time. Where areas overlap the higher `priority`
// claims first. Buttons and the stick keep their presses from the world behind them; the look
// area does not (a drag there may also move an object that takes OnMouseDrag).
//
// Controls take pointers in the loop's Input phase, before keys are latched, so a button's
// virtual key reads pressed in the same frame as the finger.
#include <functional>

#include "platform/input/input.h"
#include "platform/math/rect.h"
#include "platform/object/component.h"

namespace rs {
namespace input_detail {
void UpdateTouchControls();
}

class TouchControl : public Component {
public:
    // Screen rectangle in pixels, bottom-left origin.
    Rect area;
    // When set, asked every frame instead of `area` (the interface maps a RectTransform to the
    // screen with it, so the control follows its layout).
    std::function<Rect()> areaSource;
    // Where areas overlap, the higher claims a press first.
    int priority = 0;

    // The rectangle the control listens to this frame.
    Rect screenArea() const { return areaSource ? areaSource() : area; }
    // Following a pointer (a finger is on it).
    bool pressed() const { return pointer_ >= 0; }
    // The pointer it follows, or -1.
    int pointerId() const { return pointer_; }

    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

    // True when a press on it is kept from the user interface and the world behind.
    virtual bool blocksPointer() const { return true; }

protected:
    virtual void OnPress(const PointerState& /*p*/) {}
    // Every later frame while the pointer stays down.
    virtual void OnHold(const PointerState& /*p*/) {}
    // The pointer was lifted, or the control was switched off while pressed.
    virtual void OnRelease() {}

private:
    friend void input_detail::UpdateTouchControls();
    void Claim(const PointerState& p);
    void Follow(const PointerState& p);
    void Let();
    int pointer_ = -1;
};

// Holds a virtual key down while pressed (source KeySource::Touch).
class KeyButton : public TouchControl {
public:
    int key = 0;
    KeyButton() { priority = 10; }
    explicit KeyButton(int code) : KeyButton() { key = code; }

protected:
    void OnPress(const PointerState& p) override;
    void OnRelease() override;

private:
    int heldKey_ = -1;  // the code pressed, released even if `key` changes meanwhile
};

// The on-screen use button: the virtual key F (102).
class UseButton : public KeyButton {
public:
    UseButton() : KeyButton(ToInt(KeyCode::F)) {}
};

// The on-screen jump button: the virtual key Space, the desktop's jump key.
class JumpButton : public KeyButton {
public:
    JumpButton() : KeyButton(ToInt(KeyCode::Space)) {}
};

// The walking stick: a drag from where the finger went down (or from the area's centre when
// not `floating`) gives two axes in -1..1; Input::GetMoveAxis() adds it to the W A S D keys.
class WalkStick final : public TouchControl {
public:
    // Pixels of drag for full tilt; 0 means half the area's smaller side.
    float radius = 0.0f;
    // Tilts shorter than this fraction of full read as zero (a resting thumb does not creep).
    float deadZone = 0.1f;
    // The centre is where the finger went down; otherwise the centre of the area.
    bool floating = true;

    WalkStick() { priority = 5; }
    // x right, y forward (up the screen); length at most 1; zero when not pressed.
    Vec2 axis() const { return axis_; }
    // The stick's centre while pressed, in screen pixels.
    Vec2 origin() const { return origin_; }
    // The knob's offset from the centre in pixels, within the radius (for drawing).
    Vec2 knobOffset() const;
    float effectiveRadius() const;

protected:
    void OnPress(const PointerState& p) override;
    void OnHold(const PointerState& p) override;
    void OnRelease() override;

private:
    void Track(Vec2 position);
    Vec2 origin_, axis_;
};

// The look area: a drag inside it turns the view (the walking controller reads delta()).
class LookArea final : public TouchControl {
public:
    LookArea() { priority = -10; }
    // Pixels the finger moved in this frame.
    Vec2 delta() const { return delta_; }
    bool blocksPointer() const override { return false; }
    // Sum of every look area's drag in this frame.
    static Vec2 TotalDelta();

protected:
    void OnPress(const PointerState& p) override { delta_ = p.delta; }
    void OnHold(const PointerState& p) override { delta_ = p.delta; }
    void OnRelease() override { delta_ = {}; }

private:
    Vec2 delta_;
};

}  // namespace rs
