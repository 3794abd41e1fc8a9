#pragma once
// The host's handle on drawing. The game never calls this: it changes scene objects, and the
// host draws what the scene holds once per frame.
//
//   auto window = Window::Create(opts);             // or skip, and use InitOffscreen
//   RenderSystem::Init(window.get());
//   RenderSystem::Install();                         // DrawFrame at Slot::Draw
//   ... Loop::Frame(dt) ...                          // DrawFrame draws and presents
//   RenderSystem::SaveScreenshot("shot.png");        // the last drawn frame
//   RenderSystem::Shutdown(/*last=*/true);           // before the window goes
//
// Headless runs (tests, automation without --offscreen) simply never call Init: DrawFrame then
// does nothing. F3 toggles the statistics overlay and F11 fullscreen (Window::HandleEvent).
#include <functional>
#include <memory>
#include <string>

#include "platform/render/draw_warmer.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/render/ui_batch.h"
#include "platform/render/window.h"

namespace rs {

class RenderSystem {
public:
    // Draws into `window` (its GL context must be current). False when the GL setup fails.
    static bool Init(Window* window);
    // Opens its own window on SDL's offscreen driver (no display needed) of width x height and
    // draws into it. False when no GL context can be made.
    static bool InitOffscreen(int width = 1280, int height = 720);
    static bool ready();
    // Releases GPU objects (and the offscreen window if InitOffscreen made one). Pictures whose
    // pixels only the GPU held (Texture::releasePixelsOnUpload) are read back first, so that a
    // later renderer can draw them; `last` (the game quitting) says none will and skips that.
    static void Shutdown(bool last = false);

    // Draws one frame: the 3D scene, then every UI drawer, then the overlay; presents it.
    static void DrawFrame();
    // Runs DrawFrame every frame at Slot::Draw (UI drawers run inside it, so nothing else needs
    // ordering around it). Idempotent.
    static void Install();
    // Draws like DrawFrame but does not swap (benchmarks and tests that only read pixels).
    static void RenderOnly();

    // Adds `fn`, called with the frame's batch after the 3D scene (lower order draws first,
    // i.e. underneath). Returns an id for RemoveUiDrawer.
    static int AddUiDrawer(std::function<void(UiBatch&)> fn, int order = 0);
    static void RemoveUiDrawer(int id);

    // The last drawn frame, row 0 at the bottom. False before the first frame. Unless frame
    // images are kept, a read after the frame was presented draws the scene once more as it
    // stands (the same picture while nothing has changed since).
    static bool ReadPixels(Texture& out);
    // Keeps each frame in an image of its own until the next (a window-sized buffer), so a
    // picture taken between frames is exactly the last frame presented, whatever changed since
    // (scripted screenshots). Off by default.
    static void SetKeepFrameImage(bool keep);
    // Writes the last drawn frame as a PNG file. False (and logged) on failure.
    static bool SaveScreenshot(const std::string& path);

    // Draws `states` once each, ahead of need, on a thread and a context of its own
    // (draw_warmer.h), so that a frame that first draws with one of them finds the driver's code
    // for it made. The list is kept to compare what the game draws with (unlistedDrawStates).
    // Shutdown stops it. False when there is no renderer or no second context.
    static bool WarmInBackground(std::vector<DrawState> states);
    // The states the game has drawn with that the list given to WarmInBackground lacks.
    static std::vector<DrawState> unlistedDrawStates();
    // The states drawn ahead so far, and whether all of them are.
    static int warmedDrawStates();
    static bool warmingFinished();

    // Draw calls, triangles, times of the last frame.
    static const FrameStats& stats();
    static void SetStatsOverlay(bool on);
    static bool statsOverlay();
    static void ToggleStatsOverlay() { SetStatsOverlay(!statsOverlay()); }

    static Window* window();
    static Renderer* renderer();
};

}  // namespace rs
