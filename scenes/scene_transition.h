#pragma once
// The curtain between scenes: images that cover the screen at local height 0. When a scene
// starts they slide away one after another (on game time); AnimateOut slides them back (on real
// time, so it runs even while the game is paused) and then loads the start scene.
#include <vector>

#include "platform/loop/routine.h"
#include "platform/object/component.h"

namespace rs {
class RectTransform;
}

class SceneTransition : public rs::Component {
public:
    static inline SceneTransition* instance = nullptr;  // the one created last

    float AnimationDuration = 0.1f;  // seconds one image takes to slide
    float AnimationDelay = 0.05f;    // seconds between the starts of consecutive images
    float YDisplacement = -3000.0f;  // local offset of an image out of view
    float AnimateInDelay = 0.25f;    // seconds from the scene's start to the opening
    std::vector<rs::Ref<rs::RectTransform>> TransitionImages;
    bool RandomiseAnimation = true;
    std::vector<rs::Ref<rs::RectTransform>> RandomImageList;
    std::vector<int> randomCounter;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void AnimateIn();
    // Closes the curtain, then loads scene 0 (whatever `sceneIndex` says).
    void AnimateOut(int sceneIndex);
    void RandomiseImages();
    rs::Routine LoadStartSceneAfter(float realSeconds);
};
