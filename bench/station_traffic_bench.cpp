// The station in traffic: the headless station for 30 game-minutes at 1/60 s frames with the
// demo player serving the cars at the pump (walking, aiming, the use key and the fill button, as
// `--demo` plays), shop customers coming and going, and the road kept at 1, 4 or 16 cars: a car
// comes in whenever fewer are in the station and the road's start is clear, so served cars are
// replaced and the queue moves rather than stands jammed.
//
// Figures: start-up (scene build and first frame, in ms, apart from the rest), µs per frame over
// the frames after it, game seconds per wall second over the whole run (start-up included: what a
// headless run of that length takes), the average cars in the station and the cars served (a
// run that serves nothing measures a jam, not traffic).
//
// Each case starts from a reset loop (world emptied, random numbers back at their seed), so a case
// run alone (--benchmark_filter) serves the same cars as in the full run; only the timings move.
// That makes instruction counts of one case steady from run to run, where the timings of a busy
// machine are not; the queue hold's share of the frame, for one, is read as
//   valgrind --tool=callgrind --toggle-collect='rs::Loop::Frame*' station_traffic_bench --benchmark_filter=cars:16/
//   callgrind_annotate --inclusive=yes callgrind.out.* | grep -E 'PROGRAM TOTALS|CarAheadGoesFirst'
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "content/content.h"
#include "content/demo.h"
#include "core/game_controller.h"
#include "demo/demo_player.h"
#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/loop/scene.h"
#include "platform/loop/time.h"
#include "platform/math/random.h"
#include "platform/object/world.h"
#include "platform/store/player_prefs.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kGameSeconds = 30 * 60;
constexpr float kClearRoad = 12.0f;  // metres: no car this close to the road's start

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Keeps `cars` cars on the road: the station's own car routine is left without templates, and a
// car from the same templates comes in at the road's start whenever fewer are in the station and
// the last one has driven clear of it.
class Traffic {
public:
    explicit Traffic(int cars) : cars_(cars) {
        GameController* gc = GameController::instace;
        templates_ = gc->_spawnableCars;
        gc->_spawnableCars.clear();
    }
    void Keep() {
        GameController* gc = GameController::instace;
        rs::Transform* at = gc ? gc->_carSpawnPoint.get() : nullptr;
        if (!at || gc->_currentCarCount >= cars_ || templates_.empty()) return;
        for (rs::GameObject* g : rs::FindGameObjectsWithTag("Car"))
            if (rs::Distance(g->transform()->position(), at->position()) < kClearRoad) return;
        int i = rs::Random::Range(0, static_cast<int>(templates_.size()));
        rs::Instantiate(templates_[static_cast<size_t>(i)], at->position(), at->rotation());
        ++gc->_currentCarCount;
    }

private:
    int cars_;
    std::vector<rs::Template> templates_;
};

void StationTraffic(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    double startMs = 0, frameUs = 0, wall = 0, present = 0, served = 0;
    long samples = 0;
    for (auto _ : state) {
        rs::Loop::Reset();
        rs::PlayerPrefs::CloseGlobal();  // an in-memory store
        rs::InstallEngineServices();
        std::string why;
        if (!content::PrepareDemoStore(why)) state.SkipWithError(why.c_str());
        content::RegisterScenes();

        auto t0 = Clock::now();
        rs::SceneManager::LoadScene(1);
        rs::Loop::Frame(kDt);
        content::AttachDemoPlayer({});
        auto t1 = Clock::now();
        if (!GameController::instace) {
            state.SkipWithError("the station did not start");
            break;
        }
        Traffic traffic(cars);
        const long frames = static_cast<long>(kGameSeconds / kDt + 0.5f) - 1;
        for (long f = 0; f < frames; ++f) {
            rs::Loop::Frame(kDt);
            if (f % 60 == 0) {
                traffic.Keep();
                present += GameController::instace->_currentCarCount;
                ++samples;
            }
        }
        auto t2 = Clock::now();
        startMs += Seconds(t1 - t0) * 1e3;
        frameUs += Seconds(t2 - t1) * 1e6 / static_cast<double>(frames);
        wall += Seconds(t2 - t0);
        if (GameController* gc = GameController::instace)
            if (auto* player = gc->_player.get())
                if (auto* d = player->GetComponent<demo::DemoPlayer>()) served += d->counts.carsServed;
        rs::Loop::Reset();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["startup_ms"] = startMs / n;
    state.counters["us_per_frame"] = frameUs / n;
    state.counters["game_s_per_wall_s"] = kGameSeconds * n / wall;
    state.counters["avg_cars"] = samples ? present / static_cast<double>(samples) : 0;
    state.counters["cars_served"] = served / n;
}

}  // namespace

BENCHMARK(StationTraffic)->ArgName("cars")->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
