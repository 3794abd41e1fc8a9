#pragma once
// The car wash scene's controller, reached as GameManager::instance. It puts the accepted car
// into the bay, places the player, greets the guided first visit and drives one wash through
// its stages: foam (the dirty car), water (the foamed car), dryer (the wet car). Car parts
// report here when they have become clean (currentDone); once enough are clean and a short
// settle wait has passed, the car shows its next layer. The end pays the reward and tells the
// station that the car is washed.
//
// It also owns the tools in hand: the selected model of each kind, the kind in hand, and the
// rule that only the tool of the running stage paints, on that stage's layer only.
#include <vector>

#include "carwash/car_system.h"
#include "carwash/gun_properties.h"
#include "platform/loop/routine.h"
#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/object/transform_ref.h"
#include "platform/object/world.h"
#include "platform/render/material.h"

namespace rs {
class Image;
}

class GameManager : public rs::Component {
public:
    static inline GameManager* instance = nullptr;

    rs::Ref<Character> _character;  // the player's tool rig
    int currentDone = 0;            // parts of the current mode clean in this stage
    int totalDoneNeed = 3;          // clean parts that finish a stage
    bool firstModeDone = false;     // foam stage over
    bool secondModeDone = false;    // water stage over
    bool finalModeDone = false;     // dryer stage over: the wash is complete
    bool GameOver = true;           // no wash running: the stage check is off
    float timer = 0;                // settle time since the stage reached totalDoneNeed
    bool canTimerStart = false;     // a stage switch is being carried out
    rs::Ref<GunProperties> currentFoamGun, currentWaterGun, currentDryerGun;
    int currentFoamGunNo = 0, currentWaterGunNo = 0, currentDryerGunNo = 0;
    int currentGunInHandNo = -1;  // 0 foam, 1 water, 2 dryer; -1 before the first choice
    rs::Ref<GunProperties> currentGunInHand;
    std::vector<rs::Template> _spawnableCars;  // by car number
    rs::Ref<CarSystem> currentCar;
    rs::TransformRef playerTutorialSpawnPoint;
    rs::TransformRef normalPlayerSpawnPoint;
    rs::Ref<rs::GameObject> playerController;
    rs::MaterialPtr monitorGlowMaterial;
    rs::Color monitorMaterialGlowColor = rs::Color::White();
    std::vector<rs::Ref<rs::GameObject>> waterTools, foamTools, dryerTools;  // tool-panel icons, 4 each
    std::vector<rs::Ref<rs::GameObject>> allCarGlowImages;
    rs::Ref<rs::Image> progressFiller;

    // The per-frame stage check (runs while GameOver is false).
    void CheckGameFinish();
    // Copies the template of the accepted car number into the bay.
    void SpawnCar();
    // A second after spawning: before the wash has started, only the dirty car shows.
    void CheckCar();
    void DeleteCar();
    // Highlight pulses: the dirty layer's parts; every part of all three layers.
    void HighlightCurrentCar();
    void EyeGlowCurrentCar();
    // Places the player; on the guided first visit greets them and points at the monitor.
    void CheckTutorial();
    void EnableController();

    // Tools: load the selected model of each kind; take kind `no` into the hand; show it; switch
    // which layer accepts paint.
    void GetCurrentGuns();
    void ChangeGun(int no);
    void SelectGun();
    void CheckGunCarCombinations();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    rs::Routine StartRoutine();
    // Shows mode `to` in place of mode `from` and pulses its parts.
    void SwitchMode(int from, int to);
    // What every stage change does after the layer switch.
    void StageReset();
    void FinishWash();
    void HideGunInHand();
};
