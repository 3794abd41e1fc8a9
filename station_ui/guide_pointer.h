#pragma once
// An arrow at the edge of the screen that points toward the guided play's next place while that
// place is off screen: the lease paper, the house door, the waste, the container, the computer,
// the fuel marker, the nozzle, the car at the pump, the first customer's marker and, once it can
// be bought, the car wash's marker. It hides while the place is in view or a panel is open.
#include "platform/math/bounds.h"
#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"

namespace rs {
class RectTransform;
class Canvas;
class Collider;
}  // namespace rs
class PlayerControllerGas;

class GuidePointer : public rs::Component {
public:
    rs::Ref<rs::RectTransform> arrow;  // scene: the arrow, drawn pointing down, anchored bottom-left
    rs::Ref<rs::Canvas> canvas;        // scene: the canvas the arrow is laid out on
    rs::Ref<rs::GameObject> leasePaper;      // scene
    rs::Ref<rs::GameObject> computerScreen;  // scene
    // Canvas units kept free at each edge (the counters and the instruction box at the top, the
    // stick and the use button at the bottom).
    float insetLeft = 90, insetRight = 90, insetTop = 230, insetBottom = 120;
    // scene: the layers of walls and things that can stand between the view and the place.
    int sightMask = 0;
    // scene: the house's floor area and the middle of its doorway. A place inside while the
    // player is outside (or the other way round) is led to through the door first, so nobody
    // walks into the wall toward it.
    rs::Bounds houseArea;
    rs::Vec3 doorway;

    void LateUpdate() override;

    // Where the guided play wants the player now, or null (nothing to find, or a panel open).
    rs::GameObject* target() const;
    // Whether the arrow was shown in the last frame.
    bool shown() const;
    // Whether it led to the house's doorway in the last frame.
    bool viaDoor() const { return viaDoor_; }

private:
    // Canvas units of the main controls the arrow keeps off: the stick's right edge, the use
    // and jump buttons' left edge from the right, the top of both; the shortcut buttons at the
    // top left.
    static constexpr float kStickRight = 440, kButtonsLeft = 470, kLowControlsTop = 480;
    static constexpr float kShortcutsRight = 300, kShortcutsBottom = 400;
    // The band at the top with the counters and the instruction line, in canvas units.
    static constexpr float kCountersBand = 150;
    struct Frame {
        float scale = 1, w = 0, h = 0, left = 0, right = 0, bottom = 0, top = 0;
    };
    Frame CurrentFrame() const;
    rs::GameObject* WasteTarget() const;
    // `world` in canvas units; false when it is behind the view.
    bool Project(rs::Vec3 world, rs::Vec2& canvasPoint) const;
    bool InFrame(rs::Vec2 canvasPoint) const;
    rs::Vec2 ClearOfControls(rs::Vec2 canvasPoint) const;
    // Whether something stands between the view and `point` on `goal`.
    bool Hidden(rs::Vec3 eye, rs::Vec3 point, rs::GameObject* goal) const;
    bool Inside(rs::Vec3 p) const;
    // The player's hands, found once and kept while the same player is in the scene: the
    // pointer runs every frame, and looking them up walks the player's components.
    PlayerControllerGas* Hands() const;
    // The middle of what the player looks for: its collider's, else over its own position. The
    // collider found is kept for the same place while it stays alive and active.
    rs::Vec3 MiddleOf(rs::GameObject* g) const;
    mutable rs::Ref<PlayerControllerGas> hands_;
    mutable rs::Ref<rs::GameObject> middleOf_;
    mutable rs::Ref<rs::Collider> middleCollider_;
    float bob_ = 0;
    bool viaDoor_ = false;
};
