/*
 * Builds the washable cars out of the shared car models. Each template, when run, makes a root
 * with three layer objects under it, and under each layer a full set of parts that can be sprayed
 * on their own. The same part order runs through the controllers, the paintable lists and the
 * clean values, so a change to it has to be made in all of them.
 */
#include "content/carwash/wash_cars.h"

#include "carwash/car_system.h"
#include "carwash/car_system_child.h"
#include "carwash/object_controller.h"
#include "carwash/window_panes.h"
#include "content/carwash/car_meshes.h"
#include "content/carwash/layer_art.h"
#include "platform/paint/paintable.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painted_ratio_counter.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace content {

// Rows go by car number and are read without a range check, so a new model needs its own row.
// Changing a mesh's UV layout changes these shares, and they must then be measured again.
const float kWashCleanValues[3][6] = {
    {0.49987f, 0.43719f, 0.43719f, 0.43719f, 0.43719f, 0.40591f},  // hatchback
    {0.45979f, 0.42850f, 0.42850f, 0.42850f, 0.42850f, 0.45657f},  // saloon
    {0.49199f, 0.40718f, 0.40718f, 0.40718f, 0.40718f, 0.48268f},  // estate
};

namespace {

// Indexed by the same layer number as the layers and lists arrays in WashCar; the three must stay
// in step.
const char* const kModeNames[3] = {"Dirty", "Foamed", "Wet"};

// Returns the controller and hands the paintable back through the reference, because the caller
// files them in two different lists.
ObjectController* Part(rs::Transform* mode, const WashPartMesh& part, WashCarPart which, WashLayer layer,
                       rs::Paintable*& paintable) {
    rs::GameObject* g = rs::NewGameObject(part.name, mode);
    g->tag = "Car";
    auto* r = g->AddComponent<rs::MeshRenderer>();
    r->mesh = part.mesh;
    // Under each layer, the look the next stage starts from: foam under the grime, drops under
    // the foam, the clean car under the drops.
    rs::MaterialPtr under = layer == WashLayer::Dirt  ? WashCoatUnderMaterial(part, which, WashLayer::Foam)
                            : layer == WashLayer::Foam ? WashCoatUnderMaterial(part, which, WashLayer::Wet)
                                                       : WashCoatMaterial(part, which);
    r->sharedMaterials = {WashLayerMaterial(layer, part), under};
    g->AddComponent<rs::MeshCollider>()->sharedMesh = part.mesh;
    paintable = g->AddComponent<rs::Paintable>();
    auto* texture = g->AddComponent<rs::PaintableTexture>();
    texture->width = texture->height = part.textureSize;
    texture->clearColor = rs::Color::White();
    // Must name the slot holding the layer, the first in sharedMaterials, so that spraying thins
    // the layer and not the look beneath it.
    texture->materialIndex = 0;
    g->AddComponent<rs::PaintedRatioCounter>()->threshold = 0.5f;
    AddWashLiners(g, part, true);
    auto* controller = g->AddComponent<ObjectController>();
    if (which == kWashGlass) g->AddComponent<WindowPanes>();
    return controller;
}

rs::GameObject* WashCar(size_t number) {
    const WashCarModel& model = WashCarModels()[number];
    rs::GameObject* root = rs::NewGameObject(model.name);
    auto* car = root->AddComponent<CarSystem>();
    std::vector<rs::Ref<rs::Paintable>>* lists[3] = {&car->dirtPaintables, &car->foamPaintables, &car->wetPaintables};
    const WashLayer layers[3] = {WashLayer::Dirt, WashLayer::Foam, WashLayer::Wet};
    for (int m = 0; m < 3; ++m) {
        rs::GameObject* mode = rs::NewGameObject(kModeNames[m], root->transform());
        auto* child = mode->AddComponent<CarSystemChild>();
        car->carModes[static_cast<size_t>(m)] = mode;
        for (int k = 0; k < kWashParts; ++k) {
            rs::Paintable* paintable = nullptr;
            child->objectControllers.push_back(
                Part(mode->transform(), model.parts[k], static_cast<WashCarPart>(k), layers[m], paintable));
            // Pushed in the same turn as its controller, so both share an index: foamPaintables[5]
            // belongs to the foamed layer's glass.
            lists[m]->push_back(paintable);
        }
    }
    const float* clean = kWashCleanValues[number];
    car->body = clean[0];
    car->bl = clean[1];
    car->br = clean[2];
    car->fl = clean[3];
    car->fr = clean[4];
    car->glass = clean[5];
    return root;
}

}  // namespace

std::vector<rs::Template> WashCarTemplates() {
    std::vector<rs::Template> out;
    // The number is captured by value, as the car is built later, when the template is run and the
    // loop is long over.
    for (size_t i = 0; i < WashCarModels().size(); ++i) out.push_back([i] { return WashCar(i); });
    return out;
}

}  // namespace content
