#include "app/host.h"

#include <fstream>
#include <iostream>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/automation.h"
#include "app/frame.h"
#include "app/gamepads.h"
#include "app/sdl_events.h"
#include "app/startup_times.h"
#include "app/stop_signal.h"
#include "content/content.h"
#include "content/demo.h"
#include "content/pictures.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine_services.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/scene.h"
#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/nav/nav_mesh.h"
#include "platform/render/render_system.h"
#include "platform/render/shader.h"
#include "platform/render/window.h"
#include "platform/services/ad_client.h"
#include "platform/services/analytics.h"
#include "platform/services/main_thread.h"
#include "platform/services/web_opener.h"
#include "platform/store/player_prefs.h"
#include "platform/store/pref_store.h"
#include "platform/ui/ui.h"

namespace app {
namespace {

// False when another running game holds the data folder. A store that cannot be opened otherwise
// has been logged; the game still runs, saving nothing.
bool OpenStore(const Options& o) {
    std::filesystem::path dir = o.dataDir.empty() ? rs::DefaultDataDir() : std::filesystem::path(o.dataDir);
    bool inUse = false;
    rs::PlayerPrefs::OpenGlobal(dir, &inUse);
    if (inUse) return false;
    // Analytics lines sit beside the saved progress.
    rs::Analytics::SetOutputFile(dir / "analytics.jsonl");
    return true;
}

// The user's cache folder ($XDG_CACHE_HOME/roadside, else ~/.cache/roadside), empty without a
// home: what is kept there (built nav meshes, linked shader programs) can always be made again.
std::filesystem::path DefaultCacheDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "roadside";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::filesystem::path(home) / ".cache" / "roadside";
}

// The platform's services as this run wants them.
void SetUpServices(const Options& o) {
    rs::AdMode mode = rs::AdMode::House;
    rs::ParseAdMode(o.ads, mode);
    rs::AdClient::SetMode(mode);
    // Only a game in a window on someone's desktop starts their browser; scripted and headless
    // runs log the address instead.
    bool windowed = !o.headless && !o.offscreen && rs::Window::DisplayAvailable();
    rs::WebOpener::SetMode(windowed ? rs::WebOpener::Mode::Launch : rs::WebOpener::Mode::LogOnly);
}

// Answers the commands of `path` ("-": standard input); 2 when the file cannot be read.
int RunScript(Automation& automation, const std::string& path) {
    automation.AddSceneProbes();
    if (path == "-") {
        automation.Run(std::cin, std::cout);
        return 0;
    }
    std::ifstream in(path);
    if (!in) {
        std::cerr << "roadside: cannot read script '" << path << "'\n";
        return 2;
    }
    automation.Run(in, std::cout);
    return 0;
}

// The demo player of --demo: put into the station once it stands; its lines go to standard
// output, with a status line every three game minutes.
class DemoRun {
public:
    explicit DemoRun(const Options& o) : on_(o.demo >= 0.0f), seconds_(o.demo), shots_(o.shots) {}
    void AfterFrame() {
        if (!on_) return;
        if (!attached_) {
            content::DemoSettings s;
            s.report = [](const std::string& line) { std::cout << "demo: " << line << std::endl; };
            s.statusEvery = 180.0;
            attached_ = content::AttachDemoPlayer(s);
        }
        if (!shots_.empty() && rs::Time::timeExact + 1e-9 >= nextShot_) {
            Shoot();
            nextShot_ += kShotEvery;
        }
    }
    // The last picture, and where they all went.
    void Finish() {
        if (!on_ || shots_.empty()) return;
        Shoot();
        std::cout << "demo: " << taken_ << (taken_ == 1 ? " screenshot" : " screenshots") << " in " << shots_
                  << std::endl;
    }
    // The demo has played its seconds of game time.
    bool over() const { return on_ && seconds_ > 0.0f && rs::Time::timeExact + 1e-9 >= seconds_; }

private:
    void Shoot() {
        if (!rs::RenderSystem::ready()) return;
        char name[32];
        std::snprintf(name, sizeof name, "demo-%03d.png", taken_ + 1);
        std::string path = (std::filesystem::path(shots_) / name).string();
        if (!rs::RenderSystem::SaveScreenshot(path)) {
            std::cerr << "roadside: could not write the screenshot to '" << path << "'\n";
            return;
        }
        ++taken_;
        std::cout << "demo: screenshot " << path << " at " << static_cast<int>(rs::Time::timeExact) << " s"
                  << std::endl;
    }
    bool on_;
    float seconds_;
    std::string shots_;
    double nextShot_ = kShotEvery;
    int taken_ = 0;
    bool attached_ = false;
};

// Once the first frame is done: the --verbose start-up line, and the work left for after it.
// Then a --verbose line for each scene load (`began`: when the frame began).
void ReportFirstFrame(const Options& o, StartupTimes& times) {
    if (!times.MarkFirstFrame()) return;
    if (o.verbose) std::cerr << "roadside: " << times.Line() << std::endl;
    content::AfterFirstFrame();
    // What the scenes' pictures draw with is drawn once meanwhile, on a context of its own, so
    // that the first picture of a scene finds the driver's code for it made. Not before the
    // first frame: that frame would share the processor with it.
    if (rs::RenderSystem::ready()) {
        std::vector<std::string> unread;
        rs::RenderSystem::WarmInBackground(rs::ParseDrawStates(content::kDrawStates, &unread));
        for (const std::string& e : unread) rs::LogWarning("draw states: " + e);
    }
}
void ReportLoad(const Options& o, LoadTimes& loads, std::chrono::steady_clock::time_point began) {
    if (!o.verbose) return;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    std::string line = loads.AfterFrame(rs::SceneManager::loading() != nullptr, rs::SceneManager::loadCount(),
                                        rs::SceneManager::GetActiveSceneIndex(), ms);
    if (!line.empty()) std::cerr << "roadside: " << line << std::endl;
}

// F12: the last frame as a PNG in the data folder, named by the time it was taken.
void SaveUserScreenshot(const Options& o) {
    std::filesystem::path dir = o.dataDir.empty() ? rs::DefaultDataDir() : std::filesystem::path(o.dataDir);
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path file = dir / ("screenshot-" + std::string(stamp) + ".png");
    if (rs::RenderSystem::SaveScreenshot(file.string())) rs::LogInfo("screenshot saved to " + file.string());
}

// One frame of any run: the window's events (when there is one), the loop (which also advances
// the sound and commits the store, platform/loop/loop.h), the demo and the start-up reports. Every
// run mode and the automation step the game through here and nowhere else.
class HostFrame {
public:
    HostFrame(const Options& o, StartupTimes& times, rs::Window* window, bool fixedStep)
        : o_(o),
          times_(times),
          window_(window),
          fixedStep_(fixedStep),
          pace_(window && o.offscreen && !fixedStep),
          demo_(o),
          last_(std::chrono::steady_clock::now()) {
        if (window_) rs::Screen::fullScreen = fullscreenAsked_ = window_->fullscreen();
    }
    // False once the window was closed or the game was asked to stop.
    bool Run() {
        auto began = std::chrono::steady_clock::now();
        bool open = window_ ? PollWindow() : true;
        float dt = o_.dt;
        if (!fixedStep_) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last_).count();
            last_ = now;
        }
        GameFrame(dt);
        demo_.AfterFrame();
        ReportFirstFrame(o_, times_);
        ReportLoad(o_, loads_, began);
        if (pace_) {
            // No vsync offscreen: hold the frame to about 60 per second.
            float spent = std::chrono::duration<float>(std::chrono::steady_clock::now() - last_).count();
            if (spent < o_.dt) SDL_Delay(static_cast<Uint32>((o_.dt - spent) * 1000.0f));
        }
        return open && !StopRequested();
    }
    // Frames until the demo has played, --frames have run (`frames` < 0: no count), the window
    // closed or a stop was asked.
    void RunUntilDone(long long frames) {
        for (long long n = 0; (frames < 0 || n < frames) && !demo_.over() && !StopRequested();) {
            if (!Run()) break;
            if (frames >= 0) ++n;
        }
    }
    DemoRun& demo() { return demo_; }

