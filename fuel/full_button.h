#pragma once
// The fill button of the fuelling panel: held, it runs the fill counter; released, it settles.
#include "platform/object/component.h"

namespace rs {
class Text;
}

// The fuelling gauge's scale: both needles turn this many degrees per unit of fuel (the order's
// needle stands at the order, the given needle at the seconds held).
inline constexpr float kNeedleDegreesPerUnit = 2.0f;

class FullButton : public rs::Component {
public:
    rs::Ref<rs::Text> gasCounter;  // scene
    bool clicked = false;
    bool doneCar = false;

    void OnClick();    // bound to the press
    void OnRelease();  // bound to the release
    void Update() override;
    void CheckDoneCar();
    void DelayDone();

private:
    // After the first fill the guided play's nozzle lines give way to the shop's.
    void MoveOnFromTheNozzleSteps();
};
