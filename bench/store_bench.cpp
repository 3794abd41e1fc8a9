// The cost of one saved write: the game writes a key on every change of money, RP or stock, on
// the main thread, so a write must stay well inside a frame. Each write is a committed, fsynced
// transaction; this measures that on the disk holding the bench folder ($RS_BENCH_TMP, else the
// system temp folder; point it at the real data folder's disk for a true figure).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "platform/log/log.h"
#include "platform/store/pref_store.h"

namespace {

std::filesystem::path BenchDir() {
    const char* base = std::getenv("RS_BENCH_TMP");
    const std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
    return root / ("store-bench-" + std::to_string(getpid()));
}

// A store holding what a played game holds: a few dozen keys.
std::unique_ptr<rs::PrefStore> OpenFilledStore(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    auto store = rs::PrefStore::Open(dir);
    for (int i = 0; i < 60; ++i) store->SetInt("product" + std::to_string(i), i);
    return store;
}

void BM_SetInt(benchmark::State& state) {
    const std::filesystem::path dir = BenchDir();
    auto store = OpenFilledStore(dir);
    int money = 1250;
    for (auto _ : state) {
        if (!store->SetInt("Doller", ++money)) state.SkipWithError("write failed");
    }
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetInt)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    const std::filesystem::path dir = BenchDir();
    auto store = OpenFilledStore(dir);
    store->SetInt("Doller", 1250);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Doller"));
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetInt)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
