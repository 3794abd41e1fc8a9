// The station scene (build index 1), area by area. The order is the scene's: objects are drawn,
// woken and updated in the order they are made here.
#include "content/build.h"
#include "content/content.h"
#include "content/sounds.h"
#include "content/station/ads.h"
#include "content/station/computer.h"
#include "content/station/customers.h"
#include "content/station/lease_notice.h"
#include "content/station/settings.h"
#include "content/station/station_parts.h"
#include "content/station/waste.h"
#include "core/game_controller.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/layers.h"
#include "platform/render/light.h"
#include "scenes/sound_manager.h"

namespace content {

void BuildStationScene() {
    rs::LayerMask::SetLayerName(kLayerInteract, "Interact");
    rs::LayerMask::SetLayerName(kLayerPlayer, "Player");
    rs::LayerMask::SetLayerName(kLayerPlayerOnly, "PlayerOnly");
    StationControllers c;

    // A warm afternoon sun from the south-west.
    rs::GameObject* sun = Node("Sun", nullptr, {0, 40, 0}, {52, 35, 0});
    sun->AddComponent<rs::Light>()->intensity = 1.05f;

    rs::GameObject* wasteContainer = nullptr;
    {
        StaticScope scenery;  // what moves (gate, door, nozzle, trash, markers) is made with its own scope off
        rs::Transform* world = Node("World", nullptr)->transform();
        BuildRoad(world);
        BuildGate(world, c);
        rs::Transform* house = BuildHouse(world, c);
        BuildShop(house);
        wasteContainer = BuildTrash(world, house, c);
        BuildFootsteps(world, c);
        BuildPump(world, c);
        BuildServiceVolumes(world, c);
        BuildRoadEnd(world);
        BuildTankerPad(world);
        BuildWashBay(world, c);
        BuildScenery(world);
        BuildSpawns(world, c);
    }
    BuildHud(c);
    BuildFuelPanel(c);
    BuildPanels(c);
    BuildPlayer(c);
    BuildTanker(c);
    BuildShopTrade(c);
    rs::NewGameObject("SoundManager")->AddComponent<SoundManager>()->sounds = GameSounds();
    c.Place();
    BuildComputer(c.gc, c.ui);
    BuildLeaseNotice(c.gc, c.ui);
    BuildWaste(c.gc, c.ui, c.hands, wasteContainer);
    BuildSettingsAndLoan(c.gc, c.ui);
    rs::NewGameObject("CarWashSystem")->AddComponent<CarWashSystem>();
    BuildStationAds();
    BuildGuidePointer(c);

    // Cars drive on the road, the sidewalk and the forecourt, keeping clear of what stands there.
    rs::NavMeshSettings nav;
    nav.agentRadius = 1.1f;
    nav.agentHeight = 1.8f;
    nav.cellSize = 0.3f;
    nav.cellHeight = 0.1f;
    rs::NavMesh::Build(nav);
    BuildCustomerNavMesh();
}

}  // namespace content
