#include "fuel/car_ai.h"

#include "core/game_controller.h"
#include "platform/loop/time.h"
#include "platform/math/random.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "scenes/sound_manager.h"

void CarAI::Start() {
    gasAmount = rs::Random::Range(-18, -28);
    if (rs::GameObject* g = rs::FindWithTag("GasPoint")) gasStationTarget = g->transform();
    if (rs::GameObject* g = rs::FindWithTag("EndLinePoint")) finishLineTarget = g->transform();
}

void CarAI::CheckRequiredGas() {
    gasAmount = rs::Random::Range(-18, -28);
}

void CarAI::Update() {
    rs::NavMeshAgent* a = agent.get();
    if (!a) return;
    if (!gasTook && gasStationTarget && !gasWaitTimerStart && !waitTimeFinished_ && !gasTaking) {
        a->SetDestination(gasStationTarget->position());
        if (a->pathPending()) return;
        if (a->remainingDistance() > a->stoppingDistance) return;
        if (a->hasPath() && a->velocity().SqrLength() != 0.0f) return;
        transform()->SetEulerAngles({0, 87, 0});
        if (childRigidbody) childRigidbody->velocity = rs::Vec3::Zero();
        a->SetDestination(transform()->position());
        a->SetVelocity(rs::Vec3::Zero());
        a->isStopped = true;
        gasWaitTimerStart = true;
    } else if (!gasTook && gasWaitTimerStart && !gasTaking && !_unhappy) {
        if (waitTimerUI) waitTimerUI->SetActive(true);
        waitTimerForUi_ -= rs::Time::deltaTime;
        timer += rs::Time::deltaTime;
        timerCounter_ = waitTime != 0.0f ? waitTimerForUi_ / waitTime : 0.0f;
        if (waitTimerFiller) waitTimerFiller->SetFillAmount(timerCounter_);
        if (timer >= 40.0f && timer < 42.0f) PlaySound("horn");
        if (timer >= waitTime) {
            GoForFinishLine();
            gasWaitTimerStart = false;
            waitTimeFinished_ = true;
            _unhappy = true;
        }
    } else if (gasTook && finishLineTarget && !gasWaitTimerStart) {
        GoForFinishLine();
    }
}

void CarAI::GoForFinishLine() {
    if (waitTimerUI && waitTimerUI->activeSelf()) waitTimerUI->SetActive(false);
    rs::NavMeshAgent* a = agent.get();
    if (!a || !finishLineTarget) return;
    a->isStopped = false;
    a->SetDestination(finishLineTarget->position());
}

bool CarAI::CarInSensor() const {
    const rs::BoxCollider* box = sensor.get();
    if (!box) return true;  // no sensor known: trust the event
    rs::Transform* t = transform();
    rs::Vec3 half = rs::Scale(box->size, t->lossyScale()) * 0.5f;
    auto hits = rs::Physics::OverlapBox(t->TransformPoint(box->center), half, t->rotation(), rs::Physics::AllLayers,
                                        rs::QueryTriggerInteraction::Ignore);
    for (rs::Collider* c : hits)
        if (c->gameObject() != gameObject() && c->gameObject()->tag == "Car") return true;
    return false;
}

void CarAI::OnTriggerEnter(rs::Collider* other) {
    if (!other || other->gameObject()->tag != "Car") return;
    if (agent && CarInSensor()) agent->isStopped = true;
}

void CarAI::OnTriggerExit(rs::Collider* other) {
    if (!other || other->gameObject()->tag != "Car" || !agent || CarInSensor()) return;
    // A car standing at the pump stays put; any other car drives on once the way is clear. A
    // car that gave up while held behind another goes on to the exit: left standing, it would
    // block the road for good.
    if (gasWaitTimerStart && !gasTook) return;
    agent->isStopped = false;
    if (_unhappy && !gasTook) GoForFinishLine();
}

void EndLine::OnTriggerEnter(rs::Collider* other) {
    if (!other) return;
    GameController* gc = GameController::instace;
    rs::GameObject* g = other->gameObject();
    // A car has more than one collider; count it once.
    if (g->destroying()) return;
    if (g->tag == "Car") {
        if (gc) --gc->_currentCarCount;
        rs::Destroy(g);
    } else if (g->tag == "cus") {
        if (gc) --gc->_currentCustomerCount;
        rs::Destroy(g);
    }
}

void PumpArea::OnTriggerExit(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (!other || !gc) return;
    if (gc->pumpInHand && other->gameObject()->tag == "Player") gc->ReleasePipe();
}
