// The station's side of the car wash: wash customers' cars and the washed car's way out.
#include "core/demo_car.h"
#include "core/game_controller.h"
#include "platform/object/show.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "station_ui/ui_manager_gas.h"

namespace {
using rs::Show;
rs::Transform* Tagged(const char* tag) {
    rs::GameObject* g = rs::FindWithTag(tag);
    return g ? g->transform() : nullptr;
}
}  // namespace

// A car marked cleaned shows its clean look, heads for the end line and sets the wash count back
// to 0. Any other car drives to the wash, unless carWashDone is set, in which case it gets no
// destination here.
void DemoCar::Start() {
    shopDestination = Tagged("washcarcollider");
    endDestination = Tagged("EndLinePoint");
    agent = GetComponent<rs::NavMeshAgent>();
    if (cleaned) {
        Show(cleanObject, true);
        Show(dirtObject, false);
        if (agent && endDestination) agent->SetDestination(endDestination->position());
        if (GameController* gc = GameController::instace) gc->_currentCarWashCount = 0;
        return;
    }
    if (CarWashSystem::instance && CarWashSystem::instance->carWashDone) return;
    Show(cleanObject, false);
    Show(dirtObject, true);
    if (agent && shopDestination) agent->SetDestination(shopDestination->position());
}

// Polls for arrival: the path is ready, the way left is within stoppingDistance, and the agent has
// no path or exactly zero velocity. A car still rolling inside that distance is not clickable yet.
void DemoCar::Update() {
    rs::NavMeshAgent* a = agent.get();
    if (!a || a->pathPending()) return;
    if (CarWashSystem::instance && CarWashSystem::instance->carWashDone) return;
    if (!a->RemainingWithin(a->stoppingDistance)) return;
    if (a->hasPath() && !(a->velocity() == rs::Vec3{})) return;
    for (auto& anim : dirtTireAnimations)
        if (anim) anim->SetBool("go", true);
    clickable = true;
}

// Destroys the parent, not just the object holding this collider. The destroying() test keeps a
// second contact from destroying it again.
void WashCarCollider::OnTriggerEnter(rs::Collider* other) {
    if (!other || other->gameObject()->tag != "EndLinePoint") return;
    rs::Transform* parent = transform()->parent();
    if (parent && !parent->gameObject()->destroying()) rs::Destroy(parent->gameObject());
}

// Expects a direct child of the car, since only one parent up is searched for DemoCar.
void UseWashCar(rs::GameObject* carPart) {
    rs::Transform* parent = carPart ? carPart->transform()->parent() : nullptr;
    DemoCar* car = parent ? parent->gameObject()->GetComponent<DemoCar>() : nullptr;
    if (!car || !car->clickable) return;
    if (UIManagerGas* ui = UIManagerGas::instance) ui->StartWash(car->carWashStartSprite);
    if (CarWashSystem::instance) CarWashSystem::instance->carNo = car->carNo;
}

// Start picks the look and the route from this flag, so set it before the car's Start runs.
void MarkWashed(rs::GameObject* car) {
    if (DemoCar* d = car ? car->GetComponent<DemoCar>() : nullptr) d->cleaned = true;
}
