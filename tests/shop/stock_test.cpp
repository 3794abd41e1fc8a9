// Stock arithmetic of the shop: ordering on a market entry, the lists of products in and out of
// stock, buying shelves, and the item counter panel.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/game_controller.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "shop/food_container.h"
#include "shop/scanks_item_button.h"
#include "shop/snacks_item.h"
#include "station_ui/ui_manager_gas.h"

using rs::PlayerPrefs;

namespace {

// Builds a controller and the gas station UI with just the labels and the panel these tests read.
// Products and market entries are added by each test through the helpers below.
class Stock : public ::testing::Test {
protected:
    void SetUp() override {
        rs::Loop::Reset();
        rs::PlayerPrefs::CloseGlobal();  // a fresh in-memory store
        rs::BuildScope scope;
        gc = rs::NewGameObject("GameController")->AddComponent<GameController>();
        ui = rs::NewGameObject("UIManagerGas")->AddComponent<UIManagerGas>();
        // Hidden at first, so finding it active later means a purchase was turned down for lack of
        // money.
        cashPanel = rs::NewGameObject("NotHaveEnoughCashPanel");
        cashPanel->SetActive(false);
        ui->notHaveEnoughCashPanel = cashPanel;
        ui->itemCounterText = counterLabel = rs::NewGameObject("count")->AddComponent<rs::Text>();
        ui->itemTotalPriceText = totalLabel = rs::NewGameObject("total")->AddComponent<rs::Text>();
    }
    void TearDown() override {
        rs::Loop::Reset();
        rs::PlayerPrefs::CloseGlobal();
    }
    void Frame() { rs::Loop::Run(1, 1.0f / 60.0f); }
    // Money lives both in the store and in the controller's own field; setting one alone would
    // leave them disagreeing.
    void SetMoney(int dollars) {
        PlayerPrefs::SetInt(keys::Doller, dollars);
        gc->doller = dollars;
    }
    // Writes no stock: a test that needs some stores it under the same key. The order of the calls
    // is the designer order of the lists, and stockLabel refers to the product made last.
    SnacksItem* Product(const std::string& key, int price) {
        auto* item = rs::NewGameObject("Product_" + key)->AddComponent<SnacksItem>();
        item->_name = key;
        item->pricePerPiece = price;
        item->stockText = stockLabel = rs::NewGameObject("stock")->AddComponent<rs::Text>();
        gc->AllSnackItems.emplace_back(item);
        return item;
    }
    // Sits on the product's own object. Like stockLabel, priceLabel and unitLabel belong to the
    // latest entry.
    ScanksItemButton* Entry(SnacksItem* item) {
        auto* e = item->gameObject()->AddComponent<ScanksItemButton>();
        e->item = item;
        e->itemInTotalPriceText = priceLabel = rs::NewGameObject("price")->AddComponent<rs::Text>();
        e->itemInTotalUnitText = unitLabel = rs::NewGameObject("units")->AddComponent<rs::Text>();
        return e;
    }
    // Joins the keys in list order, as in "cola,chips", so one comparison checks both the members
    // and their order.
    static std::string Keys(const std::vector<rs::Ref<SnacksItem>>& list) {
        std::string out;
        for (auto& i : list) out += (out.empty() ? "" : ",") + i->_name;
        return out;
    }

    GameController* gc = nullptr;
    UIManagerGas* ui = nullptr;
    rs::GameObject* cashPanel = nullptr;
    rs::Text *counterLabel = nullptr, *totalLabel = nullptr, *priceLabel = nullptr, *unitLabel = nullptr,
             *stockLabel = nullptr;
};

}  // namespace

// Presses of + and − (and B for buy) on an entry, from a fresh entry at 1 unit.
struct OrderCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* presses;
    int price, money, stockBefore;
    int units, total;  // what the entry shows after the presses
    int stockAfter, moneyAfter;
    // Whether the panel for too little money is up at the end.
    bool cashPanel;
};
// Stock is already a test fixture, so only the parameter interface is added to it.
class OrderingOnAMarketEntry : public Stock, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderingOnAMarketEntry, ShowsAndBuysWhatThePressesSay) {
    const OrderCase& c = GetParam();
    SetMoney(c.money);
    SnacksItem* item = Product("water", c.price);
    PlayerPrefs::SetInt("water", c.stockBefore);
    ScanksItemButton* entry = Entry(item);
    Frame();  // the entry starts at 1 unit
    ASSERT_EQ("1", unitLabel->text());
    ASSERT_EQ("In stock: " + std::to_string(c.stockBefore), stockLabel->text());
    // Each character is one press, played in order without a frame between, so the labels have to
    // follow within the calls themselves.
    for (const char* p = c.presses; *p; ++p) {
        if (*p == '+') entry->UnitChange(true);
        if (*p == '-') entry->UnitChange(false);
        if (*p == 'B') entry->BuyButton();
    }
    EXPECT_EQ(std::to_string(c.units), unitLabel->text());
    EXPECT_EQ("$" + std::to_string(c.total), priceLabel->text());
    EXPECT_EQ(c.total, entry->inTotalPrice);
    EXPECT_EQ(c.stockAfter, PlayerPrefs::GetInt("water"));
    EXPECT_EQ("In stock: " + std::to_string(c.stockAfter), stockLabel->text());
    EXPECT_EQ(c.moneyAfter, PlayerPrefs::GetInt("Doller"));
    EXPECT_EQ(c.cashPanel, cashPanel->activeSelf());
}

