#include "content/cars.h"

#include <map>
#include <mutex>
#include <string>

#include "content/art.h"
#include "content/carwash/car_meshes.h"
#include "content/carwash/layer_art.h"
#include "content/build.h"
#include "content/station/pieces.h"
#include "fuel/car_ai.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shapes.h"
#include "platform/ui/image.h"
#include "station/item.h"

namespace content {
namespace {
using rs::Color;
using rs::Vec3;

struct Look {
    FuelCarShape shape;
    // Index into the palette's carPaint, used without a range check.
    int paint;
    const char* name;
};

// The parts of the body with their colours baked in (paint, lights, grille, tinted glass, tyres
// and rims); their materials are shared by every car of the look.
struct BodyLook {
    const WashCarModel* model;
    rs::MaterialPtr materials[kWashParts];
};

const BodyLook& LookOf(const Look& look) {
    static std::mutex lock;
    static std::map<std::string, BodyLook> made;
    std::lock_guard<std::mutex> hold(lock);
    BodyLook& b = made[look.name];
    if (!b.model) {
        b.model = &FuelCarModel(look.shape, Art().carPaint[look.paint]->color);
        for (int k = 0; k < kWashParts; ++k)
            b.materials[k] = WashCoatMaterial(b.model->parts[k], static_cast<WashCarPart>(k));
    }
    return b;
}

void CarBody(rs::GameObject* car, const BodyLook& look) {
    rs::GameObject* body = rs::NewGameObject("Body", car->transform());
    for (int k = 0; k < kWashParts; ++k) {
        const WashPartMesh& part = look.model->parts[k];
        rs::GameObject* g = rs::NewGameObject(part.name, body->transform());
        auto* r = g->AddComponent<rs::MeshRenderer>();
        r->mesh = part.mesh;
        r->sharedMaterials = {look.materials[k]};
        AddWashLiners(g, part, false);
    }
}

rs::GameObject* FuelCar(const Look& look) {
    rs::GameObject* car = rs::NewGameObject(look.name);
    car->tag = "Car";
    car->layer = kLayerInteract;
    const BodyLook& body = LookOf(look);
    CarBody(car, body);
    const float len = body.model->size.z;
    // The body, and a sensor ahead of the bumper that halts the car behind another.
    AddBox(car, {1.9f, 1.5f, len}, {0, 0.8f, 0});
    rs::BoxCollider* sensor = AddBox(car, {1.9f, 1.0f, 3.0f}, {0, 0.8f, len * 0.5f + 1.6f}, true);
    auto [rigidbody, agent] = AddCarDrive(car, 7.0f);
    auto* ai = car->AddComponent<CarAI>();
    ai->agent = agent;
    ai->childRigidbody = rigidbody;
    ai->sensor = sensor;
    ai->waitTime = 45.0f;
    // The filler hole on the left rear, where the nozzle goes.
    rs::GameObject* hole = Node("FillerHole", car->transform(), {-0.96f, 0.95f, -len * 0.3f});
    hole->layer = kLayerInteract;
    AddMesh(hole, rs::MakeBox({0.04f, 0.22f, 0.22f}), Art().metalDark);
    // A wide target round the small cap, standing out of the body, so a press a little off the
    // cap still puts the nozzle in.
    AddBox(hole, {0.4f, 0.7f, 1.0f}, {-0.05f, 0, 0});
    hole->AddComponent<Item>(ItemType::GASHOLE);
    rs::GameObject* point = Node("PumpPoint", hole->transform(), {-0.12f, 0.02f, 0}, {0, 90, 0});
    ai->pumpPoint = point->transform();
    // The patience bar: a small world-space canvas above the roof.
    PatienceDisplay patience = PatienceBar(car->transform(), {0, 2.6f, 0}, {170, 30}, 0.01f, 4);
    ai->waitTimerUI = patience.holder;
    ai->waitTimerFiller = patience.fill;
    return car;
}

}  // namespace

std::vector<rs::Template> FuelCarTemplates() {
    static const Look looks[] = {{FuelCarShape::Hatch, 0, "FuelCarHatch"},
                                 {FuelCarShape::Sedan, 1, "FuelCarSedan"},
                                 {FuelCarShape::Van, 2, "FuelCarVan"},
                                 {FuelCarShape::Sedan, 3, "FuelCarSedanGreen"}};
    std::vector<rs::Template> out;
    for (const Look& l : looks) out.push_back([l] { return FuelCar(l); });
    return out;
}

}  // namespace content
