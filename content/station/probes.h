#pragma once
// What the automation protocol can read of the station: `state` (the controller's figures, the
// car at the pump, the instruction line, the open panels) and `items` (the things the player can
// use), and the shop's `shop` (customers, the counter, stock and shelves, and the shop's
// operations that have no on-screen control yet). docs/automation.md lists their fields.
namespace rs {
class CommandTable;
}

namespace content {
void RegisterStationProbes(rs::CommandTable& commands);
void RegisterShopProbes(rs::CommandTable& commands);
}  // namespace content
