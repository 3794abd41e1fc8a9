/*
 * Checks the waste step in two halves: a trash bag entering the container opens the waste panel,
 * and paying through CleanWaste takes the price and moves the player on to the next step. Both
 * tests build their scene with StartWaste and run a Frame before acting. Progress and money pass
 * through PlayerPrefs, so the tests seed keys there and read the results back.
 */
#include <string>

#include "interface_fixture.h"
#include "platform/physics/collider.h"
#include "station/player_controller_gas.h"
#include "station/waste_container.h"

using rs::PlayerPrefs;

namespace {

class WasteUnit : public InterfaceUnit {
protected:
    void StartWaste() {
        StartInterface();
        rs::BuildScope scope;
        // The tests rely on these objects starting inactive: an active one later shows that the
        // step switched it on.
        ui->wastePanel = wastePanel = Hidden("WastePanel");
        ui->floatingWasteDoller = floating = Hidden("FloatingWasteDollar");
        gc->customerMissionPoint = computerMarker = Hidden("CustomerMissionPoint");
        rs::GameObject* player = rs::NewGameObject("Player");
        hands = player->AddComponent<PlayerControllerGas>();
        hands->maximumTransCount = 5;
        gc->_player = player;
        container = Make<WasteContainer>("Container");
        bag = rs::NewGameObject("Bag");
        bag->tag = "trash";
        bagCollider = bag->AddComponent<rs::BoxCollider>();
        rs::GameObject* other = rs::NewGameObject("Box");
        otherCollider = other->AddComponent<rs::BoxCollider>();
    }

    // Null until StartWaste fills them, so a test must call it first.
    rs::GameObject *wastePanel = nullptr, *floating = nullptr, *computerMarker = nullptr, *bag = nullptr;
    PlayerControllerGas* hands = nullptr;
    WasteContainer* container = nullptr;
    rs::Collider *bagCollider = nullptr, *otherCollider = nullptr;
};

}  // namespace

TEST_F(WasteUnit, TheBagOpensThePanelOnlyOnceThePlayerReachedTheContainer) {
    StartWaste();
    Frame();
    container->OnTriggerEnter(bagCollider);
    EXPECT_FALSE(wastePanel->activeSelf()) << "the player has not reached the container";
    EXPECT_TRUE(bag->activeSelf());
    // Set after the container has already run a frame, so the flag has to be read when the trigger
    // fires, not remembered from the start.
    PlayerPrefs::SetInt("TrashMissionCollided", 1);
    // Sent with the flag already set, so only the collider itself can be the reason for refusal.
    container->OnTriggerEnter(otherCollider);
    EXPECT_FALSE(wastePanel->activeSelf()) << "only the bag counts";
    container->OnTriggerEnter(bagCollider);
    EXPECT_TRUE(wastePanel->activeSelf());
    EXPECT_FALSE(bag->activeSelf()) << "the bag goes into the container";
}

class PayingForTheWaste : public WasteUnit, public ::testing::WithParamInterface<int> {};

TEST_P(PayingForTheWaste, TakesFiveHundredWhateverTheMoneyAndEndsTheStep) {
    const int money = GetParam();
    // Stored before StartWaste, so the money is in place when the interface starts.
    PlayerPrefs::SetInt("Doller", money);
    StartWaste();
    Frame();
    // A full load, equal to maximumTransCount, makes the reset to 0 visible.
    hands->currentTrashCount = 5;
    ui->CleanWaste();
    // 1250 leaves 750 and 300 leaves -200; the saved value and the live gc->doller must agree.
    EXPECT_EQ(money - 500, PlayerPrefs::GetInt("Doller"));
    EXPECT_EQ(money - 500, gc->doller);
    EXPECT_EQ(0, hands->currentTrashCount);
    EXPECT_EQ(1, PlayerPrefs::GetInt("TranshVanished"));
    EXPECT_EQ("Go to Shop Computer", instruction->text());
    EXPECT_TRUE(floating->activeSelf());
    EXPECT_TRUE(computerMarker->activeSelf());
}

// The starting money, and less than the price: the station may go into debt for it.
INSTANTIATE_TEST_SUITE_P(Money, PayingForTheWaste, ::testing::Values(1250, 300),
                         [](const auto& info) { return "Dollars" + std::to_string(info.param); });
