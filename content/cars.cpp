/*
 * Builds fuel customer cars out of boxes and cylinders and hands them out as templates, closures
 * that make a fresh car on each call. A look picks proportions, paint and name; the painted shell
 * and the coloured details become two child meshes, then the root gets its colliders, drive, AI,
 * filler hole and patience bar. The AI is wired by hand from the pieces as they are made, so each
 * must exist before its pointer is stored. Cars face +z, with the origin at ground level between
 * the wheels.
 */
#include "content/cars.h"

#include "content/art.h"
#include "content/build.h"
#include "content/station/pieces.h"
#include "fuel/car_ai.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/shapes.h"
#include "platform/ui/image.h"
#include "station/item.h"

namespace content {
namespace {
using rs::Color;
using rs::Vec3;

enum class Shape { Hatch, Sedan, Van };

struct Look {
    Shape shape;
    // Index into the palette's carPaint, used without a range check.
    int paint;
    const char* name;
};

// Body in the paint colour; glass, wheels and lights in their own colours on one mesh.
void CarBody(rs::GameObject* car, const Look& look) {
    const Palette& a = Art();
    // FuelCar repeats this length choice for its colliders and filler hole, so change both
    // together or they drift off the visible body.
    float len = look.shape == Shape::Van ? 4.6f : (look.shape == Shape::Sedan ? 4.4f : 3.9f);
    float width = 1.85f;
    float cabinH = look.shape == Shape::Van ? 1.05f : 0.62f;
    float cabinLen = look.shape == Shape::Van ? len * 0.78f : (look.shape == Shape::Sedan ? 2.1f : 2.0f);
    float cabinZ = look.shape == Shape::Van ? -0.25f : (look.shape == Shape::Sedan ? -0.2f : -0.35f);
    rs::MeshBuilder body;
    body.Add(rs::MakeBox({width, 0.62f, len}), {0, 0.62f, 0});
    // The lower box spans y 0.31 to 0.93, so the cabin starts at 0.93 and rests on it at any cabin
    // height.
    body.Add(rs::MakeBox({width - 0.12f, cabinH, cabinLen}), {0, 0.93f + cabinH * 0.5f, cabinZ});
    body.Add(rs::MakeBox({width + 0.02f, 0.12f, len + 0.04f}), {0, 0.38f, 0}, {}, {1, 1, 1},
             Color(0.75f, 0.75f, 0.75f));
    AddMesh(rs::NewGameObject("Body", car->transform()), body.Build("car-body"), a.carPaint[look.paint]);

    rs::MeshBuilder details;
    const Color glass = Color::Hex(0x22313d), tyre = Color::Hex(0x1c1d20), rim = Color::Hex(0xc7ced4);
    float gy = 0.93f + cabinH * 0.5f + 0.04f;
    // Centred 0.01 past the cabin's face and 0.04 thick, the pane stands 0.03 proud, so the two
    // surfaces don't flicker against each other.
    details.Add(rs::MakeBox({width - 0.1f, cabinH * 0.72f, 0.04f}), {0, gy, cabinZ + cabinLen * 0.5f + 0.01f}, {},
                {1, 1, 1}, glass);
    details.Add(rs::MakeBox({width - 0.1f, cabinH * 0.72f, 0.04f}), {0, gy, cabinZ - cabinLen * 0.5f - 0.01f}, {},
                {1, 1, 1}, glass);
    for (float s : {-1.0f, 1.0f})
        details.Add(rs::MakeBox({0.04f, cabinH * 0.66f, cabinLen * 0.86f}), {s * (width * 0.5f - 0.05f), gy, cabinZ},
                    {}, {1, 1, 1}, glass);
    auto wheel = rs::MakeCylinder(0.36f, 0.26f, 14);
    auto hub = rs::MakeCylinder(0.2f, 0.28f, 10);
    for (float s : {-1.0f, 1.0f})
        for (float z : {len * 0.32f, -len * 0.32f}) {
            // The cylinders are turned 90 degrees about z to lie along the axle. The centre height
            // equals the tyre radius, 0.36, so the tyre just touches the ground.
            details.Add(wheel, {s * (width * 0.5f - 0.08f), 0.36f, z}, rs::Quat::Euler(0, 0, 90), {1, 1, 1}, tyre);
            details.Add(hub, {s * (width * 0.5f - 0.06f), 0.36f, z}, rs::Quat::Euler(0, 0, 90), {1, 1, 1}, rim);
        }
    for (float s : {-1.0f, 1.0f}) {
        details.Add(rs::MakeBox({0.38f, 0.14f, 0.05f}), {s * 0.6f, 0.72f, len * 0.5f + 0.01f}, {}, {1, 1, 1},
                    Color::Hex(0xfff3c4));
        details.Add(rs::MakeBox({0.36f, 0.14f, 0.05f}), {s * 0.62f, 0.74f, -len * 0.5f - 0.01f}, {}, {1, 1, 1},
                    Color::Hex(0xc0201a));
    }
    details.Add(rs::MakeBox({width * 0.5f, 0.12f, 0.06f}), {0, 0.5f, len * 0.5f + 0.02f}, {}, {1, 1, 1},
                Color::Hex(0x303338));
    auto white = std::make_shared<rs::Material>();
    white->name = "car-details";
    white->smoothness = 0.6f;
    AddMesh(rs::NewGameObject("Details", car->transform()), details.Build("car-details"), white);
}

rs::GameObject* FuelCar(const Look& look) {
    rs::GameObject* car = rs::NewGameObject(look.name);
    car->tag = "Car";
    car->layer = kLayerInteract;
    CarBody(car, look);
    float len = look.shape == Shape::Van ? 4.6f : (look.shape == Shape::Sedan ? 4.4f : 3.9f);
    // The body, and a sensor ahead of the bumper that halts the car behind another.
    AddBox(car, {1.9f, 1.5f, len}, {0, 0.8f, 0});
    // The trigger runs from 0.1 to 3.1 ahead of the body box: for the 3.9 hatch, z 2.05 to 5.05.
    // The small gap keeps it clear of the car's own collider.
    rs::BoxCollider* sensor = AddBox(car, {1.9f, 1.0f, 3.0f}, {0, 0.8f, len * 0.5f + 1.6f}, true);
    auto [body, agent] = AddCarDrive(car, 7.0f);
    auto* ai = car->AddComponent<CarAI>();
    ai->agent = agent;
    ai->childRigidbody = body;
    ai->sensor = sensor;
    ai->waitTime = 45.0f;
    // The filler hole on the left rear, where the nozzle goes.
    rs::GameObject* hole = Node("FillerHole", car->transform(), {-0.96f, 0.95f, -len * 0.3f});
    hole->layer = kLayerInteract;
    AddMesh(hole, rs::MakeBox({0.04f, 0.22f, 0.22f}), Art().metalDark);
    AddBox(hole, {0.3f, 0.45f, 0.5f});
    hole->AddComponent<Item>(ItemType::GASHOLE);
    // Relative to the hole, so it sits at x -1.08 on the car, just outside the body; the 90 degree
    // yaw points its forward axis at the car's side.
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
    static const Look looks[] = {{Shape::Hatch, 0, "FuelCarHatch"},
                                 {Shape::Sedan, 1, "FuelCarSedan"},
                                 {Shape::Van, 2, "FuelCarVan"},
                                 {Shape::Sedan, 3, "FuelCarSedanGreen"}};
    std::vector<rs::Template> out;
    // Captures the look by value, so a template doesn't depend on the loop's reference. No car is
    // built until the template is called.
    for (const Look& l : looks) out.push_back([l] { return FuelCar(l); });
    return out;
}

}  // namespace content
