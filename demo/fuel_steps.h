#pragma once
// The demo player's steps at the fuel pump: wait by the pump, take the nozzle when a car stands
// there, put it into the car, hold the fill button as many seconds as the car ordered litres,
// order fuel on the computer when the reserve runs low, and close the "not enough fuel" notice
// (and, at a first start, choose the picture quality). Also a watcher that counts the cars and writes a
// status line every `statusEvery` game seconds (0: none).
namespace demo {
class DemoPlayer;
void AddFuelSteps(DemoPlayer& player, double statusEvery = 0.0);
}  // namespace demo