// TenUnits goes from 1 to 10 with nine presses, pays 30 of 100 and resets to 1 unit at $3. Buying
// resets the entry even at 0 units, so NothingOrdered ends at 1 unit and $5 with its stock still
// 2. TooLittleMoney needs 21 and has 20, so the entry keeps its 3 units for another try, while 21
// in ExactlyEnough goes through and leaves 0.
const OrderCase kOrderCases[] = {
    {"ThreeUnitsBought", "++B", 7, 100, 4, 1, 7, 7, 79, false},  // 3 units of 7 cost 21, the entry resets to 1
    {"DownToNothing", "-", 7, 100, 0, 0, 0, 0, 100, false},      // down to 0 units, $0
    {"DownAndUp", "-+", 7, 100, 0, 1, 7, 0, 100, false},        // and back up
    {"StopsAtNothing", "--", 7, 100, 0, 0, 0, 0, 100, false},    // the counter stops at 0
    {"NothingOrdered", "-B", 5, 100, 2, 1, 5, 2, 100, false},    // ordering nothing costs nothing
    {"TooLittleMoney", "++B", 7, 20, 4, 3, 21, 4, 20, true},     // too little money: nothing changes
    {"ExactlyEnough", "++B", 7, 21, 0, 1, 7, 3, 0, false},       // exactly enough
    {"TenUnits", "+++++++++B", 3, 100, 0, 1, 3, 10, 70, false},
};
INSTANTIATE_TEST_SUITE_P(Presses, OrderingOnAMarketEntry, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stock, FirstOrderCountsEvenForNothingAndOnlyOnce) {
    SetMoney(100);
    rs::GameObject* step2 = rs::NewGameObject("step2");
    step2->SetActive(false);
    gc->step2 = step2;
    ScanksItemButton* entry = Entry(Product("cola", 5));
    Frame();
    // Brings the entry to 0 units, so the first purchase is free yet still counts as the first
    // order.
    entry->UnitChange(false);
    entry->BuyButton();
    EXPECT_EQ(1, PlayerPrefs::GetInt("drinkpurchased"));
    EXPECT_TRUE(step2->activeSelf());
    // Hidden again by hand, so that a second run of the first order's steps would be visible.
    step2->SetActive(false);
    entry->BuyButton();
    EXPECT_FALSE(step2->activeSelf()) << "the first order's steps ran again";
    // The free purchase put the entry back to 1 unit, so the second one paid 5.
    EXPECT_EQ(95, PlayerPrefs::GetInt("Doller"));
}

TEST_F(Stock, ListsFollowTheStoredCountsInDesignerOrder) {
    SnacksItem* cola = Product("cola", 5);
    Product("water", 3);
    Product("chips", 4);
    // Water gets no stored value at all, which is different from a stored 0.
    PlayerPrefs::SetInt("cola", 1);
    PlayerPrefs::SetInt("chips", 3);
    gc->CheckAvailableSnackItems();
    EXPECT_EQ("cola,chips", Keys(gc->availableSnackItems));
    EXPECT_EQ("water", Keys(gc->notAvailableSnackItems));
    EXPECT_TRUE(PlayerPrefs::HasKey("water")) << "a product never stocked is written with 0";
    EXPECT_EQ(0, PlayerPrefs::GetInt("water"));
    gc->CheckAvailableSnackItems();
    EXPECT_EQ(2u, gc->availableSnackItems.size()) << "rebuilding adds nothing twice";

    // Selling the last unit moves the product over; selling again (an ad's gift) keeps it at 0.
    cola->ReduceAmount();
    EXPECT_EQ(0, PlayerPrefs::GetInt("cola"));
    // No rebuild is asked for here: ReduceAmount updates both lists itself. In the other list cola
    // comes before water because it was added first, not because of when it sold out.
    EXPECT_EQ("chips", Keys(gc->availableSnackItems));
    EXPECT_EQ("cola,water", Keys(gc->notAvailableSnackItems));
    cola->ReduceAmount();
    EXPECT_EQ(0, PlayerPrefs::GetInt("cola"));
    EXPECT_EQ(0, cola->currentAmount);
}

