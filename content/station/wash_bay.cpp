// The wash bay west of the house, with the guided play's marker in front of it, and the cars of
// the wash customers that drive up to it.
#include "content/art.h"
#include "content/build.h"
#include "content/carwash/car_meshes.h"
#include "content/carwash/car_pictures.h"
#include "content/carwash/layer_art.h"
#include "content/station/layout.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"
#include "core/demo_car.h"
#include "core/game_controller.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "station/item.h"

namespace content {
namespace L = layout;
namespace {

// One look of the car: every part with its own colours, and over them the dirt when `dirty`.
rs::GameObject* Look(const char* name, rs::Transform* car, const WashCarModel& model, bool dirty) {
    rs::GameObject* look = rs::NewGameObject(name, car);
    for (int k = 0; k < kWashParts; ++k) {
        const WashPartMesh& part = model.parts[k];
        rs::GameObject* g = rs::NewGameObject(part.name, look->transform());
        auto* r = g->AddComponent<rs::MeshRenderer>();
        r->mesh = part.mesh;
        rs::MaterialPtr coat = WashCoatMaterial(part, static_cast<WashCarPart>(k));
        if (dirty)
            r->sharedMaterials = {WashLayerMaterial(WashLayer::Dirt, part), coat};
        else
            r->sharedMaterials = {coat};
        AddWashLiners(g, part, false);
    }
    return look;
}

// A wash customer: the car wash's car of the same number, dirty until it has been washed.
rs::GameObject* WashCustomerCar(size_t number) {
    const WashCarModel& model = WashCarModels().at(number);
    rs::GameObject* root = rs::NewGameObject("WashCustomer" + model.name.substr(4));
    auto* car = root->AddComponent<DemoCar>();
    car->carNo = static_cast<int>(number);
    car->cleanObject = Look("Clean", root->transform(), model, false);
    car->dirtObject = Look("Dirty", root->transform(), model, true);
    car->carWashStartSprite = WashCarPicture(number, true);
    car->agent = AddCarDrive(root, 6.0f).agent;
    // What the player aims at, and what meets the end line.
    rs::GameObject* hull = Node("WashCarCollider", root->transform());
    hull->layer = kLayerInteract;
    AddBox(hull, model.size, {0, model.size.y * 0.5f, 0});
    hull->AddComponent<Item>(ItemType::WashCar);
    hull->AddComponent<WashCarCollider>();
    return root;
}

}  // namespace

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

    // Where the wash customers stop, and where the player meets a waiting one.
    Node("WashBayStop", root, L::kWashBay)->tag = "washcarcollider";
    Node("WashBayFront", root, L::kWashBay + rs::Vec3{0, 0, -6.5f});
    // The washed car leaves the world here.
    Volume("WashCarEndLine", "EndLinePoint", root, {L::kEndLine.x + 2.0f, 1.5f, L::kRoadZ}, {3.0f, 3.0f, 11.0f});
    c.gc->_spawnableWashCars.clear();
    for (size_t i = 0; i < kWashCarCount; ++i)
        c.gc->_spawnableWashCars.push_back([i] { return WashCustomerCar(i); });
}

}  // namespace content
