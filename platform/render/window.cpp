#include "platform/render/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#if RS_HAVE_X11
#include <X11/Xlib.h>
#endif

#include <cstdlib>
#include <cstring>

#include "platform/log/log.h"
#include "platform/loop/settings.h"
#include "platform/render/gl.h"
#include "platform/render/render_system.h"

namespace rs {

bool Window::DisplayAvailable() {
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    const char* envDriver = std::getenv("SDL_VIDEODRIVER");
    bool offscreen = options.offscreen || (envDriver && std::strcmp(envDriver, "offscreen") == 0);
    // The hint must be set before the video subsystem starts; it beats the environment.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Video and the GL driver stay loaded for the rest of the process once started: loading
    // them again per window is slow, and a driver unloaded before exit leaves leak checkers
    // with allocations they can no longer name.
    static bool videoStarted = false;
    // Set only after a successful start, so a later Create tries again if this one fails.
    if (!videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            LogError(std::string("window: cannot start SDL video: ") + SDL_GetError());
            return nullptr;
        }
        videoStarted = true;
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            LogWarning(std::string("window: cannot load the OpenGL library: ") + SDL_GetError());
    }
    // SDL applies these attributes to windows and contexts made afterwards, so they must come
    // before both calls below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into framebuffers of our own (scaled, multisampled); the window's
    // buffer only receives the finished picture, so it needs neither depth nor samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Desktop fullscreen keeps the display's current mode, so the real size can differ from the
    // options; RefreshSize reads it back.
    if (options.fullscreen && !offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             options.width, options.height, flags);
    if (!sdlWindow) {
        LogError(std::string("window: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        LogError(std::string("window: cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        // No Window exists yet to clean up, so each failure from here on releases by hand what was
        // already made.
        SDL_DestroyWindow(sdlWindow);
        return nullptr;
    }
    std::string missing;
    // Needs a current context, which SDL_GL_CreateContext has just provided.
    if (!gl::Load(&missing)) {
        LogError("window: the OpenGL driver lacks " + missing);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(sdlWindow);
        return nullptr;
    }
    // Vsync where the driver offers it (adaptive first); offscreen has nothing to sync to.
    if (options.vsync && !offscreen && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync || offscreen) SDL_GL_SetSwapInterval(0);

    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Window> w(new Window());
    // From here the destructor releases the window and the context.
    w->window_ = sdlWindow;
    w->context_ = context;
    w->offscreen_ = offscreen;
    w->fullscreen_ = options.fullscreen && !offscreen;
    // GetString can return null, and building a std::string from null is undefined.
    auto str = [](GLenum e) {
        const GLubyte* s = gl::GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    w->glVersion_ = str(GL_VERSION);
    w->glRenderer_ = str(GL_RENDERER);
    w->RefreshSize();
    LogInfo("window: " + std::to_string(w->width_) + "x" + std::to_string(w->height_) + (offscreen ? " offscreen" : "") +
            ", OpenGL " + w->glVersion_ + " on " + w->glRenderer_);
    return w;
}

Window::~Window() {
    // The context goes first, while the window it was made for still exists.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

namespace {
// How long a window manager may take to carry out a fullscreen request before the window
// covers the display by itself.
constexpr Uint32 kFullscreenGraceMs = 500;
}  // namespace

void Window::RealSize(int& w, int& h) const {
#if RS_HAVE_X11
    // SDL answers with the size it asked for, which no window manager may have given.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes a;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) && a.width > 0 && a.height > 0) {
            w = a.width;
            h = a.height;
            return;
        }
    }
#endif
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
}

void Window::RefreshSize() {
    RealSize(width_, height_);
    ScreenSize::width = width_;
    ScreenSize::height = height_;
}

bool Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            return false;
        case SDL_WINDOWEVENT:
            // Any change of the window may be a change of size SDL does not report as one (a
            // window it already believed to be that size).
            RefreshSize();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            return false;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                SetFullscreen(!fullscreen_);
                return true;
            }
            if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
                RenderSystem::ToggleStatsOverlay();
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool Window::PollEvents(const std::function<void(const SDL_Event&)>& forward) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!HandleEvent(e) && forward) forward(e);
    if (fullscreenCheckAt_ != 0 && SDL_TICKS_PASSED(SDL_GetTicks(), fullscreenCheckAt_)) CheckFullscreenTookEffect();
    return !closeRequested_;
}

void Window::SetFullscreen(bool on) {
    if (offscreen_ || on == fullscreen_) return;
    if (on) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        RealSize(windowedW_, windowedH_);
    }
    fullscreenCheckAt_ = 0;
    if (!on && covering_) {
        CoverDisplay(false);
    } else if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogWarning(std::string("window: fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    if (on) fullscreenCheckAt_ = SDL_GetTicks() + kFullscreenGraceMs;
    RefreshSize();
}

void Window::CheckFullscreenTookEffect() {
    fullscreenCheckAt_ = 0;
    if (!fullscreen_ || covering_) return;
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    int w = 0, h = 0;
    RealSize(w, h);
    if (w >= bounds.w && h >= bounds.h) return;
    // Nothing carried the request out (no window manager): leave SDL's fullscreen, whose idea
    // of the size is now wrong, and cover the display with the window itself.
    SDL_SetWindowFullscreen(window_, 0);
    CoverDisplay(true);
    RefreshSize();
    LogInfo("window: fullscreen by covering the display (" + std::to_string(bounds.w) + "x" +
            std::to_string(bounds.h) + "); no window manager took the request");
}

void Window::CoverDisplay(bool on) {
    covering_ = on;
    if (on) {
        SDL_Rect b;
        int display = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &b) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, b.x, b.y);
        SDL_SetWindowSize(window_, b.w, b.h);
        SDL_RaiseWindow(window_);
        return;
    }
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::SetSize(int w, int h) {
    if (fullscreen_) return;
    SDL_SetWindowSize(window_, w, h);
    RefreshSize();
}

// With vsync on, this can wait for the display.
void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

}  // namespace rs
