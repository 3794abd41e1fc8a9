#pragma once
// The player's side of the car wash: the bubble where the spray meets the car, and the aim ray
// that starts the wash when the player uses the car and opens the tool shop at the monitor.
#include <string>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/object/transform_ref.h"

#include "carwash/object_controller.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

class PlayerControllerCar : public rs::Component {
public:
    rs::TransformRef _mainRayPoint;  // origin and forward of the aim
    int layerMask = ~0;

    // While aiming at a part of the shown layer: its name and the layer left on it, in percent
    // ("Front left wheel — 23 %"); hidden otherwise.
    rs::Ref<rs::Text> aimReadout;
    // A dark box behind it, as wide as its words: the part flashes white as it comes clean, and
    // white words on it could not be read.
    rs::Ref<rs::RectTransform> aimReadoutBack;

    static constexpr float kReach = 15.0f;       // using things
    static constexpr float kBubbleReach = 60.0f;  // the spray's bubble

    void Update() override;

    // The part the aim rests on this frame (null when none), for probes.
    ObjectController* aimedPart() const { return aimedPart_.get(); }
    // Where the player stands around the car, which decides what a wheel is called: the car's
    // own left and right are mirrored for a player facing its front, so wheels are named as the
    // player sees them ("Front wheel, this side" beside the car, "Front wheel, your left" in
    // front of it or behind it).
    enum class View { LeftSide, RightSide, Front, Back };
    // What the readout and the parts list call a part seen from `view`: "Body", "Windows",
    // "Back wheel, far side", ...
    static std::string PartTitle(const std::string& objectName, View view);
    // `eye` in the car's own frame (x to its right, z to its front): where it stands, keeping
    // `last` until it is clearly elsewhere, so that names do not flicker at a corner.
    static View ViewFrom(rs::Vec3 eyeInCar, View last);
    View view() const { return view_; }

private:
    void Bubble();
    void Readout(ObjectController* part);
    rs::Ref<ObjectController> aimedPart_;
    View view_ = View::Front;
};
