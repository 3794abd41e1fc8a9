// Texture painting on a wash car's body with a 1024 x 1024 texture: one spray stamp plus a
// ratio query against a full recount of the texture (and how many times faster it is); a frame of spraying (8 stamps along a
// sweep, then the frame's hand-over of dirty tiles); and the GPU upload of a frame's changed
// rectangles against a whole-texture upload (SDL's offscreen driver; Mesa's llvmpipe here).
//
// RS_PAINT_SHOT=dir also writes pictures of a car part half cleaned (dirty, foamed and wet
// layers) into that folder, to look at.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "content/carwash/car_meshes.h"
#include "content/carwash/layer_art.h"
#include "content/carwash/wash_cars.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/object/camera.h"
#include "platform/object/world.h"
#include "platform/paint/paint.h"
#include "platform/paint/paintable.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painted_ratio_counter.h"
#include "platform/physics/collider.h"
#include "platform/render/gl.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/shapes.h"

namespace {

using namespace rs;

struct Body {
    GameObject* object;
    Paintable* paintable;
    PaintableTexture* texture;
    PaintedRatioCounter* counter;
};

// The saloon's body with its layer, at `size` texels a side.
Body MakeBody(int size) {
    const content::WashPartMesh& part = content::WashCarModels()[1].parts[content::kWashBody];
    GameObject* g = NewGameObject("Body");
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = part.mesh;
    r->sharedMaterials = {content::WashLayerMaterial(content::WashLayer::Dirt, part),
                          content::WashCoatMaterial(part, content::kWashBody)};
    auto* p = g->AddComponent<Paintable>();
    p->meshOption = PaintMesh::AutoSeamFix;
    auto* t = g->AddComponent<PaintableTexture>();
    t->width = t->height = size;
    auto* c = g->AddComponent<PaintedRatioCounter>();
    c->Count();
    return {g, p, t, c};
}

// The stamp of one ray of a spray: radius 0.25 m for a single broad jet (state.range(0) == 25)
// or 0.1 m for one of the 8 to 16 rays of a fan.
PaintSettings Spray(float radius = 0.25f) {
    PaintSettings s;
    s.radius = radius;
    s.strength = 0.35f;
    s.hardness = 0.7f;
    return s;
}

// Points on the body's right side, along a sweep.
Vec3 SweepPoint(int i) {
    float t = static_cast<float>(i % 200) / 200.0f;
    return {0.9f, 0.55f + 0.3f * static_cast<float>((i / 200) % 2), -2.0f + 4.0f * t};
}

// Seconds per call of fn, from the best of a few timed batches (the least disturbed by others);
// `before` runs ahead of each batch, outside the timing.
template <class Before, class Fn>
double BestSecondsPerCall(int calls, Before&& before, Fn&& fn) {
    double best = 1e30;
    for (int batch = 0; batch < 5; ++batch) {
        before();
        auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < calls; ++k) fn(k);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls);
    }
    return best;
}

// Also reports times_faster_than_recount: a full recount's time over a stamp's with its ratio
// read, both timed here the same way (best of five batches; a stamp batch is one sweep from a
// clear, as the timed loop runs).
void BM_StampAndRatio(benchmark::State& state) {
    Loop::Reset();
    Body b = MakeBody(1024);
    const PaintSettings spray = Spray(static_cast<float>(state.range(0)) / 100.0f);
    b.paintable->Stamp(SweepPoint(0), {1, 0, 0}, spray);  // bake outside the timing
    int i = 0;
    float sink = 0;
    size_t touched = 0;
    for (auto _ : state) {
        touched += b.paintable->Stamp(SweepPoint(i++), {1, 0, 0}, spray);
        sink += b.counter->ratioA();
        if (i % 200 == 0) {  // keep stamps changing texels
            state.PauseTiming();
            b.texture->Clear();
            state.ResumeTiming();
        }
    }
    state.counters["texels_per_stamp"] = static_cast<double>(touched) / static_cast<double>(state.iterations());
    const double stamp = BestSecondsPerCall(200, [&] { b.texture->Clear(); }, [&](int k) {
        b.paintable->Stamp(SweepPoint(k), {1, 0, 0}, spray);
        sink += b.counter->ratioA();
    });
    const double recount = BestSecondsPerCall(20, [] {}, [&](int) { sink += b.counter->Recount()[3]; });
    state.counters["times_faster_than_recount"] = recount / stamp;
    benchmark::DoNotOptimize(sink);
    Loop::Reset();
}

void BM_FullRecount(benchmark::State& state) {
    Loop::Reset();
    Body b = MakeBody(1024);
    for (auto _ : state) benchmark::DoNotOptimize(b.counter->Recount());
    Loop::Reset();
}

