#pragma once
// A house ad on screen: counts down in real time (the game stands still behind it), then offers
// its close button. A rewarded card may be left early with its skip button, without the reward.
// However the card goes (closed, skipped, or its scene replaced), the client hears of it once.
// While it is up it has the screen (Input::SetModal): keys pressed then never reach the game.
#include "platform/object/component.h"
#include "platform/services/ad_client.h"

namespace rs {
class GameObject;
class Text;
}  // namespace rs

class HouseAdView : public rs::Component {
public:
    rs::HouseAdCard card;
    rs::Ref<rs::Text> countdownText;
    rs::Ref<rs::GameObject> closeButton;
    rs::Ref<rs::GameObject> skipButton;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The close or skip button: tells the client and takes the card away.
    void Close();
    float remaining() const;
    bool watched() const { return remaining() <= 0.0f; }

private:
    void Refresh();
    float shown_ = 0.0f;
    bool told_ = false;
};
