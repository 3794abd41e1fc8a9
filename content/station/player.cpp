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
    // The nozzle is carried low in front of the body, in line with the view but under it: looking
    // down at it the aim meets it (a press hangs it back), while looking ahead, even at a
    // filler hole close by, the aim passes over it. It turns with the body, not with the view.
    rs::GameObject* hold = Node("PipePos", p->transform(), {0.0f, 0.85f, 0.33f}, {15, 0, 0});
    rs::GameObject* bag = Node("TrashBag", cam->transform(), {-0.42f, -0.55f, 0.7f});
    AddMesh(bag, rs::MakeSphere(0.28f, 10, 7), Art().bagBlack);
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
