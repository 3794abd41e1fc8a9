// Where cars and the player appear: the road's start, the guided play's start points, the place
// after the wash; and the cars that arrive. (The customers' way in and out is the shop's.)
#include "content/build.h"
#include "content/cars.h"
#include "content/station/layout.h"
#include "content/station/station_parts.h"
#include "core/game_controller.h"

namespace content {
namespace L = layout;
using rs::Vec3;

void BuildSpawns(rs::Transform* root, StationControllers& c) {
    GameController* gc = c.gc;
    auto point = [&](const char* name, Vec3 p, float yaw) { return Node(name, root, p, {0, yaw, 0})->transform(); };
    gc->_carSpawnPoint = point("CarSpawnPoint", L::kCarSpawn, 90);
    gc->prePlayerSpawnPoint = point("PrePlayerSpawnPoint", L::kPrePlayerSpawn, -22);
    gc->spawnPointNearGate = point("SpawnPointNearGate", L::kNearGate, 30);
    gc->spawnPointNearHouseDoor = point("SpawnPointNearHouseDoor", L::kNearHouseDoor, 0);
    gc->spawnInsideShop = point("SpawnInsideShop", L::kInsideShop, 0);
    gc->postPlaterSpawnPoint = point("PostPlayerSpawnPoint", L::kPostTrash, 160);
    gc->afterWashCarSpawnPoint = point("AfterWashCarSpawnPoint", L::kWashBay + Vec3{0, 0, -2}, 180);
    point("ServePoint", {6.0f, 0, -7.7f}, 200);  // where one stands to fill a car at the pump
    gc->_spawnableCars = FuelCarTemplates();
}

}  // namespace content
