// What shop customers cost: the headless station for 30 game-minutes of play with the fuel
// service running (cars coming up to the cap of four) and the shop open (customers coming up to
// the cap of three, every shelf bought, every product in stock), beside the same run with no
// customer templates. Figures: game seconds per wall second, µs per frame (what the customers add is
// the difference of the two cases; with_customers gives it as extra_pct when both cases ran), the
// average cars and customers in the station, and the process's peak memory (run each case in a
// process of its own, with --benchmark_filter, to read its own peak).
//
// The figures are of steady play: the scene's first game second (building its nav meshes, the
// first frames' one-off work) runs before the clock starts. The frames measured all run inside
// SteadyFrames, so an instruction count of them alone is
//   valgrind --tool=callgrind --toggle-collect='*SteadyFrames*' shop_customers_bench --benchmark_filter=with
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "content/content.h"
#include "content/station/products.h"
#include "core/game_controller.h"
#include "platform/loop/loop.h"
#include "platform/loop/scene.h"
#include "platform/store/player_prefs.h"
#include "progress/pref_keys.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kGameSeconds = 30 * 60;
constexpr int kWarmUpFrames = 60;
double g_withoutUs = 0;  // µs per frame of the run without customers, once it ran

void StartStation(bool customers) {
    rs::Loop::Reset();
    rs::PlayerPrefs::CloseGlobal();  // an in-memory store
    for (std::string_view k : {keys::GateTutorialFinished, keys::DFrontCollided, keys::Dfrontcolliderf,
                               keys::TranshVanished, keys::TutorialFinished, keys::drinkpurchased, keys::QualityShowed,
                               keys::shelves1, keys::shelves2, keys::shelves3})
        rs::PlayerPrefs::SetInt(k, 1);
    for (const auto& p : content::kProducts) rs::PlayerPrefs::SetInt(p.key, 100000);
    content::RegisterScenes();
    rs::SceneManager::LoadScene(1);
    rs::Loop::Frame(kDt);
    if (!customers && GameController::instace) GameController::instace->_spawnableCustomers.clear();
    for (int f = 1; f < kWarmUpFrames; ++f) rs::Loop::Frame(kDt);
}

struct Tally {
    double cars = 0, people = 0;
    long samples = 0;
};

// The measured frames, in a function of their own for an instruction count of them alone.
[[gnu::noinline]] void SteadyFrames(Tally& tally) {
    for (int s = 0; s < kGameSeconds; ++s) {
        for (int f = 0; f < 60; ++f) rs::Loop::Frame(kDt);
        if (GameController* gc = GameController::instace) {
            tally.cars += gc->_currentCarCount;
            tally.people += gc->_currentCustomerCount;
            ++tally.samples;
        }
    }
}

void Station(benchmark::State& state, bool customers) {
    Tally tally;
    double frameUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartStation(customers);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        SteadyFrames(tally);
        frameUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                   (kGameSeconds * 60.0);
    }
    const double cars = tally.cars, people = tally.people;
    const long samples = tally.samples;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(
        static_cast<double>(kGameSeconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const double us = frameUs / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = us;
    if (!customers) g_withoutUs = us;
    if (customers && g_withoutUs > 0) state.counters["extra_pct"] = (us / g_withoutUs - 1.0) * 100.0;
    state.counters["avg_cars"] = samples ? cars / static_cast<double>(samples) : 0;
    state.counters["avg_customers"] = samples ? people / static_cast<double>(samples) : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    rs::Loop::Reset();
}

}  // namespace

BENCHMARK_CAPTURE(Station, without_customers, false)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(Station, with_customers, true)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
