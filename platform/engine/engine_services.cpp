#include "platform/engine/engine_services.h"

#include "platform/input/input.h"
#include "platform/loop/loop.h"
#include "platform/loop/scene.h"
#include "platform/nav/nav_mesh.h"
#include "platform/paint/paint.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/services/main_thread.h"
#include "platform/store/player_prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/draw/ui_draw.h"
#include "platform/ui/ui.h"

namespace rs {
namespace {

void InstallStoreCommit() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Loop::AddHook(Slot::StoreCommit, [] {
        static unsigned long loads = SceneManager::loadCount();
        if (SceneManager::loadCount() != loads) {
            loads = SceneManager::loadCount();
            PlayerPrefs::Flush();
        } else {
            PlayerPrefs::EndFrame();
        }
    });
}

}  // namespace

// One line a service. Each one also installs itself on first use, so a service left out here
// still runs, but only from the frame it was first needed in.
void InstallEngineServices(const EngineOptions& options) {
    Input::Install();
    Ui::Install();
    MainThreadExecutor::Install();
    Physics::Install();
    NavMesh::Install();
    Tweens::Install();
    Animator::Install();
    ParticleSystem::Install();
    Paint::Install();
    if (options.commitStore) InstallStoreCommit();
    if (options.draw) {
        RenderSystem::Install();
        InstallUiDrawing();
    }
}

}  // namespace rs
