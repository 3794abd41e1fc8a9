/*
 * Plays the part of an advertising service with house ads: loading and showing start on the
 * caller's thread, and the outcome comes back later as a report run on one worker thread. Each
 * ad's status and handlers live in a shared, mutex-guarded state that queued reports keep alive,
 * while the card on screen and the client settings sit in one global state. A load has to succeed
 * before a show is accepted, the show hands a card to the presenter, and CardClosed then ends it
 * and queues the reward and closing reports. Reports depend on the frame number and clock of
 * MainThreadExecutor.
 */
#include "platform/services/ad_client.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/loop/loop.h"
#include "platform/services/main_thread.h"

namespace rs {

namespace ad_detail {
enum class Status { Idle, Loading, Loaded, Showing, Closed, Failed, Destroyed };

// The mutex covers status, cardId and the handlers, which the caller's thread and the worker both
// touch. The format and unit are set before the state is handed to a load.
struct AdState {
    AdFormat format;
    std::string unit;
    std::mutex mutex;
    Status status = Status::Idle;
    uint64_t cardId = 0;
    std::function<void()> loaded, opening, closed;
    std::function<void(const AdError&)> failedToLoad, failedToShow;
    std::function<void(const AdReward&)> earned;
};
}  // namespace ad_detail

namespace {
using ad_detail::AdState;
using ad_detail::Status;

// The worker thread: reports wait until the game's real clock reaches their time and the frame
// that scheduled them is over, then run here, off the main thread.
class Reporter {
public:
    // stop_ changes under the lock so that the worker cannot miss it between testing its condition
    // and going to sleep. Reports still queued are dropped, but a batch being delivered finishes
    // before the join returns.
    ~Reporter() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    // The thread starts with the first report. Even with a delay of 0 a report waits for a later
    // frame: one scheduled in frame 10 at 3.0 s with a delay of 0.05 runs from frame 11 on, once
    // the clock reaches 3.05.
    void Schedule(double delay, std::function<void()> report) {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        queue_.push_back({MainThreadExecutor::frame(), MainThreadExecutor::realtime() + std::max(0.0, delay),
                          generation_, std::move(report)});
        wake_.notify_all();
    }
    size_t pending() {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }
    // Later reports carry the new generation, and Run discards any queued item that bears another
    // one.
    void Reset() {
        std::lock_guard lock(mutex_);
        ++generation_;
        queue_.clear();
    }
    // Lets the worker deliver every report due by the clock just published, waiting at most a
    // moment (a report's handler only queues work for the main thread).
    void SyncDue() {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) return;
        wake_.notify_all();
        // Waiting releases the mutex so the worker can proceed. delivering_ has to be tested too,
        // because reports being run have already left the queue and AnyDue no longer sees them.
        idle_.wait_for(lock, std::chrono::milliseconds(200), [&] { return !delivering_ && !AnyDue(); });
    }

private:
    struct Item {
        long long frame;
        double at;
        unsigned generation;
        std::function<void()> report;
    };
    // The tiny tolerance keeps floating-point rounding from holding a report back for another
    // frame.
    bool Ready(const Item& it, long long frame, double now) const {
        return frame > it.frame && now + 1e-9 >= it.at;
    }
    // Reads the queue, so the caller must hold mutex_.
    bool AnyDue() const {
        long long frame = MainThreadExecutor::frame();
        double now = MainThreadExecutor::realtime();
        for (auto& it : queue_)
            if (it.generation == generation_ && Ready(it, frame, now)) return true;
        return false;
    }
    void Run() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            // Nothing waiting: sleep until a report is scheduled. Reports waiting for the clock:
            // it moves once a frame, so a short sleep keeps them within a few ms of it.
            if (queue_.empty())
                wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            else
                wake_.wait_for(lock, std::chrono::milliseconds(2));
            if (stop_) break;
            long long frame = MainThreadExecutor::frame();
            double now = MainThreadExecutor::realtime();
            std::vector<Item> due;
            // Due reports are moved out in the order they were scheduled, not by time, so two that
            // fall due in the same pass run first come, first served.
            for (auto it = queue_.begin(); it != queue_.end();) {
                bool ready = it->generation == generation_ && Ready(*it, frame, now);
                if (it->generation != generation_) {
                    it = queue_.erase(it);
                } else if (ready) {
                    due.push_back(std::move(*it));
                    it = queue_.erase(it);
                } else {
                    ++it;
                }
            }
            if (due.empty()) {
                idle_.notify_all();
                continue;
            }
            // Handlers run without the lock, as one that schedules another report would otherwise
            // deadlock on mutex_. The flag tells SyncDue that a batch is still in progress.
            delivering_ = true;
            lock.unlock();
            for (auto& d : due) d.report();
            lock.lock();
            delivering_ = false;
            idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Item> queue_;
    unsigned generation_ = 1;
    bool stop_ = false;
    bool delivering_ = false;
    std::thread thread_;
};

// Built on first use and destroyed at exit, which stops and joins the thread.
Reporter& Worker() {
    static Reporter r;
    return r;
}

struct ClientState {
    AdMode mode = AdMode::House;
    // Atomic because the worker sets it while other threads read it.
    std::atomic<bool> initialized{false};
    RequestConfiguration config;
    AdClient::Presenter presenter;
    // The card on screen and the ad it belongs to (main thread only).
    bool cardShown = false;
    HouseAdCard card;
    std::shared_ptr<AdState> cardAd;
    uint64_t nextCard = 1;
    int nextCreative = 0;
    // The fixed seed, restored by Reset, makes the sequence of load delays repeat from run to run.
    std::mt19937 random{20240611u};
    bool resetHooked = false;
    std::shared_ptr<AdState> appOpen;
    std::string appOpenUnit = "house-test-app-open";
    // When the last interstitial card was closed, on the real clock; none yet at -infinity.
    double interstitialClosedAt = -std::numeric_limits<double>::infinity();
};
ClientState& C() {
    static ClientState c;
    return c;
}

// Reached from every entry point that may be the first, so the hooks are added once only. Reset
// leaves resetHooked alone; clearing it would register them again.
void EnsureInstalled() {
    MainThreadExecutor::Install();
    ClientState& c = C();
    if (c.resetHooked) return;
    c.resetHooked = true;
    Loop::AddResetHook(AdClient::Reset);
    MainThreadExecutor::AddSyncHook([] { Worker().SyncDue(); });
}

bool Instant() { return C().mode == AdMode::Instant; }
// Instant mode returns before drawing a number, so it does not advance the random sequence.
double LoadDelay() {
    if (Instant()) return 0;
    std::uniform_real_distribution<double> d(0.2, 2.0);
    return d(C().random);
}
double ShortDelay() { return Instant() ? 0 : 0.05; }

// Ad networks cap how often one player is shown an interstitial; ours fills no interstitial until
// a minute has passed since the last one closed, so a step's card and the interval's never come
// back to back. Rewarded ads are asked for by the player and are never held back.
double InterstitialLoadDelay() {
    double delay = LoadDelay();
    if (Instant()) return delay;
    // With a gap of 60 s and a card closed 45 s ago, a drawn delay of 1.3 becomes 15; after 100 s
    // the remainder is negative and 1.3 stands. Before the first close, since is infinite and the
    // drawn delay wins.
    double since = MainThreadExecutor::realtime() - C().interstitialClosedAt;
    return std::max(delay, AdClient::kInterstitialGapSeconds - since);
}

float Countdown(AdFormat f) {
    if (Instant()) return 0;
    switch (f) {
        case AdFormat::Interstitial: return 5;
        case AdFormat::Rewarded: return 10;
        case AdFormat::AppOpen: return 3;
    }
    return 5;
}

// The handler is copied under the lock and called outside it, so it may load, show or destroy the
// same ad without deadlocking. A destroyed ad stays silent, even for reports queued earlier.
template <class Fn, class... Args>
void Deliver(const std::shared_ptr<AdState>& s, Fn AdState::*handler, Args&&... args) {
    Fn copy;
    {
        std::lock_guard lock(s->mutex);
        if (s->status == Status::Destroyed) return;
        copy = (*s).*handler;
    }
    if (copy) copy(std::forward<Args>(args)...);
}

// Destroyed is final: a late report cannot bring the ad back to another status.
void SetStatus(const std::shared_ptr<AdState>& s, Status status) {
    std::lock_guard lock(s->mutex);
    if (s->status != Status::Destroyed) s->status = status;
}

void StartLoad(const std::shared_ptr<AdState>& s) {
    {
        std::lock_guard lock(s->mutex);
        // Repeated calls during a load or a show are ignored. An ad that is already loaded may be
        // loaded again and is not available until that finishes.
        if (s->status == Status::Destroyed || s->status == Status::Loading || s->status == Status::Showing) return;
        s->status = Status::Loading;
    }
    std::string why;
    // Later checks overwrite earlier ones, so a client that is not started is reported ahead of an
    // empty unit, and that ahead of the mode. The reason is fixed now, not when the report runs.
    if (C().mode == AdMode::None) why = "no fill: no house ad for this unit";
    if (s->unit.empty()) why = "no ad unit identifier";
    if (!C().initialized.load()) why = "the advertising client is not started";
    double delay = why.empty() && s->format == AdFormat::Interstitial ? InterstitialLoadDelay() : LoadDelay();
    // Capturing s keeps the state alive if the ad object goes first. The status is set before the
    // handler is called, so a handler for a finished load can show the ad at once.
    Worker().Schedule(delay, [s, why] {
        if (!why.empty()) {
            SetStatus(s, Status::Failed);
            Deliver(s, &AdState::failedToLoad, AdError{why});
        } else {
            SetStatus(s, Status::Loaded);
            Deliver(s, &AdState::loaded);
        }
    });
}

void StartShow(const std::shared_ptr<AdState>& s) {
    {
        std::lock_guard lock(s->mutex);
        // Showing an ad that is not loaded does nothing and sends no failure report.
        if (s->status != Status::Loaded) return;
    }
    ClientState& c = C();
    std::string why;
    if (c.mode == AdMode::FailShow) why = "the house ad could not be shown";
    if (!c.presenter) why = "nothing can draw an ad here";
    if (c.cardShown) why = "another ad is on screen";
    if (!why.empty()) {
        // A failed show uses up the loaded ad; it must be loaded again before another try.
        SetStatus(s, Status::Failed);
        Worker().Schedule(ShortDelay(), [s, why] { Deliver(s, &AdState::failedToShow, AdError{why}); });
        return;
    }
    HouseAdCard card;
    card.id = c.nextCard++;
    card.format = s->format;
    card.creative = c.nextCreative;
    c.nextCreative = (c.nextCreative + 1) % AdClient::kCreatives;
    card.countdown = Countdown(s->format);
    card.childDirected = c.config.tagForChildDirectedTreatment;
    {
        std::lock_guard lock(s->mutex);
        s->status = Status::Showing;
        s->cardId = card.id;
    }
    // The card is recorded and the opening report queued before the presenter runs. A presenter
    // that closes the card at once is then recognised by CardClosed, and its closing report comes
    // after the opening one.
    c.cardShown = true;
    c.card = card;
    c.cardAd = s;
    Worker().Schedule(ShortDelay(), [s] { Deliver(s, &AdState::opening); });
    c.presenter(card);
}

}  // namespace