private:
    bool PollWindow() {
        // The window keeps F11 (fullscreen) and F3 (statistics) for itself; F12 saves a picture.
        bool shot = false;
        Gamepads::Get().Pump();
        bool open = window_->PollEvents([&](const SDL_Event& e) {
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) shot = true;
            app::FeedSdlEvent(e, window_->width(), window_->height());
        });
        if (shot) SaveUserScreenshot(o_);
        // The settings' fullscreen request, and F11 written back to it.
        if (rs::Screen::fullScreen != fullscreenAsked_) {
            fullscreenAsked_ = rs::Screen::fullScreen;
            window_->SetFullscreen(fullscreenAsked_);
        } else if (window_->fullscreen() != fullscreenAsked_) {
            rs::Screen::fullScreen = fullscreenAsked_ = window_->fullscreen();
        }
        rs::ScreenSize::width = window_->width();
        rs::ScreenSize::height = window_->height();
        if (rs::Ui::wantsTextInput() != textInput_) {
            textInput_ = rs::Ui::wantsTextInput();
            if (textInput_)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
        // The screen may sleep only when the game allows it.
        if (rs::Screen::sleepTimeout == rs::Screen::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
        return open;
    }
    const Options& o_;
    StartupTimes& times_;
    rs::Window* window_;
    bool fixedStep_;
    bool pace_;
    DemoRun demo_;
    LoadTimes loads_;
    std::chrono::steady_clock::time_point last_;
    bool textInput_ = false;
    bool fullscreenAsked_ = false;
};

