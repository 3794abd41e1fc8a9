/*
 * Carries the player to the next level while the level-up panel plays. The first transition
 * reloads the saved level and shows it; the final one clears the points, then saves and shows the
 * raised level. A saved 4 is shown as 4, then stored as 5.
 */
#include "core/level_up.h"

#include <string>

#include "core/game_controller.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "progress/wallet.h"
#include "progress/whole_numbers.h"
#include "scenes/sound_manager.h"

void LevelUp::FirstTransition() {
    GameController* gc = GameController::instace;
    if (!gc) return;
    gc->level = rs::PlayerPrefs::GetInt(keys::Level);
    PlaySound("levelup");
    if (levelUpUIText) levelUpUIText->SetText(std::to_string(gc->level));
}

void LevelUp::FinalTransition() {
    GameController* gc = GameController::instace;
    if (!gc) return;
    gc->rp = 0;
    game::wallet::points.Clear();
    gc->level = game::ClampedSum(gc->level, 1);
    rs::PlayerPrefs::SetInt(keys::Level, gc->level);
    if (levelUpUIText) levelUpUIText->SetText(std::to_string(gc->level));
    gc->DollerRpLevelText();
    Invoke(&LevelUp::Delay, 1.0f);
}

// Looks the controller up again, as it may be gone after the delay.
void LevelUp::Delay() {
    GameController* gc = GameController::instace;
    if (gc && gc->levelUpPanel) gc->levelUpPanel->SetActive(false);
}
