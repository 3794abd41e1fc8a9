#pragma once
// The star-rating prompt: counts plays, and once the count passes the threshold (and the player
// has not rated) the five-star panel is due. Four or five stars open the game's store page and
// end the prompting; fewer start the count again.
#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/render/sprite.h"

namespace rs {
class GameObject;
class Image;
}  // namespace rs

class MyReviewManager : public rs::Component {
public:
    static inline MyReviewManager* instance = nullptr;

    int ReviewTriggerGamePlayCount = 3;
    rs::Ref<rs::GameObject> fakePanel;
    std::vector<rs::Ref<rs::Image>> _allStarImages;
    rs::SpritePtr fillStar;
    int currentStar = 0;
    std::string storePageUrl;  // the game's store page (a setting of the scene)
    // Scene data: count a play when the scene starts from the start scene (a launch of the game,
    // not a return from the car wash nor a scene loaded on its own), and show the panel
    // `promptDelay` s later when due.
    bool countPlayOnStart = false;
    float promptDelay = 3.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Counts one play; shows the panel when it is due. True when it is due.
    bool CheckGamesPlayed();
    void GetStar(int starCount);
    void DelayReview();
    void OpenGameLink();
};
