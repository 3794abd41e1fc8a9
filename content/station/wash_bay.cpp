// The wash bay west of the house, with the guided play's marker in front of it.
#include "content/art.h"
#include "content/build.h"
#include "content/station/layout.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"
#include "core/game_controller.h"

namespace content {
namespace L = layout;

void BuildWashBay(rs::Transform* root, StationControllers& c) {
    const Palette& a = Art();
    rs::GameObject* bay = Node("WashBay", root, L::kWashBay);
    Block("BayWallW", bay->transform(), {-3.2f, 1.75f, 0}, {0.3f, 3.5f, 9.0f}, a.wallCream, true, true);
    Block("BayWallE", bay->transform(), {3.2f, 1.75f, 0}, {0.3f, 3.5f, 9.0f}, a.wallCream, true, true);
    Prop("BayRoof", bay->transform(), Box({7.2f, 0.35f, 9.4f}), a.plasticBlue, {0, 3.7f, 0});
    Prop("BayFloor", bay->transform(), Box({6.1f, 0.02f, 8.8f}), a.floorTile, {0, 0.045f, 0});
    rs::GameObject* mission = Node("CarWashMission", root, L::kWashBay + rs::Vec3{0, 0, -6});
    Marker(mission);
    mission->SetActive(false);
    c.gc->carWashMission = mission;
}

}  // namespace content
