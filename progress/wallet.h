#pragma once
// The player's money and reputation points, one balance for every scene: read from the saved
// progress each time and written back at once, each change stopping at the ends of an int
// instead of wrapping round. The station's controller, the car wash's interface and the ads'
// rewards change them here; the scenes' own fields (`doller`, `rp`, `_doller`) only show what
// these return.
#include <climits>

namespace game {

class Wallet {
public:
    // The money saved; 0 when none is.
    static int Money();
    // The money saved, saving `firstRun` first when none is yet.
    static int MoneyOr(int firstRun);
    // Adds `amount` and returns the balance.
    static int AddMoney(int amount);
    // Takes `amount`, not going below `floor`, and returns the balance.
    static int TakeMoney(int amount, int floor = INT_MIN);

    // The same for reputation points.
    static int Points();
    static int PointsOr(int firstRun);
    static int AddPoints(int amount);
    static int TakePoints(int amount);
    // Points start again from 0 (a level was reached).
    static void ClearPoints();
};

}  // namespace game
