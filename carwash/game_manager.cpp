/*
 * Runs one car wash from the car's arrival to the payout. Start brings in the car and the tools,
 * then places the player. Once GameOver is cleared, Update calls CheckGameFinish each frame, which
 * compares currentDone with totalDoneNeed, waits out a settle time and moves the car to its next
 * layer. The three stage flags are raised in order and pick the branch that runs, while StageReset
 * clears the count and timer between stages. FinishWash pays out and sets GameOver again, which
 * stops the check.
 */
#include "carwash/game_manager.h"

#include "ads/ad_manager.h"
#include "carwash/car_system_child.h"
#include "carwash/ui_manager_car.h"
#include "platform/input/first_person_controller.h"
#include "platform/loop/time.h"
#include "platform/object/singleton.h"
#include "platform/object/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "progress/pref_keys.h"
#include "scenes/car_wash_system.h"
#include "scenes/sound_manager.h"

namespace {
void ShowInstruction(const char* text) {
    if (UIManagerCar* ui = UIManagerCar::instance) ui->EnbaleInstructionPanel(text);
}
void Interstitial() {
    if (AdManager* ads = AdManager::instance) ads->ShowInterstitialAd();
}
void SetFill(const rs::Ref<rs::Image>& bar, float value) {
    if (bar) bar->SetFillAmount(value);
}
}  // namespace

void GameManager::Awake() {
    if (!rs::TakeInstance(instance, this)) return;
}

void GameManager::OnDestroy() {
    rs::LeaveInstance(instance, this);
}

void GameManager::Start() {
    StartCoroutine(StartRoutine());
}

// The car appears at once only when the monitor tutorial is done; until then this routine brings
// none. Tools are loaded before the half-second wait, the player is placed after it.
rs::Routine GameManager::StartRoutine() {
    if (keys::IsDone(keys::MonitorTutorialFinished)) {
        ShowInstruction("Accept the Car!");
        SpawnCar();
    }
    GetCurrentGuns();
    co_await rs::WaitForSeconds(0.5f);
    CheckTutorial();
}

void GameManager::Update() {
    if (!GameOver) CheckGameFinish();
}

// ---------------------------------------------------------------- the car

void GameManager::SpawnCar() {
    CarWashSystem* wash = CarWashSystem::instance;
    // Without a CarWashSystem the number falls back to 0, the first template. With five templates,
    // numbers 0 to 4 are accepted and anything else leaves the bay empty.
    int no = wash ? wash->carNo : 0;
    if (no < 0 || no >= static_cast<int>(_spawnableCars.size())) return;  // nothing to wash
    if (currentCar) return;  // one car in the bay
    // The templates stand the car where it belongs in the bay.
    rs::GameObject* car = rs::Instantiate(_spawnableCars[static_cast<size_t>(no)], {}, rs::Quat::Identity()).get();
    if (!car) return;
    currentCar = car->GetComponent<CarSystem>();
    // The delayed call holds a reference and tests it, because the manager may be gone when the
    // second is up.
    rs::Ref<GameManager> self(this);
    Invoke([self] {
        if (self) self->CheckCar();
    }, 1.0f);
}

void GameManager::CheckCar() {
    CarSystem* car = currentCar.get();
    // GameOver still true means the wash has not begun. Once it runs, the stage switches decide
    // which layer shows, and resetting to the dirty one here would undo them.
    if (!car || !GameOver) return;
    for (auto& mode : car->carModes)
        if (mode) mode->SetActive(false);
    if (car->carModes[0]) car->carModes[0]->SetActive(true);
}

void GameManager::DeleteCar() {
    if (currentCar) rs::Destroy(currentCar->gameObject());
    // Cleared at once, since SpawnCar refuses to bring a car while this reference is set.
    currentCar = nullptr;
}

// Calls one ObjectController method on each part of a single layer. `mode` indexes carModes
// unchecked, so it must be 0, 1 or 2; a missing car, layer, child component or part is skipped
// quietly.
static void ForEachPart(CarSystem* car, int mode, void (ObjectController::*fn)()) {
    if (!car || !car->carModes[static_cast<size_t>(mode)]) return;
    auto* child = car->carModes[static_cast<size_t>(mode)]->GetComponent<CarSystemChild>();
    if (!child) return;
    for (auto& part : child->objectControllers)
        if (part) (part.get()->*fn)();
}

