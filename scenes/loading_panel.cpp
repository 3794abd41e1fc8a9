#include "scenes/loading_panel.h"

#include <algorithm>

#include "platform/loop/scene.h"
#include "platform/loop/time.h"
#include "platform/services/web_opener.h"
#include "platform/ui/image.h"

void LoadingPanel::LoadScene(int index) { StartCoroutine(LoadScene_Corotine(index)); }

rs::Routine LoadingPanel::LoadScene_Corotine(int index) { co_await SmoothedLoad(index, loadingFiller); }

void LoadingPanel::OpenURL(std::string link) { rs::WebOpener::OpenURL(link); }

rs::Routine LoadingPanel::SmoothedLoad(int index, rs::Ref<rs::Image> filler) {
    if (filler) filler->SetFillAmount(0);
    // The load is asked for first, so the unload of the running scene always finds it on its way
    // and waits for it: the bar (in the scene being replaced) stays until the new scene is in.
    auto op = rs::SceneManager::LoadSceneAsync(index);
    op->allowSceneActivation = false;
    rs::SceneManager::UnloadSceneAsync(rs::SceneManager::GetActiveSceneIndex());
    float progress = 0.0f;
    bool full = false;
    smoothedProgress = 0.0f;
    while (!op->isDone) {
        // Toward the engine's progress, never past it.
        float step = 0.2f * rs::Time::deltaTime;
        float target = op->progress;
        progress = progress < target ? std::min(target, progress + step) : std::max(target, progress - step);
        smoothedProgress = progress;
        if (filler) filler->SetFillAmount(progress);
        if (progress >= 0.9f) {
            if (filler) filler->SetFillAmount(1.0f);
            // This engine switches at the end of the frame that allows it; allowing one frame
            // after the bar filled keeps the full bar on screen before the new scene comes.
            if (full) op->allowSceneActivation = true;
            full = true;
        }
        co_await rs::NextFrame();
    }
    smoothedProgress = 0.0f;
}
