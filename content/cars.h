#pragma once
// Templates of the station's cars: fuel customers in several looks.
#include <vector>

#include "platform/object/world.h"

namespace content {

// Fuel customer cars (tag "Car"), each with its agent, volumes, patience bar and nozzle point.
std::vector<rs::Template> FuelCarTemplates();

}  // namespace content