// Counts saved at the ends of an int: an order stops at the largest, a sale from the lowest
// gives 0.
TEST_F(Stock, CountsAtTheEndsOfAnIntDoNotWrapRound) {
    SetMoney(100);
    SnacksItem* water = Product("water", 3);
    SnacksItem* cola = Product("cola", 5);
    // One more unit than this does not fit in an int, and one fewer than cola's count does not
    // either.
    PlayerPrefs::SetInt("water", std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("cola", std::numeric_limits<int>::min());
    ScanksItemButton* entry = Entry(water);
    Frame();
    entry->BuyButton();
    EXPECT_EQ(std::numeric_limits<int>::max(), PlayerPrefs::GetInt("water"));
    // The unit is paid for although the count could not grow: 100 less 3.
    EXPECT_EQ(97, PlayerPrefs::GetInt("Doller"));
    gc->CheckAvailableSnackItems();
    cola->ReduceAmount();
    // Any count below zero ends at 0 after a sale, where plain subtraction would leave the range
    // of an int.
    EXPECT_EQ(0, PlayerPrefs::GetInt("cola"));
}

struct ShelfCase {
    const char* name;
    int money;
    // Keys handed to PurchaseShelves one after the other; the same key may come twice.
    std::vector<const char*> buys;
    int moneyAfter;
    // Expected for shelves1, shelves2 and shelves3, each both shown and unlocked.
    bool owned1, owned2, owned3;
    bool guided;  // "shelvepurchased" written
};
class BuyingShelves : public Stock, public ::testing::WithParamInterface<ShelfCase> {};

TEST_P(BuyingShelves, PaysOnceForAShelfItCanAfford) {
    const ShelfCase& c = GetParam();
    SetMoney(c.money);
    rs::GameObject* shelf[3];
    for (int i = 0; i < 3; ++i) {
        shelf[i] = rs::NewGameObject("Shelf" + std::to_string(i + 1));
        shelf[i]->AddComponent<FoodContainer>();
        // Starts hidden, so an active shelf can only come from a purchase.
        shelf[i]->SetActive(false);
    }
    gc->shelves1 = shelf[0];
    gc->shelves2 = shelf[1];
    gc->shelves3 = shelf[2];
    for (const char* b : c.buys) gc->PurchaseShelves(b);
    EXPECT_EQ(c.moneyAfter, PlayerPrefs::GetInt("Doller"));
    const bool owned[] = {c.owned1, c.owned2, c.owned3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(owned[i], shelf[i]->activeSelf()) << i;
        EXPECT_EQ(owned[i], shelf[i]->GetComponent<FoodContainer>()->unlocked) << i;
    }
    // Only a stored 1 counts as written.
    EXPECT_EQ(c.guided, PlayerPrefs::GetInt("shelvepurchased") == 1);
}

// The sums give the prices: shelves1 costs 300 (900 to 600), shelves3 200 (250 to 50), and the
// first two together 600, so shelves2 is 300 as well. Among these cases only the one that buys
// shelves2 expects the guide flag.
const ShelfCase kShelfCases[] = {
    {"TooLittle", 250, {"shelves1"}, 250, false, false, false, false},  // nothing, no message
    {"TheThirdAlone", 250, {"shelves3"}, 50, false, false, true, false},
    {"TheFirstTwo", 600, {"shelves1", "shelves2"}, 0, true, true, false, true},
    {"OneTwice", 900, {"shelves1", "shelves1"}, 600, true, false, false, false},  // a bought shelf is not paid twice
    {"NotAShelf", 100, {"elsewhere"}, 100, false, false, false, false},          // not a shelf: costs 0
};
INSTANTIATE_TEST_SUITE_P(Purchases, BuyingShelves, ::testing::ValuesIn(kShelfCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stock, ItemCounterCountsBelowZeroAndClosesAtZero) {
    gc->snacksItem = Product("juice", 7);
    rs::GameObject* panel = rs::NewGameObject("PurchasePanel");
    ui->purchasePanel = panel;
    ui->OnClickItemCounterChnage(true);
    EXPECT_EQ("1", counterLabel->text());
    EXPECT_EQ("Total: 7", totalLabel->text());
    // Three steps down from 1 give -2, and -2 times 7 is -14. Unlike the market entry, this
    // counter has no floor at 0.
    for (int i = 0; i < 3; ++i) ui->OnClickItemCounterChnage(false);
    EXPECT_EQ("-2", counterLabel->text());
    EXPECT_EQ("Total: -14", totalLabel->text());
    EXPECT_EQ(-14, ui->itemTotalPrice);
    // Closing puts the counter back to 0 and hides the panel. The reset total is written with a
    // dollar sign, the running total without one.
    ui->OnClickCloseItemPurchasePanel();
    EXPECT_EQ("0", counterLabel->text());
    EXPECT_EQ("Total: $0", totalLabel->text());
    EXPECT_FALSE(panel->activeSelf());
}
