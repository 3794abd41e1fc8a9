/*
 * Runs a second Renderer on a worker thread, with a hidden window's context, to draw each listed
 * state once. Start creates the window and context and hands the list to Run; Stop joins the
 * thread before freeing either. The atomics are how the owner follows or interrupts the run.
 */
#include "platform/render/draw_warmer.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/log/log.h"
#include "platform/render/window.h"

namespace rs {

bool DrawWarmer::Start(Window& window, std::vector<DrawState> states, Renderer::WarmSetup setup) {
    // Ends an earlier run first, since its window, context and thread members are reused.
    Stop();
    if (states.empty()) return false;
    hidden_ = SDL_CreateWindow("warm-up", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (hidden_) context_ = SDL_GL_CreateContext(hidden_);
    // Read before MakeCurrent, whose own SDL calls could replace the message.
    const std::string why = SDL_GetError();
    // Creating a context makes it current on this thread; it must be let go before the worker can
    // take it.
    window.MakeCurrent();
    if (!context_) {
        LogInfo("render: no second context to draw ahead with (" + why + "); states are compiled as they come");
        if (hidden_) SDL_DestroyWindow(hidden_);
        hidden_ = nullptr;
        return false;
    }
    stop_ = false;
    finished_ = false;
    warmed_ = 0;
    failed_ = 0;
    thread_ = std::thread([this, states = std::move(states), setup]() mutable { Run(std::move(states), setup); });
    return true;
}

void DrawWarmer::Run(std::vector<DrawState> states, Renderer::WarmSetup setup) {
    if (SDL_GL_MakeCurrent(hidden_, static_cast<SDL_GLContext>(context_)) != 0) {
        LogInfo(std::string("render: the context to draw ahead with cannot be used: ") + SDL_GetError());
        finished_ = true;
        return;
    }
    const uint64_t began = SDL_GetPerformanceCounter();
    {
        // This scope destroys the renderer while its context is still current.
        Renderer r(/*forWarming=*/true);
        if (r.Init()) {
            for (const DrawState& s : states) {
                if (stop_) break;
                if (!r.Warm(s, setup)) {
                    LogInfo("render: drawing ahead failed for '" + FormatDrawState(s) + "'");
                    ++failed_;
                }
                // Counts refused states too, so failed_ is a part of warmed_.
                ++warmed_;
            }
            gl::Finish();
            r.Shutdown(/*keepPixels=*/false);
        }
    }
    // Released here so that the owner's thread can delete the context after the join.
    SDL_GL_MakeCurrent(hidden_, nullptr);
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - began) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    LogInfo("render: " + std::to_string(warmed_.load()) + " of " + std::to_string(states.size()) +
            " draw states drawn ahead in " + std::to_string(static_cast<long long>(ms)) + " ms (samples " +
            std::to_string(setup.samples) + ", shadow taps " + std::to_string(setup.shadowTaps) + ")");
    finished_ = true;
}

void DrawWarmer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (hidden_) SDL_DestroyWindow(hidden_);
    context_ = nullptr;
    hidden_ = nullptr;
}

}  // namespace rs
