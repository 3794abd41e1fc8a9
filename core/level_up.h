#pragma once
// The level-up panel. Its animation (scene data) calls FirstTransition near its start and
// FinalTransition near its end; Delay hides the panel one second after that.
#include "platform/object/component.h"

namespace rs {
class Text;
}

class LevelUp : public rs::Component {
public:
    rs::Ref<rs::Text> levelUpUIText;

    void FirstTransition();
    void FinalTransition();
    void Delay();
};
