#pragma once
// The car templates of the car wash, in car-number order. A car's root carries CarSystem; its
// children are the three layers (dirty, foamed, wet), all active as built, each with
// CarSystemChild and the six parts body, back-left, back-right, front-left, front-right, glass.
// A part has the layer material (0) over its own colours (1), a paintable with its texture and
// counter, a mesh collider tagged "Car" and an ObjectController.
#include <vector>

#include "platform/object/world.h"

namespace content {

std::vector<rs::Template> WashCarTemplates();

// Per car and part (body, bl, br, fl, fr, glass): the share of the part's texture outside its UV
// islands and their seam fix, which is the ratio its counter reaches once the layer is gone.
// A test measures it from the meshes.
extern const float kWashCleanValues[3][6];

}  // namespace content
