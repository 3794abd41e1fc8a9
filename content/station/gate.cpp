// The picket fence round the property, the entrance gate's two wings, the wall that keeps the
// player out by the cars' way until the gate opens, and the lease paper board beside the gate,
// which the guided play starts with.
#include <algorithm>
#include <cmath>

#include "content/art.h"
#include "content/build.h"
#include "content/station/layout.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"
#include "core/game_controller.h"
#include "platform/render/shapes.h"
#include "station/gate_barrier.h"
#include "station/item.h"

namespace content {
namespace L = layout;

namespace {

// A straight run of white picket fence from (x0, z0) to (x1, z1).
void Fence(rs::Transform* parent, float x0, float z0, float x1, float z1) {
    const Palette& a = Art();
    float dx = x1 - x0, dz = z1 - z0;
    float len = std::sqrt(dx * dx + dz * dz);
    if (len < 0.1f) return;
    float yaw = std::atan2(dx, dz) * rs::kRad2Deg;
    rs::Vec3 mid{(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f};
    rs::GameObject* f = Node("Fence", parent, mid, {0, yaw, 0});
    rs::MeshBuilder mb;
    mb.Add(rs::MakeBox({0.08f, 0.1f, len}), {0.0f, 0.45f, 0});
    mb.Add(rs::MakeBox({0.08f, 0.1f, len}), {0.0f, 0.9f, 0});
    int pickets = static_cast<int>(len / 0.35f);
    auto picket = rs::MakeBox({0.06f, 1.15f, 0.12f});
    for (int i = 0; i <= pickets; ++i) mb.Add(picket, {0.04f, 0.58f, -len * 0.5f + i * (len / std::max(1, pickets))});
    AddMesh(f, mb.Build("fence"), a.fence);
    AddBox(f, {0.2f, 1.2f, len}, {0, 0.6f, 0});
    AddObstacle(f, {0.3f, 1.2f, len}, {0, 0.6f, 0});
}

// One wing of the entrance gate, hinged at its own origin, reaching `width` along local +X
// (or -X when `mirror`).
rs::Transform* GateWing(rs::Transform* parent, const char* name, float hingeX, float width, bool mirror) {
    const Palette& a = Art();
    StaticScope moving(false);
    rs::GameObject* wing = Node(name, parent, {hingeX, 0, L::kFenceZ});
    float s = mirror ? -1.0f : 1.0f;
    rs::MeshBuilder mb;
    mb.Add(rs::MakeBox({width, 0.1f, 0.08f}), {s * width * 0.5f, 0.25f, 0});
    mb.Add(rs::MakeBox({width, 0.1f, 0.08f}), {s * width * 0.5f, 1.45f, 0});
    mb.Add(rs::MakeBox({width, 0.08f, 0.06f}), {s * width * 0.5f, 0.85f, 0});
    for (int i = 0; i <= 12; ++i)
        mb.Add(rs::MakeBox({0.05f, 1.3f, 0.05f}), {s * (0.05f + i * (width - 0.1f) / 12.0f), 0.85f, 0});
    mb.Add(rs::MakeCylinder(0.07f, 1.7f, 8), {0, 0.85f, 0});
    rs::GameObject* bars = Node("Bars", wing->transform());
    AddMesh(bars, mb.Build("gate"), a.gateMetal);
    AddBox(wing, {width, 1.6f, 0.15f}, {s * width * 0.5f, 0.8f, 0});
    return wing->transform();
}

}  // namespace

void BuildGate(rs::Transform* root, StationControllers& c) {
    const Palette& a = Art();
    Fence(root, L::kLotMinX, L::kFenceZ, L::kGateMinX - 0.3f, L::kFenceZ);
    Fence(root, L::kGateMaxX + 0.3f, L::kFenceZ, L::kExitMinX, L::kFenceZ);
    Fence(root, L::kExitMaxX, L::kFenceZ, L::kLotMaxX, L::kFenceZ);
    Fence(root, L::kLotMinX, L::kFenceZ, L::kLotMinX, L::kLotMaxZ);
    Fence(root, L::kLotMaxX, L::kFenceZ, L::kLotMaxX, L::kLotMaxZ);
    Fence(root, L::kLotMinX, L::kLotMaxZ, L::kLotMaxX, L::kLotMaxZ);
    // Until the gate opens, the cars' way out is closed to the player on foot (cars only come
    // once it is open, and they drive by the nav mesh, which this wall is not part of).
    {
        StaticScope moving(false);
        rs::GameObject* bar = Node("ExitBarrier", root, {(L::kExitMinX + L::kExitMaxX) * 0.5f, 0, L::kFenceZ});
        bar->layer = kLayerPlayerOnly;
        AddBox(bar, {L::kExitMaxX - L::kExitMinX + 0.4f, 2.4f, 0.3f}, {0, 1.2f, 0});
        bar->AddComponent<GateBarrier>();
    }
    for (float x : {L::kGateMinX - 0.15f, L::kGateMaxX + 0.15f})
        Block("GatePost", root, {x, 1.0f, L::kFenceZ}, {0.35f, 2.0f, 0.35f}, a.wallTrim);
    const float wingWidth = (L::kGateMaxX - L::kGateMinX) * 0.5f;
    c.gc->leftGate = GateWing(root, "LeftGate", L::kGateMinX, wingWidth, false);
    c.gc->rightGate = GateWing(root, "RightGate", L::kGateMaxX, wingWidth, true);
    rs::GameObject* board = Node("LeasePaperBoard", root, {L::kGateMinX - 1.6f, 0, L::kFenceZ - 0.35f});
    AddMesh(Node("Post", board->transform(), {0, 0.8f, 0}), Box({0.12f, 1.6f, 0.12f}), a.woodDoor);
    AddMesh(Node("Board", board->transform(), {0, 1.55f, 0}), Box({1.0f, 0.75f, 0.06f}), a.woodShelf);
    rs::GameObject* paper = Node("LeasePaper", board->transform(), {0, 1.55f, -0.04f});
    AddMesh(paper, Box({0.6f, 0.5f, 0.01f}), a.paper);
    AddBox(paper, {0.7f, 0.6f, 0.1f});
    paper->layer = kLayerInteract;
    paper->AddComponent<Item>(ItemType::NOTICE);
}

}  // namespace content
