// What saved progress costs the frame. The game writes a key on every change of money, RP, stock
// or the loan clock, on the main thread, so a write must stay far inside a frame even while
// another program keeps the disk busy. Measured on the disk holding the bench folder
// ($RS_BENCH_TMP, else the system temp folder; point it at the real data folder's disk for a true
// figure).
//
// - WriteCost: main-thread time of one write (the Set call, and the hand-over at the end of its
//   frame shared among that frame's writes), median and p99 over simulated frames, alone and with
//   a second thread writing and syncing a file on the same disk.
// - FlushLatency: from a write to its value being on disk (what `store set` waits for).
// - SetInt / GetInt: the plain calls, for comparison.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/log/log.h"
#include "platform/store/pref_store.h"
#include "progress/pref_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path BenchDir(const char* what) {
    const char* base = std::getenv("RS_BENCH_TMP");
    const std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
    return root / ("store-bench-" + std::string(what) + "-" + std::to_string(getpid()));
}

// A store holding what a played game holds: a few dozen keys.
std::unique_ptr<rs::PrefStore> OpenFilledStore(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    auto store = rs::PrefStore::Open(dir);
    for (int i = 0; i < 60; ++i) store->SetInt("product" + std::to_string(i), i);
    store->Flush();
    return store;
}

// Another program saving big files: writes 256 KiB and syncs, over and over, beside the store.
class DiskWriter {
public:
    explicit DiskWriter(const std::filesystem::path& dir) : file_(dir / "other-program.bin") {
        thread_ = std::thread([this] {
            const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0) return;
            const std::vector<char> block(256 * 1024, 'x');
            for (int n = 0; !stop_.load(); ++n) {
                if (n % 64 == 0) ::lseek(fd, 0, SEEK_SET);  // stays at 16 MiB
                if (::write(fd, block.data(), block.size()) < 0) break;
                ::fdatasync(fd);
            }
            ::close(fd);
        });
    }
    ~DiskWriter() {
        stop_ = true;
        thread_.join();
        std::filesystem::remove(file_);
    }

private:
    std::filesystem::path file_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

double Percentile(std::vector<double>& us, double p) {
    if (us.empty()) return 0;
    const std::size_t at = std::min(us.size() - 1, static_cast<std::size_t>(p * static_cast<double>(us.size())));
    std::nth_element(us.begin(), us.begin() + static_cast<std::ptrdiff_t>(at), us.end());
    return us[at];
}

double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Frames of 4 ms, each with the writes of a served car: money, RP, a stock count, the loan clock.
// Each write's figure is its Set plus a quarter of the frame's hand-over.
void BM_WriteCost(benchmark::State& state) {
    const bool busyDisk = state.range(0) != 0;
    const std::filesystem::path dir = BenchDir("cost");
    auto store = OpenFilledStore(dir);
    std::unique_ptr<DiskWriter> other;
    if (busyDisk) other = std::make_unique<DiskWriter>(dir);
    constexpr int kFrames = 1500;
    constexpr int kWritesPerFrame = 4;
    std::vector<double> perWrite;
    perWrite.reserve(kFrames * kWritesPerFrame);
    int money = 1250;
    for (auto _ : state) {
        Clock::time_point frameStart = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            double sets[kWritesPerFrame];
            for (int w = 0; w < kWritesPerFrame; ++w) {
                const Clock::time_point t = Clock::now();
                switch (w) {
                    case 0: store->SetInt(keys::Doller, ++money); break;
                    case 1: store->SetInt("RP", money % 50); break;
                    case 2: store->SetInt("product" + std::to_string(frame % 60), frame); break;
                    default: store->SetFloat(keys::totalTime, static_cast<float>(frame) / 60.0f); break;
                }
                sets[w] = MicrosSince(t);
            }
            const Clock::time_point t = Clock::now();
            store->EndFrame();
            const double handOver = MicrosSince(t) / kWritesPerFrame;
            for (double s : sets) perWrite.push_back(s + handOver);
            frameStart += std::chrono::milliseconds(4);
            std::this_thread::sleep_until(frameStart);
        }
    }
    state.counters["median_us"] = Percentile(perWrite, 0.5);
    state.counters["p99_us"] = Percentile(perWrite, 0.99);
    state.counters["max_us"] = Percentile(perWrite, 1.0);
    other.reset();
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteCost)->ArgName("busy_disk")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A write and then the wait until it is on disk, as `store set` does.
void BM_FlushLatency(benchmark::State& state) {
    const bool busyDisk = state.range(0) != 0;
    const std::filesystem::path dir = BenchDir("flush");
    auto store = OpenFilledStore(dir);
    std::unique_ptr<DiskWriter> other;
    if (busyDisk) other = std::make_unique<DiskWriter>(dir);
    std::vector<double> latency;
    int money = 1250;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const Clock::time_point t = Clock::now();
            store->SetInt(keys::Doller, ++money);
            if (!store->Flush()) state.SkipWithError("write failed");
            latency.push_back(MicrosSince(t));
        }
    }
    state.counters["median_us"] = Percentile(latency, 0.5);
    state.counters["p99_us"] = Percentile(latency, 0.99);
    other.reset();
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlushLatency)->ArgName("busy_disk")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SetInt(benchmark::State& state) {
    const std::filesystem::path dir = BenchDir("set");
    auto store = OpenFilledStore(dir);
    int money = 1250;
    for (auto _ : state) store->SetInt(keys::Doller, ++money);
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
    const std::filesystem::path dir = BenchDir("get");
    auto store = OpenFilledStore(dir);
    store->SetInt(keys::Doller, 1250);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(keys::Doller));
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
