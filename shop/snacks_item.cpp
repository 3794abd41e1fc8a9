/*
 * Keeps the count in memory, the stored count and the stock text equal, by updating all three on
 * every change.
 */
#include "shop/snacks_item.h"

#include <string>

#include "core/game_controller.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "progress/whole_numbers.h"

using rs::PlayerPrefs;

void SnacksItem::CheckAmount() {
    // Product keys are designer data (the scene names them), so they are read by variable.
    if (!PlayerPrefs::HasKey(_name)) PlayerPrefs::SetInt(_name, 0);
    currentAmount = PlayerPrefs::GetInt(_name);
    ShowAmount();
}

void SnacksItem::AddAmount(int amount) {
    // Adds to the stored count, not the one in memory, so units are not lost if currentAmount has
    // not been loaded yet.
    currentAmount = game::ClampedSum(PlayerPrefs::GetInt(_name), amount);
    PlayerPrefs::SetInt(_name, currentAmount);
    ShowAmount();
}

void SnacksItem::ReduceAmount() {
    currentAmount = game::ClampedDifference(currentAmount, 1);
    if (currentAmount < 0) currentAmount = 0;
    PlayerPrefs::SetInt(_name, currentAmount);
    ShowAmount();
    // Comes after the write, because the rebuild reloads this count from the store.
    if (GameController::instace) GameController::instace->CheckAvailableSnackItems();
}

void SnacksItem::ShowAmount() {
    if (stockText) stockText->SetText("In stock: " + std::to_string(currentAmount));
}
