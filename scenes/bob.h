#pragma once
// Bobs its rectangle back and forth along `axis` around where it was placed, in real time (the
// guided play's pointers also show while the game is paused). Any scene's panels may use it.
#include "platform/math/math.h"
#include "platform/object/component.h"

class Bob : public rs::Component {
public:
    rs::Vec2 axis{0, 1};
    void Start() override;
    void LateUpdate() override;

private:
    rs::Vec2 home_;
};
