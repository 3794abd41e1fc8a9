#pragma once
// The advertising client. There is no ad network: it serves house ads, full-screen cards that
// promote the game's own features, which the game draws (SetPresenter). Everything else behaves
// like a network client: start-up and loads take time and are reported later, and every report
// arrives on the client's own worker thread, so a handler must hand its work to the main-thread
// executor (platform/services/main_thread.h) before touching the game.
//
// Delays are measured on the game's real clock (as the executor publishes it), so a headless run
// at any speed sees the same delays in game seconds. A report is never delivered in the frame
// that asked for it: handlers attached right after LoadAd() are always in place.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rs {

// How the client behaves (the host's --ads option).
enum class AdMode {
    House,     // loads take 0.2-2 s, cards count down before they can be closed
    None,      // every load fails (no fill)
    FailShow,  // loads succeed, every show fails
    Instant,   // reports in the next frame, countdowns of 0
};
bool ParseAdMode(std::string_view text, AdMode& out);
const char* AdModeName(AdMode mode);

struct AdRequest {};  // a plain request: no keywords, no extras
struct AdError {
    std::string message;
};
struct AdReward {
    std::string type;
    double amount = 0;
};
struct RequestConfiguration {
    bool tagForChildDirectedTreatment = false;  // the user is under the age of consent
};

enum class AdFormat { Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat format);

// A card the game draws for a shown ad. The game calls AdClient::CardClosed(id, watched) when the
// player closes it; `watched` means the countdown ran out first.
struct HouseAdCard {
    uint64_t id = 0;
    AdFormat format = AdFormat::Interstitial;
    int creative = 0;        // which of the game's promotions, 0 .. kCreatives - 1
    float countdown = 0;     // real seconds before the card may be closed (rewarded: watched)
    bool childDirected = false;
};

class AdClient {
public:
    static constexpr int kCreatives = 3;
    // In the house mode an interstitial loads no sooner than this many real seconds after the
    // last interstitial card closed (a network's frequency cap); other modes do not wait.
    static constexpr double kInterstitialGapSeconds = 60;
    using Presenter = std::function<void(const HouseAdCard&)>;

    static void SetMode(AdMode mode);
    static AdMode mode();
    // Starts the client; `onComplete` is reported once from the worker thread. Later calls only
    // report again.
    static void Initialize(std::function<void()> onComplete);
    static bool initialized();
    static void SetRequestConfiguration(RequestConfiguration config);
    static RequestConfiguration requestConfiguration();
    // What draws the cards (main thread). Without one, every show fails.
    static void SetPresenter(Presenter presenter);
    // The player closed card `id` (main thread); rewarded cards pay only when `watched`.
    static void CardClosed(uint64_t id, bool watched);
    // The card on screen, or null (main thread).
    static const HouseAdCard* showing();
    // Reports scheduled and not yet delivered (tests).
    static size_t pendingReports();
    // Forgets every ad, card and pending report (loop reset). The mode and presenter stay.
    static void Reset();
};

namespace ad_detail {
struct AdState;
}

// An interstitial or rewarded ad for one ad unit. The object is a handle: copies share the ad.
class FullScreenAd {
public:
    // True once the loaded report has been delivered, until it is shown or destroyed.
    bool IsLoaded() const;
    void LoadAd(const AdRequest& request);
    // Shows it when loaded; otherwise does nothing.
    void Show();
    // No report for this ad is delivered after this (main thread).
    void Destroy();
    const std::string& adUnitId() const;

    // Handlers run on the worker thread; attaching replaces the previous one.
    void OnAdLoaded(std::function<void()> handler);
    void OnAdFailedToLoad(std::function<void(const AdError&)> handler);
    void OnAdOpening(std::function<void()> handler);
    void OnAdFailedToShow(std::function<void(const AdError&)> handler);
    void OnAdClosed(std::function<void()> handler);

protected:
    FullScreenAd(AdFormat format, std::string adUnitId);
    std::shared_ptr<ad_detail::AdState> s_;
};

class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string adUnitId) : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId)) {}
};

class RewardedAd : public FullScreenAd {
public:
    explicit RewardedAd(std::string adUnitId) : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId)) {}
    // Reported before the closed report, only for a card watched to the end.
    void OnUserEarnedReward(std::function<void(const AdReward&)> handler);
};

// The app-open ad service: one ad of its own unit, loaded on request and shown when loaded and
// nothing else is showing. Its card changes nothing in the game.
class AppOpenAdService {
public:
    static void SetAdUnitId(std::string id);
    static void LoadAd();
    static bool IsAdAvailable();
    static bool isShowingAd();
    static void ShowAdIfAvailable();
};

}  // namespace rs
