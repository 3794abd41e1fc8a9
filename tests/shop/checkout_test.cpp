// The basket's side of a sale: only a scanned product pays, it pays price + 12 and 4 to 6 RP,
// and the customer who paid is the one who leaves.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "shop/checkout.h"
#include "shop/customer.h"
#include "shop/snacks_item.h"

using rs::PlayerPrefs;

namespace {

// A shop with one product, a basket and two customers. The tests call the basket's trigger handler
// directly, so no physics is needed to bring a product to it.
class Checkout : public ::testing::Test {
protected:
    void SetUp() override {
        rs::Loop::Reset();
        PlayerPrefs::CloseGlobal();
        PlayerPrefs::SetInt(keys::Doller, 100);
        // The stored count and the product's currentAmount below both start at 2, so the two
        // agree.
        PlayerPrefs::SetInt("cola", 2);
        rs::BuildScope scope;
        gc = rs::NewGameObject("GameController")->AddComponent<GameController>();
        cola = rs::NewGameObject("Product_cola")->AddComponent<SnacksItem>();
        cola->_name = "cola";
        cola->pricePerPiece = 5;
        cola->currentAmount = 2;
        cola->stockText = stockLine = rs::NewGameObject("InStock")->AddComponent<rs::Text>();
        gc->AllSnackItems.emplace_back(cola);
        basket = rs::NewGameObject("Basket")->AddComponent<Basket>();
        // The list holds reference wrappers, so assigning to c fills the members first and second
        // themselves and not copies of the pointers.
        for (Customer*& c : {std::ref(first), std::ref(second)}) {
            c = rs::NewGameObject("Customer")->AddComponent<Customer>();
            c->purchaseItem = cola;
        }
    }
    void TearDown() override {
        rs::Loop::Reset();
        PlayerPrefs::CloseGlobal();
    }
    // Turns seconds into whole frames at 60 a second. Adding 0.5 rounds to the nearest, so a
    // product that falls just short of a whole number does not lose a frame.
    void Run(float seconds) { rs::Loop::Run(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f); }
    // Returns the collider because that is what OnTriggerEnter receives; the tag and the Snacks
    // component belong to the same object.
    rs::Collider* ProductOnCounter(bool scanned) {
        rs::GameObject* o = rs::NewGameObject("TillProduct");
        o->tag = "Snacks";
        auto* box = o->AddComponent<rs::BoxCollider>();
        o->AddComponent<Snacks>()->readyForBasket = scanned;
        return box;
    }

    GameController* gc = nullptr;
    SnacksItem* cola = nullptr;
    rs::Text* stockLine = nullptr;  // the market tab's "In stock" line
    Basket* basket = nullptr;
    Customer* first = nullptr;
    Customer* second = nullptr;
};

}  // namespace

TEST_F(Checkout, OnlyAScannedProductPaysAndItPaysPriceAndTwelve) {
    Run(0.1f);  // start-up of the components
    first->state = State::Process;
    gc->_currentCustomer = first;
    gc->expectedRp = 1000;
    // The unscanned product goes first, while money and stock are still at their starting values,
    // so any effect would show.
    basket->OnTriggerEnter(ProductOnCounter(false));
    EXPECT_EQ(100, PlayerPrefs::GetInt(keys::Doller)) << "an unscanned product paid";
    EXPECT_EQ(2, PlayerPrefs::GetInt("cola"));

    basket->OnTriggerEnter(ProductOnCounter(true));
    // 100 at the start, plus the price of 5, plus 12.
    EXPECT_EQ(117, PlayerPrefs::GetInt(keys::Doller));
    // No RP was stored before, so the whole value comes from this one sale; it varies, hence a
    // range.
    int rp = PlayerPrefs::GetInt(keys::RP);
    EXPECT_GE(rp, 4);
    EXPECT_LE(rp, 6);
    EXPECT_EQ(1, PlayerPrefs::GetInt("cola"));
    EXPECT_EQ("In stock: 1", stockLine->text()) << "the market tab shows the sale at once";
    EXPECT_EQ(1, PlayerPrefs::GetInt(keys::customerInstructionPanel));
}

TEST_F(Checkout, TheCustomerWhoPaidLeavesEvenWhenThePlayerMovedOnToTheNext) {
    Run(0.1f);
    first->state = State::Process;
    gc->_currentCustomer = first;
    basket->OnTriggerEnter(ProductOnCounter(true));
    // Within the 0.7 s before the paid customer leaves, the player presses the next one.
    Run(0.3f);
    second->state = State::Process;
    gc->_currentCustomer = second;
    // Together with the 0.3 s before, 0.8 s have passed since the payment, which is beyond the 0.7
    // s wait. By now the controller's current customer is the second one, so the departure must go
    // by who paid.
    Run(0.5f);
    EXPECT_EQ(State::Done, first->state);
    EXPECT_FALSE(first->unHappy);
    EXPECT_EQ(State::Process, second->state) << "the customer being served was sent away unpaid";
}
