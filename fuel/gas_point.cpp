#include "fuel/gas_point.h"

#include "core/game_controller.h"
#include "fuel/car_ai.h"
#include "platform/physics/collider.h"
#include "platform/store/player_prefs.h"

void GasPoint::OnTriggerEnter(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (!other || !gc || other->gameObject()->tag != "Car") return;
    if (rs::PlayerPrefs::GetInt("gasCarTuto") != 1 && gc->gasOnPlacePoint) gc->gasOnPlacePoint->SetActive(true);
}

void GasPoint::OnTriggerStay(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (!other || !gc || other->gameObject()->tag != "Car") return;
    CarAI* car = other->gameObject()->GetComponent<CarAI>();
    if (!car) return;
    gc->_currentCar = car;
    gc->gasRequired = car->gasAmount;
}

void GasPoint::OnTriggerExit(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (!other || !gc || other->gameObject()->tag != "Car") return;
    CarAI* car = other->gameObject()->GetComponent<CarAI>();
    if (car && (car->gasTook || car->_unhappy) && gc->_currentCar == car) gc->_currentCar = nullptr;
}
