#include "ads/ad_manager.h"

#include <charconv>
#include <ctime>

#include "platform/audio/audio_listener.h"
#include "platform/input/input.h"
#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"
#include "platform/services/main_thread.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/ui.h"
#include "progress/pref_keys.h"
#include "progress/wallet.h"
#include "scenes/loading_panel.h"

using rs::PlayerPrefs;

namespace {
// Runs `method` of the manager on the main thread in the next frame, if it still lives. Called
// from the client's thread: only the handle is copied there.
void OnMainThread(rs::Ref<AdManager> self, void (AdManager::*method)()) {
    rs::MainThreadExecutor::ExecuteInUpdate([self, method] {
        if (AdManager* m = self.get()) (m->*method)();
    });
}

// The number written in the chosen entry of a list, or 0 for the placeholder or anything else.
int ChosenNumber(const rs::Dropdown* d) {
    if (!d || d->value() <= 0 || d->value() >= static_cast<int>(d->options.size())) return 0;
    const std::string& t = d->options[static_cast<size_t>(d->value())].text;
    int n = 0;
    auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), n);
    return err == std::errc() && end == t.data() + t.size() ? n : 0;
}
}  // namespace

// ---------------------------------------------------------------- creation and start

void AdManager::Awake() {
    if (instance && instance != this) {
        // The start scene was loaded again: the manager that lives on takes this scene's age
        // question and loading bar, so the start goes on instead of stopping at the title.
        AdManager* keeper = instance;
        keeper->_coppaPanel = _coppaPanel;
        keeper->monthDropdown = monthDropdown;
        keeper->dateDropdown = dateDropdown;
        keeper->yearDropdown = yearDropdown;
        keeper->ageDoneButton = ageDoneButton;
        keeper->loadingPanel = loadingPanel;
        keeper->startSceneAgain_ = true;
        rs::Destroy(gameObject());
        return;
    }
    instance = this;
    rs::DontDestroyOnLoad(gameObject());
}

void AdManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    if (interstitialAd) interstitialAd->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
}

void AdManager::Start() {
    InterstitialID = InterstitialIDAndroid;
    RewardedAdID = RewardedAdIDAndroid;
    rs::Screen::sleepTimeout = rs::Screen::NeverSleep;
    rs::AppOpenAdService::SetAdUnitId(AppOpenAdID);
    AskOrContinue();
}

void AdManager::Update() {
    ShowDueInterstitial();
    if (!startSceneAgain_) return;
    startSceneAgain_ = false;
    AskOrContinue();
}

void AdManager::AskOrContinue() {
    std::string answer = PlayerPrefs::GetString(keys::MoreThan13);
    if (!PlayerPrefs::HasKey(keys::MoreThan13) || (answer != "true" && answer != "false")) {
        // Not answered yet, or an answer that cannot be read: ask (again) rather than stop here.
        if (_coppaPanel) _coppaPanel->SetActive(true);
        OnValueChange();
        return;
    }
    rs::AdClient::SetRequestConfiguration({answer == "false"});
    ContinueToStation();
}

void AdManager::ContinueToStation() {
    if (_coppaPanel) _coppaPanel->SetActive(false);
    if (LoadingPanel* lp = loadingPanel.get()) {
        if (lp->loadingPanel) lp->loadingPanel->SetActive(true);
        lp->StartCoroutine(lp->LoadScene_Corotine(1));
        playToCount = true;
    }
    rs::Time::ReleaseAllPauses();
    if (!adsStarted_) InitializeAds();
}

// ---------------------------------------------------------------- the age question

