#pragma once
// The settings button and panel (the game stands still while it is open: the sound switch and
// the links), the loan button, the loan panel with its repayment bar and the loan clock, and the
// car wash's offer and start panels with the volume at the car wash marker.
class GameController;
class UIManagerGas;

namespace content {

void BuildSettingsAndLoan(GameController* gc, UIManagerGas* ui);

}  // namespace content
