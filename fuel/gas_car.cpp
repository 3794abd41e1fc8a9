/*
 * Counts game time while startFuel is set, then hides the object and zeroes the timer for the next
 * visit.
 */
#include "fuel/gas_car.h"

#include "platform/loop/time.h"

void GasCar::Update() {
    if (!startFuel) return;
    waitTimer += rs::Time::deltaTime;
    if (waitTimer >= timeToWait) {
        startFuel = false;
        gameObject()->SetActive(false);
        waitTimer = 0.0f;
    }
}
