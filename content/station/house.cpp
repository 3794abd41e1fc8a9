// The house: walls round the shop with the door in the south wall, windows, roof and sign, and
// the guided play's volumes in front of the door and just inside.
#include "content/art.h"
#include "content/build.h"
#include "content/station/layout.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"
#include "core/game_controller.h"
#include "platform/render/shapes.h"
#include "station/item.h"

namespace content {
namespace L = layout;
using rs::Vec3;

rs::Transform* BuildHouse(rs::Transform* root, StationControllers& c) {
    const Palette& a = Art();
    rs::GameObject* house = Node("House", root);
    rs::Transform* h = house->transform();
    const float hx0 = L::kHouseMinX, hx1 = L::kHouseMaxX, hz0 = L::kHouseMinZ, hz1 = L::kHouseMaxZ;
    const float wh = L::kWallHeight, t = 0.25f;
    Slab("ShopFloor", h, hx0, hx1, hz0, hz1, 0.05f, 0.04f, a.floorTile);
    auto wall = [&](const char* name, float x0, float x1, float z0, float z1, float y0 = 0, float y1 = L::kWallHeight) {
        Vec3 size{x1 - x0, y1 - y0, z1 - z0};
        Block(name, h, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, size, a.wallCream, true, true);
    };
    const float doorL = L::kDoorX, doorR = L::kDoorX + L::kDoorWidth, doorTop = 2.3f;
    wall("WallSouthW", hx0, doorL, hz0, hz0 + t);
    wall("WallSouthE", doorR, hx1, hz0, hz0 + t);
    wall("WallOverDoor", doorL, doorR, hz0, hz0 + t, doorTop, wh);
    wall("WallNorth", hx0, hx1, hz1 - t, hz1);
    wall("WallWest", hx0, hx0 + t, hz0, hz1);
    wall("WallEast", hx1 - t, hx1, hz0, hz1);
    // Windows either side of the door, a trim band and the sign.
    for (float x : {-4.5f, 7.5f}) Prop("Window", h, Box({3.0f, 1.3f, 0.05f}), a.glass, {x, 1.6f, hz0 - 0.03f});
    for (float x : {-4.5f, 7.5f}) Prop("WindowFrame", h, Box({3.2f, 0.12f, 0.08f}), a.wallTrim, {x, 0.9f, hz0 - 0.05f});
    Prop("Trim", h, Box({hx1 - hx0 + 0.1f, 0.3f, hz1 - hz0 + 0.1f}), a.wallTrim,
         {(hx0 + hx1) * 0.5f, wh + 0.15f, (hz0 + hz1) * 0.5f});
    Prop("Roof", h, rs::MakeWedge({hx1 - hx0 + 1.2f, 1.4f, (hz1 - hz0) * 0.5f + 0.6f}), a.roofRed,
         {(hx0 + hx1) * 0.5f, wh + 1.0f, hz1 - (hz1 - hz0) * 0.25f + 0.3f}, {0, 0, 0});
    Prop("RoofFront", h, rs::MakeWedge({hx1 - hx0 + 1.2f, 1.4f, (hz1 - hz0) * 0.5f + 0.6f}), a.roofRed,
         {(hx0 + hx1) * 0.5f, wh + 1.0f, hz0 + (hz1 - hz0) * 0.25f - 0.3f}, {0, 180, 0});
    Prop("Ceiling", h, Box({hx1 - hx0, 0.1f, hz1 - hz0}), a.wallCream,
         {(hx0 + hx1) * 0.5f, wh - 0.05f, (hz0 + hz1) * 0.5f});
    Prop("ShopSign", h, Box({6.0f, 0.9f, 0.25f}), a.signRed, {2.0f, wh + 0.75f, hz0 - 0.3f});
    Prop("SignStripe", h, Box({5.6f, 0.06f, 0.05f}), a.plasticWhite, {2.0f, wh + 0.36f, hz0 - 0.45f});
    // The door, hinged on its east edge so that it opens into the shop, against the wall beside the
    // doorway: a player or customer coming from the gate (south-west) walks straight in instead of
    // into the open leaf.
    {
        StaticScope moving(false);
        rs::GameObject* door = Node("HouseDoor", h, {doorR, 0, hz0 + t * 0.5f});
        rs::GameObject* leaf = Node("DoorLeaf", door->transform(), {-L::kDoorWidth * 0.5f, doorTop * 0.5f, 0});
        AddMesh(leaf, Box({L::kDoorWidth - 0.04f, doorTop - 0.04f, 0.08f}), a.woodDoor);
        AddMesh(Node("Knob", leaf->transform(), {-0.5f, 0, -0.08f}), rs::MakeSphere(0.05f, 8, 6), a.steelBright);
        AddBox(leaf, {L::kDoorWidth, doorTop, 0.12f});
        leaf->AddComponent<Item>(ItemType::DOOR);
        leaf->layer = kLayerInteract;
        c.gc->_door = door->transform();
    }
    // The guided play's volumes: in front of the door, and just inside the shop.
    Volume("DFrontVolume", "DFrontCollider", h, {L::kDoorX + 0.7f, 1.0f, hz0 - 2.2f}, {4.0f, 2.0f, 2.4f});
    Volume("DFrontVolumeF", "DFrontColliderF", h, {L::kDoorX + 0.7f, 1.0f, hz0 + 2.0f}, {3.0f, 2.0f, 2.0f});
    // Doormat and a step.
    Prop("Doormat", h, Box({1.6f, 0.02f, 0.9f}), a.wallTrim, {doorL + 0.7f, 0.04f, hz0 - 0.7f});
    return h;
}

}  // namespace content
