/*
 * Start takes over the play that AdManager flagged and clears the flag, so it is counted once.
 * CheckGamesPlayed stores the new count and shows the panel when due. A star press goes through
 * GetStar to DelayReview, which either opens the page and marks the player as rated or resets the
 * count.
 */
#include "ads/my_review_manager.h"

#include "ads/ad_manager.h"
#include "platform/object/world.h"
#include "platform/services/web_opener.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "progress/pref_keys.h"

using rs::PlayerPrefs;

void MyReviewManager::Awake() {
    if (instance && instance != this) {
        rs::Destroy(gameObject());
        return;
    }
    instance = this;
}

void MyReviewManager::Start() {
    AdManager* am = AdManager::instance;
    if (!countPlayOnStart || !am || !am->playToCount) return;
    am->playToCount = false;
    Invoke([this] { CheckGamesPlayed(); }, promptDelay);
}

void MyReviewManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool MyReviewManager::CheckGamesPlayed() {
    int played = PlayerPrefs::HasKey(keys::TotalGamesPlayed) ? PlayerPrefs::GetInt(keys::TotalGamesPlayed) + 1 : 1;
    PlayerPrefs::SetInt(keys::TotalGamesPlayed, played);
    // Strictly greater: with a threshold of 3, the fourth play is the first one due.
    bool due = played > ReviewTriggerGamePlayCount && !PlayerPrefs::HasKey(keys::IsRated);
    if (due && fakePanel) fakePanel->SetActive(true);
    return due;
}

void MyReviewManager::GetStar(int starCount) {
    // starCount is zero-based: 3 fills images 0 to 3, which is four stars.
    for (int i = 0; i <= starCount && i < static_cast<int>(_allStarImages.size()); ++i)
        if (rs::Image* img = _allStarImages[static_cast<size_t>(i)].get()) img->SetSprite(fillStar);
    currentStar = starCount;
    // Drops a pending DelayReview, so the last press decides.
    CancelInvoke();
    Invoke(&MyReviewManager::DelayReview, 1.5f);
}

void MyReviewManager::DelayReview() {
    if (fakePanel) fakePanel->SetActive(false);
    if (currentStar == 3 || currentStar == 4) {
        OpenGameLink();
        PlayerPrefs::SetInt(keys::IsRated, 1);
    } else {
        PlayerPrefs::SetInt(keys::TotalGamesPlayed, 0);
    }
}

void MyReviewManager::OpenGameLink() { rs::WebOpener::OpenURL(storePageUrl); }
