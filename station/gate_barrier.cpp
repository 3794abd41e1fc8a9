/*
 * Switches its own object off once the gate tutorial is done.
 */
#include "station/gate_barrier.h"

#include "platform/object/game_object.h"
#include "progress/pref_keys.h"

void GateBarrier::Check() {
    if (keys::IsDone(keys::GateTutorialFinished)) gameObject()->SetActive(false);
}
