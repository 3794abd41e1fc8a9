/*
 * Works out each frame, from the car's layers, the controller's flags and the wash buttons,
 * whether the start button shows.
 */
#include "carwash/hud_readouts.h"

#include "carwash/car_system.h"
#include "carwash/game_manager.h"
#include "platform/object/game_object.h"

void StartCleaningOffer::LateUpdate() {
    GameManager* g = gm.get();
    CarSystem* car = g ? g->currentCar.get() : nullptr;
    // No car leaves this false, so nothing is offered without one.
    bool dirtyOnly = car && car->carModes[0] && car->carModes[0]->activeSelf();
    for (size_t m = 1; car && m < car->carModes.size(); ++m)
        if (car->carModes[m] && car->carModes[m]->activeSelf()) dirtyOnly = false;
    bool offer = dirtyOnly && g->GameOver && !g->finalModeDone && washButtons && !washButtons->activeSelf();
    if (button && button->activeSelf() != offer) button->SetActive(offer);
}
