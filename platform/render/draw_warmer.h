#pragma once
// Draws a list of states (draw_state.h) once each, on a thread and a GL context of its own,
// while the game goes on. Drivers that compile a program's code for each such state at its
// first draw keep what they compiled in a cache every context of the process reads (Mesa's
// shader cache): a frame of the game that then first draws with the state finds it there,
// instead of stopping to compile it. The context shares no objects with the game's; it draws
// into a hidden window of one pixel, and builds its programs from their sources.
//
// Everything but the thread's drawing happens on the thread that owns `window` (SDL makes and
// frees windows and contexts there).
#include <atomic>
#include <thread>
#include <vector>

#include "platform/render/draw_state.h"
#include "platform/render/renderer.h"

struct SDL_Window;

namespace rs {

class Window;

class DrawWarmer {
public:
    DrawWarmer() = default;
    ~DrawWarmer() { Stop(); }
    DrawWarmer(const DrawWarmer&) = delete;
    DrawWarmer& operator=(const DrawWarmer&) = delete;

    // Starts drawing `states` in their order, as `setup` resolves them; `window`'s context is
    // current again when this returns. False (and why logged) when no second context can be
    // made: nothing is warmed then, and the game draws as it would anyway.
    bool Start(Window& window, std::vector<DrawState> states, Renderer::WarmSetup setup);
    // Asks the thread to stop after the draw it is at, waits for it and frees its context.
    void Stop();
    // States drawn so far, of which the driver refused some, and whether the whole list is.
    int warmed() const { return warmed_.load(); }
    int failed() const { return failed_.load(); }
    bool finished() const { return finished_.load(); }

private:
    void Run(std::vector<DrawState> states, Renderer::WarmSetup setup);
    SDL_Window* hidden_ = nullptr;
    void* context_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false}, finished_{false};
    std::atomic<int> warmed_{0}, failed_{0};
};

}  // namespace rs
