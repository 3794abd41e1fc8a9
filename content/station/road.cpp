// The road along the south, the sidewalk, the forecourt with the painted pump lane, and the end
// of the road where cars leave the scene.
#include "content/art.h"
#include "content/build.h"
#include "content/station/layout.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"
#include "fuel/car_ai.h"
#include "platform/render/shapes.h"

namespace content {
namespace L = layout;

// The road, sidewalk and forecourt are each a visible slab plus a walkable size. They share their
// edges at kRoadZ + 5 and kFenceZ, so a car's way from road to pump has no gap.
void BuildRoad(rs::Transform* root) {
    const Palette& a = Art();
    rs::GameObject* ground = Node("Ground", root);
    AddMesh(Node("Grass", ground->transform(), {0, -0.02f, 0}), rs::MakePlane({260, 260}, 8, 8),
            Tiled(a.grass, {260, 260}, a.grass->GetFloat("_Tile")), false);
    // The box's top is at -0.12 + 0.1 = -0.02, level with the grass plane, so things rest on the
    // surface that is seen.
    AddBox(ground, {260, 0.2f, 260}, {0, -0.12f, 0});
    rs::GameObject* road = Slab("Road", root, -130, 130, L::kRoadZ - 5, L::kRoadZ + 5, 0.01f, 0.04f, a.asphalt);
    // Walkable sizes repeat the slab's extents by hand (-130 to 130 is 260, 5 either side is 10),
    // so change both together.
    AddWalkable(road, {260, 0.04f, 10});
    // Dashes are 3 long with gaps of 3; the last runs from 124 to 127, inside the road's end at
    // 130.
    for (float x = -128; x < 128; x += 6)
        Slab("Dash", root, x, x + 3, L::kRoadZ - 0.1f, L::kRoadZ + 0.1f, 0.015f, 0.01f, a.laneWhite);
    Slab("EdgeS", root, -130, 130, L::kRoadZ - 4.8f, L::kRoadZ - 4.6f, 0.015f, 0.01f, a.laneWhite);
    Slab("EdgeN", root, -130, 130, L::kRoadZ + 4.6f, L::kRoadZ + 4.8f, 0.015f, 0.01f, a.laneWhite);
    rs::GameObject* walk = Slab("Sidewalk", root, -130, 130, L::kRoadZ + 5, L::kFenceZ, 0.03f, 0.06f, a.sidewalk);
    AddWalkable(walk, {260, 0.06f, L::kFenceZ - (L::kRoadZ + 5)});
    rs::GameObject* lot =
        Slab("Forecourt", root, L::kLotMinX, L::kLotMaxX, L::kFenceZ, L::kLotMaxZ, 0.03f, 0.06f, a.concrete);
    AddWalkable(lot, {L::kLotMaxX - L::kLotMinX, 0.06f, L::kLotMaxZ - L::kFenceZ});
    // Painted lane to the pump and the stop line.
    Slab("PumpLane", root, -12, 14, L::kGasPoint.z - 1.5f, L::kGasPoint.z - 1.4f, 0.035f, 0.01f, a.laneYellow);
    Slab("PumpLane2", root, -12, 14, L::kGasPoint.z + 1.4f, L::kGasPoint.z + 1.5f, 0.035f, 0.01f, a.laneYellow);
}

void BuildRoadEnd(rs::Transform* root) {
    rs::GameObject* endPoint = Node("EndLinePoint", root, L::kEndLine);
    endPoint->tag = "EndLinePoint";
    rs::GameObject* endLine =
        Volume("EndLine", "Untagged", root, L::kEndLine + rs::Vec3{2, 1.5f, 0}, {3.0f, 3.0f, 11.0f});
    // Replaces the position given above: z becomes the road's centre line whatever kEndLine.z is,
    // so the 11 deep volume spans the 10 wide road.
    endLine->transform()->SetPosition({L::kEndLine.x + 2.0f, 1.5f, L::kRoadZ});
    endLine->AddComponent<EndLine>();
}

}  // namespace content
