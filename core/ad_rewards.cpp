/*
 * Turns a reward number into a call on the live GameController; a number without a reward still
 * counts as handled and returns true.
 */
#include "core/ad_rewards.h"

#include "ads/ad_manager.h"
#include "core/game_controller.h"

bool PayAdRewardInStation(int no) {
    GameController* gc = GameController::instace;
    if (!gc) return false;
    switch (no) {
        case 1: gc->AddDoller(100); break;
        case 2: gc->RewardOutOfStockItem(); break;
        case 3: gc->RewardLOanPay(); break;
        default: break;  // any other number pays nothing
    }
    return true;
}
