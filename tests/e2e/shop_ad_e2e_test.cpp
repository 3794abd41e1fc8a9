// The out-of-stock panel's ad: a watched rewarded ad hands the missing product over, and the sale
// pays in full while the stock stays at 0.
#include "shop_fixture.h"

TEST_F(ShopE2E, AWatchedAdHandsOverTheMissingProductAndTheSalePaysInFull) {
    rs::PlayerPrefs::SetString(keys::MoreThan13, "true");
    for (auto& [k, v] : shop_test::kShopOpen) rs::PlayerPrefs::SetInt(k, std::get<int>(v));
    Boot(rs::AdMode::Instant);
    UntilStation();
    CloseAd();  // the app-open ad
    Cmd("shop shelf shelves1");
    Cmd("shop shelf shelves2");
    Json s = RunUntilCustomer(FirstInLine, 70);
    const Json* first = FindCustomer(s, FirstInLine);
    ASSERT_NE(nullptr, first);
    ServeCustomer((*first)["name"].s);
    ASSERT_TRUE(HasPanel(State(), "OutOfStockPanel"));
    ASSERT_TRUE(Ads()["rewardedLoaded"].b);
    int money = State()["money"].i();

    Cmd("click WatchAdForItemButton");
    EXPECT_EQ(2, Ads()["rewardNo"].i());
    CloseAd();  // watched to the end
    Json st = State();
    EXPECT_FALSE(HasPanel(st, "OutOfStockPanel"));
    EXPECT_FALSE(HasPanel(st, "MainGameplayCanvas"));
    Json counter = Shop()["counter"];
    ASSERT_FALSE(counter.isNull()) << "the product was not handed over";
    std::string key = (*first)["wants"].s;

    ScanProduct();
    Cmd("seconds 0.6");
    st = State();
    int price = 0;
    for (const auto& p :
         {std::pair{"cola", 5}, {"water", 3}, {"chips", 4}, {"chocolate", 6}, {"juice", 7}, {"cookies", 8}})
        if (key == p.first) price = p.second;
    ASSERT_GT(price, 0) << key;
    EXPECT_EQ(money + price + 12, st["money"].i());
    EXPECT_EQ(0, Cmd("store get " + key)["value"].i()) << "the stock stays at 0";
}
