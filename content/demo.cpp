/*
 * Readies the saved progress for the demo, then puts the demo player on the station's player
 * object. PrepareDemoStore works on the store alone, while AttachDemoPlayer needs a live
 * GameController with a player and returns false until there is one. Calling either again after it
 * succeeded changes nothing.
 */
#include "content/demo.h"

#include "core/game_controller.h"
#include "demo/demo_player.h"
#include "demo/fuel_steps.h"
#include "platform/store/player_prefs.h"
#include "progress/pref_keys.h"

namespace content {

bool PrepareDemoStore(std::string& why) {
    using rs::PlayerPrefs;
    if (keys::IsDone(keys::TutorialFinished)) return true;
    // One of these keys is enough to refuse, and they are checked before the first write, so a
    // refused store stays as it was.
    for (std::string_view k : {keys::GateTutorialFinished, keys::DFrontCollided, keys::Doller, keys::CurrentGasReserved})
        if (PlayerPrefs::HasKey(k)) {
            why = "this data folder holds a station whose fuel service has not started yet; the demo plays only "
                  "the fuel service (give --data-dir an empty folder)";
            return false;
        }
    for (std::string_view k : {keys::GateTutorialFinished, keys::DFrontCollided, keys::Dfrontcolliderf,
                               keys::TranshVanished, keys::TutorialFinished})
        keys::MarkDone(k);
    PlayerPrefs::SetInt(keys::CurrentGasReserved, 300);
    return true;
}

bool AttachDemoPlayer(const DemoSettings& settings) {
    GameController* gc = GameController::instace;
    if (!gc || !gc->_player) return false;
    rs::GameObject* player = gc->_player.get();
    if (player->GetComponent<demo::DemoPlayer>()) return true;
    auto* d = player->AddComponent<demo::DemoPlayer>();
    d->report = settings.report;
    demo::AddFuelSteps(*d, settings.statusEvery);
    return true;
}

}  // namespace content