// Names must match exactly; on an unknown one out keeps its value.
bool ParseAdMode(std::string_view text, AdMode& out) {
    static const std::pair<std::string_view, AdMode> kModes[] = {
        {"house", AdMode::House}, {"none", AdMode::None}, {"fail-show", AdMode::FailShow}, {"instant", AdMode::Instant}};
    for (auto& [name, mode] : kModes)
        if (text == name) {
            out = mode;
            return true;
        }
    return false;
}

const char* AdModeName(AdMode mode) {
    switch (mode) {
        case AdMode::House: return "house";
        case AdMode::None: return "none";
        case AdMode::FailShow: return "fail-show";
        case AdMode::Instant: return "instant";
    }
    return "house";
}

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "appOpen";
    }
    return "interstitial";
}

void AdClient::SetMode(AdMode mode) { C().mode = mode; }
AdMode AdClient::mode() { return C().mode; }

void AdClient::Initialize(std::function<void()> onComplete) {
    EnsureInstalled();
    // The flag is set before onComplete, so loads started from there are accepted. Loads requested
    // before this report runs fail as not started.
    Worker().Schedule(LoadDelay(), [onComplete = std::move(onComplete)] {
        C().initialized.store(true);
        if (onComplete) onComplete();
    });
}

bool AdClient::initialized() { return C().initialized.load(); }
void AdClient::SetRequestConfiguration(RequestConfiguration config) { C().config = config; }
RequestConfiguration AdClient::requestConfiguration() { return C().config; }
void AdClient::SetPresenter(Presenter presenter) { C().presenter = std::move(presenter); }

