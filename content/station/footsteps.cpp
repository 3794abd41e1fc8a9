// Footprints from the gate to the house door, shown while the guided play leads there.
#include <cmath>

#include "content/art.h"
#include "content/build.h"
#include "content/station/layout.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"
#include "core/game_controller.h"

namespace content {
namespace L = layout;
using rs::Vec3;

// Lays 28 thin prints along a bowed line from just inside the gate to just short of the house
// door. They share one mesh and hang under one parent, switched off at the end and handed to the
// controller.
void BuildFootsteps(rs::Transform* root, StationControllers& c) {
    rs::GameObject* footsteps = Node("FootSteps", root);
    auto footMesh = Box({0.18f, 0.01f, 0.32f});
    Vec3 from{-14, 0, -13}, to{L::kDoorX + 0.7f, 0, L::kHouseMinZ - 1.4f};
    for (int i = 0; i < 28; ++i) {
        float u = i / 27.0f;
        Vec3 p = rs::Lerp(from, to, u);
        // The sine bows the line east by up to 4 m halfway and falls back to almost nothing at
        // both ends.
        p.x += std::sin(u * 3.1f) * 4.0f;
        // A point slightly further along the same curve gives the heading, so each print turns
        // with the path.
        Vec3 next = rs::Lerp(from, to, u + 0.02f);
        next.x += std::sin((u + 0.02f) * 3.1f) * 4.0f;
        float yaw = std::atan2(next.x - p.x, next.z - p.z) * rs::kRad2Deg;
        float side = (i % 2) ? 0.14f : -0.14f;
        rs::GameObject* f = Node("Footprint", footsteps->transform(), {p.x + side, 0.045f, p.z}, {0, yaw, 0});
        AddMesh(f, footMesh, Art().footprint, false);
    }
    footsteps->SetActive(false);
    c.gc->footStepParent = footsteps;
}

}  // namespace content
