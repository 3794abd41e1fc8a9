// The station controller's shop operations: the stock lists, buying shelves, and the till.
#include <algorithm>
#include <string>

#include "ads/ad_manager.h"
#include "core/game_controller.h"
#include "platform/input/first_person_controller.h"
#include "platform/object/show.h"
#include "platform/store/player_prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"
#include "shop/customer.h"
#include "shop/food_container.h"
#include "shop/snacks_item.h"
#include "station_ui/ui_manager_gas.h"

using rs::PlayerPrefs;

namespace {
using rs::Show;
bool Owned(std::string_view key) {
    return PlayerPrefs::GetInt(key) == 1;
}
}  // namespace

// The names here match the table in CheckShelvesUnlock, so a new shelf needs an entry in both.
// Names not listed cost 0.
int GameController::ShelfPrice(std::string_view shelveName) {
    if (shelveName == keys::shelves1 || shelveName == keys::shelves2) return 300;
    if (shelveName == keys::shelves3) return 200;
    return 0;
}

// Rebuilds both lists from the stored counts, so anything that changes stock must write the store
// before calling this. Each product ends up in exactly one list, and one entered twice in
// AllSnackItems is still listed once. Don't call it while iterating over either list, because both
// are cleared.
void GameController::CheckAvailableSnackItems() {
    availableSnackItems.clear();
    notAvailableSnackItems.clear();
    auto append = [](std::vector<rs::Ref<SnacksItem>>& list, SnacksItem* item) {
        if (std::find(list.begin(), list.end(), rs::Ref<SnacksItem>(item)) == list.end()) list.emplace_back(item);
    };
    for (auto& ref : AllSnackItems) {
        SnacksItem* item = ref.get();
        if (!item) continue;
        item->CheckAmount();
        // A count of 0 goes to the sold-out list, 1 or more to the available one.
        append(item->currentAmount <= 0 ? notAvailableSnackItems : availableSnackItems, item);
    }
}

// An owned shelf returns at once and is not charged again. With too little money only the payment
// is skipped: the hints, the tutorial check and the unlocking below still run.
void GameController::PurchaseShelves(std::string shelveName) {
    if (Owned(shelveName)) return;
    int price = ShelfPrice(shelveName);
    if (doller >= price) {
        PlaySound("cash");
        ReduceDoller(price);
        PlayerPrefs::SetInt(shelveName, 1);
    }
    // Ownership is read again after the purchase above. Buying the first shelf moves the hand to
    // the second, and owning both ends the hints for good through shelvepurchased.
    if (Owned(keys::shelves1) && !Owned(keys::shelves2) && !keys::IsDone(keys::shelvepurchased)) {
        Show(shelveHand1, false);
        Show(shelveHand2, true);
    }
    if (Owned(keys::shelves1) && Owned(keys::shelves2) && !keys::IsDone(keys::shelvepurchased)) {
        keys::MarkDone(keys::shelvepurchased);
        Show(shelveHand1, false);
        Show(shelveHand2, false);
    }
    if (UIManagerGas::instance) UIManagerGas::instance->CheckTutorial();
    CheckShelvesUnlock();
}

// Can be repeated at will, since it only switches things on for owned shelves. The table's order
// matters: its index also selects the button text. Setting unlocked is what makes a shelf a
// candidate for new customers.
void GameController::CheckShelvesUnlock() {
    const std::pair<std::string_view, rs::Ref<rs::GameObject>*> shelves[] = {
        {keys::shelves1, &shelves1}, {keys::shelves2, &shelves2}, {keys::shelves3, &shelves3}};
    for (size_t i = 0; i < std::size(shelves); ++i) {
        if (!Owned(shelves[i].first)) continue;
        rs::GameObject* shelf = shelves[i].second->get();
        if (shelf) shelf->SetActive(true);
        if (i < shlevesButtonText.size() && shlevesButtonText[i]) shlevesButtonText[i]->SetText("Owned");
        if (shelf)
            if (auto* container = shelf->GetComponent<FoodContainer>()) container->unlocked = true;
    }
}