AdManager::Date AdManager::Today() {
    if (clock) return clock();
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int AdManager::AgeOn(Date today, int year, int month, int day) {
    int age = today.year - year;
    if (today.month < month || (today.month == month && today.day < day)) --age;
    return age;
}

int AdManager::CalculateAge() const {
    int month = monthDropdown ? monthDropdown->value() : 0;
    return AgeOn(Today(), ChosenNumber(yearDropdown.get()), month, ChosenNumber(dateDropdown.get()));
}

void AdManager::OnValueChange() {
    bool all = monthDropdown && dateDropdown && yearDropdown && monthDropdown->value() != 0 &&
               dateDropdown->value() != 0 && yearDropdown->value() != 0;
    if (ageDoneButton) ageDoneButton->interactable = all;
}

void AdManager::SetCoppa() {
    if (!monthDropdown || monthDropdown->value() == 0 || ChosenNumber(dateDropdown.get()) == 0 ||
        ChosenNumber(yearDropdown.get()) == 0)
        return;  // the done button is not pressable then; a stray call answers nothing
    bool underAge = CalculateAge() < 18;
    rs::AdClient::SetRequestConfiguration({underAge});
    PlayerPrefs::SetString(keys::MoreThan13, underAge ? "false" : "true");
    ContinueToStation();
}

// ---------------------------------------------------------------- the client and its ads

void AdManager::InitializeAds() {
    adsStarted_ = true;
    rs::Ref<AdManager> self(this);
    rs::AdClient::Initialize([self] { OnMainThread(self, &AdManager::OnInitializationComplete); });
}

void AdManager::OnInitializationComplete() {
    isAdSdkInitialized = true;
    RequestInterstitial();
    rs::AppOpenAdService::LoadAd();
    StartCoroutine(Delay());
    RequestRewarded();
}

rs::Routine AdManager::Delay() {
    co_await rs::WaitForSeconds(5);
    if (appOpenShown) co_return;
    appOpenShown = true;
    rs::AppOpenAdService::ShowAdIfAvailable();
}

void AdManager::RequestInterstitial() {
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd.emplace(InterstitialID);
    rs::Ref<AdManager> self(this);
    interstitialAd->OnAdOpening([self] { OnMainThread(self, &AdManager::HandleAdOpened); });
    interstitialAd->OnAdFailedToShow([self](const rs::AdError&) { OnMainThread(self, &AdManager::HandleAdFailed); });
    interstitialAd->OnAdFailedToLoad([self](const rs::AdError&) { OnMainThread(self, &AdManager::HandleAdFailed); });
    interstitialAd->OnAdClosed([self] { OnMainThread(self, &AdManager::HandleAdClosed); });
    interstitialAd->LoadAd(CreateAdRequest());
}

void AdManager::RequestRewarded() {
    rewardedAd.emplace(RewardedAdID);
    rewardedAd->LoadAd(CreateAdRequest());
    rs::Ref<AdManager> self(this);
    rewardedAd->OnAdLoaded([] {});
    rewardedAd->OnAdFailedToLoad([self](const rs::AdError&) { OnMainThread(self, &AdManager::HandleRewardedDone); });
    rewardedAd->OnAdOpening([self] { OnMainThread(self, &AdManager::HandleRewardedOpening); });
    rewardedAd->OnAdFailedToShow([self](const rs::AdError&) { OnMainThread(self, &AdManager::HandleRewardedDone); });
    rewardedAd->OnUserEarnedReward([self](const rs::AdReward&) { OnMainThread(self, &AdManager::GiveReward); });
    rewardedAd->OnAdClosed([self] { OnMainThread(self, &AdManager::HandleRewardedDone); });
}

// Each ad holds a pause of its own: a report about one (a failed load of the next rewarded ad,
// which repeats without end while none can be had) lets go of that one only and leaves a pause
// that the settings panel or the other ad holds.
void AdManager::Pause(const char* ad, bool paused) {
    if (paused)
        rs::Time::HoldPause(ad);
    else
        rs::Time::ReleasePause(ad);
    rs::AudioListener::pause = rs::Time::PauseHeld(kInterstitialPause) || rs::Time::PauseHeld(kRewardedPause);
}

void AdManager::HandleAdOpened() { Pause(kInterstitialPause, true); }

void AdManager::HandleAdClosed() {
    Pause(kInterstitialPause, false);
    RequestInterstitial();
}

void AdManager::HandleAdFailed() {
    Pause(kInterstitialPause, false);
    // No new interstitial: after a failure none is shown until the game starts again.
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd.reset();
}

void AdManager::HandleRewardedOpening() { Pause(kRewardedPause, true); }

void AdManager::HandleRewardedDone() {
    Pause(kRewardedPause, false);
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
    RequestRewarded();
}

bool AdManager::PlayerBusy() {
    return rs::Input::anyHeld() || rs::Ui::anyPressHeld() || rs::Ui::wantsTextInput() ||
           rs::Time::realtimeExact - rs::Input::lastActivityTime() < kQuietSeconds;
}

void AdManager::ShowInterstitialAd() { ShowInterstitialAdDueSince(rs::Time::realtimeExact); }

void AdManager::ShowInterstitialAdDueSince(double dueSince) {
    // Nothing loaded: nothing happens, as before (no load is asked for, nothing waits).
    if (!interstitialAd || !interstitialAd->IsLoaded()) return;
    if (!interstitialDue_ || dueSince < interstitialDueSince_) interstitialDueSince_ = dueSince;
    interstitialDue_ = true;
    ShowDueInterstitial();
}

void AdManager::ShowDueInterstitial() {
    if (!interstitialDue_) return;
    // Another card on screen (a rewarded ad the player asked for) is the player's: the
    // interstitial comes after it, as a show over it would fail and end interstitials.
    if (rs::AdClient::showing()) return;
    bool late = rs::Time::realtimeExact - interstitialDueSince_ >= kMaxWaitSeconds;
    if (PlayerBusy() && !(late && rs::Input::lastPressFrame() != rs::Time::frameCount)) return;
    interstitialDue_ = false;
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void AdManager::ShowRewardedVideo() {
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

bool AdManager::IsRewardedAdReady() const { return rewardedAd && rewardedAd->IsLoaded(); }
bool AdManager::IsInterstitialLoaded() const { return interstitialAd && interstitialAd->IsLoaded(); }

// ---------------------------------------------------------------- rewards

void AdManager::GiveReward() {
    lastPaidReward = rewardNo;
    PayAdReward(rewardNo);
}

void PayAdReward(int no) {
    // In the station the controller pays and shows it; elsewhere (the car wash) only the money
    // reward pays, into the stored money, and the scene that listens reloads its copy at once.
    if (AdRewards::inStation && AdRewards::inStation(no)) return;
    if (no != 1) return;
    game::wallet::money.Add(100);
    if (AdRewards::moneyStored) AdRewards::moneyStored();
}
