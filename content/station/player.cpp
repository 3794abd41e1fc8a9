// The player: a kinematic capsule with the first-person walker, the view at eye height, the
// place the nozzle is held and the bag that collects waste.
#include "content/art.h"
#include "content/build.h"
#include "content/station/station_parts.h"
#include "core/game_controller.h"
#include "platform/input/first_person_controller.h"
#include "platform/object/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shapes.h"
#include "station/player_controller_gas.h"

namespace content {

void BuildPlayer(StationControllers& c) {
    rs::Transform* at = c.gc->prePlayerSpawnPoint.get();
    // The start-up switches the walker on once the player stands in place.
    const WalkingBody player = BuildWalkingBody(at, 62.0f, 400.0f);
    rs::GameObject* p = player.root;
    rs::GameObject* cam = player.camera;
    rs::FirstPersonController* walker = player.walker;
    // The nozzle is carried low on the right of the view and turns with it, so it stays in sight
    // while carried, and off the line of the aim: the aim meets the filler hole, never the
    // nozzle (a press on the pump hangs it back). Held, it is drawn over the world.
    rs::GameObject* hold = Node("PipePos", cam->transform(), {0.24f, -0.25f, 0.55f}, {6, -12, 0});
    // Low on the left of the view, drawn over the world while held (a view model), so it is in
    // sight while carried and never sinks into a wall or the container.
    rs::GameObject* bag = Node("TrashBag", cam->transform(), {-0.36f, -0.33f, 0.8f});
    AddMesh(bag, rs::MakeSphere(0.14f, 10, 7), Art().bagBlack);
    rs::MeshRenderer::SetViewModel(bag, true);
    auto* bagBody = bag->AddComponent<rs::Rigidbody>();
    bagBody->isKinematic = true;
    bagBody->useGravity = false;
    bag->SetActive(false);

    c.gc->_player = p;
    c.gc->player = walker;
    c.gc->wasteBag = bag;
    c.hands->_mainRayPoint = cam->transform();
    c.hands->_pipePos = hold->transform();
    c.hands->pickLayerMask = (1 << kLayerDefault) | (1 << kLayerInteract);
    c.hands->trashBag = bag;
}

}  // namespace content