void AdClient::CardClosed(uint64_t id, bool watched) {
    ClientState& c = C();
    // Ignores a second close and the close of a card that is no longer on screen.
    if (!c.cardShown || c.card.id != id) return;
    std::shared_ptr<AdState> s = std::move(c.cardAd);
    bool pays = c.card.format == AdFormat::Rewarded && watched;
    c.cardShown = false;
    c.cardAd.reset();
    if (c.card.format == AdFormat::Interstitial) c.interstitialClosedAt = MainThreadExecutor::realtime();
    SetStatus(s, Status::Closed);
    // The reward is delivered before the closing in a single report, so a closed handler can rely
    // on the reward having been handed out.
    Worker().Schedule(ShortDelay(), [s, pays] {
        if (pays) Deliver(s, &AdState::earned, AdReward{"coins", 1});
        Deliver(s, &AdState::closed);
    });
}

// The pointer refers to the shared card, whose contents the next show replaces; copy what must
// last longer.
const HouseAdCard* AdClient::showing() { return C().cardShown ? &C().card : nullptr; }
size_t AdClient::pendingReports() { return Worker().pending(); }

// Mode, presenter and the app-open unit survive a reset. Clearing initialized means Initialize has
// to be called again before loads succeed.
void AdClient::Reset() {
    Worker().Reset();
    ClientState& c = C();
    c.initialized.store(false);
    c.config = {};
    c.cardShown = false;
    c.cardAd.reset();
    c.nextCard = 1;
    c.nextCreative = 0;
    c.random.seed(20240611u);
    c.appOpen.reset();
    c.interstitialClosedAt = -std::numeric_limits<double>::infinity();
}

