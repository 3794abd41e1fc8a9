// The tanker's pad beside the house, and the tanker itself: hidden until fuel is ordered, then
// it drives in from the road, waits while the reserve fills and leaves.
#include "content/art.h"
#include "content/build.h"
#include "content/station/layout.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"
#include "core/game_controller.h"
#include "fuel/gas_car.h"
#include "fuel/tanker_visit.h"
#include "platform/render/shapes.h"

namespace content {
namespace L = layout;
using rs::Color;

void BuildTankerPad(rs::Transform* root) {
    Slab("TankerPad", root, L::kTankerPark.x - 2, L::kTankerPark.x + 2, L::kTankerPark.z - 5, L::kTankerPark.z + 5,
         0.035f, 0.01f, Art().dirt);
}

// Needs c.gc already set, because the finished truck is handed to the controller at the end. Every
// part hangs from one unparented root, so moving that root moves the whole truck.
void BuildTanker(StationControllers& c) {
    const Palette& a = Art();
    rs::GameObject* truck = Node("GasCarrierCar", nullptr, L::kTankerPark, {0, 0, 0});
    rs::MeshBuilder cab;
    cab.Add(rs::MakeBox({2.3f, 1.9f, 2.0f}), {0, 1.55f, 3.2f});
    cab.Add(rs::MakeBox({2.4f, 0.5f, 8.4f}), {0, 0.75f, 0.4f}, {}, {1, 1, 1}, Color::Hex(0x3c4248));
    AddMesh(Node("Cab", truck->transform()), cab.Build("tanker-cab"), a.plasticRed);
    AddMesh(Node("Tank", truck->transform(), {0, 1.9f, -0.9f}, {90, 0, 0}), rs::MakeCylinder(1.15f, 5.6f, 18),
            a.tankerWhite);
    // The band shares the tank's centre and rotation but has a radius of 1.17 against 1.15, so it
    // stands 0.02 proud and the two surfaces do not flicker through each other.
    AddMesh(Node("Band", truck->transform(), {0, 1.9f, -0.9f}, {90, 0, 0}), rs::MakeCylinder(1.17f, 0.4f, 18),
            a.plasticRed);
    rs::MeshBuilder wheels;
    auto wheel = rs::MakeCylinder(0.5f, 0.35f, 14);
    for (float s : {-1.0f, 1.0f})
        for (float z : {3.2f, -1.2f, -2.6f})
            wheels.Add(wheel, {s * 1.1f, 0.5f, z}, rs::Quat::Euler(0, 0, 90), {1, 1, 1}, Color::Hex(0x1c1d20));
    // The cab's front face is at 3.2 + 1.0 = 4.2, so this thin pane at 4.22 shows just in front of
    // it.
    wheels.Add(rs::MakeBox({2.1f, 0.8f, 0.05f}), {0, 2.0f, 4.22f}, {}, {1, 1, 1}, Color::Hex(0x22313d));
    AddMesh(Node("Wheels", truck->transform()), wheels.Build("tanker-wheels"), a.plasticWhite);
    AddBox(truck, {2.4f, 3.0f, 8.6f}, {0, 1.5f, 0.4f});
    auto* visit = truck->AddComponent<TankerVisit>();
    visit->park = L::kTankerPark;
    // Shares the parking spot's x, so the line between the two points runs straight along z.
    visit->road = {L::kTankerPark.x, 0, L::kFenceZ - 4.0f};
    auto* gas = truck->AddComponent<GasCar>();
    gas->timeToWait = 20.0f;
    truck->SetActive(false);
    c.gc->gasCarrierCar = truck;
    c.gc->_gascar = gas;
}

}  // namespace content