int RunHeadless(const Options& o, StartupTimes& times) {
    auto audio = rs::OpenAudioDevice(true);
    rs::AdvanceEachFrame(audio.get());
    HostFrame frame(o, times, nullptr, /*fixedStep=*/true);
    rs::SceneManager::LoadScene(o.scene);
    times.Mark(StartupTimes::Scene);
    int code = 0;
    if (o.demo > 0.0f) {
        frame.RunUntilDone(-1);
    } else if (!o.script.empty()) {
        Automation automation(o.dt, {[&] { frame.Run(); }, {}, StopRequested, {}});
        code = RunScript(automation, o.script);
    } else {
        int frames = o.frames < 0 ? 600 : o.frames;
        frame.RunUntilDone(frames);
        std::cout << "roadside: ran " << frames << (frames == 1 ? " headless frame\n" : " headless frames\n");
    }
    rs::AdvanceEachFrame(nullptr);
    return code;
}

// Drawn runs: a real window, or SDL's offscreen driver (fixed frame time, like headless).
int RunDrawn(const Options& o, StartupTimes& times) {
    rs::WindowOptions wo;
    wo.offscreen = o.offscreen;
    auto window = rs::Window::Create(wo);
    times.Mark(StartupTimes::Window);
    // A script's screenshots are of the frame last presented, whatever its commands changed
    // since; other pictures (F12, --screenshot, the demo's) may draw the scene again.
    rs::RenderSystem::SetKeepFrameImage(!o.script.empty());
    bool drawing = window && rs::RenderSystem::Init(window.get());
    times.Mark(StartupTimes::Renderer);
    if (!drawing) {
        std::cerr << "roadside: no window or OpenGL context could be made; running headless instead\n";
        return RunHeadless(o, times);
    }
    rs::ScreenSize::width = window->width();
    rs::ScreenSize::height = window->height();
    rs::InstallEngineServices({.draw = true});
    auto audio = rs::OpenAudioDevice(o.offscreen);
    rs::AdvanceEachFrame(audio.get());
    // Offscreen runs with a script or a frame count step at the fixed frame time, as fast as they
    // can; an open-ended offscreen run keeps to real time like a window does.
    bool fixedStep = o.offscreen && (!o.script.empty() || o.frames >= 0 || o.demo > 0.0f);
    // Fixed-step runs take the services' reports in lockstep with the frames (repeatable runs);
    // a game in real time takes them as they come.
    rs::MainThreadExecutor::SetLockstep(fixedStep);
    HostFrame frame(o, times, window.get(), fixedStep);
    // Pads plugged in now, and later, play (scripts attach a virtual one with `pad`).
    Gamepads::Get().Open();
    rs::SceneManager::LoadScene(o.scene);
    times.Mark(StartupTimes::Scene);
    int code = 0;
    if (!o.script.empty()) {
        Automation automation(o.dt, {[&] { frame.Run(); },
                                     [](const std::string& path, std::string& error) {
                                         if (rs::RenderSystem::SaveScreenshot(path)) return true;
                                         error = "could not write the screenshot to '" + path + "'";
                                         return false;
                                     },
                                     StopRequested,
                                     [&](int w, int h, std::string&) {
                                         window->SetSize(w, h);
                                         return true;
                                     }});
        code = RunScript(automation, o.script);
    } else {
        // A drawn run draws at least one frame, so --frames 0 still leaves a picture.
        frame.RunUntilDone(o.frames < 0 ? -1 : std::max(o.frames, 1));
        frame.demo().Finish();
    }
    const rs::FrameStats& st = rs::RenderSystem::stats();
    rs::LogInfo("last frame: " + std::to_string(st.drawCalls) + " draw calls, " + std::to_string(st.triangles) +
                " triangles, " + std::to_string(st.frameMs) + " ms (" + std::to_string(st.width) + "x" +
                std::to_string(st.height) + ", quality " + std::to_string(st.quality) + ")");
    if (!o.screenshot.empty() && !rs::RenderSystem::SaveScreenshot(o.screenshot)) {
        std::cerr << "roadside: could not write the screenshot to '" << o.screenshot << "'\n";
        code = 1;
    }
    rs::Loop::Reset();
    rs::AdvanceEachFrame(nullptr);
    rs::RenderSystem::Shutdown(/*last=*/true);
    return code;
}

