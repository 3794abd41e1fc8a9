#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/render/png.h"

namespace rs {

namespace {

struct Drawer {
    int id;
    int order;
    std::function<void(UiBatch&)> fn;
};

struct State {
    Window* window = nullptr;
    std::unique_ptr<Window> ownWindow;
    std::unique_ptr<Renderer> renderer;
    std::vector<Drawer> drawers;
    int nextId = 1;
    UiBatch batch;
    bool overlay = false;
    bool keepFrameImage = false;
    bool swapped = false;  // the window's buffer was swapped since the last draw
    // The main thread's CPU clock when the last frame's drawing ended (0: no frame yet), and
    // CPU time since then that was drawing too (a frame drawn again to be read).
    uint64_t drawEndNs = 0, redrawNs = 0;
    uint64_t batchNs = 0;  // CPU time of the last frame's interface batch
    DrawWarmer warmer;
    std::vector<DrawState> warmList;
};

State& S() {
    static State s;
    return s;
}

void DrawOverlay(UiBatch& b, const FrameStats& st, const Window* window) {
    char text[512];
    std::snprintf(text, sizeof(text),
                  "%.0f fps  frame %.1f ms  draw %.1f ms  game %.2f ms\n"
                  "draw calls %d (shadow %d, ui %d)  triangles %lld\n"
                  "renderers %d visible %d static batches %d particles %d\n"
                  "quality %d  %dx%d -> %dx%d  %s  shadows %d\n%s",
                  st.fps, st.frameMs, st.cpuMs, st.gameCpuMs, st.drawCalls, st.shadowDrawCalls, st.uiDrawCalls, st.triangles,
                  st.renderers, st.visibleRenderers, st.staticBatches, st.particles, st.quality, st.sceneWidth,
                  st.sceneHeight, st.width, st.height,
                  st.msaaSamples > 1 ? (st.msaaSamples == 4 ? "MSAA 4x" : "MSAA 2x") : (st.fxaa ? "FXAA" : "no AA"),
                  st.shadowMapSize, window ? window->glRenderer().c_str() : "");
    // Top right, under the counters' row: the interface scales a 1920x1080 layout by
    // sqrt(w/1920 * h/1080) and keeps its top 140 reference pixels for the money, level, reserve
    // and instructions; the right side below them is where the view is free of the HUD.
    const float w = static_cast<float>(st.width), h = static_cast<float>(st.height);
    const float uiScale = std::sqrt(std::max(w, 1.0f) / 1920.0f * std::max(h, 1.0f) / 1080.0f);
    float scale = w >= 1600.0f ? 2.0f : 1.0f;
    float lineH = 12.0f * scale;
    int lines = 1 + static_cast<int>(std::count(text, text + std::strlen(text), '\n'));
    float width = 0;
    {
        UiBatch measure;
        std::string_view all(text);
        for (size_t at = 0; at <= all.size();) {
            size_t end = std::min(all.find('\n', at), all.size());
            width = std::max(width, measure.DrawDebugText({0, 0}, all.substr(at, end - at), Color{1, 1, 1, 1}, scale));
            at = end + 1;
        }
        width += 16;
    }
    float top = h - 140.0f * uiScale - 8.0f;
    Rect panel{w - width - 8.0f, top - lines * lineH - 8, width, lines * lineH + 8};
    b.DrawRect(panel, Color{0, 0, 0, 0.55f});
    b.DrawDebugText({panel.x + 8, panel.y + 6}, text, Color{1, 1, 0.85f, 1}, scale);
}

bool Render(bool again = false) {
    State& s = S();
    if (!s.renderer || !s.window) return false;
    int w = s.window->width(), h = s.window->height();
    ScreenSize::width = w;
    ScreenSize::height = h;
    uint64_t batchStart = ThreadCpuNanoseconds();
    s.batch.Clear();
    for (const Drawer& d : s.drawers) d.fn(s.batch);
    // The overlay shows last frame's figures (this frame's are known only once it is drawn).
    if (s.overlay) DrawOverlay(s.batch, s.renderer->stats(), s.window);
    if (!again) s.batchNs = ThreadCpuNanoseconds() - batchStart;
    s.renderer->Render(w, h, &s.batch, again);
    s.swapped = false;
    return true;
}

}  // namespace

bool RenderSystem::Init(Window* window) {
    State& s = S();
    if (!window) {
        LogError("render: no window to draw into");
        return false;
    }
    if (s.renderer) Shutdown();
    window->MakeCurrent();
    auto r = std::make_unique<Renderer>();
    if (!r->Init()) {
        LogError("render: the renderer could not start on this OpenGL driver");
        return false;
    }
    s.window = window;
    s.renderer = std::move(r);
    s.renderer->SetKeepFrameImage(s.keepFrameImage);
    ScreenSize::width = window->width();
    ScreenSize::height = window->height();
    return true;
}

bool RenderSystem::InitOffscreen(int width, int height) {
    WindowOptions o;
    o.offscreen = true;
    o.width = std::max(1, width);
    o.height = std::max(1, height);
    o.vsync = false;
    auto w = Window::Create(o);
    if (!w) return false;
    if (!Init(w.get())) return false;
    S().ownWindow = std::move(w);
    return true;
}

bool RenderSystem::ready() { return S().renderer != nullptr; }

void RenderSystem::Shutdown(bool last) {
    State& s = S();
    s.warmer.Stop();
    s.warmList.clear();
    if (s.renderer) {
        if (s.window) s.window->MakeCurrent();
        s.renderer->Shutdown(!last);
    }
    s.renderer.reset();
    s.window = nullptr;
    s.ownWindow.reset();
    s.batch.Clear();
}

void RenderSystem::DrawFrame() {
    State& s = S();
    if (!s.renderer || !s.window) return;
    // A finished warm-up lets go of its context and thread at once: the driver keeps worker
    // threads for every live context, and they have nothing left to do.
    if (s.warmer.finished()) s.warmer.Stop();
    // The game's own CPU time this frame: all of the main thread's since the last frame's drawing
    // ended, and of the drawing the interface's batch and the renderer's own work; not the GL
    // driver's work on this thread nor the swap.
    // (The first frame counts its drawing only: before it comes start-up, not a frame.)
    const uint64_t start = ThreadCpuNanoseconds();
    const uint64_t since = s.drawEndNs ? start - s.drawEndNs : 0;
    const uint64_t outside = since > s.redrawNs ? since - s.redrawNs : 0;
    s.redrawNs = 0;
    if (!Render()) return;
    s.window->Swap();
    s.swapped = true;
    s.drawEndNs = ThreadCpuNanoseconds();
    s.renderer->SetGameCpuMs(
        static_cast<float>(static_cast<double>(outside + s.batchNs + s.renderer->ownCpuNanoseconds()) / 1e6));
}

void RenderSystem::RenderOnly() { Render(); }

void RenderSystem::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Loop::AddHook(Slot::Draw, DrawFrame);
}

