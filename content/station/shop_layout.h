#pragma once
// Where the shop's things stand, in metres (the house's floor plan: x −8…12, z 6…18, door in the
// south wall at x 1.3…2.7). Customers face east (+X) at every shelf; the till view looks east
// over the counter, so the product slides along z across the screen.
#include "platform/math/math.h"

namespace content::shop_layout {

inline constexpr float kShelfX[3] = {-5.0f, -2.0f, 1.0f};  // shelf centres, fronts facing west
inline constexpr float kShelfZ = 14.4f;
inline constexpr float kShelfLength = 3.0f;
inline constexpr float kShelfDepth = 0.7f;
inline constexpr float kStandBack = 1.0f;  // stand points this far west of a shelf's centre

inline constexpr rs::Vec3 kCounter{4.6f, 0.0f, 11.2f};  // the till counter, running along z
inline constexpr rs::Vec3 kCounterSize{0.8f, 1.0f, 2.8f};
inline constexpr rs::Vec3 kPutDown{4.6f, 1.09f, 11.8f};  // where the product is put down
inline constexpr rs::Vec3 kScanner{4.6f, 1.0f, 11.2f};
inline constexpr rs::Vec3 kBasket{4.6f, 1.0f, 10.45f};
inline constexpr rs::Vec3 kTillView{3.55f, 1.95f, 11.15f};  // the camera at the till
inline constexpr rs::Vec3 kServeZone{3.4f, 1.0f, 11.2f};    // where the player stands to serve
inline constexpr rs::Vec3 kServeZoneSize{1.7f, 2.0f, 3.4f};
// Queue places before the till, from the till backwards.
inline constexpr rs::Vec3 kQueue[3] = {{5.75f, 0, 11.2f}, {5.9f, 0, 10.0f}, {6.05f, 0, 8.8f}};
inline constexpr float kQueueYaw[3] = {-90.0f, 0.0f, 0.0f};
// Customers arrive on the pavement west of the gate and leave east of it.
inline constexpr rs::Vec3 kCustomerSpawn{-17.0f, 0, -16.4f};
inline constexpr rs::Vec3 kCustomerExit{-11.0f, 0, -16.4f};

}  // namespace content::shop_layout
