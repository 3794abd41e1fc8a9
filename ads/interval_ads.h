#pragma once
// An interstitial every `waitTime` seconds of play, behind a short waiting bar. Counts game time,
// so a paused game or an open ad does not bring the next one closer. One that falls due while
// the player is in the middle of something (AdManager::PlayerBusy) waits with its bar until the
// player is done, at most AdManager::kMaxWaitSeconds; the bar lets presses through to the game.
#include "platform/object/component.h"

namespace rs {
class GameObject;
class Image;
}  // namespace rs

class IntervalAds : public rs::Component {
public:
    bool _adsCountStart = false;  // the bar is filling
    float waitTime = 90.0f;
    float _timer = 0.0f;
    rs::Ref<rs::GameObject> loadingPanel;
    rs::Ref<rs::Image> _fillerImage;
    float _fillerTimer = 0.0f;
    // Real time at which the ad fell due, while it waits for the player; negative otherwise.
    double dueSince = -1.0;

    void Update() override;
    // The bar's fill for `fillerTimer` seconds: a blend to 1.15 over 3 s (read clamped to 1).
    static float FillFor(float fillerTimer);
};
