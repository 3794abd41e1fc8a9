#include "content/start/probes.h"

#include <cmath>
#include <cstdio>

#include "ads/ad_manager.h"
#include "ads/house_ad_view.h"
#include "platform/audio/audio_listener.h"
#include "platform/loop/scene.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"
#include "platform/services/ad_client.h"
#include "platform/services/web_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/loading_panel.h"

namespace content {
namespace {
std::string B(bool v) { return v ? "true" : "false"; }
std::string N(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}
std::string S(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c >= 0x20) out += static_cast<char>(c);
    }
    return out + "\"";
}
}  // namespace

ProbeFields AdsProbe() {
    ProbeFields f;
    AdManager* am = AdManager::instance;
    f.emplace_back("mode", S(rs::AdModeName(rs::AdClient::mode())));
    f.emplace_back("manager", B(am != nullptr));
    f.emplace_back("initialized", B(am && am->isAdSdkInitialized));
    f.emplace_back("interstitialLoaded", B(am && am->IsInterstitialLoaded()));
    f.emplace_back("interstitialExists", B(am && am->interstitialAd.has_value()));
    f.emplace_back("rewardedLoaded", B(am && am->IsRewardedAdReady()));
    f.emplace_back("appOpenLoaded", B(rs::AppOpenAdService::IsAdAvailable()));
    f.emplace_back("rewardNo", std::to_string(am ? am->rewardNo : 0));
    f.emplace_back("lastPaidReward", std::to_string(am ? am->lastPaidReward : 0));
    f.emplace_back("childDirected", B(rs::AdClient::requestConfiguration().tagForChildDirectedTreatment));
    f.emplace_back("ageAsked", B(am && am->_coppaPanel && am->_coppaPanel->activeInHierarchy()));
    f.emplace_back("ageDoneEnabled", B(am && am->ageDoneButton && am->ageDoneButton->interactable));
    if (const rs::HouseAdCard* card = rs::AdClient::showing()) {
        HouseAdView* view = rs::FindObjectOfType<HouseAdView>();
        f.emplace_back("showing", "{\"format\":" + S(rs::AdFormatName(card->format)) +
                                      ",\"creative\":" + std::to_string(card->creative) +
                                      ",\"countdown\":" + N(card->countdown) +
                                      ",\"remaining\":" + N(view ? view->remaining() : 0) + "}");
    } else {
        f.emplace_back("showing", "null");
    }
    f.emplace_back("timeScale", N(rs::Time::timeScale));
    f.emplace_back("audioPaused", B(rs::AudioListener::pause));
    std::string opened;
    for (auto& u : rs::WebOpener::opened()) opened += (opened.empty() ? "" : ",") + S(u);
    f.emplace_back("opened", "[" + opened + "]");
    return f;
}

ProbeFields LoadingProbe() {
    ProbeFields f;
    f.emplace_back("scene", std::to_string(rs::SceneManager::GetActiveSceneIndex()));
    auto op = rs::SceneManager::loading();
    f.emplace_back("loading", std::to_string(rs::SceneManager::loadingIndex()));
    f.emplace_back("progress", N(op ? op->progress : 0));
    f.emplace_back("smoothed", N(op ? LoadingPanel::smoothedProgress : 0));
    LoadingPanel* lp = rs::FindObjectOfType<LoadingPanel>();
    bool shown = lp && lp->loadingPanel && lp->loadingPanel->activeInHierarchy();
    f.emplace_back("barShown", B(shown));
    f.emplace_back("barFill", N(lp && lp->loadingFiller ? lp->loadingFiller->fillAmount() : 0));
    f.emplace_back("time", N(rs::Time::timeExact));
    f.emplace_back("realtime", N(rs::Time::realtimeExact));
    return f;
}

}  // namespace content
