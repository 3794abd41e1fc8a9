/*
 * Shows one entry of ads at a time from an endless coroutine, which Start launches once per
 * component and which ends at once if the list is empty.
 */
#include "ads/promo_ad.h"

#include "platform/object/game_object.h"
#include "platform/services/web_opener.h"

void PromoAd::Start() {
    if (started_) return;
    started_ = true;
    StartCoroutine(AdFlow());
}

rs::Routine PromoAd::AdFlow() {
    // Passes over an index out of range or an empty entry, so a missing object only leaves a blank
    // turn.
    auto show = [this](bool on) {
        if (currentad >= 0 && currentad < static_cast<int>(ads.size()) && ads[static_cast<size_t>(currentad)])
            ads[static_cast<size_t>(currentad)]->SetActive(on);
    };
    if (ads.empty()) co_return;
    if (currentad < 0 || currentad >= static_cast<int>(ads.size())) currentad = 0;
    show(true);
    for (;;) {
        co_await rs::WaitForSeconds(3);
        show(false);
        currentad = currentad + 1 >= static_cast<int>(ads.size()) ? 0 : currentad + 1;
        show(true);
    }
}

void PromoAd::OpenURL(std::string link) { rs::WebOpener::OpenURL(link); }
