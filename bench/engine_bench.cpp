// One frame of a scene of 2,000 active objects, each with one component that updates and one
// running routine that waits a frame at a time.
#include <benchmark/benchmark.h>

#include "platform/loop/loop.h"
#include "platform/loop/routine.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"

namespace {

struct Spinner : rs::Component {
    float angle = 0;
    int ticks = 0;
    void Start() override { StartCoroutine(Tick()); }
    void Update() override {
        angle += 90.0f * rs::Time::deltaTime;
        transform()->SetLocalEulerAngles({0, angle, 0});
    }
    rs::Routine Tick() {
        for (;;) {
            co_await rs::NextFrame();
            ++ticks;
        }
    }
};

void BM_Frame2000Objects(benchmark::State& state) {
    rs::Loop::Reset();
    for (int i = 0; i < 2000; ++i) {
        rs::GameObject* g = rs::NewGameObject("spinner");
        g->transform()->SetPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
        g->AddComponent<Spinner>();
    }
    rs::Loop::Frame(1.0f / 60.0f);  // Start and the first routine step
    for (auto _ : state) rs::Loop::Frame(1.0f / 60.0f);
    state.counters["routines"] = static_cast<double>(rs::routines::Count());
    rs::Loop::Reset();
}
BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
