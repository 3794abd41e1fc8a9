// The station scene (build index 1): the world, the player, the interface, and the controllers
// wired to what they drive.
#include "content/art.h"
#include "content/build.h"
#include "content/cars.h"
#include "content/content.h"
#include "content/sounds.h"
#include "content/station/ads.h"
#include "content/station/computer.h"
#include "content/station/lease_notice.h"
#include "content/station/settings.h"
#include "content/station/waste.h"
#include "content/station_layout.h"
#include "content/station_ui.h"
#include "content/station_world.h"
#include "core/game_controller.h"
#include "core/level_up.h"
#include "fuel/full_button.h"
#include "fuel/gas_car.h"
#include "platform/input/first_person_controller.h"
#include "platform/nav/nav_mesh.h"
#include "platform/object/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/shapes.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/sound_manager.h"
#include "station/player_controller_gas.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
namespace {

// Used both as the layer's index and as a bit position in the walker's collision mask, so it must
// differ from the other layers' numbers.
constexpr int kLayerPlayer = 9;

// Plain pointers into the player's object tree, kept so BuildStationScene can wire the controllers
// without searching for the parts by name.
struct PlayerRig {
    rs::GameObject* root;
    rs::FirstPersonController* walker;
    rs::Transform* camera;
    rs::Transform* pipePos;
    rs::GameObject* trashBag;
};

// Builds the player's object tree at the given transform, which must not be null. The hands
// component is not added here: BuildStationScene adds it to the root once the interface exists.
PlayerRig BuildPlayer(rs::Transform* at) {
    PlayerRig rig{};
    rs::GameObject* p = rs::NewGameObject("Player");
    p->tag = "Player";
    p->layer = kLayerPlayer;
    p->transform()->SetPosition(at->position());
    p->transform()->SetRotation(at->rotation());
    auto* capsule = p->AddComponent<rs::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    // Half of the height of 1.8, which puts the capsule's bottom at the object's origin, so the
    // spawn point marks where the feet go.
    capsule->center = {0, 0.9f, 0};
    auto* body = p->AddComponent<rs::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    rs::GameObject* cam = Node("PlayerCamera", p->transform(), {0, 1.62f, 0});
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<rs::Camera>();
    camera->fieldOfView = 62.0f;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 400.0f;
    auto* walker = p->AddComponent<rs::FirstPersonController>();
    walker->cameraTransform = cam->transform();
    // Every layer except two. With the player's own bit left in, the walker would collide with its
    // own capsule; the ignore-raycast bit also leaves out the bag, which BuildWaste puts on that
    // layer.
    walker->collisionMask = ~(1u << kLayerPlayer) & ~(1u << kLayerIgnoreRaycast);
    walker->SetEnabled(false);  // the start-up switches it on once the player stands in place
    // A child of the camera, so what is held here follows the view up and down as well as around;
    // the offset is to the right, below and in front of the eye.
    rs::GameObject* hold = Node("PipePos", cam->transform(), {0.3f, -0.34f, 0.62f}, {10, -8, 0});
    rs::GameObject* bag = Node("TrashBag", cam->transform(), {-0.42f, -0.55f, 0.7f});
    AddMesh(bag, rs::MakeSphere(0.28f, 10, 7), Art().bagBlack);
    // Kinematic without gravity, so the bag stays fixed to the camera instead of falling. Its
    // collider comes later, from BuildWaste, with the same 0.28 radius as this mesh.
    auto* bagBody = bag->AddComponent<rs::Rigidbody>();
    bagBody->isKinematic = true;
    bagBody->useGravity = false;
    bag->SetActive(false);
    rig = {p, walker, cam->transform(), hold->transform(), bag};
    return rig;
}

}  // namespace

