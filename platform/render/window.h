#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (the renderer keeps to the subset that
// OpenGL ES 3.0 / WebGL 2 also have), vsync, resizable, F11 toggles fullscreen.
//
// Without a display: set `offscreen` (or the environment SDL_VIDEODRIVER=offscreen) and SDL's
// offscreen video driver makes the context through Mesa's EGL with a surfaceless pbuffer, no
// X or Wayland needed. The host picks offscreen when neither DISPLAY nor WAYLAND_DISPLAY is set;
// `Window::DisplayAvailable()` tells it. Everything else (drawing, screenshots) works the same.
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace rs {

struct WindowOptions {
    std::string title = "Roadside";
    int width = 1280;  // 16:9 landscape
    int height = 720;
    bool offscreen = false;  // SDL's offscreen driver (no display needed)
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
};

class Window {
public:
    // Opens the window and makes its GL context current; null (and an error logged) on failure.
    static std::unique_ptr<Window> Create(const WindowOptions& options = {});
    // True when DISPLAY or WAYLAND_DISPLAY is set (a real window can be opened).
    static bool DisplayAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles what the window itself owns: resizes, close, F11 (fullscreen) and F3 (statistics
    // overlay). The size drawn at is always the window's real one, read back after every change:
    // without a window manager SDL's fullscreen request changes SDL's idea of the size but not
    // the window, so the window then covers the screen by itself (borderless, at the display's
    // bounds) and goes back to its old place and size when fullscreen ends. Returns true when it used the event up (F11, F3); the host passes every event
    // here and the rest on to input.
    bool HandleEvent(const SDL_Event& event);
    // Polls all pending events: each goes to HandleEvent, then to `forward` (if any) unless used.
    // Returns false once the window has been asked to close.
    bool PollEvents(const std::function<void(const SDL_Event&)>& forward = {});
    bool closeRequested() const { return closeRequested_; }

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void SetTitle(const std::string& title);
    // Asks for a window of w x h pixels (a windowed one; fullscreen keeps the screen's size).
    void SetSize(int w, int h);
    // Size of the drawing surface in pixels (can differ from the window size on high-DPI).
    int width() const { return width_; }
    int height() const { return height_; }
    bool offscreen() const { return offscreen_; }
    // Presents the finished frame.
    void Swap();
    // Makes this window's GL context current on the calling thread.
    void MakeCurrent();
    SDL_Window* sdlWindow() const { return window_; }
    // "4.5 (Core Profile) Mesa ..." and the like, for the log and the overlay.
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }

private:
    Window() = default;
    void RefreshSize();
    // The size the window really has on screen (X11 is asked directly), in drawable pixels.
    void RealSize(int& w, int& h) const;
    // A fullscreen request nobody carried out: cover the display by hand.
    void CheckFullscreenTookEffect();
    void CoverDisplay(bool on);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    int width_ = 0;
    int height_ = 0;
    // Where the window stood before fullscreen, to go back to.
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    bool covering_ = false;           // fullscreen by hand (borderless at the display's bounds)
    unsigned fullscreenCheckAt_ = 0;  // SDL ticks when to see whether fullscreen took; 0 none
    std::string glVersion_;
    std::string glRenderer_;
};

}  // namespace rs
