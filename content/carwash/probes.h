#pragma once
// What the automation protocol can read of the car wash: the stage, the parts of the car, the
// tool in hand, the money, the panels.
#include <string>

#include "content/start/probes.h"

namespace rs {
class GameObject;
}  // namespace rs

namespace content {
ProbeFields CarWashProbe();
// Which car the next visit to the car wash brings (the number a wash car at the station hands
// over when the player takes it): for scripted runs that start in the car wash. False when the
// number is not a car's.
bool CarWashChooseCar(int carNo);
// The on-screen button a sprayer holds, shown while a tool is in hand; null with the reason in
// `why` when it is not shown.
rs::GameObject* CarWashFireButton(std::string& why);
}
