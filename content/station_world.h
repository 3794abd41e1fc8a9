#pragma once
// The station's static world: ground, road, fence and gate, the house with the shop, the pump
// under its canopy, the tanker's place and the wash bay. Returns what the controllers need.
#include "platform/object/world.h"

namespace content {

struct StationWorld {
    rs::GameObject* root = nullptr;
    rs::Transform* leftGate = nullptr;
    rs::Transform* rightGate = nullptr;
    rs::Transform* door = nullptr;
    rs::GameObject* footsteps = nullptr;
    rs::GameObject* trashParent = nullptr;
    int trashCount = 0;
    rs::GameObject* pipe = nullptr;      // the nozzle
    rs::Transform* pipePlace = nullptr;  // its holder on the pump
    rs::GameObject* pumpUpgrade1 = nullptr;
    rs::GameObject* pumpUpgrade2 = nullptr;
    rs::GameObject* gasPoint = nullptr;
    rs::GameObject* endLinePoint = nullptr;
    rs::GameObject* gasMissionPoint = nullptr;
    rs::GameObject* gasOnPlacePoint = nullptr;
    rs::GameObject* trashMissionPoint = nullptr;
    rs::GameObject* wasteContainer = nullptr;
    rs::GameObject* carWashMission = nullptr;
    rs::GameObject* tanker = nullptr;
    rs::Transform* carSpawn = nullptr;
    rs::Transform* prePlayerSpawn = nullptr;
    rs::Transform* nearGate = nullptr;
    rs::Transform* nearHouseDoor = nullptr;
    rs::Transform* insideShop = nullptr;
    rs::Transform* postTrash = nullptr;
    rs::Transform* afterWash = nullptr;
    rs::Transform* customerSpawn = nullptr;
    rs::Transform* customerEnd = nullptr;
};

StationWorld BuildStationWorld();

}  // namespace content
