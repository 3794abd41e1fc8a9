// The wallet is the saved balance itself: every change reads the store, stops at the ends of an
// int and is written back at once, whoever makes it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/store/player_prefs.h"
#include "progress/wallet.h"

using rs::PlayerPrefs;
namespace wallet = game::wallet;

namespace {

class WalletTest : public ::testing::Test {
protected:
    // Closing before a test as well as after it keeps a balance left by other code in the same run
    // out of the first read.
    void SetUp() override { PlayerPrefs::CloseGlobal(); }  // a fresh store in memory
    void TearDown() override { PlayerPrefs::CloseGlobal(); }
};

// One row of a table: saved goes straight into the store, change then runs once, and balance is
// expected from its return value, from the store and from Get alike. The lambdas run only when the
// loop calls them, so building the table touches no balance.
struct Change {
    const char* name;
    int saved;
    std::function<int()> change;
    int balance;
};

TEST_F(WalletTest, ChangesStopAtTheEndsOfAnIntAndAreSavedAtOnce) {
    // Taking INT_MIN from 0 would give 2147483648, one more than an int holds, so the balance
    // stops at INT_MAX. With a floor of 0, 50 - 80 = -30 is raised to 0, while 50 - 20 = 30 lies
    // above the floor and stands.
    const Change money[] = {
        {"add", 1250, [] { return wallet::money.Add(100); }, 1350},
        {"add past the top", INT_MAX - 5, [] { return wallet::money.Add(100); }, INT_MAX},
        {"take into debt", 50, [] { return wallet::money.Take(80); }, -30},
        {"take past the bottom", INT_MIN + 5, [] { return wallet::money.Take(100); }, INT_MIN},
        {"take the most there is", 0, [] { return wallet::money.Take(INT_MIN); }, INT_MAX},
        {"take down to a floor", 50, [] { return wallet::money.Take(80, 0); }, 0},
        {"a floor below the balance", 50, [] { return wallet::money.Take(20, 0); }, 30},
    };
    for (const Change& c : money) {
        // The store is set behind the wallet's back on each row, so a wallet that remembered its
        // last balance would fail from the second row on: it would start from 1350 instead of
        // INT_MAX - 5.
        PlayerPrefs::SetInt("Doller", c.saved);
        EXPECT_EQ(c.balance, c.change()) << c.name;
        EXPECT_EQ(c.balance, PlayerPrefs::GetInt("Doller")) << c.name;
        EXPECT_EQ(c.balance, wallet::money.Get()) << c.name;
    }
    const Change points[] = {
        {"add", 10, [] { return wallet::points.Add(7); }, 17},
        {"add past the top", INT_MAX, [] { return wallet::points.Add(1); }, INT_MAX},
        {"take", 10, [] { return wallet::points.Take(15); }, -5},
        {"take past the bottom", INT_MIN, [] { return wallet::points.Take(1); }, INT_MIN},
    };
    for (const Change& c : points) {
        PlayerPrefs::SetInt("RP", c.saved);
        EXPECT_EQ(c.balance, c.change()) << c.name;
        EXPECT_EQ(c.balance, PlayerPrefs::GetInt("RP")) << c.name;
    }
    // The last row leaves INT_MIN behind. Clearing has to write a 0 and keep the key, because
    // GetOr takes a missing key for a first run.
    wallet::points.Clear();
    EXPECT_TRUE(PlayerPrefs::HasKey("RP"));
    EXPECT_EQ(0, wallet::points.Get());
}

TEST_F(WalletTest, AFirstRunValueIsSavedOnlyWhenNothingIsYet) {
    EXPECT_EQ(0, wallet::money.Get());
    EXPECT_FALSE(PlayerPrefs::HasKey("Doller")) << "reading alone saves nothing";
    EXPECT_EQ(1250, wallet::money.GetOr(1250));
    EXPECT_EQ(1250, PlayerPrefs::GetInt("Doller"));
    EXPECT_EQ(1250, wallet::money.GetOr(4500)) << "a saved balance is kept, whatever the scene's own first value";
    PlayerPrefs::SetInt("Doller", 0);
    EXPECT_EQ(0, wallet::money.GetOr(4500)) << "a saved 0 is a balance, not nothing";
    // The result is 0 whether or not anything was saved, so only the key shows that a first value
    // of 0 is written too.
    EXPECT_EQ(0, wallet::points.GetOr(0));
    EXPECT_TRUE(PlayerPrefs::HasKey("RP"));
}

}  // namespace
