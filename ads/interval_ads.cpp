/*
 * Runs in two stages: _timer counts game time up to waitTime, then the bar fills and, once full,
 * asks AdManager for the interstitial.
 */
#include "ads/interval_ads.h"

#include <algorithm>

#include "ads/ad_manager.h"
#include "platform/loop/time.h"
#include "platform/object/game_object.h"
#include "platform/ui/image.h"

// The bar is full before 3 s are over: 1.15 * t / 3 reaches 1 at about 2.61 s.
float IntervalAds::FillFor(float fillerTimer) { return 1.15f * std::clamp(fillerTimer / 3.0f, 0.0f, 1.0f); }

void IntervalAds::Update() {
    float dt = rs::Time::deltaTime;
    if (!_adsCountStart) {
        _timer += dt;
        if (_timer < waitTime) return;
        // Stamped once, so the wait here and the manager's later wait count from the same moment.
        if (dueSince < 0) dueSince = rs::Time::realtimeExact;
        if (AdManager::PlayerBusy() && rs::Time::realtimeExact - dueSince < AdManager::kMaxWaitSeconds) return;
        if (loadingPanel) loadingPanel->SetActive(true);
        _adsCountStart = true;
    }
    _fillerTimer += dt;
    float fill = FillFor(_fillerTimer);
    if (_fillerImage) _fillerImage->SetFillAmount(fill);
    if (fill < 1.0f) return;
    _timer = 0.0f;
    _fillerTimer = 0.0f;
    if (_fillerImage) _fillerImage->SetFillAmount(0.0f);
    if (loadingPanel) loadingPanel->SetActive(false);
    if (AdManager::instance) AdManager::instance->ShowInterstitialAdDueSince(dueSince);
    dueSince = -1.0;
    _adsCountStart = false;
}
