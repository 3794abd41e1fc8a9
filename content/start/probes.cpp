/*
 * Turns the current state of the ads and of scene loading into name and value pairs for the
 * automation protocol. Each call looks up the live manager, view or panel again and keeps nothing
 * between calls. An absent object gives false, 0 or null in its field instead of dropping the
 * field, so a reader finds the same names in the same order every time.
 */
#include "content/start/probes.h"

#include <cmath>
#include <cstdio>

#include "ads/ad_manager.h"
#include "ads/house_ad_view.h"
#include "platform/audio/audio_listener.h"
#include "platform/loop/scene.h"
#include "platform/loop/time.h"
#include "platform/automation/json.h"
#include "platform/object/world.h"
#include "platform/services/ad_client.h"
#include "platform/services/web_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/loading_panel.h"

namespace content {
namespace {
}  // namespace

ProbeFields AdsProbe() {
    ProbeFields f;
    AdManager* am = AdManager::instance;
    f.emplace_back("mode", rs::JsonString(rs::AdModeName(rs::AdClient::mode())));
    f.emplace_back("manager", rs::JsonBool(am != nullptr));
    f.emplace_back("initialized", rs::JsonBool(am && am->isAdSdkInitialized));
    f.emplace_back("interstitialLoaded", rs::JsonBool(am && am->IsInterstitialLoaded()));
    f.emplace_back("interstitialExists", rs::JsonBool(am && am->interstitialAd.has_value()));
    f.emplace_back("rewardedLoaded", rs::JsonBool(am && am->IsRewardedAdReady()));
    f.emplace_back("appOpenLoaded", rs::JsonBool(rs::AppOpenAdService::IsAdAvailable()));
    f.emplace_back("rewardNo", std::to_string(am ? am->rewardNo : 0));
    f.emplace_back("lastPaidReward", std::to_string(am ? am->lastPaidReward : 0));
    f.emplace_back("childDirected", rs::JsonBool(rs::AdClient::requestConfiguration().tagForChildDirectedTreatment));
    f.emplace_back("ageAsked", rs::JsonBool(am && am->_coppaPanel && am->_coppaPanel->activeInHierarchy()));
    // Reads the button's own flag only, so it can be true while the panel is hidden; ageAsked
    // tells whether the panel shows.
    f.emplace_back("ageDoneEnabled", rs::JsonBool(am && am->ageDoneButton && am->ageDoneButton->interactable));
    if (const rs::HouseAdCard* card = rs::AdClient::showing()) {
        // The countdown comes from the card, the remaining time from the view; without a view in
        // the scene the latter is written as 0.
        HouseAdView* view = rs::FindObjectOfType<HouseAdView>();
        f.emplace_back("showing", "{\"format\":" + rs::JsonString(rs::AdFormatName(card->format)) +
                                      ",\"creative\":" + std::to_string(card->creative) +
                                      ",\"countdown\":" + rs::JsonNumber(card->countdown) +
                                      ",\"remaining\":" + rs::JsonNumber(view ? view->remaining() : 0) + "}");
    } else {
        f.emplace_back("showing", "null");
    }
    f.emplace_back("timeScale", rs::JsonNumber(rs::Time::timeScale));
    f.emplace_back("audioPaused", rs::JsonBool(rs::AudioListener::pause));
    std::string opened;
    // The comma goes before every address but the first, when the text is still empty: a and b
    // give ["a","b"], no address gives [].
    for (auto& u : rs::WebOpener::opened()) opened += (opened.empty() ? "" : ",") + rs::JsonString(u);
    f.emplace_back("opened", "[" + opened + "]");
    return f;
}

ProbeFields LoadingProbe() {
    ProbeFields f;
    f.emplace_back("scene", std::to_string(rs::SceneManager::GetActiveSceneIndex()));
    auto op = rs::SceneManager::loading();
    f.emplace_back("loading", std::to_string(rs::SceneManager::loadingIndex()));
    f.emplace_back("progress", rs::JsonNumber(op ? op->progress : 0));
    // smoothedProgress is static and can outlast a load, so it is read only while a load exists.
    f.emplace_back("smoothed", rs::JsonNumber(op ? LoadingPanel::smoothedProgress : 0));
    LoadingPanel* lp = rs::FindObjectOfType<LoadingPanel>();
    bool shown = lp && lp->loadingPanel && lp->loadingPanel->activeInHierarchy();
    f.emplace_back("barShown", rs::JsonBool(shown));
    // Reported even while the bar is hidden; barShown tells the two cases apart.
    f.emplace_back("barFill", rs::JsonNumber(lp && lp->loadingFiller ? lp->loadingFiller->fillAmount() : 0));
    f.emplace_back("time", rs::JsonNumber(rs::Time::timeExact));
    f.emplace_back("realtime", rs::JsonNumber(rs::Time::realtimeExact));
    return f;
}

}  // namespace content
