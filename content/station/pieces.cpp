/*
 * Builds small world pieces under a transform or object the caller supplies. Box keeps one mesh
 * for each exact size, and Slab takes its mesh from there. Marker and MarkerBeam turn the static
 * scope off while they work, because they may be called while scenery is being made with it on.
 * PatienceBar and AddCarDrive return the components their callers go on to drive.
 */
#include "content/station/pieces.h"

#include <map>
#include <tuple>

#include "content/art.h"
#include "content/build.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/billboard.h"
#include "platform/render/shapes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "station_ui/patience_colour.h"

namespace content {

rs::MeshPtr Box(rs::Vec3 size) {
    static std::map<std::tuple<float, float, float>, rs::MeshPtr> cache;
    auto key = std::make_tuple(size.x, size.y, size.z);
    auto it = cache.find(key);
    // The mesh is shared by whoever asked for this size, so changing it would change them all.
    if (it != cache.end()) return it->second;
    return cache[key] = rs::MakeBox(size);
}

rs::GameObject* Slab(const std::string& name, rs::Transform* parent, float minX, float maxX, float minZ, float maxZ,
                     float top, float thickness, const rs::MaterialPtr& m) {
    rs::Vec3 size{maxX - minX, thickness, maxZ - minZ};
    // The centre drops by half the thickness so the upper face lies at `top`: top 0.1 and
    // thickness 0.2 give a centre at 0.
    rs::Vec3 centre{(minX + maxX) * 0.5f, top - thickness * 0.5f, (minZ + maxZ) * 0.5f};
    rs::GameObject* g = Node(name, parent, centre);
    float tile = m->GetFloat("_Tile");
    AddMesh(g, Box(size), tile > 0 ? Tiled(m, {size.x, size.z}, tile) : m, false);
    return g;
}

namespace {
constexpr float kBeamHeight = 9.0f;  // the house's roof ridge stands at 5 m
}  // namespace

void Marker(rs::GameObject* m) {
    const Palette& a = Art();
    StaticScope moving(false);
    AddMesh(Node("Ring", m->transform(), {0, 0.05f, 0}), rs::MakeCylinder(0.9f, 0.04f, 24), a.markerGlow, false);
    // The half turn about X points the cone down at the ring.
    AddMesh(Node("Arrow", m->transform(), {0, 2.2f, 0}, {180, 0, 0}), rs::MakeCone(0.35f, 0.7f, 12), a.plasticYellow);
    MarkerBeam(m->transform());
}

void MarkerBeam(rs::Transform* m) {
    StaticScope moving(false);
    // Placed at half its height, 4.5, the beam stands on the marker and ends at 9, which is 4
    // above the ridge.
    AddMesh(Node("Beam", m, {0, kBeamHeight * 0.5f, 0}), rs::MakeCylinder(0.22f, kBeamHeight, 12), Art().markerBeam,
            false);
}

PatienceDisplay PatienceBar(rs::Transform* parent, rs::Vec3 at, rs::Vec2 size, float scale, float inset) {
    rs::GameObject* holder = Node("PatienceBar", parent, at);
    holder->AddComponent<rs::Billboard>();
    rs::GameObject* canvasObj = rs::NewUiObject("PatienceDisplay", holder->transform());
    auto* canvas = canvasObj->AddComponent<rs::Canvas>();
    canvas->renderMode = rs::RenderMode::WorldSpace;
    canvasObj->GetComponent<rs::RectTransform>()->sizeDelta = size;
    // Scale turns canvas units into metres: a bar 200 wide at 0.01 is 2 m long.
    canvasObj->transform()->SetLocalScale({scale, scale, scale});
    rs::GameObject* back = rs::NewUiObject("Back", canvasObj->transform());
    back->GetComponent<rs::RectTransform>()->Stretch();
    back->AddComponent<rs::Image>()->color = rs::Color(0.1f, 0.1f, 0.12f, 0.8f);
    rs::GameObject* fill = rs::NewUiObject("Fill", back->transform());
    fill->GetComponent<rs::RectTransform>()->Stretch(inset, inset, inset, inset);
    auto* img = fill->AddComponent<rs::Image>();
    img->color = rs::Color::Hex(0x58d26b);
    // A filled image is cut off by its fill amount, so the bar empties towards one end without its
    // rect being resized.
    img->type = rs::ImageType::Filled;
    img->fillMethod = rs::FillMethod::Horizontal;
    img->fillOrigin = 0;
    holder->AddComponent<PatienceColour>()->fill = img;
    holder->SetActive(false);
    return {holder, img};
}

CarDrive AddCarDrive(rs::GameObject* car, float speed) {
    auto* body = car->AddComponent<rs::Rigidbody>();
    // Kinematic and without gravity, the body leaves the moving to the agent, and physics forces
    // do not push the car off its path.
    body->isKinematic = true;
    body->useGravity = false;
    auto* agent = car->AddComponent<rs::NavMeshAgent>();
    agent->speed = speed;
    agent->acceleration = 6.0f;
    agent->angularSpeed = 160.0f;
    agent->stoppingDistance = 0.6f;
    agent->radius = 1.2f;
    agent->height = 1.6f;
    return {body, agent};
}

}  // namespace content
