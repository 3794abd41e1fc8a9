#pragma once
// Templates of the station's cars: fuel customers in several looks, and the fuel tanker.
#include <vector>

#include "platform/object/world.h"

namespace content {

// Fuel customer cars (tag "Car"), each with its agent, volumes, patience bar and nozzle point.
std::vector<rs::Template> FuelCarTemplates();
// The tanker, hidden until fuel is ordered (returns its root; GasCar sits on it).
rs::GameObject* BuildTanker(rs::Transform* parent);

}  // namespace content
