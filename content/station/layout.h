#pragma once
// Where everything stands in the station, in metres. +X east, +Z north, the road along the south.
#include "platform/math/math.h"

namespace content::layout {

// The road and its ends.
inline constexpr float kRoadZ = -22.0f;       // centre line
inline constexpr float kEastboundZ = -24.3f;  // the lane cars arrive and leave on
inline constexpr rs::Vec3 kCarSpawn{-75, 0, kEastboundZ};
inline constexpr rs::Vec3 kEndLine{75, 0, kEastboundZ};
// The property: forecourt behind a fence along z = kFenceZ.
inline constexpr float kFenceZ = -15.5f;
inline constexpr float kLotMinX = -30, kLotMaxX = 30, kLotMaxZ = 22;
inline constexpr float kGateMinX = -20, kGateMaxX = -8;  // the entrance gate (two wings)
inline constexpr float kExitMinX = 16, kExitMaxX = 24;   // the exit to the road
// The pump lane: cars stand at the pump facing east.
inline constexpr rs::Vec3 kGasPoint{4, 0, -9.2f};
inline constexpr rs::Vec3 kPumpIsland{4, 0, -6.6f};
inline constexpr rs::Vec3 kCanopy{4, 0, -8};
// The house with the shop.
inline constexpr float kHouseMinX = -8, kHouseMaxX = 12, kHouseMinZ = 6, kHouseMaxZ = 18;
inline constexpr float kDoorX = 1.3f;  // west edge of the doorway in the south wall
inline constexpr float kDoorWidth = 1.4f;
inline constexpr float kWallHeight = 3.6f;
// Player start points of the guided first play.
inline constexpr rs::Vec3 kPrePlayerSpawn{-19.0f, 0, -18.8f};
inline constexpr rs::Vec3 kNearGate{-14, 0, -12.5f};
inline constexpr rs::Vec3 kNearHouseDoor{2, 0, 2.5f};
inline constexpr rs::Vec3 kInsideShop{2, 0, 8.6f};
inline constexpr rs::Vec3 kPostTrash{1, 0, -1.0f};
// The tanker's place, the wash bay.
inline constexpr rs::Vec3 kTankerPark{20, 0, 6};
inline constexpr rs::Vec3 kWashBay{-21, 0, 8};

}  // namespace content::layout
