#include "progress/wallet.h"

#include <algorithm>
#include <string_view>

#include "platform/store/player_prefs.h"
#include "progress/pref_keys.h"
#include "progress/whole_numbers.h"

using rs::PlayerPrefs;

namespace game {
namespace {

int Or(std::string_view key, int firstRun) {
    if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetInt(key);
    PlayerPrefs::SetInt(key, firstRun);
    return firstRun;
}

int Put(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
    return value;
}

}  // namespace

int Wallet::Money() {
    return PlayerPrefs::GetInt(keys::Doller);
}
int Wallet::MoneyOr(int firstRun) {
    return Or(keys::Doller, firstRun);
}
int Wallet::AddMoney(int amount) {
    return Put(keys::Doller, ClampedSum(Money(), amount));
}
int Wallet::TakeMoney(int amount, int floor) {
    return Put(keys::Doller, std::max(floor, ClampedDifference(Money(), amount)));
}

int Wallet::Points() {
    return PlayerPrefs::GetInt(keys::RP);
}
int Wallet::PointsOr(int firstRun) {
    return Or(keys::RP, firstRun);
}
int Wallet::AddPoints(int amount) {
    return Put(keys::RP, ClampedSum(Points(), amount));
}
int Wallet::TakePoints(int amount) {
    return Put(keys::RP, ClampedDifference(Points(), amount));
}
void Wallet::ClearPoints() {
    PlayerPrefs::SetInt(keys::RP, 0);
}

}  // namespace game
