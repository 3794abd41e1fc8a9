// One frame of the renderer at 1280x720 on SDL's offscreen driver: the roadside scene of about
// 300 meshes over a dozen shared materials, with 200 UI elements on top, at each quality level.
// Reported per frame: draw calls (all passes, of which shadow and UI), triangles, and the time
// to draw until the GPU is done (glFinish), which on Mesa's llvmpipe is the CPU rasterising.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/render/gl.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/raster.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "tests/render/demo_scene.h"

namespace {

using namespace rs;

// 200 elements as a UI would draw them: panels and icons from one atlas, solid bars, text.
struct FakeUi {
    TextureAtlas atlas{"ui"};
    SpritePtr panel, icon;
    FakeUi() {
        Texture p(32, 32, Color::Clear());
        Raster(p).FillRoundedRect({0, 0, 32, 32}, 8, Color::White());
        panel = atlas.Add("panel", p, {10, 10, 10, 10});
        Texture i(48, 48, Color::Clear());
        Raster(i).FillCircle({24, 24}, 20, Color::Hex(0xffcc33));
        icon = atlas.Add("icon", i);
        atlas.Build();
    }
    void Draw(UiBatch& b) const {
        for (int k = 0; k < 200; ++k) {
            Rect r{20.0f + (k % 20) * 62, 20.0f + (k / 20) * 40, 56, 32};
            switch (k % 4) {
                case 0: b.DrawSprite(r, *panel, Color{0.1f, 0.2f, 0.4f, 0.8f}); break;
                case 1: b.DrawSprite(r, *icon, Color::White()); break;
                case 2: b.DrawRect(r, Color{0, 0, 0, 0.4f}); break;
                default: b.DrawDebugText({r.x, r.y}, "$120", Color::White(), 2); break;
            }
        }
    }
};

bool Start() {
    static int state = 0;
    if (state == 0) {
        SetLogLevel(LogLevel::Warning);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        state = RenderSystem::InitOffscreen(1280, 720) ? 1 : -1;
    }
    return state == 1;
}

void Frame(benchmark::State& state, const char* name, bool ui, bool staticScenery) {
    if (!Start()) {
        state.SkipWithError("no OpenGL context on the offscreen driver");
        return;
    }
    Loop::Reset();
    RenderSettings::Reset();
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    demo::Scene scene = demo::BuildStation(220);
    if (!staticScenery)
        for (MeshRenderer* r : MeshRenderer::All()) r->isStatic = false;
    FakeUi fake;
    int drawer = ui ? RenderSystem::AddUiDrawer([&fake](UiBatch& b) { fake.Draw(b); }) : 0;
    Loop::Frame(1.0f / 60);
    RenderSystem::RenderOnly();  // first frame: uploads and merges
    gl::Finish();
    for (auto _ : state) {
        RenderSystem::RenderOnly();
        gl::Finish();
    }
    // RS_RENDER_SHOT=dir writes the benchmarked picture there, for looking at it.
    if (const char* dir = std::getenv("RS_RENDER_SHOT"); dir && *dir)
        RenderSystem::SaveScreenshot(std::string(dir) + "/" + name + "_q" +
                                     std::to_string(state.range(0)) + ".png");
    const FrameStats& st = RenderSystem::stats();
    state.counters["meshes"] = scene.meshes;
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["shadow_calls"] = st.shadowDrawCalls;
    state.counters["ui_calls"] = st.uiDrawCalls;
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["visible"] = st.visibleRenderers;
    state.counters["cpu_ms"] = st.cpuMs;
    if (drawer) RenderSystem::RemoveUiDrawer(drawer);
    Loop::Reset();
}

void BM_Frame(benchmark::State& s) { Frame(s, "frame", true, true); }
void BM_FrameNoUi(benchmark::State& s) { Frame(s, "frame_no_ui", false, true); }
void BM_FrameNothingStatic(benchmark::State& s) { Frame(s, "frame_nothing_static", true, false); }

BENCHMARK(BM_Frame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameNoUi)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameNothingStatic)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