void GameManager::HighlightCurrentCar() {
    ForEachPart(currentCar.get(), 0, &ObjectController::FirstGlow);
}

void GameManager::EyeGlowCurrentCar() {
    PlaySound("tap");
    for (int m = 0; m < 3; ++m) ForEachPart(currentCar.get(), m, &ObjectController::EyeGlow);
}

// ---------------------------------------------------------------- the player

void GameManager::CheckTutorial() {
    rs::GameObject* player = playerController.get();
    rs::Transform* spot = nullptr;
    // Guided only while both tutorials are unfinished. Finishing either one sends the player to
    // the normal spawn point, without the greeting money.
    if (!keys::IsDone(keys::MonitorTutorialFinished) && !keys::IsDone(keys::TutorialFinishedCar)) {
        UIManagerCar* ui = UIManagerCar::instance;
        if (ui) {
            ui->GiveFirstVisitMoney(1500);
            if (ui->footsteps) ui->footsteps->SetActive(true);
        }
        ShowInstruction("Checkout the PC");
        spot = playerTutorialSpawnPoint.get();
        if (monitorGlowMaterial) {
            // The callback captures this copy of the material rather than the manager, so the
            // final fade to black does not depend on the manager still existing.
            rs::MaterialPtr m = monitorGlowMaterial;
            rs::Tweens::MaterialColor(m, "_EmissionColor", monitorMaterialGlowColor, 0.6f)
                .SetEase(rs::Ease::Linear)
                .SetLoops(8, rs::LoopType::Yoyo)
                .OnComplete([m] { rs::Tweens::MaterialColor(m, "_EmissionColor", rs::Color(0, 0, 0, 1), 0.1f); });
        }
    } else {
        spot = normalPlayerSpawnPoint.get();
    }
    if (player && spot) {
        // A walking player is moved through its controller, with the rotation set first so that it
        // is in place when SyncToTransform runs. A player object without that controller has its
        // transform set directly.
        if (auto* walker = player->GetComponent<rs::FirstPersonController>()) {
            player->transform()->SetRotation(spot->rotation());
            walker->Teleport(spot->position());
            walker->SyncToTransform();
        } else {
            player->transform()->SetPosition(spot->position());
            player->transform()->SetRotation(spot->rotation());
        }
    }
    rs::Ref<GameManager> self(this);
    Invoke([self] {
        if (self) self->EnableController();
    }, 0.2f);
}

void GameManager::EnableController() {
    if (!playerController) return;
    if (auto* walker = playerController->GetComponent<rs::FirstPersonController>()) walker->SetEnabled(true);
}

// ---------------------------------------------------------------- the stages

void GameManager::SwitchMode(int from, int to) {
    // Called with 0, 1 after foam and 1, 2 after water. The new layer is activated before its
    // parts are told to glow.
    CarSystem* car = currentCar.get();
    if (!car) return;
    if (car->carModes[static_cast<size_t>(from)]) car->carModes[static_cast<size_t>(from)]->SetActive(false);
    if (car->carModes[static_cast<size_t>(to)]) car->carModes[static_cast<size_t>(to)]->SetActive(true);
    ForEachPart(car, to, &ObjectController::FirstGlow);
}

// Only puts the model away: currentGunInHand and currentGunInHandNo keep their values, so the
// layer check still sees the last kind chosen.
void GameManager::HideGunInHand() {
    if (currentGunInHand) {
        currentGunInHand->gameObject()->SetActive(false);
        currentGunInHand->StopBubble();
    }
}

// The caller must raise the finished stage's flag first, because both the paint check and the fire
// button picture read the flags. Zeroing currentDone and timer makes the next stage count its own
// parts and wait its own settle time.
void GameManager::StageReset() {
    CheckGunCarCombinations();
    currentDone = 0;
    timer = 0;
    canTimerStart = false;
    if (currentGunInHand) StopSound(currentGunInHand->audioName);
    HideGunInHand();
    if (UIManagerCar* ui = UIManagerCar::instance) {
        ui->TutorialChangeGunGlow();
        // With the tool put away the fire button has nothing to fire: it shows the next stage's
        // tool, faded, until that is taken (SelectGun gives it its picture at full strength),
        // where it stood on with the last tool's. It stays where it is, so a hold on it goes on.
        if (ui->fireButtonImage) {
            // After foam only firstModeDone is set, which gives the water picture; after water
            // both flags are set, which gives the dryer's.
            const rs::SpritePtr next = firstModeDone && !secondModeDone ? ui->waterfireSprite : ui->dryerFireSprite;
            if (next) ui->fireButtonImage->sprite = next;
            ui->fireButtonImage->color = rs::Color(1, 1, 1, 0.35f);
        }
    }
    SetFill(progressFiller, 0);
}

