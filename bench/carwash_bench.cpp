// A frame of the car wash scene while the player sprays the car, against the same frame with
// the spray off: the spray's rays, their stamps, the counters and the frame's hand-over of
// changed tiles (headless: the GPU upload itself is measured in paint_bench). The scene is
// driven the way a player drives it, through the automation protocol; the aim sweeps over the
// body so the stamps keep meeting texels. Also reports the process's peak memory once the scene
// stands (VmHWM).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/automation.h"
#include "carwash/spray_nozzle.h"
#include "content/content.h"
#include "platform/input/first_person_controller.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/paint/paintable_texture.h"
#include "platform/physics/collider.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/ui.h"
#include "progress/pref_keys.h"

namespace {

double PeakMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The saved progress of a run lives in a folder of its own, removed again when the run ends.
std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / ("carwash-bench-" + std::to_string(::getpid()));
}

struct Scene {
    std::unique_ptr<app::Automation> automation;
    rs::FirstPersonController* walker = nullptr;
    rs::GameObject* fire = nullptr;
    rs::GameObject* body = nullptr;
    rs::GameObject* wheel = nullptr;  // the front left wheel of the layer shown
    double peakMb = 0;
};

Scene& Wash(const std::string& tool) {
    static Scene s;
    static std::string built;
    if (built == tool) return s;
    rs::Loop::Reset();
    rs::PlayerPrefs::CloseGlobal();
    std::filesystem::remove_all(BenchFolder());
    rs::PlayerPrefs::OpenGlobal(BenchFolder());
    for (const std::string& k : {std::string(keys::MonitorTutorialFinished), std::string(keys::TutorialFinishedCar),
                                 keys::ToolPurchase("foamgun2")})
        rs::PlayerPrefs::SetInt(k, 1);
    rs::PlayerPrefs::SetInt(keys::FoamGunSelected, 1);
    content::RegisterScenes();
    s.automation = std::make_unique<app::Automation>(1.0f / 60.0f, app::Automation::Hooks{});
    for (const char* line : {"load 2", "seconds 2", "aim Body", "frames 1", "key f down", "frames 1", "key f up",
                             "frames 1", "click ToolButton", "click FoamTool2", "frames 1", "teleport WashSpotLeft",
                             "seconds 0.5"})
        s.automation->Execute(line);
    if (tool == "fan") s.automation->Execute("click SprayPatternButton");
    s.walker = rs::FindWithTag("Player")->GetComponent<rs::FirstPersonController>();
    s.fire = rs::FindByName("FireButton");
    s.body = nullptr;  // the car's body part (tools in hand have parts of their own)
    s.wheel = nullptr;
    for (rs::GameObject* g : rs::FindGameObjectsWithTag("Car")) {
        if (g->name == "Body" && g->GetComponent<rs::Collider>()) s.body = g;
        if (g->name == "FrontLeft" && g->GetComponent<rs::Collider>() && g->activeInHierarchy() && !s.wheel) s.wheel = g;
    }
    s.peakMb = PeakMegabytes();
    built = tool;
    return s;
}

// Rays that met something in the last frame, over every spray in the player's hands (the one in
// use plays; the others report none).
int RayHits(const std::vector<SprayNozzle*>& nozzles) {
    int hits = 0;
    for (SprayNozzle* n : nozzles) hits += n->lastHits;
    return hits;
}

// `fresh`: the body's layer is put back every 20 frames (outside the timing), so the stamps
// keep changing texels rather than sweeping over what they already cleaned. `held`: the aim
// stays on the front left wheel, as a player holding the spray on one spot (after the first
// frames, the stamps meet texels already cleaned).
void Frame(benchmark::State& state, const std::string& tool, bool spraying, bool fresh = false, bool held = false) {
    Scene& s = Wash(tool);
    if (!s.fire || !s.body || !s.walker || (held && !s.wheel)) {
        state.SkipWithError("the car wash scene did not come up");
        return;
    }
    auto* layer = s.body->GetComponent<rs::PaintableTexture>();
    if (spraying) rs::Ui::Press(s.fire);
    rs::Vec3 c = s.body->GetComponent<rs::Collider>()->bounds().center();
    if (held) c = s.wheel->GetComponent<rs::Collider>()->bounds().center();
    float t = 0;
    long long frames = 0, hits = 0;
    std::vector<SprayNozzle*> nozzles = s.walker->gameObject()->GetComponentsInChildren<SprayNozzle>(true);
    for (auto _ : state) {
        if (fresh && frames % 20 == 0) {
            state.PauseTiming();
            layer->clearColor = rs::Color::White();
            layer->Clear();
            state.ResumeTiming();
        }
        t += 1.0f / 60.0f;
        s.walker->LookAt(held ? c : c + rs::Vec3{0, 0.3f * std::sin(t * 3.0f), 1.6f * std::sin(t * 1.3f)});
        rs::Loop::Frame(1.0f / 60.0f);
        hits += RayHits(nozzles);
        ++frames;
    }
    if (spraying) rs::Ui::Release(s.fire);
    rs::Loop::Frame(1.0f / 60.0f);
    state.counters["peakMB"] = s.peakMb;
    state.counters["rayHits"] = frames ? static_cast<double>(hits) / static_cast<double>(frames) : 0.0;
}

void BM_CarWashFrameIdle(benchmark::State& state) { Frame(state, "jet", false); }
void BM_CarWashFrameSprayingJet8Rays(benchmark::State& state) { Frame(state, "jet", true); }
void BM_CarWashFrameSprayingFan12Rays(benchmark::State& state) { Frame(state, "fan", true); }
void BM_CarWashFrameSprayingJetOnFreshLayer(benchmark::State& state) { Frame(state, "jet", true, true); }
void BM_CarWashFrameSprayingFanOnFreshLayer(benchmark::State& state) { Frame(state, "fan", true, true); }
void BM_CarWashFrameSprayingJetHeldOnAWheel(benchmark::State& state) { Frame(state, "jet", true, false, true); }
BENCHMARK(BM_CarWashFrameIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarWashFrameSprayingJet8Rays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarWashFrameSprayingFan12Rays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarWashFrameSprayingJetOnFreshLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarWashFrameSprayingFanOnFreshLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarWashFrameSprayingJetHeldOnAWheel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rs::PlayerPrefs::CloseGlobal();
    std::error_code ignored;
    std::filesystem::remove_all(BenchFolder(), ignored);
    return 0;
}