void BM_FrameOf8Stamps(benchmark::State& state) {
    Loop::Reset();
    Body b = MakeBody(1024);
    const PaintSettings spray = Spray(static_cast<float>(state.range(0)) / 100.0f);
    b.paintable->Stamp(SweepPoint(0), {1, 0, 0}, spray);
    int i = 0;
    for (auto _ : state) {
        for (int k = 0; k < 8; ++k) Paint::StampSphere(SweepPoint(i++), {1, 0, 0}, spray);
        benchmark::DoNotOptimize(b.counter->ratioA());
        Paint::Flush();
        state.PauseTiming();
        b.texture->texture()->dirtyRects.clear();  // no renderer here to take them
        if (i % 400 == 0) b.texture->Clear();
        state.ResumeTiming();
    }
    Loop::Reset();
}

bool StartGl() {
    static int ready = 0;
    if (ready == 0) {
        SetLogLevel(LogLevel::Warning);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ready = RenderSystem::InitOffscreen(1280, 720) ? 1 : -1;
    }
    return ready == 1;
}

// Uploads after a frame of 8 stamps (state.range(0) == 1) or of the whole texture (0).
void BM_Upload(benchmark::State& state) {
    if (!StartGl()) {
        state.SkipWithError("no OpenGL context on the offscreen driver");
        return;
    }
    Loop::Reset();
    Body b = MakeBody(1024);
    GpuCache& cache = RenderSystem::renderer()->cache();
    const TexturePtr& tex = b.texture->texture();
    cache.Texture(tex);
    gl::Finish();
    cache.TakeUploadedBytes();
    int i = 0;
    size_t bytes = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0) == 1) {
            if (i % 200 == 0) b.texture->Clear();
            for (int k = 0; k < 8; ++k) b.paintable->Stamp(SweepPoint(i++), {1, 0, 0}, Spray());
            cache.Texture(tex);  // the clear's whole upload is not this frame's
            gl::Finish();
            cache.TakeUploadedBytes();
            Paint::Flush();
        } else {
            tex->Touch();
        }
        gl::Finish();
        state.ResumeTiming();
        cache.Texture(tex);
        gl::Finish();
        bytes += cache.TakeUploadedBytes();
        ++frames;
    }
    state.counters["kB_per_frame"] = static_cast<double>(bytes) / 1024.0 / static_cast<double>(frames ? frames : 1);
    Loop::Reset();
}

// Pictures of the saloon half cleaned, one per layer.
void BM_HalfCleanedShot(benchmark::State& state) {
    const char* dir = std::getenv("RS_PAINT_SHOT");
    if (!StartGl()) {
        state.SkipWithError("no OpenGL context on the offscreen driver");
        return;
    }
    for (auto _ : state) {
        for (int layer = 0; layer < 3; ++layer) {
            Loop::Reset();
            RenderSettings::Reset();
            QualitySettings::SetQualityLevel(2);
            auto floorMat = std::make_shared<Material>();
            floorMat->color = Color::Hex(0x8d9094);
            NewGameObject("Floor")->AddComponent<MeshRenderer>(MakePlane({30, 30}), floorMat);
            Ref<GameObject> car = Instantiate(content::WashCarTemplates()[1], {}, Quat::Identity());
            for (int m = 0; m < 3; ++m)
                car->transform()->children()[static_cast<size_t>(m)]->gameObject()->SetActive(m == layer);
            GameObject* cam = NewGameObject("Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<Camera>();
            Loop::Frame(1.0f / 60);  // starts: seam fix on, counters counted
            // The front of the right side sprayed clean with a sharp spray, rays from beside the
            // car, up to a wavy edge across the doors.
            PaintSettings s;
            s.radius = 0.12f;
            s.hardness = 0.92f;
            for (float y = 0.1f; y < 1.7f; y += 0.03f)
                for (float z = 2.4f; z > -0.2f + 0.25f * std::sin(y * 6.0f); z -= 0.03f)
                    Paint::SprayRay({{3.0f, y, z}, {-1, 0, 0}}, 10, s);
            Loop::Frame(1.0f / 60);
            struct View {
                const char* name;
                Vec3 eye, at;
            };
            const View views[2] = {{"car", {4.2f, 1.9f, 3.3f}, {0, 0.75f, 0.3f}},
                                   {"part", {2.9f, 1.15f, -0.6f}, {0.8f, 0.75f, 0.2f}}};
            for (const View& v : views) {
                cam->transform()->SetPosition(v.eye);
                cam->transform()->LookAt(v.at);
                RenderSystem::RenderOnly();
                gl::Finish();
                if (dir && *dir) {
                    const char* names[3] = {"dirty", "foamed", "wet"};
                    RenderSystem::SaveScreenshot(std::string(dir) + "/half-cleaned-" + names[layer] + "-" + v.name +
                                                 ".png");
                }
            }
        }
    }
    Loop::Reset();
}

BENCHMARK(BM_StampAndRatio)->Arg(25)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRecount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOf8Stamps)->Arg(25)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Upload)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HalfCleanedShot)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
