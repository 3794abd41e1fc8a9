#pragma once
// The game's one link to the advertising client. It lives in the start scene and survives every
// scene change: it asks the age question once, tells the client whether the player is under the
// age of consent, starts the client and the station's load, keeps one interstitial and one
// rewarded ad loaded, shows one app-open ad a few seconds after start-up, and pays the reward of
// a rewarded ad by the number the asking code set just before it asked.
//
// Every report of the client arrives on the client's thread; each handler hands its work to the
// main-thread executor, so nothing here runs off the main thread. While an interstitial or
// rewarded ad is open the time scale is 0 and the listener is paused.
//
// An interstitial never cuts into what the player is doing: one asked for while a key, button
// or finger is held, a drag is under way, a field is being edited or the player pressed
// something in the last second (PlayerBusy) waits until all of that is over and a second has
// passed without input, at most kMaxWaitSeconds after it was asked for; then it waits only for a
// frame in which no press begins, so no press is ever split between the game and the card.
#include <optional>
#include <string>

#include "platform/loop/routine.h"
#include "platform/object/component.h"
#include "platform/services/ad_client.h"

namespace rs {
class GameObject;
class Dropdown;
class Button;
}  // namespace rs
class LoadingPanel;

// The advertising platform's test units: what a build uses until real units are configured.
inline constexpr const char* kTestInterstitialUnit = "house-test-interstitial";
inline constexpr const char* kTestRewardedUnit = "house-test-rewarded";
inline constexpr const char* kTestAppOpenUnit = "house-test-app-open";

class AdManager : public rs::Component {
public:
    static inline AdManager* instance = nullptr;

    std::optional<rs::InterstitialAd> interstitialAd;  // none before start-up
    std::optional<rs::RewardedAd> rewardedAd;          // none before start-up
    std::string InterstitialIDAndroid = kTestInterstitialUnit;  // setting
    std::string RewardedAdIDAndroid = kTestRewardedUnit;        // setting
    std::string InterstitialID;                                 // in use; empty until start
    std::string RewardedAdID;                                   // in use; empty until start
    int rewardNo = 0;  // reward of the next rewarded ad; set by the asking code, never reset
    bool isAdSdkInitialized = false;
    rs::Ref<rs::GameObject> _coppaPanel;
    rs::Ref<rs::Dropdown> monthDropdown;  // 0 placeholder, 1..12 January..December
    rs::Ref<rs::Dropdown> dateDropdown;   // 0 placeholder, then day numbers
    rs::Ref<rs::Dropdown> yearDropdown;   // 0 placeholder, then year numbers
    rs::Ref<rs::Button> ageDoneButton;
    rs::Ref<LoadingPanel> loadingPanel;
    // Settings the start does not read: the other platform's units, and the app-open unit.
    std::string InterstitialIDiOS = kTestInterstitialUnit;
    std::string RewardedAdIDiOS = kTestRewardedUnit;
    std::string AppOpenAdID = kTestAppOpenUnit;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowInterstitialAd();
    // The same for an interstitial that fell due at `dueSince` (real time, Time::realtimeExact)
    // and has waited since (the interval ads' waiting bar): the longest wait counts from then.
    void ShowInterstitialAdDueSince(double dueSince);
    // True while the player is in the middle of something (see above).
    static bool PlayerBusy();
    static constexpr double kQuietSeconds = 1.0;
    static constexpr double kMaxWaitSeconds = 20.0;
    // An interstitial has been asked for and waits for the player.
    bool interstitialWaiting() const { return interstitialDue_; }
    void ShowRewardedVideo();
    bool IsRewardedAdReady() const;
    bool IsRewardedLoaded() const { return IsRewardedAdReady(); }
    bool IsInterstitialLoaded() const;
    void GiveReward();
    void SetCoppa();
    void OnValueChange();
    int CalculateAge() const;
    rs::AdRequest CreateAdRequest() const { return {}; }

    // The date the age is worked out on (local time); tests may replace it.
    struct Date {
        int year, month, day;
    };
    static Date Today();
    static inline Date (*clock)() = nullptr;
    // Age in whole years on `today` of someone born on the given day; a birthday that falls on
    // today counts as reached.
    static int AgeOn(Date today, int year, int month, int day);

    // The client's start-up and the ads' set-up and reports.
    void InitializeAds();
    void OnInitializationComplete();
    rs::Routine Delay();
    void RequestInterstitial();
    void RequestRewarded();
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdFailed();
    void HandleRewardedOpening();
    void HandleRewardedDone();
    bool appOpenShown = false;
    int lastPaidReward = 0;  // the reward number GiveReward paid last (probes)
    // Set when the start scene sends the player on to the station: the scene that starts next
    // counts it as one play of the game (and clears it), so a return from the car wash does not.
    bool playToCount = false;

private:
    void AskOrContinue();
    void ContinueToStation();
    static void Pause(const char* ad, bool paused);
    static constexpr const char* kInterstitialPause = "interstitial";
    static constexpr const char* kRewardedPause = "rewarded";
    void ShowDueInterstitial();
    bool interstitialDue_ = false;
    double interstitialDueSince_ = 0;
    bool adsStarted_ = false;
    bool startSceneAgain_ = false;
};

// `inStation` pays a reward in the station and answers true while its controller lives; the
// controller sets it (the ad layer does not reach the station itself). `moneyStored` hears that
// a money reward went into the stored money outside the station, so that the scene's own copy
// of the money (the car wash's) shows it and can spend it at once; that scene sets it.
struct AdRewards {
    static inline bool (*inStation)(int no) = nullptr;
    static inline void (*moneyStored)() = nullptr;
};

// Pays reward number `no` (1 money, 2 the missing product, 3 a loan instalment) in whatever
// scene is loaded. GiveReward calls it.
void PayAdReward(int no);
