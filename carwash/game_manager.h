#pragma once
// The car wash scene's controller, reached as GameManager::instance. Car parts report here when
// they have become clean (currentDone); the stages that count them drive the wash.
#include "platform/object/component.h"

class GameManager : public rs::Component {
public:
    static inline GameManager* instance = nullptr;

    // Parts of the current mode that have become clean in this stage.
    int currentDone = 0;
    // Clean parts needed to finish a stage.
    int totalDoneNeed = 3;

    // The first live manager is the one; a second copy removes its own object.
    void Awake() override;
    void OnDestroy() override;
};
