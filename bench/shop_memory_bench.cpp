// Memory and draw calls with the shop full: the release binary run as a child process, offscreen
// at 1280x720 and the finest quality, into the station with all three shelf units bought, the
// player walked into the shop (at the till, then at the middle unit looking at its goods) and
// then out to the yard, five times. Figures: the median peak resident memory (MiB, from the kernel's
// account of the child), and the draw calls of each view (all passes, of which the shadow map).
// Memory depends on the GL driver: compare runs on the same machine.
//
// The binary is the one built beside this benchmark; RS_SHOP_BINARY=PATH measures another one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = R"(store set GateTutorialFinished int 1
store set DFrontCollided int 1
store set Dfrontcolliderf int 1
store set TranshVanished int 1
store set TutorialFinished int 1
store set drinkpurchased int 1
store set QualityShowed int 1
store set shelves1 int 1
store set shelves2 int 1
store set shelves3 int 1
store set cola int 20
load 1
seconds 3
teleport CustomerServeZone
frames 3
aim OnLinePoint0
frames 2
stats
teleport ShelfStandPoint2
frames 1
aim Shelf2
frames 2
stats
teleport PostPlayerSpawnPoint
frames 3
stats
quit
)";

std::string GameBinary() {
    const char* other = std::getenv("RS_SHOP_BINARY");
    if (other && *other) return other;
    return RS_GAME_BINARY;
}

// The integer after "\"key\":" in `line`; -1 when absent.
long Field(const std::string& line, const char* key) {
    std::string k = std::string("\"") + key + "\":";
    size_t at = line.find(k);
    return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + k.size(), nullptr, 10);
}

struct Run {
    bool ok = false;
    double peakMiB = 0;
    std::vector<std::string> stats;  // the answers of `stats`, in order
};

Run RunGame(const fs::path& work) {
    Run r;
    fs::path script = work / "shop.txt", answers = work / "answers.txt", data = work / "data";
    std::ofstream(script) << kScript;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0) env.emplace_back(*e);
    env.push_back("XDG_CACHE_HOME=" + (work / "cache").string());
    std::vector<std::string> args = {GameBinary(), "--offscreen", "--quality", "2", "--script", script.string(),
                                     "--data-dir", data.string()};
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, answers.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
    r.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::ifstream in(answers);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"command\":\"stats\"") != std::string::npos) r.stats.push_back(line);
    r.ok = r.stats.size() == 3;
    return r;
}

void BM_ShopWithThreeShelvesOffscreenFinest(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "roadside-shop-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path work = pattern;
    Run last;
    std::vector<double> peaks;
    for (auto _ : state) {
        fs::remove_all(work / "data");
        last = RunGame(work);
        if (!last.ok) break;
        peaks.push_back(last.peakMiB);
    }
    fs::remove_all(work);
    if (!last.ok) {
        state.SkipWithError("the game did not run the shop script to its end");
        return;
    }
    // The driver's threads make the peak wander by some megabytes from run to run: the median.
    std::sort(peaks.begin(), peaks.end());
    state.counters["peak_rss_MiB"] = peaks[peaks.size() / 2];
    const char* views[] = {"till", "shelf", "yard"};
    for (size_t i = 0; i < 3; ++i) {
        state.counters[std::string(views[i]) + "_drawCalls"] = static_cast<double>(Field(last.stats[i], "drawCalls"));
        state.counters[std::string(views[i]) + "_shadowDrawCalls"] =
            static_cast<double>(Field(last.stats[i], "shadowDrawCalls"));
    }
}
BENCHMARK(BM_ShopWithThreeShelvesOffscreenFinest)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