// The run once the folder of saved progress is known.
int RunWithStore(const Options& o);

}  // namespace

int RunHost(const Options& o) {
    InstallStopSignals();
    content::RegisterScenes();
    // Checked before anything is opened, so a wrong scene touches no saved progress.
    if (!rs::SceneManager::IsRegistered(o.scene)) {
        std::cerr << "roadside: scene " << o.scene << " is not part of this build yet (see --help)\n";
        return 2;
    }
    if (!o.shots.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.shots, ec);
        if (!std::filesystem::is_directory(o.shots)) {
            std::cerr << "roadside: no folder '" << o.shots << "' could be made for the screenshots\n";
            return 1;
        }
    }
    // The demo never plays in someone's saved progress unless told to: by default it has a
    // fresh folder of its own, removed at the end.
    Options run = o;
    std::filesystem::path demoDir;
    if (o.demo >= 0.0f && o.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadside-demo-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::cerr << "roadside: no folder could be made for the demo\n";
            return 1;
        }
        demoDir = pattern;
        run.dataDir = pattern;
    }
    int code = RunWithStore(run);
    if (!demoDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(demoDir, ec);
    }
    return code;
}

namespace {

int RunWithStore(const Options& o) {
    // What the scene needs (its materials, pictures and meshes) is made on worker threads while
    // the saved progress opens and the window is made. A headless run shows no pixel: the
    // pictures drawn by code are made blank.
    const bool headless = o.headless && !o.offscreen && o.screenshot.empty() && o.shots.empty();
    content::SetPicturesDrawn(!headless);
    content::PrepareInBackground(o.scene);
    if (!OpenStore(o)) {
        std::cerr << "Roadside is already running with this data folder\n";
        rs::SceneManager::Reset();  // the workers end before the program does
        return 1;
    }
    if (o.demo >= 0.0f) {
        std::string why;
        if (!content::PrepareDemoStore(why)) {
            std::cerr << "roadside: " << why << "\n";
            rs::PlayerPrefs::CloseGlobal();
            rs::SceneManager::Reset();
            return 2;
        }
    }
    SetUpServices(o);
    rs::NavMesh::SetCacheFolder(DefaultCacheDir());
    rs::ShaderProgram::SetCacheFolder(DefaultCacheDir());
    if (o.quality >= 0) rs::QualitySettings::Pin(o.quality);
    rs::InstallEngineServices({.commitStore = true});
    int code = 0;
    StartupTimes times;
    times.Begin();
    if (headless) {
        code = RunHeadless(o, times);
    } else {
        Options drawn = o;
        // A screenshot needs pixels: a headless run that asks for one draws offscreen.
        if (o.headless || (!rs::Window::DisplayAvailable() && !o.offscreen)) {
            if (!o.headless) std::cerr << "roadside: no display found; drawing with SDL's offscreen driver\n";
            drawn.offscreen = true;
        }
        code = RunDrawn(drawn, times);
    }
    rs::Loop::Reset();
    Gamepads::Get().Close();
    rs::Analytics::Flush();
    // Closing saves whatever the last frames wrote.
    rs::PlayerPrefs::CloseGlobal();
    if (StopRequested()) {
        std::cerr << "roadside: stopped by " << (StopSignal() == SIGINT ? "SIGINT" : "SIGTERM") << "\n";
        return 128 + StopSignal();
    }
    return code;
}

}  // namespace

}  // namespace app
