#pragma once
// Plays the level-up panel each time it is shown: the card pops in, the level being left shows,
// then the new one (LevelUp does the counting).
#include "platform/object/component.h"

namespace rs {
class RectTransform;
}
class LevelUp;

class LevelUpAnimation : public rs::Component {
public:
    rs::Ref<LevelUp> levelUp;
    rs::Ref<rs::RectTransform> card;

    void OnEnable() override;
};
