// The wallet is the saved balance itself: every change reads the store, stops at the ends of an
// int and is written back at once, whoever makes it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/store/player_prefs.h"
#include "progress/wallet.h"

using game::Wallet;
using rs::PlayerPrefs;

namespace {

class WalletTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::CloseGlobal(); }  // a fresh store in memory
    void TearDown() override { PlayerPrefs::CloseGlobal(); }
};

struct Change {
    const char* name;
    int saved;
    std::function<int()> change;
    int balance;
};

TEST_F(WalletTest, ChangesStopAtTheEndsOfAnIntAndAreSavedAtOnce) {
    const Change money[] = {
        {"add", 1250, [] { return Wallet::AddMoney(100); }, 1350},
        {"add past the top", INT_MAX - 5, [] { return Wallet::AddMoney(100); }, INT_MAX},
        {"take into debt", 50, [] { return Wallet::TakeMoney(80); }, -30},
        {"take past the bottom", INT_MIN + 5, [] { return Wallet::TakeMoney(100); }, INT_MIN},
        {"take the most there is", 0, [] { return Wallet::TakeMoney(INT_MIN); }, INT_MAX},
        {"take down to a floor", 50, [] { return Wallet::TakeMoney(80, 0); }, 0},
        {"a floor below the balance", 50, [] { return Wallet::TakeMoney(20, 0); }, 30},
    };
    for (const Change& c : money) {
        PlayerPrefs::SetInt("Doller", c.saved);
        EXPECT_EQ(c.balance, c.change()) << c.name;
        EXPECT_EQ(c.balance, PlayerPrefs::GetInt("Doller")) << c.name;
        EXPECT_EQ(c.balance, Wallet::Money()) << c.name;
    }
    const Change points[] = {
        {"add", 10, [] { return Wallet::AddPoints(7); }, 17},
        {"add past the top", INT_MAX, [] { return Wallet::AddPoints(1); }, INT_MAX},
        {"take", 10, [] { return Wallet::TakePoints(15); }, -5},
        {"take past the bottom", INT_MIN, [] { return Wallet::TakePoints(1); }, INT_MIN},
    };
    for (const Change& c : points) {
        PlayerPrefs::SetInt("RP", c.saved);
        EXPECT_EQ(c.balance, c.change()) << c.name;
        EXPECT_EQ(c.balance, PlayerPrefs::GetInt("RP")) << c.name;
    }
    Wallet::ClearPoints();
    EXPECT_TRUE(PlayerPrefs::HasKey("RP"));
    EXPECT_EQ(0, Wallet::Points());
}

TEST_F(WalletTest, AFirstRunValueIsSavedOnlyWhenNothingIsYet) {
    EXPECT_EQ(0, Wallet::Money());
    EXPECT_FALSE(PlayerPrefs::HasKey("Doller")) << "reading alone saves nothing";
    EXPECT_EQ(1250, Wallet::MoneyOr(1250));
    EXPECT_EQ(1250, PlayerPrefs::GetInt("Doller"));
    EXPECT_EQ(1250, Wallet::MoneyOr(4500)) << "a saved balance is kept, whatever the scene's own first value";
    PlayerPrefs::SetInt("Doller", 0);
    EXPECT_EQ(0, Wallet::MoneyOr(4500)) << "a saved 0 is a balance, not nothing";
    EXPECT_EQ(0, Wallet::PointsOr(0));
    EXPECT_TRUE(PlayerPrefs::HasKey("RP"));
}

}  // namespace
