#pragma once
// The station scene by area. Each builder makes one part of the scene and fills the fields of
// the controllers that concern it; scene.cpp calls them in order. A new part of the station is
// a new file here and one call in the scene.
#include <memory>

#include "platform/object/world.h"

class GameController;
class UIManagerGas;
class PlayerControllerGas;

namespace content {

// The scene's controllers. They exist before any object of the scene, so that every builder
// can fill them, and take their places only in Place, after everything else: start-up and
// updates run in the order objects and components were added, the hands look before the
// station's controller acts, and the interface's start-up shows what the station's loaded.
class StationControllers {
public:
    StationControllers();
    ~StationControllers();
    StationControllers(const StationControllers&) = delete;
    StationControllers& operator=(const StationControllers&) = delete;

    GameController* gc = nullptr;          // the station's controller
    UIManagerGas* ui = nullptr;            // the interface's
    PlayerControllerGas* hands = nullptr;  // the player's, on the player

    // Puts the hands on the player (the station controller's `_player`), then makes the objects
    // of the station's controller and the interface controller.
    void Place();

private:
    std::unique_ptr<GameController> gcOwned_;
    std::unique_ptr<UIManagerGas> uiOwned_;
    std::unique_ptr<PlayerControllerGas> handsOwned_;
};

// The world, all under `root`; static scenery unless a builder says otherwise.
void BuildRoad(rs::Transform* root);
void BuildGate(rs::Transform* root, StationControllers& c);
rs::Transform* BuildHouse(rs::Transform* root, StationControllers& c);
// The counter with the computer in the house.
void BuildShop(rs::Transform* house);
// The waste lying in the shop and the container it goes to (returned).
rs::GameObject* BuildTrash(rs::Transform* root, rs::Transform* house, StationControllers& c);
void BuildFootsteps(rs::Transform* root, StationControllers& c);
void BuildPump(rs::Transform* root, StationControllers& c);
void BuildServiceVolumes(rs::Transform* root, StationControllers& c);
void BuildRoadEnd(rs::Transform* root);
void BuildTankerPad(rs::Transform* root);
void BuildWashBay(rs::Transform* root, StationControllers& c);
void BuildScenery(rs::Transform* root);
void BuildSpawns(rs::Transform* root, StationControllers& c);

// The interface: the main controls and counters, the fuelling panel, the panels of the game.
void BuildHud(StationControllers& c);
void BuildFuelPanel(StationControllers& c);
void BuildPanels(StationControllers& c);
// The arrow at the screen's edge toward the guided play's next place (after the whole scene,
// whose places it points at).
void BuildGuidePointer(StationControllers& c);

// The player at the first start point, with the view and the hands' places; the tanker.
void BuildPlayer(StationControllers& c);
void BuildTanker(StationControllers& c);

// The products' pictures and the shelves' goods, made once and shared by every load of the
// station (the slow part of the shop's build; made ahead on a worker while the window opens).
void PrepareShopLook();

// The shop's trade: products, shelves, the till, the queue, the customers' way in and out, the
// shop's panels (needs the player and the main interface).
void BuildShopTrade(StationControllers& c);

}  // namespace content
