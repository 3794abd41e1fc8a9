#pragma once
// The station's panels' small behaviours: the lease notice's and the waste panel's own little
// rules. (Labels that show what a controller holds are written by the controller at the change.) The builders in content/station add them
// to the objects they make and fill their fields.
#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace rs {
class Text;
class GameObject;
}  // namespace rs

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
