#pragma once
// An interstitial every `waitTime` seconds of play, behind a short waiting bar. Counts game time,
// so a paused game or an open ad does not bring the next one closer.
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

    void Update() override;
    // The bar's fill for `fillerTimer` seconds: a blend to 1.15 over 3 s (read clamped to 1).
    static float FillFor(float fillerTimer);
};
