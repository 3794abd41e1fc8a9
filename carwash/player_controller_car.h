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
    // Which side of the car the player is on, which decides what a wheel is called: the car's
    // own left and right read mirrored for a player facing its front, so the wheels are named
    // from where the player stands ("Front wheel, this side", "Back wheel, far side").
    enum class View { LeftSide, RightSide };
    // What the readout and the parts list call a part seen from `view`: "Body", "Windows",
    // "Back wheel, far side", ...
    static std::string PartTitle(const std::string& objectName, View view);
    // The side the player is on, from how far the eye is from the left and from the right wheels
    // (their middles, on average), keeping `last` until one side is clearly nearer, so that the
    // names do not flicker in front of the car or behind it.
    static View ViewFrom(float toLeftWheels, float toRightWheels, View last);
    View view() const { return view_; }

private:
    void Bubble();
    // `distance`: how far the aim meets the part; past the reach of the tool in hand the readout
    // says so, as the spray would fall short with the part named.
    void Readout(ObjectController* part, float distance = 0);
    float SprayReach() const;
    rs::Ref<ObjectController> aimedPart_;
    View view_ = View::LeftSide;
};
