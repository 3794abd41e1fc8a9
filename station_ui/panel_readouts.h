#pragma once
// The station's panels' small behaviours: labels that show what the controller holds, and the
// lease notice's and waste panel's own little rules. The builders in content/station add them
// to the objects they make and fill their fields.
#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace rs {
class Text;
class GameObject;
}  // namespace rs

// The repaid amount under the repayment bar, as the controller holds it.
class LoanAmountLabel : public rs::Component {
public:
    rs::Ref<rs::Text> label;
    void LateUpdate() override;
};

// The litres in the reserve on the monitor's fuel tab (the interface's own reserve label is the
// one on the main screen; the capacity beside the bar is the interface's tank size label).
class MonitorReserve : public rs::Component {
public:
    rs::Ref<rs::Text> litres;
    void LateUpdate() override;
};

// The notice read again after the station was named shows the signed page without its agree
// button (signing twice would name the station and open the gate a second time).
class SignedNotice : public rs::Component {
public:
    rs::Ref<rs::GameObject> page;
    rs::Ref<rs::GameObject> agree;
    rs::Ref<rs::GameObject> signedMark;
    void OnEnable() override;
};

// A name longer than its field shows its end (where the typing goes); the field clips the rest.
class FieldTail : public rs::Component {
public:
    rs::Ref<rs::Text> text;
    void LateUpdate() override;
};

// "-$500" rises from the waste panel's button and fades, then hides itself.
class RiseAndHide : public rs::Component {
public:
    void OnEnable() override;

private:
    bool haveHome_ = false;
    rs::Vec2 home_;
};