// ---- ads ----

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId) : s_(std::make_shared<AdState>()) {
    EnsureInstalled();
    s_->format = format;
    s_->unit = std::move(adUnitId);
}

bool FullScreenAd::IsLoaded() const {
    std::lock_guard lock(s_->mutex);
    return s_->status == Status::Loaded;
}
void FullScreenAd::LoadAd(const AdRequest&) { StartLoad(s_); }
void FullScreenAd::Show() { StartShow(s_); }
const std::string& FullScreenAd::adUnitId() const { return s_->unit; }

void FullScreenAd::Destroy() {
    {
        std::lock_guard lock(s_->mutex);
        // Dropping the handlers also releases whatever they captured, without waiting for queued
        // reports to finish with the state.
        s_->status = Status::Destroyed;
        s_->loaded = s_->opening = s_->closed = nullptr;
        s_->failedToLoad = s_->failedToShow = nullptr;
        s_->earned = nullptr;
    }
    // A destroyed ad's card closes with it.
    ClientState& c = C();
    if (c.cardShown && c.cardAd == s_) {
        c.cardShown = false;
        c.cardAd.reset();
    }
}

// Setters take the lock because the worker may be copying a handler at that moment, and they
// ignore ads already destroyed.
#define RS_AD_HANDLER(Method, field, Type)        \
    void FullScreenAd::Method(Type handler) {     \
        std::lock_guard lock(s_->mutex);          \
        if (s_->status != Status::Destroyed) s_->field = std::move(handler); \
    }
RS_AD_HANDLER(OnAdLoaded, loaded, std::function<void()>)
RS_AD_HANDLER(OnAdOpening, opening, std::function<void()>)
RS_AD_HANDLER(OnAdClosed, closed, std::function<void()>)
RS_AD_HANDLER(OnAdFailedToLoad, failedToLoad, std::function<void(const AdError&)>)
RS_AD_HANDLER(OnAdFailedToShow, failedToShow, std::function<void(const AdError&)>)
#undef RS_AD_HANDLER

void RewardedAd::OnUserEarnedReward(std::function<void(const AdReward&)> handler) {
    std::lock_guard lock(s_->mutex);
    if (s_->status != Status::Destroyed) s_->earned = std::move(handler);
}

// ---- app-open ads ----

void AppOpenAdService::SetAdUnitId(std::string id) { C().appOpenUnit = std::move(id); }

void AppOpenAdService::LoadAd() {
    EnsureInstalled();
    ClientState& c = C();
    // Keeps an ad that is ready or on screen. Otherwise each load gets a fresh state, with no
    // handlers, so its reports only change the status that IsAdAvailable reads.
    if (IsAdAvailable() || isShowingAd()) return;
    c.appOpen = std::make_shared<AdState>();
    c.appOpen->format = AdFormat::AppOpen;
    c.appOpen->unit = c.appOpenUnit;
    StartLoad(c.appOpen);
}

bool AppOpenAdService::IsAdAvailable() {
    auto& a = C().appOpen;
    if (!a) return false;
    std::lock_guard lock(a->mutex);
    return a->status == Status::Loaded;
}

bool AppOpenAdService::isShowingAd() {
    const HouseAdCard* card = AdClient::showing();
    return card && card->format == AdFormat::AppOpen;
}

void AppOpenAdService::ShowAdIfAvailable() {
    // StartShow would mark the ad as failed while another card is up; returning here keeps it
    // loaded for a later try.
    if (!IsAdAvailable() || AdClient::showing()) return;
    StartShow(C().appOpen);
}

}  // namespace rs
