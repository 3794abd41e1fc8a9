// What shop customers cost: the headless station for 30 game-minutes of play with the fuel
// service running (cars coming up to the cap of four) and the shop open (customers coming up to
// the cap of three, every shelf bought, every product in stock), beside the same run with no
// customer templates. Figures: game seconds per wall second, µs per frame (what the customers add is
// the difference of the two cases), the average cars and customers in the station, and the process's peak memory (run each case in a process of its own, with
// --benchmark_filter, to read its own peak).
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
}

void Station(benchmark::State& state, bool customers) {
    double cars = 0, people = 0, frameUs = 0;
    long samples = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartStation(customers);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        for (int s = 0; s < kGameSeconds; ++s) {
            for (int f = 0; f < 60; ++f) rs::Loop::Frame(kDt);
            if (GameController* gc = GameController::instace) {
                cars += gc->_currentCarCount;
                people += gc->_currentCustomerCount;
                ++samples;
            }
        }
        frameUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                   (kGameSeconds * 60.0);
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(
        static_cast<double>(kGameSeconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["us_per_frame"] = frameUs / static_cast<double>(state.iterations());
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