int RenderSystem::AddUiDrawer(std::function<void(UiBatch&)> fn, int order) {
    State& s = S();
    int id = s.nextId++;
    s.drawers.push_back({id, order, std::move(fn)});
    std::stable_sort(s.drawers.begin(), s.drawers.end(), [](const Drawer& a, const Drawer& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveUiDrawer(int id) { std::erase_if(S().drawers, [id](const Drawer& d) { return d.id == id; }); }

bool RenderSystem::ReadPixels(Texture& out) {
    State& s = S();
    if (!s.renderer) return false;
    // The window's buffer holds nothing certain once swapped: the frame is drawn into it again.
    if (s.swapped && !s.renderer->keepsFrameImage()) {
        if (!s.renderer->hasFrame()) return false;
        uint64_t start = ThreadCpuNanoseconds();
        Render(true);
        s.redrawNs += ThreadCpuNanoseconds() - start;
    }
    return s.renderer->ReadPixels(out);
}

void RenderSystem::SetKeepFrameImage(bool keep) {
    S().keepFrameImage = keep;
    if (S().renderer) S().renderer->SetKeepFrameImage(keep);
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    Texture img;
    if (!ReadPixels(img)) {
        LogError("render: no frame has been drawn yet; no screenshot written to " + path);
        return false;
    }
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // the picture is opaque
    if (!WritePng(path, img)) return false;
    LogInfo("render: screenshot " + path + " (" + std::to_string(img.width) + "x" + std::to_string(img.height) + ")");
    return true;
}

bool RenderSystem::WarmInBackground(std::vector<DrawState> states) {
    State& s = S();
    if (!s.renderer || !s.window) return false;
    s.warmList = states;
    return s.warmer.Start(*s.window, std::move(states), s.renderer->warmSetup());
}

std::vector<DrawState> RenderSystem::unlistedDrawStates() {
    State& s = S();
    std::vector<DrawState> out;
    if (!s.renderer) return out;
    for (const DrawState& d : s.renderer->drawStates())
        if (std::find(s.warmList.begin(), s.warmList.end(), d) == s.warmList.end()) out.push_back(d);
    return out;
}

int RenderSystem::warmedDrawStates() { return S().warmer.warmed(); }
bool RenderSystem::warmingFinished() { return S().warmer.finished(); }

const FrameStats& RenderSystem::stats() {
    static FrameStats none;
    return S().renderer ? S().renderer->stats() : none;
}

void RenderSystem::SetStatsOverlay(bool on) { S().overlay = on; }
bool RenderSystem::statsOverlay() { return S().overlay; }
Window* RenderSystem::window() { return S().window; }
Renderer* RenderSystem::renderer() { return S().renderer.get(); }

}  // namespace rs
