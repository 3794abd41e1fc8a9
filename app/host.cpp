#include "app/host.h"

#include <fstream>
#include <iostream>

#include "app/automation.h"
#include "content/content.h"
#include "platform/audio/audio_device.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/scene.h"
#include "platform/store/player_prefs.h"
#include "platform/store/pref_store.h"

namespace app {
namespace {

bool OpenStore(const Options& o) {
    std::filesystem::path dir = o.dataDir.empty() ? rs::DefaultDataDir() : std::filesystem::path(o.dataDir);
    // A store that cannot be opened has been logged; the game still runs, saving nothing.
    return rs::PlayerPrefs::OpenGlobal(dir);
}

int RunHeadless(const Options& o) {
    auto audio = rs::OpenAudioDevice(true);
    auto frame = [&] {
        rs::Loop::Frame(o.dt);
        audio->Advance(o.dt);
    };
    rs::SceneManager::LoadScene(o.scene);
    if (!o.script.empty()) {
        Automation automation(o.dt, {frame, {}});
        if (o.script == "-") {
            automation.Run(std::cin, std::cout);
        } else {
            std::ifstream in(o.script);
            if (!in) {
                std::cerr << "roadside: cannot read script '" << o.script << "'\n";
                return 2;
            }
            automation.Run(in, std::cout);
        }
        return 0;
    }
    int frames = o.frames < 0 ? 600 : o.frames;
    for (int i = 0; i < frames; ++i) frame();
    std::cout << "roadside: ran " << frames << " headless frames\n";
    return 0;
}

}  // namespace

int RunHost(const Options& o) {
    OpenStore(o);
    content::RegisterScenes();
    rs::Input::Install();
    int code = 0;
    if (o.headless || (!o.offscreen && o.screenshot.empty() && false)) {
        code = RunHeadless(o);
    } else {
        std::cout << "roadside: the window is not available in this build yet; running headless\n";
        code = RunHeadless(o);
    }
    rs::Loop::Reset();
    rs::PlayerPrefs::CloseGlobal();
    return code;
}

}  // namespace app
