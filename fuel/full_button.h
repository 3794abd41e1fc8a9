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
    // The small counter under HOLD TO FILL: what is left to the order ("12.00 LEFT"), then how
    // far past it the hold has gone ("0.50 OVER"); a release at "0.00 LEFT" is paid as exact.
    rs::Ref<rs::Text> gasCounter;  // scene
    bool clicked = false;
    bool doneCar = false;

    void OnClick();    // bound to the press
    void OnRelease();  // bound to the release
    void Update() override;
    void CheckDoneCar();
    // Writes the counter for the car at the pump and the seconds held so far.
    void ShowLeftToTheOrder();
    void DelayDone();

private:
    // After the first fill the guided play's nozzle lines give way to the shop's.
    void MoveOnFromTheNozzleSteps();
};
