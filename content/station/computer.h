#pragma once
// The station computer: the screen on the shop counter and the monitor it opens (decor, fuel and
// market tabs), the not-enough-cash panel, and the two main-menu shortcuts to the fuel and market
// tabs. Fills the interface's computer fields and the controller's monitor bar.
class GameController;
class UIManagerGas;

namespace rs {
class Transform;
}

namespace content {

// Needs the controller's `mainGameplayCanvas` (the shortcuts sit on it) and, for the market tab,
// its `AllSnackItems`.
void BuildComputer(GameController* gc, UIManagerGas* ui);

// The decor tab's shelf buttons and the market tab's order entries, on the given pages.
void BuildShopTabs(GameController* gc, UIManagerGas* ui, rs::Transform* decorPage, rs::Transform* marketPage);

}  // namespace content