// The order matters: the world and the interface come first because they return the pointers used
// for wiring, then the player, who needs the spawn point, then the controllers, then the panels
// that take those controllers as arguments.
void BuildStationScene() {
    rs::LayerMask::SetLayerName(kLayerInteract, "Interact");
    rs::LayerMask::SetLayerName(kLayerPlayer, "Player");

    // A warm afternoon sun from the south-west.
    rs::GameObject* sun = Node("Sun", nullptr, {0, 40, 0}, {52, 35, 0});
    sun->AddComponent<rs::Light>()->intensity = 1.05f;

    StationWorld w = BuildStationWorld();
    StationUi ui = BuildStationUi();
    PlayerRig player = BuildPlayer(w.prePlayerSpawn);
    rs::GameObject* tanker = BuildTanker(nullptr);

    // Sounds: one manager for the scene.
    rs::GameObject* soundObj = rs::NewGameObject("SoundManager");
    soundObj->AddComponent<SoundManager>()->sounds = GameSounds();

    // The player's hands.
    auto* pcg = player.root->AddComponent<PlayerControllerGas>();
    pcg->_mainRayPoint = player.camera;
    pcg->_pipePos = player.pipePos;
    // Only these two layers can be picked, so the ray from the camera does not stop at the
    // player's own capsule or at the bag in hand.
    pcg->pickLayerMask = (1 << kLayerDefault) | (1 << kLayerInteract);
    pcg->maximumTransCount = w.trashCount;
    pcg->trashBag = player.trashBag;
    pcg->clickButton = ui.clickButton;
    pcg->fullButton = ui.fullButton;

    // The station's controller and the car-wash carrier.
    rs::GameObject* gcObj = rs::NewGameObject("GameController");
    auto* gc = gcObj->AddComponent<GameController>();
    gc->mainGameplayCanvas = ui.mainGameplayCanvas;
    gc->gasCanvas = ui.gasCanvas;
    gc->_pipe = w.pipe;
    gc->_pipePlace = w.pipePlace;
    gc->dollerText = ui.dollerText;
    gc->dollerText2 = ui.dollerText2;
    gc->dollerText3 = ui.dollerText3;
    gc->rpFiller = ui.rpFiller;
    gc->levelText = ui.levelText;
    gc->leftGate = w.leftGate;
    gc->rightGate = w.rightGate;
    gc->footStepParent = w.footsteps;
    gc->_door = w.door;
    gc->prePlayerSpawnPoint = w.prePlayerSpawn;
    gc->postPlaterSpawnPoint = w.postTrash;
    gc->_player = player.root;
    gc->_spawnableCars = FuelCarTemplates();
    gc->_carSpawnPoint = w.carSpawn;
    gc->_customerSpawnPoint = w.customerSpawn;
    gc->customerEndPoint = w.customerEnd;
    gc->spawnPointNearGate = w.nearGate;
    gc->spawnPointNearHouseDoor = w.nearHouseDoor;
    gc->spawnInsideShop = w.insideShop;
    gc->transhParent = w.trashParent;
    gc->gasCarrierCar = tanker;
    gc->_gascar = tanker->GetComponent<GasCar>();
    gc->mainMenuGasFiller = ui.mainMenuGasFiller;
    // The empty first slot keeps index and name in step: entry 1 is pumpUpgrade1 and entry 2 is
    // pumpUpgrade2. Code that walks the list has to expect the null.
    gc->allPumpUpgrades = {nullptr, w.pumpUpgrade1, w.pumpUpgrade2};
    // The same object as pcg->trashBag. It has to be set before BuildWaste runs, since that reads
    // it from here to give the bag its tag, layer and collider.
    gc->wasteBag = player.trashBag;
    gc->mainCanvas = ui.mainGameplayCanvas;
    gc->player = player.walker;
    // Also read by BuildWaste, which moves the marker and adds a volume to it; left null, that
    // step is skipped and the marker gets no volume.
    gc->trashMissionPoint = w.trashMissionPoint;
    gc->gasMissionPoint = w.gasMissionPoint;
    gc->gasOnPlacePoint = w.gasOnPlacePoint;
    gc->carWashMission = w.carWashMission;
    gc->startGasPanel = ui.startGasPanel;
    gc->instructionPanel = ui.instructionPanel;
    gc->afterWashCarSpawnPoint = w.afterWash;
    gc->levelUpPanel = ui.levelUpPanel;
    // The listener holds Refs and tests them on each click, so a click after either object has
    // gone does nothing instead of using a dead pointer.
    rs::Ref<GameController> gcr(gc);
    rs::Ref<rs::GameObject> startPanel(ui.startGasPanel);
    ui.startGasButton->onClick.AddListener([gcr, startPanel] {
        PlaySound("tap");
        if (startPanel) startPanel->SetActive(false);
        if (gcr) gcr->StartGasStationService();
    });
    // The interface controller, after the station controller: its start-up shows what that one
    // loaded.
    rs::GameObject* uiObj = rs::NewGameObject("UIManagerGas");
    auto* uim = uiObj->AddComponent<UIManagerGas>();
    uim->instructionText = ui.instructionText;
    uim->expectedGasPush = ui.expectedGasPush;
    uim->currentGasPush = ui.currentGasPush;
    uim->currentFuelGiveText = ui.currentFuelGiveText;
    uim->orderedFuelText = ui.orderedFuelText;
    uim->notHaveEnoughGasPanel = ui.notHaveEnoughGasPanel;
    uim->currentReservedGasText = ui.reserveText;
    uim->tankSizeText = ui.tankSizeText;
    uim->floatingRewardPanel = ui.floatingRewardPanel;
    uim->dollerRewardText = ui.dollerRewardText;
    uim->xpRewardText = ui.xpRewardText;
    uim->dollerRewardRect = ui.dollerRewardRect;
    uim->xpRewardRect = ui.xpRewardRect;

    // These four take both controllers, so they come after all the assignments above; BuildWaste,
    // for one, writes its panel and floating tag into the interface controller.
    BuildComputer(gc, uim);
    BuildLeaseNotice(gc, uim);
    BuildWaste(gc, uim, pcg, w.wasteContainer);
    BuildSettingsAndLoan(gc, uim);

    rs::GameObject* carrier = rs::NewGameObject("CarWashSystem");
    carrier->AddComponent<CarWashSystem>();
    BuildStationAds();

    // Cars drive on the road, the sidewalk and the forecourt, keeping clear of what stands there.
    rs::NavMeshSettings nav;
    // Walkable ground ends this far from obstacles, so a gap must be wider than 2.2 for a car to
    // be routed through it. Widening the cars without raising this lets them clip corners.
    nav.agentRadius = 1.1f;
    nav.agentHeight = 1.8f;
    nav.cellSize = 0.3f;
    nav.cellHeight = 0.1f;
    // Built at the end, when the world's geometry is in place for it to be made from.
    rs::NavMesh::Build(nav);
}

}  // namespace content
