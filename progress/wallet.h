#pragma once
// The player's money and reputation points, one balance for every scene: read from the saved
// progress each time and written back at once, each change stopping at the ends of an int
// instead of wrapping round. The station's controller, the car wash's interface and the ads'
// rewards change them here; the scenes' own fields (`doller`, `rp`, `_doller`) only show what
// these return.
#include <climits>
#include <string_view>

#include "progress/pref_keys.h"

namespace game {

// One saved whole-number balance.
class Balance {
public:
    explicit constexpr Balance(std::string_view key) : key_(key) {}
    // The balance saved; 0 when none is.
    int Get() const;
    // The balance saved, saving `firstRun` first when none is yet.
    int GetOr(int firstRun) const;
    // Adds `amount` and returns the balance.
    int Add(int amount) const;
    // Takes `amount`, not going below `floor`, and returns the balance.
    int Take(int amount, int floor = INT_MIN) const;
    // Starts again from 0.
    void Clear() const;

private:
    std::string_view key_;
};

namespace wallet {
inline constexpr Balance money{keys::Doller};
inline constexpr Balance points{keys::RP};
}  // namespace wallet

}  // namespace game
