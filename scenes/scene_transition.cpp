/*
 * Slides a list of images vertically, each starting one AnimationDelay after the one before. Start
 * prepares the list and schedules AnimateIn; AnimateOut puts the images out of view, slides them
 * back and starts a real-time wait that ends in the scene load. Both directions take their order
 * from RandomImageList, which RandomiseImages refills.
 */
#include "scenes/scene_transition.h"

#include "platform/loop/scene.h"
#include "platform/loop/time.h"
#include "platform/math/random.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

void SceneTransition::Awake() { instance = this; }

void SceneTransition::OnDestroy() {
    // A newer transition may already have put itself here in Awake, and its pointer must stay.
    if (instance == this) instance = nullptr;
}

void SceneTransition::Start() {
    // The opening runs on game time, so a pause carried over from the last scene would hold the
    // curtain shut.
    rs::Time::ReleaseAllPauses();
    randomCounter.clear();
    // This is the order used when RandomiseAnimation is off, since RandomiseImages then returns
    // without touching the list.
    RandomImageList = TransitionImages;
    Invoke(&SceneTransition::AnimateIn, AnimateInDelay);
}

void SceneTransition::RandomiseImages() {
    if (!RandomiseAnimation) return;
    int n = static_cast<int>(TransitionImages.size());
    randomCounter.clear();
    for (int i = 0; i < n; ++i) randomCounter.push_back(i);
    RandomImageList.clear();
    for (int i = 0; i < n; ++i) {
        // Draws from the indices still left and erases the one drawn, so each image appears
        // exactly once.
        int at = rs::Random::Range(0, static_cast<int>(randomCounter.size()));
        int k = randomCounter[at];
        RandomImageList.push_back(TransitionImages[k]);
        randomCounter.erase(randomCounter.begin() + at);
    }
}

void SceneTransition::AnimateIn() {
    RandomiseImages();
    for (size_t i = 0; i < RandomImageList.size(); ++i) {
        rs::RectTransform* r = RandomImageList[i].get();
        if (!r) continue;
        r->anchoredPosition = {r->anchoredPosition.x, 0};
        rs::Tweens::AnchorPos(r, {r->anchoredPosition.x, YDisplacement}, AnimationDuration)
            .SetDelay(AnimationDelay * static_cast<float>(i));
    }
}

void SceneTransition::AnimateOut(int /*sceneIndex*/) {
    // An opening still under way would otherwise move the same images against the closing slide.
    rs::Tweens::KillAll();
    RandomiseImages();
    for (size_t i = 0; i < RandomImageList.size(); ++i) {
        rs::RectTransform* r = RandomImageList[i].get();
        if (!r) continue;
        // The images enter from the side opposite to where they left: with YDisplacement at -3000
        // they start at 3000.
        r->anchoredPosition = {r->anchoredPosition.x, -YDisplacement};
        rs::Tweens::AnchorPos(r, {r->anchoredPosition.x, 0}, AnimationDuration)
            .SetDelay(AnimationDelay * static_cast<float>(i))
            .SetUpdate(true);
    }
    // Drops the wait of an earlier call, so repeated calls don't each load the scene.
    StopAllCoroutines();
    // With 5 images at the default times the wait is 0.1 + 0.05 × 5 = 0.35 s, and the last image
    // lands at 0.30 s.
    StartCoroutine(LoadStartSceneAfter(AnimationDuration + AnimationDelay * static_cast<float>(TransitionImages.size())));
}

rs::Routine SceneTransition::LoadStartSceneAfter(float realSeconds) {
    co_await rs::WaitForSecondsRealtime(realSeconds);
    rs::SceneManager::LoadScene(0);
}
