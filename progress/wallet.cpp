/*
 * Each change is a read, a clamped calculation and a write of one int key; nothing is cached in
 * the object, which is why the methods can be const.
 */
#include "progress/wallet.h"

#include <algorithm>

#include "platform/store/player_prefs.h"
#include "progress/whole_numbers.h"

using rs::PlayerPrefs;

namespace game {

int Balance::Get() const {
    return PlayerPrefs::GetInt(key_);
}

int Balance::GetOr(int firstRun) const {
    // Tests for the key, not for 0, so a balance spent down to 0 isn't refilled.
    if (PlayerPrefs::HasKey(key_)) return Get();
    PlayerPrefs::SetInt(key_, firstRun);
    return firstRun;
}

int Balance::Add(int amount) const {
    int now = ClampedSum(Get(), amount);
    PlayerPrefs::SetInt(key_, now);
    return now;
}

int Balance::Take(int amount, int floor) const {
    // With 3 saved, Take(5, 0) gives max(0, -2) = 0.
    int now = std::max(floor, ClampedDifference(Get(), amount));
    PlayerPrefs::SetInt(key_, now);
    return now;
}

void Balance::Clear() const {
    PlayerPrefs::SetInt(key_, 0);
}

}  // namespace game
