#pragma once
// The shop's part of the automation protocol: what a test needs to see of customers, the till
// and the stock, and the shop's operations that have no on-screen control yet.
#include <string>
#include <vector>

namespace app {

// `shop` — customers, the product on the counter, stock and shelves;
// `shop shelf KEY` — buys a shelf as its purchase button does;
// `shop order KEY plus|minus|buy` — the market entry of the product with that stock key.
std::string ShopCommand(const std::vector<std::string>& words);

}  // namespace app