// ---------------------------------------------------------------- the till

void GameController::CameraAnimationCheckout() {
    // The lock comes before the camera check, so it holds even without a camera; LeaveTillView
    // releases it. The body turns at once while the camera glides for 0.5 s, and player look input
    // must not interfere with either.
    if (player) player->cameraLock = true;
    rs::Transform* cam = cameraPos.get();
    if (!cam) return;
    if (rs::Transform* body = cam->parent()) body->SetRotation(rs::Quat::Euler(0, 90, 0));
    if (customerCheckoutCameraPos)
        rs::Tweens::Move(cam, customerCheckoutCameraPos->position(), 0.5f).SetEase(rs::Ease::Linear);
    rs::Tweens::LocalRotate(cam, rs::Vec3{45, 0, 0}, 0.5f).SetEase(rs::Ease::Linear);
}

void GameController::LeaveTillView() {
    // The till view looks steeply down at the counter; the player goes on looking across it at
    // the queue, where the next customer stands, not at the floor before the counter.
    if (rs::Transform* cam = cameraPos.get()) {
        // The approach may still be running if the till is left within its 0.5 s. Unless it is
        // stopped first, it would pull the camera back down after the pitch is set.
        rs::Tweens::Kill(cam);
        cam->SetLocalRotation(rs::Quat::Euler(kAfterTillPitch, 0, 0));
    }
    if (player) player->cameraLock = false;
}

void GameController::PutProductOnCounter(SnacksItem* item) {
    if (!item || !item->snackTemplate || !customerPurchaseSpawnPoint) return;
    rs::Instantiate(item->snackTemplate, customerPurchaseSpawnPoint->position(), rs::Quat::Identity());
}

// Expects _currentCustomer to be set and the till view to be entered already. It ends in one of
// three ways: view given back, out-of-stock panel, or product on the counter.
void GameController::CheckCustomerPurchase() {
    Customer* customer = _currentCustomer.get();
    SnacksItem* item = customer ? customer->purchaseItem.get() : nullptr;
    if (!item) {
        // Nothing to sell: give the view back rather than leave the player locked at the till.
        LeaveTillView();
        return;
    }
    // The view stays locked here while the panel waits for a choice. Refusing gives it back, and a
    // product earned by the ad leads on to the basket, which gives it back after the sale.
    if (item->currentAmount < 1) {
        if (UIManagerGas::instance)
            UIManagerGas::instance->EnableOutOfStockPanel(item->itemName, item->itemImageSprite);
        return;
    }
    if (!keys::IsDone(keys::customerInstructionPanel)) EnableCustomerInstruction("Press and Hold the product to scan");
    Show(mainCanvas, false);
    PutProductOnCounter(item);
}

// _currentCustomer is not cleared. The next customer can be served because the refused one is no
// longer in Process.
void GameController::OnClickRefuseCustomer() {
    if (UIManagerGas::instance) Show(UIManagerGas::instance->outOfStockPanel, false);
    LeaveTillView();
    Show(mainCanvas, true);
    if (Customer* customer = _currentCustomer.get()) customer->Refuse();
}

void GameController::GetOutOfStockItemWithAd() {
    // Reward number 2 hands the product over (RewardOutOfStockItem); an ad that has not loaded
    // shows nothing and the panel stays open.
    AdManager* ads = AdManager::instance;
    if (!ads) return;
    // The number is set before the ad starts, so it is in place whenever the reward is handed out.
    ads->rewardNo = 2;
    ads->ShowRewardedVideo();
}

// The product is put down without a stock check, although the count may be 0. The sale still calls
// ReduceAmount, which keeps the count at 0 rather than going negative.
void GameController::RewardOutOfStockItem() {
    Show(mainCanvas, false);
    if (UIManagerGas::instance) Show(UIManagerGas::instance->outOfStockPanel, false);
    Customer* customer = _currentCustomer.get();
    PutProductOnCounter(customer ? customer->purchaseItem.get() : nullptr);
}
