/*
 * Builds the station's 3D scene in code: ground, road, fence, gate, shop, pump, canopy, wash bay,
 * the landscape around it and the points where cars and people appear. BuildStationWorld works
 * from top to bottom, calling small helpers that hang meshes and colliders under a given parent,
 * and returns a StationWorld holding the nodes that other code moves, shows or reads. Materials
 * come from the shared Art() palette, and plain boxes from a mesh cache. The order matters around
 * the pump: its nozzle holder must exist before the nozzle is placed there, and both before the
 * hose is strung between them.
 */
#include "content/station_world.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/art.h"
#include "content/build.h"
#include "content/hose.h"
#include "content/station_layout.h"
#include "fuel/car_ai.h"
#include "fuel/gas_point.h"
#include "platform/physics/collider.h"
#include "platform/render/shapes.h"
#include "station/item.h"
#include "station/player_controller_gas.h"

namespace content {
namespace L = layout;
using rs::Vec3;

namespace {

// Boxes of one size share a mesh.
rs::MeshPtr Box(Vec3 size) {
    // The key is the exact float size, so two sizes that differ in the last bit get separate
    // meshes. The static map holds on to its meshes until the program ends. Since a mesh may be
    // used by many nodes, changing one in place would change them all.
    static std::map<std::tuple<float, float, float>, rs::MeshPtr> cache;
    auto key = std::make_tuple(size.x, size.y, size.z);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    return cache[key] = rs::MakeBox(size);
}

// Lays a flat box given by its edges and the height of its upper face; the thickness hangs below.
// With top 0.01 and thickness 0.04 the centre lies at -0.01 and the underside at -0.03. Each max
// must exceed its min, or the size turns negative. It adds no collider, so callers that need one
// add it to the returned node.
rs::GameObject* Slab(const std::string& name, rs::Transform* parent, float minX, float maxX, float minZ, float maxZ,
                     float top, float thickness, const rs::MaterialPtr& m) {
    Vec3 size{maxX - minX, thickness, maxZ - minZ};
    Vec3 centre{(minX + maxX) * 0.5f, top - thickness * 0.5f, (minZ + maxZ) * 0.5f};
    rs::GameObject* g = Node(name, parent, centre);
    // A positive _Tile makes the texture repeat by the slab's real width and depth instead of
    // stretching; otherwise the shared material is used as it is.
    float tile = m->GetFloat("_Tile");
    AddMesh(g, Box(size), tile > 0 ? Tiled(m, {size.x, size.z}, tile) : m, false);
    return g;
}

// Plants a tree with a round crown for an even variant and two stacked cones for an odd one. The
// turn comes from the x position, so it looks varied yet is the same on every build: x = -36 gives
// -1332 degrees, which equals 108.
void Tree(rs::Transform* parent, Vec3 at, float scale, int variant) {
    const Palette& a = Art();
    rs::GameObject* t = Node("Tree", parent, at, {0, at.x * 37.0f, 0});
    t->transform()->SetLocalScale({scale, scale, scale});
    AddMesh(Node("Trunk", t->transform(), {0, 1.2f, 0}), rs::MakeCylinder(0.18f, 2.4f, 8), a.treeTrunk);
    if (variant % 2 == 0) {
        AddMesh(Node("Crown", t->transform(), {0, 3.2f, 0}), rs::MakeSphere(1.5f, 10, 7), a.leafA);
        AddMesh(Node("Crown2", t->transform(), {0.6f, 2.7f, 0.4f}), rs::MakeSphere(1.0f, 9, 6), a.leafB);
    } else {
        AddMesh(Node("Cone1", t->transform(), {0, 2.8f, 0}), rs::MakeCone(1.4f, 2.4f, 9), a.leafB);
        AddMesh(Node("Cone2", t->transform(), {0, 4.0f, 0}), rs::MakeCone(1.0f, 1.8f, 9), a.leafA);
    }
    // The collider covers the trunk alone, so the crown overhead blocks nothing.
    AddBox(t, {0.5f, 2.4f, 0.5f}, {0, 1.2f, 0});
}

// A straight run of white picket fence from (x0, z0) to (x1, z1).
void Fence(rs::Transform* parent, float x0, float z0, float x1, float z1) {
    const Palette& a = Art();
    float dx = x1 - x0, dz = z1 - z0;
    // The run is modelled along local Z and then turned. A fence going towards +X has dx > 0 and
    // dz = 0, so atan2 gives 90 degrees, which swings local Z onto X.
    float len = std::sqrt(dx * dx + dz * dz);
    // Skips runs too short to draw, including those whose two ends coincide.
    if (len < 0.1f) return;
    float yaw = std::atan2(dx, dz) * rs::kRad2Deg;
    Vec3 mid{(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f};
    rs::GameObject* f = Node("Fence", parent, mid, {0, yaw, 0});
    rs::MeshBuilder mb;
    mb.Add(rs::MakeBox({0.08f, 0.1f, len}), {0.0f, 0.45f, 0});
    mb.Add(rs::MakeBox({0.08f, 0.1f, len}), {0.0f, 0.9f, 0});
    // Counts the gaps, not the pickets: a run of 10 gives 28 gaps, so 29 pickets about 0.357
    // apart, with one exactly at each end. A run under 0.35 gives 0, and the max below then avoids
    // dividing by zero and leaves a single picket.
    int pickets = static_cast<int>(len / 0.35f);
    auto picket = rs::MakeBox({0.06f, 1.15f, 0.12f});
    for (int i = 0; i <= pickets; ++i) mb.Add(picket, {0.04f, 0.58f, -len * 0.5f + i * (len / std::max(1, pickets))});
    AddMesh(f, mb.Build("fence"), a.fence);
    AddBox(f, {0.2f, 1.2f, len}, {0, 0.6f, 0});
    // The box above stops bodies, while the obstacle is for the nav mesh; both are needed to keep
    // the player and the cars out.
    AddObstacle(f, {0.3f, 1.2f, len}, {0, 0.6f, 0});
}

// One wing of the entrance gate, hinged at its own origin, reaching `width` along local +X
// (or -X when `mirror`).
rs::Transform* GateWing(rs::Transform* parent, const char* name, float hingeX, float width, bool mirror) {
    const Palette& a = Art();
    // Switches the static marking off for the whole wing, because it swings after it is built.
    StaticScope moving(false);
    rs::GameObject* wing = Node(name, parent, {hingeX, 0, L::kFenceZ});
    // Mirroring flips the x offsets rather than scaling the node by -1, so the box sizes stay
    // positive.
    float s = mirror ? -1.0f : 1.0f;
    rs::MeshBuilder mb;
    mb.Add(rs::MakeBox({width, 0.1f, 0.08f}), {s * width * 0.5f, 0.25f, 0});
    mb.Add(rs::MakeBox({width, 0.1f, 0.08f}), {s * width * 0.5f, 1.45f, 0});
    mb.Add(rs::MakeBox({width, 0.08f, 0.06f}), {s * width * 0.5f, 0.85f, 0});
    // Thirteen bars, evenly spread from 0.05 off the hinge to 0.05 short of the free end.
    for (int i = 0; i <= 12; ++i)
        mb.Add(rs::MakeBox({0.05f, 1.3f, 0.05f}), {s * (0.05f + i * (width - 0.1f) / 12.0f), 0.85f, 0});
    mb.Add(rs::MakeCylinder(0.07f, 1.7f, 8), {0, 0.85f, 0});
    rs::GameObject* bars = Node("Bars", wing->transform());
    AddMesh(bars, mb.Build("gate"), a.gateMetal);
    // The collider sits on the hinge node itself, half a width out, so turning the returned
    // transform carries bars and collider together.
    AddBox(wing, {width, 1.6f, 0.15f}, {s * width * 0.5f, 0.8f, 0});
    return wing->transform();
}

// Dresses an existing node as a guide marker, with a ring on the ground and a cone turned upside
// down to point at it. Both are children, so switching the node off hides them too.
void Marker(rs::GameObject* m) {
    const Palette& a = Art();
    StaticScope moving(false);
    AddMesh(Node("Ring", m->transform(), {0, 0.05f, 0}), rs::MakeCylinder(0.9f, 0.04f, 24), a.markerGlow, false);
    AddMesh(Node("Arrow", m->transform(), {0, 2.2f, 0}, {180, 0, 0}), rs::MakeCone(0.35f, 0.7f, 12), a.plasticYellow);
}

}  // namespace

// The root and house nodes are given no offset, so the numbers used beneath them are station
// coordinates. Guide markers, footprints and pump upgrade looks are built complete but left
// inactive, so later code has only to switch them on.
StationWorld BuildStationWorld() {
    const Palette& a = Art();
    StationWorld w;
    // Must stay a named local: it holds until the function returns, and the inner blocks with a
    // false scope override it only up to their closing brace.
    StaticScope scenery;  // what moves (gate, door, nozzle, trash, markers) is made with its own scope off
    w.root = Node("World", nullptr);
    rs::Transform* root = w.root->transform();

    // ---- ground and road
    rs::GameObject* ground = Node("Ground", root);
    AddMesh(Node("Grass", ground->transform(), {0, -0.02f, 0}), rs::MakePlane({260, 260}, 8, 8),
            Tiled(a.grass, {260, 260}, a.grass->GetFloat("_Tile")), false);
    // The box's upper face is at -0.12 + 0.1 = -0.02, level with the grass plane. The surfaces
    // laid over it sit at rising heights (road 0.01, road paint 0.015, forecourt 0.03, lane paint
    // 0.035) so that they don't flicker against each other.
    AddBox(ground, {260, 0.2f, 260}, {0, -0.12f, 0});
    rs::GameObject* road = Slab("Road", root, -130, 130, L::kRoadZ - 5, L::kRoadZ + 5, 0.01f, 0.04f, a.asphalt);
    // The size is given again by hand and has to match the slab above: 260 long, and 5 to each
    // side of the road's middle.
    AddWalkable(road, {260, 0.04f, 10});
    // Each step of 6 is a dash of 3 and a gap of 3; the last dash starts at 124 and ends at 127,
    // inside the road.
    for (float x = -128; x < 128; x += 6)
        Slab("Dash", root, x, x + 3, L::kRoadZ - 0.1f, L::kRoadZ + 0.1f, 0.015f, 0.01f, a.laneWhite);
    Slab("EdgeS", root, -130, 130, L::kRoadZ - 4.8f, L::kRoadZ - 4.6f, 0.015f, 0.01f, a.laneWhite);
    Slab("EdgeN", root, -130, 130, L::kRoadZ + 4.6f, L::kRoadZ + 4.8f, 0.015f, 0.01f, a.laneWhite);
    rs::GameObject* walk = Slab("Sidewalk", root, -130, 130, L::kRoadZ + 5, L::kFenceZ, 0.03f, 0.06f, a.sidewalk);
    AddWalkable(walk, {260, 0.06f, L::kFenceZ - (L::kRoadZ + 5)});
    rs::GameObject* lot =
        Slab("Forecourt", root, L::kLotMinX, L::kLotMaxX, L::kFenceZ, L::kLotMaxZ, 0.03f, 0.06f, a.concrete);
    // The forecourt starts at kFenceZ, exactly where the sidewalk ends, so the two walkable
    // surfaces meet without a gap.
    AddWalkable(lot, {L::kLotMaxX - L::kLotMinX, 0.06f, L::kLotMaxZ - L::kFenceZ});
    // Painted lane to the pump and the stop line.
    Slab("PumpLane", root, -12, 14, L::kGasPoint.z - 1.5f, L::kGasPoint.z - 1.4f, 0.035f, 0.01f, a.laneYellow);
    // The lines' inner edges are 1.4 to either side of the pump stand, which leaves a lane 2.8
    // wide.
    Slab("PumpLane2", root, -12, 14, L::kGasPoint.z + 1.4f, L::kGasPoint.z + 1.5f, 0.035f, 0.01f, a.laneYellow);

    // ---- fence, gate, the lease paper board
    Fence(root, L::kLotMinX, L::kFenceZ, L::kGateMinX - 0.3f, L::kFenceZ);
    // The front fence is in three runs, leaving the gate opening and the exit free. The 0.3 left
    // beside the gate is room for the posts, which are 0.35 wide and so just overlap the fence
    // ends.
    Fence(root, L::kGateMaxX + 0.3f, L::kFenceZ, L::kExitMinX, L::kFenceZ);
    Fence(root, L::kExitMaxX, L::kFenceZ, L::kLotMaxX, L::kFenceZ);
    Fence(root, L::kLotMinX, L::kFenceZ, L::kLotMinX, L::kLotMaxZ);
    Fence(root, L::kLotMaxX, L::kFenceZ, L::kLotMaxX, L::kLotMaxZ);
    Fence(root, L::kLotMinX, L::kLotMaxZ, L::kLotMaxX, L::kLotMaxZ);
    for (float x : {L::kGateMinX - 0.15f, L::kGateMaxX + 0.15f})
        Block("GatePost", root, {x, 1.0f, L::kFenceZ}, {0.35f, 2.0f, 0.35f}, a.wallTrim);
    // Each wing covers half the opening and hangs from its own side, so the closed wings meet in
    // the middle.
    const float wingWidth = (L::kGateMaxX - L::kGateMinX) * 0.5f;
    w.leftGate = GateWing(root, "LeftGate", L::kGateMinX, wingWidth, false);
    w.rightGate = GateWing(root, "RightGate", L::kGateMaxX, wingWidth, true);
    rs::GameObject* board = Node("LeasePaperBoard", root, {L::kGateMinX - 1.6f, 0, L::kFenceZ - 0.35f});
    AddMesh(Node("Post", board->transform(), {0, 0.8f, 0}), Box({0.12f, 1.6f, 0.12f}), a.woodDoor);
    AddMesh(Node("Board", board->transform(), {0, 1.55f, 0}), Box({1.0f, 0.75f, 0.06f}), a.woodShelf);
    // The paper spans -0.045 to -0.035 in z, just clear of the board's face at -0.03. Collider,
    // layer and Item all go on this one node, so a hit on the collider leads straight to the Item.
    rs::GameObject* paper = Node("LeasePaper", board->transform(), {0, 1.55f, -0.04f});
    AddMesh(paper, Box({0.6f, 0.5f, 0.01f}), a.paper);
    AddBox(paper, {0.7f, 0.6f, 0.1f});
    paper->layer = kLayerInteract;
    paper->AddComponent<Item>(ItemType::NOTICE);

    // ---- the house with the shop
    rs::GameObject* house = Node("House", root);
    rs::Transform* h = house->transform();
    const float hx0 = L::kHouseMinX, hx1 = L::kHouseMaxX, hz0 = L::kHouseMinZ, hz1 = L::kHouseMaxZ;
    const float wh = L::kWallHeight, t = 0.25f;
    Slab("ShopFloor", h, hx0, hx1, hz0, hz1, 0.05f, 0.04f, a.floorTile);
    auto wall = [&](const char* name, float x0, float x1, float z0, float z1, float y0 = 0, float y1 = L::kWallHeight) {
        Vec3 size{x1 - x0, y1 - y0, z1 - z0};
        Block(name, h, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, size, a.wallCream, true, true);
    };
    // The south wall is built from three pieces around the doorway: one on each side, and one
    // above it from 2.3 up to the wall's top.
    const float doorL = L::kDoorX, doorR = L::kDoorX + L::kDoorWidth, doorTop = 2.3f;
    wall("WallSouthW", hx0, doorL, hz0, hz0 + t);
    wall("WallSouthE", doorR, hx1, hz0, hz0 + t);
    wall("WallOverDoor", doorL, doorR, hz0, hz0 + t, doorTop, wh);
    wall("WallNorth", hx0, hx1, hz1 - t, hz1);
    wall("WallWest", hx0, hx0 + t, hz0, hz1);
    wall("WallEast", hx1 - t, hx1, hz0, hz1);
    // Windows either side of the door, a trim band and the sign.
    for (float x : {-4.5f, 7.5f}) Prop("Window", h, Box({3.0f, 1.3f, 0.05f}), a.glass, {x, 1.6f, hz0 - 0.03f});
    // Panes and frames are set just outside the wall's face; the wall behind them has no opening.
    for (float x : {-4.5f, 7.5f}) Prop("WindowFrame", h, Box({3.2f, 0.12f, 0.08f}), a.wallTrim, {x, 0.9f, hz0 - 0.05f});
    Prop("Trim", h, Box({hx1 - hx0 + 0.1f, 0.3f, hz1 - hz0 + 0.1f}), a.wallTrim,
         {(hx0 + hx1) * 0.5f, wh + 0.15f, (hz0 + hz1) * 0.5f});
    // The two roof halves meet over the middle of the house. Each is half the depth plus 0.6, and
    // shifting its centre outwards by 0.3 puts all of that extra at the eaves. The second half is
    // turned by 180 degrees so that it slopes the other way.
    Prop("Roof", h, rs::MakeWedge({hx1 - hx0 + 1.2f, 1.4f, (hz1 - hz0) * 0.5f + 0.6f}), a.roofRed,
         {(hx0 + hx1) * 0.5f, wh + 1.0f, hz1 - (hz1 - hz0) * 0.25f + 0.3f}, {0, 0, 0});
    Prop("RoofFront", h, rs::MakeWedge({hx1 - hx0 + 1.2f, 1.4f, (hz1 - hz0) * 0.5f + 0.6f}), a.roofRed,
         {(hx0 + hx1) * 0.5f, wh + 1.0f, hz0 + (hz1 - hz0) * 0.25f - 0.3f}, {0, 180, 0});
    Prop("Ceiling", h, Box({hx1 - hx0, 0.1f, hz1 - hz0}), a.wallCream,
         {(hx0 + hx1) * 0.5f, wh - 0.05f, (hz0 + hz1) * 0.5f});
    rs::GameObject* sign = Prop("ShopSign", h, Box({6.0f, 0.9f, 0.25f}), a.signRed, {2.0f, wh + 0.75f, hz0 - 0.3f});
    (void)sign;
    Prop("SignStripe", h, Box({5.6f, 0.06f, 0.05f}), a.plasticWhite, {2.0f, wh + 0.36f, hz0 - 0.45f});
    // The door, hinged on its west edge.
    {
        StaticScope moving(false);
        // This node is the hinge, and the leaf hangs half a door width to its side. Code that
        // opens the door must turn w.door; turning the leaf would spin it about its own middle.
        rs::GameObject* door = Node("HouseDoor", h, {doorL, 0, hz0 + t * 0.5f});
        rs::GameObject* leaf = Node("DoorLeaf", door->transform(), {L::kDoorWidth * 0.5f, doorTop * 0.5f, 0});
        AddMesh(leaf, Box({L::kDoorWidth - 0.04f, doorTop - 0.04f, 0.08f}), a.woodDoor);
        AddMesh(Node("Knob", leaf->transform(), {0.5f, 0, -0.08f}), rs::MakeSphere(0.05f, 8, 6), a.steelBright);
        // The collider fills the whole doorway, while the visible leaf is 0.04 smaller so that it
        // doesn't touch the wall.
        AddBox(leaf, {L::kDoorWidth, doorTop, 0.12f});
        leaf->AddComponent<Item>(ItemType::DOOR);
        leaf->layer = kLayerInteract;
        w.door = door->transform();
    }
    // The guided play's volumes: in front of the door, and just inside the shop.
    Volume("DFrontVolume", "DFrontCollider", h, {L::kDoorX + 0.7f, 1.0f, hz0 - 2.2f}, {4.0f, 2.0f, 2.4f});
    // The outer volume ends 1.0 before the wall line and this one starts 1.0 behind it, so the two
    // don't overlap.
    Volume("DFrontVolumeF", "DFrontColliderF", h, {L::kDoorX + 0.7f, 1.0f, hz0 + 2.0f}, {3.0f, 2.0f, 2.0f});
    // Doormat and a step.
    Prop("Doormat", h, Box({1.6f, 0.02f, 0.9f}), a.wallTrim, {doorL + 0.7f, 0.04f, hz0 - 0.7f});

    // Inside: the till counter with the computer, places for three shelves, waste on the floor.
    Block("Counter", h, {8.5f, 0.5f, 10.5f}, {3.0f, 1.0f, 1.0f}, a.woodShelf, true, true);
    Block("CounterSide", h, {10.5f, 0.5f, 12.0f}, {1.0f, 1.0f, 2.2f}, a.woodShelf, true, true);
    Prop("Computer", h, Box({0.6f, 0.45f, 0.05f}), a.screenOn, {9.2f, 1.3f, 10.7f}, {0, 200, 0});
    Prop("ComputerBase", h, Box({0.2f, 0.1f, 0.2f}), a.metalDark, {9.2f, 1.03f, 10.7f});
    Prop("Till", h, Box({0.5f, 0.25f, 0.4f}), a.metalDark, {7.8f, 1.12f, 10.5f});
    // Flat marks 3.0 wide at x = -5.5, -1.9 and 1.7, which leaves 0.6 between neighbours.
    for (int i = 0; i < 3; ++i)
        Prop("ShelfPlace", h, Box({3.0f, 0.01f, 1.0f}), a.laneYellow, {-5.5f + i * 3.6f, 0.06f, 15.8f});
    {
        StaticScope movingTrash(false);
        w.trashParent = Node("Trash", h);
        const Vec3 trashSpots[] = {{-5, 0, 9}, {-2.5f, 0, 12}, {0.5f, 0, 14.5f}, {5, 0, 13}, {-6.5f, 0, 16}};
        int n = 0;
        for (Vec3 p : trashSpots) {
            // Counting starts at 1, so the pieces are TrashPiece1 to TrashPiece5; odd ones are
            // boxes, even ones paper with a can.
            ++n;
            rs::GameObject* piece =
                Node("TrashPiece" + std::to_string(n), w.trashParent->transform(), p, {0, n * 47.0f, 0});
            piece->layer = kLayerInteract;
            if (n % 2) {
                AddMesh(Node("Box", piece->transform(), {0, 0.2f, 0}, {0, 0, 8}), Box({0.5f, 0.35f, 0.4f}),
                        a.trashBrown);
                AddBox(piece, {0.6f, 0.5f, 0.5f}, {0, 0.25f, 0});
            } else {
                AddMesh(Node("Paper", piece->transform(), {0, 0.15f, 0}), rs::MakeSphere(0.22f, 7, 5), a.trashGrey);
                AddMesh(Node("Can", piece->transform(), {0.3f, 0.08f, 0.1f}, {90, 0, 30}),
                        rs::MakeCylinder(0.07f, 0.25f, 8), a.plasticRed);
                AddBox(piece, {0.7f, 0.4f, 0.5f}, {0.1f, 0.2f, 0});
            }
            piece->AddComponent<Item>(ItemType::TRASH);
        }
        // Taken from the loop, so the count stays right when spots are added or removed.
        w.trashCount = n;
    }
    // The waste container behind the house's east side.
    rs::GameObject* bin =
        Block("WasteContainer", root, {15.0f, 0.7f, 10.0f}, {2.0f, 1.4f, 1.4f}, a.plasticGreen, true, true);
    w.wasteContainer = bin;
    // The offset is from the container's centre, which is 0.7 up: 0.75 puts the lid just above the
    // rim at 1.4.
    Prop("BinLid", bin->transform(), Box({2.1f, 0.1f, 1.5f}), a.metalDark, {0, 0.75f, 0}, {-12, 0, 0});
    w.trashMissionPoint = Node("TrashMissionPoint", root, {15.0f, 0, 8.2f});
    Marker(w.trashMissionPoint);
    w.trashMissionPoint->SetActive(false);

    // ---- footprints from the gate to the door
    w.footsteps = Node("FootSteps", root);
    auto footMesh = Box({0.18f, 0.01f, 0.32f});
    Vec3 from{-14, 0, -13}, to{L::kDoorX + 0.7f, 0, L::kHouseMinZ - 1.4f};
    for (int i = 0; i < 28; ++i) {
        // Dividing by 27 makes the first of the 28 prints land at the start and the last at the
        // end. The sine bends the path sideways by up to 4 halfway along.
        float u = i / 27.0f;
        Vec3 p = rs::Lerp(from, to, u);
        p.x += std::sin(u * 3.1f) * 4.0f;
        // A point slightly further along the same curve gives the direction of travel, so each
        // print faces the way the path goes.
        Vec3 next = rs::Lerp(from, to, u + 0.02f);
        next.x += std::sin((u + 0.02f) * 3.1f) * 4.0f;
        float yaw = std::atan2(next.x - p.x, next.z - p.z) * rs::kRad2Deg;
        float side = (i % 2) ? 0.14f : -0.14f;
        rs::GameObject* f = Node("Footprint", w.footsteps->transform(), {p.x + side, 0.045f, p.z}, {0, yaw, 0});
        AddMesh(f, footMesh, a.footprint, false);
    }
    w.footsteps->SetActive(false);

    // ---- the pump under its canopy
    rs::GameObject* island =
        Block("PumpIsland", root, L::kPumpIsland + Vec3{0, 0.1f, 0}, {6.0f, 0.2f, 1.4f}, a.curb, true, true);
    (void)island;
    // The island's top is 0.2 above its base, so the pump stands on it and the heights of its
    // parts count from there.
    rs::GameObject* pump = Node("Pump", root, L::kPumpIsland + Vec3{0, 0.2f, 0});
    AddMesh(Node("Body", pump->transform(), {0, 0.9f, 0}), Box({1.0f, 1.8f, 0.6f}), a.plasticWhite);
    AddMesh(Node("Top", pump->transform(), {0, 1.9f, 0}), Box({1.1f, 0.25f, 0.7f}), a.plasticRed);
    AddMesh(Node("Screen", pump->transform(), {0, 1.35f, -0.31f}), Box({0.6f, 0.3f, 0.02f}), a.screenOn);
    AddMesh(Node("Stripe", pump->transform(), {0, 0.4f, -0.31f}), Box({1.0f, 0.12f, 0.02f}), a.plasticRed);
    AddBox(pump, {1.0f, 2.0f, 0.6f}, {0, 1.0f, 0});
    // Pump upgrade looks: index 1 is the standard pump's trim, index 2 a premium one.
    w.pumpUpgrade1 = Node("PumpUpgrade1", pump->transform());
    AddMesh(Node("Badge", w.pumpUpgrade1->transform(), {0, 1.65f, -0.31f}), Box({0.5f, 0.12f, 0.02f}), a.plasticYellow);
    w.pumpUpgrade1->SetActive(false);
    w.pumpUpgrade2 = Node("PumpUpgrade2", pump->transform());
    AddMesh(Node("Crown", w.pumpUpgrade2->transform(), {0, 2.15f, 0}), Box({1.2f, 0.2f, 0.8f}), a.steelBright);
    w.pumpUpgrade2->SetActive(false);
    rs::GameObject* holder = Node("NozzleHolder", pump->transform(), {0.35f, 1.05f, -0.38f});
    AddMesh(Node("Hook", holder->transform(), {0, -0.05f, 0.03f}), Box({0.12f, 0.1f, 0.1f}), a.metalDark);
    w.pipePlace = holder->transform();
    // The nozzle: grip, lever and spout, pointing along its forward.
    {
        StaticScope moving(false);
        // The nozzle belongs to the root, not the pump, so it can be carried about; it merely
        // starts at the holder's world position.
        rs::GameObject* pipe = Node("Nozzle", root, holder->transform()->position());
        pipe->layer = kLayerInteract;
        {
            rs::MeshBuilder mb;
            // The parts become one mesh with one material; each part's colour is passed in as it
            // is added.
            mb.Add(rs::MakeBox({0.07f, 0.16f, 0.22f}), {0, -0.04f, 0}, {}, {1, 1, 1}, rs::Color::Hex(0x2a2d30));
            mb.Add(rs::MakeBox({0.08f, 0.08f, 0.16f}), {0, 0.04f, 0.12f}, {}, {1, 1, 1}, rs::Color::Hex(0xd8372b));
            mb.Add(rs::MakeCylinder(0.025f, 0.22f, 8), {0, 0.03f, 0.28f}, rs::Quat::Euler(80, 0, 0), {1, 1, 1},
                   rs::Color::Hex(0xc7ced4));
            AddMesh(pipe, mb.Build("nozzle"), a.plasticWhite);
        }
        AddBox(pipe, {0.3f, 0.35f, 0.55f}, {0, 0, 0.1f});
        pipe->AddComponent<Item>(ItemType::GASPUMP);
        w.pipe = pipe;
        rs::GameObject* hoseEnd = Node("HoseEnd", pipe->transform(), {0, -0.08f, -0.12f});
        rs::GameObject* hoseStart = Node("HoseStart", pump->transform(), {0.5f, 1.45f, -0.2f});
        // The hose's start belongs to the pump and its end to the nozzle, so the end point travels
        // with the nozzle.
        BuildHose(root, hoseStart->transform(), hoseEnd->transform());
    }
    // Canopy: roof on four pillars with a red band.
    Prop("CanopyRoof", root, Box({14.0f, 0.5f, 9.0f}), a.canopyWhite, L::kCanopy + Vec3{0, 5.2f, 0});
    Prop("CanopyBand", root, Box({14.1f, 0.35f, 9.1f}), a.canopyStripe, L::kCanopy + Vec3{0, 4.85f, 0});
    for (float dx : {-6.0f, 6.0f})
        for (float dz : {-3.8f, 3.6f})
            Block("CanopyPillar", root, L::kCanopy + Vec3{dx, 2.5f, dz}, {0.45f, 5.0f, 0.45f}, a.metalGrey, true, true);
    Prop("PriceSign", root, Box({2.2f, 3.0f, 0.3f}), a.signRed, {-24.0f, 2.6f, -13.5f});
    Block("PriceSignPost", root, {-24.0f, 0.6f, -13.5f}, {0.3f, 1.2f, 0.3f}, a.metalDark);
    for (int i = 0; i < 3; ++i)
        Prop("PriceLine", root, Box({1.8f, 0.35f, 0.05f}), a.plasticWhite, {-24.0f, 3.4f - i * 0.7f, -13.68f});

    // Cars keep to the pump lane: an invisible divider north of the island (for the nav mesh only,
    // the player walks through it) stops a queued car from going round the one at the pump.
    AddObstacle(Node("LaneDivider", root, {0, 0.5f, -4.6f}), {30.0f, 1.0f, 1.2f});

    // ---- guide markers and volumes of the fuel service
    w.gasMissionPoint = Node("GasMissionPoint", root, {0.5f, 0, -2.5f});
    Marker(w.gasMissionPoint);
    // Being a child of the marker, the volume is switched on and off together with it.
    Volume("GasMissionVolume", "gasMissionPoint", w.gasMissionPoint->transform(), {0, 1, 0}, {1.8f, 2, 1.8f});
    w.gasMissionPoint->SetActive(false);
    w.gasOnPlacePoint = Node("GasOnPlacePoint", root, {6.0f, 0, -7.7f});
    Marker(w.gasOnPlacePoint);
    Volume("GasOnPlaceVolume", "gasOnplacePoint", w.gasOnPlacePoint->transform(), {0, 1, 0}, {1.6f, 2, 1.2f});
    w.gasOnPlacePoint->SetActive(false);
    // The pump stand: cars head for it and the one standing in it is served.
    w.gasPoint = Volume("GasPoint", "GasPoint", root, L::kGasPoint + Vec3{0, 1, 0}, {2.0f, 2.0f, 2.0f});
    // Moves the node from the middle of the volume down to the ground, and the next line raises
    // the collider's centre by the same 1. The volume stays where it was, but cars heading for the
    // node get a target at ground level.
    w.gasPoint->transform()->SetPosition(L::kGasPoint);
    w.gasPoint->GetComponent<rs::BoxCollider>()->center = {0, 1, 0};
    w.gasPoint->AddComponent<GasPoint>();
    // The pump area: leaving it with the nozzle hangs the nozzle back.
    rs::GameObject* area = Volume("PumpArea", "Untagged", root, L::kCanopy + Vec3{0, 1.5f, 0}, {13.0f, 3.0f, 8.6f});
    area->AddComponent<PumpArea>();
    area->AddComponent<PlayerWalkLimiter>();
    // The end of the road.
    w.endLinePoint = Node("EndLinePoint", root, L::kEndLine);
    w.endLinePoint->tag = "EndLinePoint";
    rs::GameObject* endLine = Volume("EndLine", "Untagged", root, L::kEndLine + Vec3{2, 1.5f, 0}, {3.0f, 3.0f, 11.0f});
    // Centres the volume on the road whatever the z of kEndLine. At 11 wide it reaches 0.5 past
    // each side of the road, and in x it runs from 0.5 to 3.5 beyond the end point.
    endLine->transform()->SetPosition({L::kEndLine.x + 2.0f, 1.5f, L::kRoadZ});
    endLine->AddComponent<EndLine>();

    // ---- tanker place and wash bay
    Slab("TankerPad", root, L::kTankerPark.x - 2, L::kTankerPark.x + 2, L::kTankerPark.z - 5, L::kTankerPark.z + 5,
         0.035f, 0.01f, a.dirt);
    // The side walls' inner faces are 3.05 from the middle, matching the floor's width of 6.1.
    // Both ends stay open for cars.
    rs::GameObject* bay = Node("WashBay", root, L::kWashBay);
    Block("BayWallW", bay->transform(), {-3.2f, 1.75f, 0}, {0.3f, 3.5f, 9.0f}, a.wallCream, true, true);
    Block("BayWallE", bay->transform(), {3.2f, 1.75f, 0}, {0.3f, 3.5f, 9.0f}, a.wallCream, true, true);
    Prop("BayRoof", bay->transform(), Box({7.2f, 0.35f, 9.4f}), a.plasticBlue, {0, 3.7f, 0});
    Prop("BayFloor", bay->transform(), Box({6.1f, 0.02f, 8.8f}), a.floorTile, {0, 0.045f, 0});
    w.carWashMission = Node("CarWashMission", root, L::kWashBay + Vec3{0, 0, -6});
    Marker(w.carWashMission);
    w.carWashMission->SetActive(false);

    // ---- trees, hedges and the hills around
    const Vec3 trees[] = {{-36, 0, -8}, {-38, 0, 6},  {-34, 0, 18}, {36, 0, -6},  {38, 0, 8},    {35, 0, 20},
                          {-20, 0, 28}, {-5, 0, 30},  {12, 0, 29},  {26, 0, 27},  {-45, 0, -32}, {-20, 0, -34},
                          {8, 0, -33},  {30, 0, -31}, {52, 0, -34}, {-60, 0, 10}, {55, 0, 12},   {-12, 0, 20}};
    int v = 0;
    for (Vec3 p : trees) {
        // The remainder runs 0, 3, 2, 1 and repeats, giving scales of 0.9, 1.15, about 1.07 and
        // about 0.98, the same on every build.
        Tree(root, p, 0.9f + 0.25f * static_cast<float>((v * 7) % 4) / 3.0f, v);
        ++v;
    }
    // The hedge breaks off between x = -20 and -6: the last bush before the gap is at -20.5 and
    // the next at -5.5.
    for (float x = -28; x <= 28; x += 2.5f)
        if (x < -20 || x > -6)
            Prop("Hedge", root, rs::MakeSphere(0.9f, 8, 5), a.hedge, {x, 0.4f, L::kLotMaxZ + 1.0f}, {},
                 {1.4f, 0.9f, 1.0f});
    // Nine hills, 40 degrees apart on a circle of radius 115 around z = 10. Their centres are sunk
    // by 6, so the tops stand 8, 12 or 16 above ground.
    for (int i = 0; i < 9; ++i) {
        float ang = i * 40.0f * rs::kDeg2Rad;
        Prop("Hill", root, rs::MakeSphere(1.0f, 14, 8), i % 2 ? a.leafB : a.hedge,
             {std::cos(ang) * 115.0f, -6.0f, std::sin(ang) * 115.0f + 10.0f}, {},
             {30.0f, 14.0f + (i % 3) * 4.0f, 22.0f});
    }

    // ---- spawn points
    auto point = [&](const char* name, Vec3 p, float yaw) { return Node(name, root, p, {0, yaw, 0})->transform(); };
    // The last number is the yaw in degrees: 0 looks along +Z and 90 along +X.
    w.carSpawn = point("CarSpawnPoint", L::kCarSpawn, 90);
    w.prePlayerSpawn = point("PrePlayerSpawnPoint", L::kPrePlayerSpawn, -22);
    w.nearGate = point("SpawnPointNearGate", L::kNearGate, 30);
    w.nearHouseDoor = point("SpawnPointNearHouseDoor", L::kNearHouseDoor, 0);
    w.insideShop = point("SpawnInsideShop", L::kInsideShop, 0);
    w.postTrash = point("PostPlayerSpawnPoint", L::kPostTrash, 160);
    w.afterWash = point("AfterWashCarSpawnPoint", L::kWashBay + Vec3{0, 0, -2}, 180);
    // Same spot as GasOnPlacePoint. It isn't kept in the returned struct, so it has to be looked
    // up in the scene.
    point("ServePoint", {6.0f, 0, -7.7f}, 200);  // where one stands to fill a car at the pump
    // Customers arrive and leave at one spot; the two points differ only in facing opposite ways.
    w.customerSpawn = point("CustomerSpawnPoint", {-26, 0, -14}, 90);
    w.customerEnd = point("CustomerEndPoint", {-26, 0, -14}, 270);
    return w;
}

}  // namespace content
