#pragma once
// The loan reminder clock: counts seconds of play (scaled time, so it stands still while the
// game is paused) and, once past the reminder time, rings the bell and opens the loan panel with
// its close button disabled until an instalment is paid. The count is saved every second, so the
// clock carries on across starts; a clock already past the reminder time rings at once.
//
// The bell waits for a moment the player can answer it: not before the first car of the guided
// play has been served (until then the player has too little money to pay and is being led
// step by step), and not in the middle of something — a press or a held key, the nozzle out of
// its holder, the till's view, another panel or an ad on the screen.
#include "platform/loop/routine.h"
#include "platform/object/component.h"
#include "platform/object/world.h"

namespace rs {
class Button;
}

class LoanTimer : public rs::Component {
public:
    static inline LoanTimer* instance = nullptr;

    float totalTime = 0.0f;  // seconds counted; mirrors the saved clock
    float waitTime = 0.0f;   // reminder time in seconds (scene)
    rs::Ref<rs::GameObject> loanPanel;
    rs::Ref<rs::Button> loanPanelClose;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Opens the loan panel and keeps it from being closed.
    void StartAlarm();
    // An instalment was paid: the panel may be closed and the clock starts again from 0.
    void ResetLOanClock();

    // Whether the bell may ring in this frame (see above).
    static bool PlayerCanAnswer();

private:
    rs::Routine Clock();
};
