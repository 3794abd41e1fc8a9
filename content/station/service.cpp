// The fuel service's places: the guided play's markers for fetching the nozzle and standing to
// fill, the pump stand where the car being served stands, and the pump area the nozzle may not
// leave.
#include "content/build.h"
#include "content/station/layout.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"
#include "core/game_controller.h"
#include "fuel/car_ai.h"
#include "fuel/gas_point.h"
#include "platform/physics/collider.h"
#include "station/player_controller_gas.h"

namespace content {
namespace L = layout;
using rs::Vec3;

void BuildServiceVolumes(rs::Transform* root, StationControllers& c) {
    rs::GameObject* mission = Node("GasMissionPoint", root, {0.5f, 0, -2.5f});
    Marker(mission);
    Volume("GasMissionVolume", "gasMissionPoint", mission->transform(), {0, 1, 0}, {1.8f, 2, 1.8f});
    mission->SetActive(false);
    c.gc->gasMissionPoint = mission;
    rs::GameObject* onPlace = Node("GasOnPlacePoint", root, {6.0f, 0, -7.7f});
    Marker(onPlace);
    Volume("GasOnPlaceVolume", "gasOnplacePoint", onPlace->transform(), {0, 1, 0}, {1.6f, 2, 1.2f});
    onPlace->SetActive(false);
    c.gc->gasOnPlacePoint = onPlace;
    // The pump stand: cars head for it and the one standing in it is served.
    rs::GameObject* gasPoint = Volume("GasPoint", "GasPoint", root, L::kGasPoint + Vec3{0, 1, 0}, {2.0f, 2.0f, 2.0f});
    gasPoint->transform()->SetPosition(L::kGasPoint);
    gasPoint->GetComponent<rs::BoxCollider>()->center = {0, 1, 0};
    gasPoint->AddComponent<GasPoint>();
    // The pump area: leaving it with the nozzle hangs the nozzle back.
    rs::GameObject* area = Volume("PumpArea", "Untagged", root, L::kCanopy + Vec3{0, 1.5f, 0}, {13.0f, 3.0f, 8.6f});
    area->AddComponent<PumpArea>();
    area->AddComponent<PlayerWalkLimiter>();
}

}  // namespace content
