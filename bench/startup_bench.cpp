// Start-up of the game as a player's start is timed: the release binary run as a child process,
// headless and offscreen, into the station (--scene 1) and into the start scene, each on a fresh
// data folder, with --verbose. The figures are the medians of the phases the start-up line
// prints (ms), and for a start scene that runs on into the station, the station load's frames,
// its slowest frame, its switch frame and the station's first frame after it. A new player's
// first start of all is the start scene's (OffscreenTitleFirstStartEver): that first frame is
// the first a player ever sees. The cache folder (built nav meshes, linked shader
// programs, and the GL driver's own cache, which follows XDG_CACHE_HOME too) is one of the
// benchmark's own, made warm by one untimed start first (as every start but the very first one
// finds it), except in the cases that time the first start of all: each of their starts finds
// an empty one.
//
// The binary is the one built beside this benchmark; RS_STARTUP_BINARY=PATH times another one
// (say, a copy of an older build, to compare).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string GameBinary() {
    const char* other = std::getenv("RS_STARTUP_BINARY");
    if (other && *other) return other;
    return RS_GAME_BINARY;
}

fs::path TempFolder(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Runs the game with `args` and `XDG_CACHE_HOME=cache`; its standard error, or empty when it
// could not run or failed.
std::string Run(const std::vector<std::string>& args, const fs::path& cache) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0) env.emplace_back(*e);
    env.push_back("XDG_CACHE_HOME=" + cache.string());
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string binary = GameBinary();
    std::vector<std::string> all = {binary};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int err[2];
    if (pipe(err) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    posix_spawn_file_actions_addclose(&fa, err[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, binary.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(err[1]);
    std::string out;
    if (rc == 0) {
        char buf[4096];
        for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    }
    close(err[0]);
    if (rc != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return out;
}

// The number after `key` on the line that holds `marker` ("window 31 ms" gives 31); NaN when
// the line or the key is missing or the phase was not timed ("window -").
double Figure(const std::string& text, const char* marker, const char* key) {
    size_t line = text.find(marker);
    if (line == std::string::npos) return NAN;
    size_t end = text.find('\n', line);
    std::string l = text.substr(line, end == std::string::npos ? std::string::npos : end - line);
    size_t at = l.find(key);
    if (at == std::string::npos) return NAN;
    const char* p = l.c_str() + at + std::strlen(key);
    char* stop = nullptr;
    double v = std::strtod(p, &stop);
    return stop == p ? NAN : v;
}

double Median(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Start {
    const char* mode;     // "--headless" or "--offscreen"
    int scene;            // 1 the station, 0 the start scene
    bool emptyCache;      // every start finds an empty cache folder (the first start of all)
    bool onToStation;     // from the start scene on into the station: the load's figures
};

// A returning player's start scene (the age question answered) loads the station by itself.
constexpr const char* kOnToStation = "store set MoreThan13 string true\nload 0\nseconds 5.5\nquit\n";

void StartUp(benchmark::State& state, Start how) {
    struct Phase {
        const char* counter;
        const char* key;
        const char* line = nullptr;  // the line it is on, when not the case's own
    };
    const char* marker = how.onToStation ? "scene 1 in after " : "start-up ";
    std::vector<Phase> phases = {{"total_ms", "start-up "},     {"window_ms", "window "},
                                 {"renderer_ms", "renderer "},  {"scene_ms", "scene "},
                                 {"first_frame_ms", "first frame "}, {"before_ms", "before them "}};
    if (how.onToStation)
        phases = {{"load_frames", "in after "},
                  {"slowest_frame_ms", "slowest frame "},
                  {"switch_ms", "the switch "},
                  {"station_first_frame_ms", "first frame ", "scene 1's first frame "}};
    const char* timed = how.onToStation ? "the switch " : "start-up ";
    std::vector<std::string> args = {how.mode, "--scene", std::to_string(how.scene), "--verbose", "--ads", "none"};
    fs::path work = TempFolder("roadside-bench");
    fs::path cache = work / "cache";
    if (how.onToStation) {
        fs::path script = work / "on-to-station.txt";
        std::FILE* f = std::fopen(script.c_str(), "w");
        if (f) {
            std::fputs(kOnToStation, f);
            std::fclose(f);
        }
        args.insert(args.end(), {"--script", script.string()});
    } else {
        args.insert(args.end(), {"--frames", "1"});
    }
    auto runOnce = [&](const fs::path& cacheDir) {
        fs::path data = TempFolder("roadside-bench-data");
        std::vector<std::string> a = args;
        a.push_back("--data-dir");
        a.push_back(data.string());
        std::string out = Run(a, cacheDir);
        std::error_code ec;
        fs::remove_all(data, ec);
        return out;
    };
    if (!how.emptyCache && runOnce(cache).empty()) {
        state.SkipWithError(("the game did not start: " + GameBinary()).c_str());
        return;
    }
    std::map<std::string, std::vector<double>> seen;
    int fresh = 0;
    for (auto _ : state) {
        fs::path c = how.emptyCache ? work / ("empty-" + std::to_string(fresh++)) : cache;
        std::string out = runOnce(c);
        double t = Figure(out, marker, timed);
        if (std::isnan(t)) {
            state.SkipWithError("no timing line from the game");
            break;
        }
        state.SetIterationTime(t / 1000.0);
        for (const Phase& p : phases) seen[p.counter].push_back(Figure(out, p.line ? p.line : marker, p.key));
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    for (const Phase& p : phases) {
        double m = Median(seen[p.counter]);
        if (!std::isnan(m)) state.counters[p.counter] = m;
    }
}

// Five starts each; the time column is their mean (the start-up, or for a load the switch's
// frame), the figures are medians.
#define STARTUP_CASE(name, ...)                                                                          \
    BENCHMARK_CAPTURE(StartUp, name, Start{__VA_ARGS__})->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond)

STARTUP_CASE(HeadlessStation, "--headless", 1, false, false);
STARTUP_CASE(OffscreenStation, "--offscreen", 1, false, false);
STARTUP_CASE(HeadlessStationEmptyNavCache, "--headless", 1, true, false);
STARTUP_CASE(OffscreenStationFirstStartEver, "--offscreen", 1, true, false);
STARTUP_CASE(HeadlessTitle, "--headless", 0, false, false);
STARTUP_CASE(OffscreenTitle, "--offscreen", 0, false, false);
STARTUP_CASE(OffscreenTitleFirstStartEver, "--offscreen", 0, true, false);
STARTUP_CASE(HeadlessTitleOnToStation, "--headless", 0, false, true);
STARTUP_CASE(OffscreenTitleOnToStation, "--offscreen", 0, false, true);
STARTUP_CASE(OffscreenTitleFirstStartEverOnToStation, "--offscreen", 0, true, true);

}  // namespace

BENCHMARK_MAIN();
