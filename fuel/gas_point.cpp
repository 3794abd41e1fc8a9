#include "fuel/gas_point.h"

#include "core/game_controller.h"
#include "fuel/car_ai.h"
#include "platform/physics/collider.h"
#include "platform/store/player_prefs.h"
#include "progress/pref_keys.h"

namespace {
// A car's body, not the volume ahead of its bumper: a car queued behind the pump reaches into
// the stand with that volume and must not become the car at the pump.
bool IsCarBody(rs::Collider* c) {
    return c && !c->isTrigger && c->gameObject()->tag == "Car";
}
}  // namespace

void GasPoint::OnTriggerEnter(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (!gc || !IsCarBody(other)) return;
    if (!keys::IsDone(keys::gasCarTuto) && gc->gasOnPlacePoint) gc->gasOnPlacePoint->SetActive(true);
}

void GasPoint::OnTriggerStay(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (!gc || !IsCarBody(other)) return;
    CarAI* car = other->gameObject()->GetComponent<CarAI>();
    if (!car) return;
    gc->_currentCar = car;
    gc->gasRequired = car->gasAmount;
}

void GasPoint::OnTriggerExit(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (!gc || !IsCarBody(other)) return;
    CarAI* car = other->gameObject()->GetComponent<CarAI>();
    if (car && (car->gasTook || car->_unhappy) && gc->_currentCar == car) gc->_currentCar = nullptr;
}
