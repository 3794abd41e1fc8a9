#pragma once
// The floating reward both scenes show when they pay: the money and the RP appear as two parts
// that shrink over 3 s while they fly to the counters at the top left; when they land the panel
// hides, and the parts go back to where they rest and grow again unseen, ready for the next one.
// Each scene builds its own parts (they look different); the flight is this one.
#include <string>

#include "platform/math/math.h"
#include "platform/object/ref.h"

namespace rs {
class GameObject;
class RectTransform;
class Text;
}  // namespace rs

namespace game {

struct RewardParts {
    rs::Ref<rs::GameObject> panel;              // shown for the flight
    rs::Ref<rs::Text> moneyText, xpText;        // the two amounts
    rs::Ref<rs::RectTransform> moneyRect, xpRect;  // what flies (the label or the tag it is on)
};

// Where the two parts rest: read once the scene is built, before the first flight moves them.
struct RewardHomes {
    rs::Vec2 money, xp;
    static RewardHomes Of(const RewardParts& parts);
};

// Shows `money` and `xp` on the parts and sends them off. Parts a scene left out are skipped;
// the flight needs both rectangles.
void FlyReward(const RewardParts& parts, const RewardHomes& homes, const std::string& money, const std::string& xp);

}  // namespace game