// The settle timer grows only in frames where enough parts are clean, and is cleared by
// StageReset. At 60 frames a second the 2-second wait is about 120 frames.
void GameManager::CheckGameFinish() {
    // With the default need of 3, two clean parts fill the bar to about 0.67. A need of zero or
    // less counts as full and avoids dividing by zero.
    const float progress = totalDoneNeed > 0 ? static_cast<float>(currentDone) / static_cast<float>(totalDoneNeed) : 1;
    if (!firstModeDone && !secondModeDone && !finalModeDone) {
        if (!currentCar) return;  // the guided first visit before the car comes
        SetFill(progressFiller, progress);
        if (currentDone >= totalDoneNeed && !canTimerStart) {
            timer += rs::Time::deltaTime;
            if (timer >= 2.0f) {
                // Raised only for the length of the switch: StageReset lowers it again before this
                // call returns, ready for the next stage.
                canTimerStart = true;
                SwitchMode(0, 1);
                firstModeDone = true;
                StageReset();
                // After foam the interstitial belongs to the guided wash alone; after water it is
                // requested on every wash.
                if (!keys::IsDone(keys::TutorialFinishedCar)) {
                    Interstitial();
                    ShowInstruction("Select Water Gun");
                }
            }
        }
    } else if (firstModeDone && !secondModeDone && !finalModeDone) {
        SetFill(progressFiller, progress);
        if (currentDone >= totalDoneNeed && !canTimerStart) {
            timer += rs::Time::deltaTime;
            if (timer >= 2.0f) {
                canTimerStart = true;
                SwitchMode(1, 2);
                secondModeDone = true;
                StageReset();
                Interstitial();
                if (!keys::IsDone(keys::TutorialFinishedCar)) ShowInstruction("Select Dryer Gun");
            }
        }
    } else if (firstModeDone && secondModeDone && !finalModeDone) {
        SetFill(progressFiller, progress);
        if (currentDone >= totalDoneNeed) {
            timer += rs::Time::deltaTime;
            // The last stage settles for 1.5 seconds and has no layer to switch to. FinishWash
            // sets GameOver, so Update does not come back here and pay twice.
            if (timer >= 1.5f) FinishWash();
        }
    }
}

void GameManager::FinishWash() {
    UIManagerCar* ui = UIManagerCar::instance;
    // The first wash pays a bonus on top of the fare; the reward and the panel show the sum, as
    // a player who saw "+$150" and got $650 could not tell where the rest came from.
    constexpr int kFare = 150, kFirstWashBonus = 500;
    // Read once up front, so the bonus paid here and the sum shown further down rest on the same
    // answer.
    const bool firstWash = !keys::IsDone(keys::TutorialFinishedCar);
    if (firstWash) {
        if (ui) ui->AddDoller(kFirstWashBonus);
        PlaySound("purchase");
        if (ui) ui->HideInstructionPanel();
    }
    if (currentGunInHand) StopSound(currentGunInHand->audioName);
    SetFill(progressFiller, 0);
    if (ui) ui->OnClickDisableSpray();
    if (CarWashSystem::instance) CarWashSystem::instance->carWashDone = true;
    finalModeDone = true;
    HideGunInHand();
    if (ui && ui->carWashButtons) {
        ui->StopToolButtonGlow();
        ui->carWashButtons->SetActive(false);
    }
    GameOver = true;
    if (ui) {
        // A first wash shows 150 + 500 = 650, matching the two AddDoller calls; later washes show
        // and pay 150.
        const int paid = kFare + (firstWash ? kFirstWashBonus : 0);
        ui->EnableFloatingRewardPanel(static_cast<float>(paid), 10);
        ui->AddDoller(kFare);
        ui->OpenCarWashCompletePanel(currentCar ? currentCar->washedSprite : nullptr, paid);
    }
}
