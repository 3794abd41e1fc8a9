/*
 * Turns the station's saved progress into live fields and labels, puts the player where the guided
 * play stands, then keeps cars, wash cars and customers coming. Start does the loading first and,
 * once the tutorial is finished, starts the flow coroutine, which in turn starts the endless spawn
 * loops. Money and points go through the wallet, and its answer is copied to the field and the
 * labels; the fuel reserve goes through SetReserve for the same reason. The filling code shares
 * the nozzle flags and the held-time counter: ReleasePipe clears the flags, ResetPipe the counter,
 * so ending a filling takes both.
 */
#include "core/game_controller.h"

#include <cmath>
#include <string>

#include "ads/ad_manager.h"
#include "core/ad_rewards.h"
#include "core/demo_car.h"
#include "core/guided_play.h"
#include "core/level_up.h"
#include "fuel/car_ai.h"
#include "fuel/full_button.h"
#include "fuel/gas_car.h"
#include "platform/input/first_person_controller.h"
#include "platform/loop/scene.h"
#include "platform/math/random.h"
#include "platform/object/show.h"
#include "platform/object/singleton.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/analytics.h"
#include "platform/store/player_prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "progress/wallet.h"
#include "progress/whole_numbers.h"
#include "scenes/sound_manager.h"
#include "station/player_controller_gas.h"
#include "station_ui/ui_manager_gas.h"

using rs::PlayerPrefs;

namespace {
using rs::Show;
// Between opening the house door and stepping through it.
constexpr const char* kWalkInLine = "Walk into the shop";
}  // namespace

// ---------------------------------------------------------------- creation and start-up

void GameController::Awake() {
    // A second controller stops here, before it can touch the ad hook.
    if (!rs::TakeInstance(instace, this)) return;
    AdRewards::inStation = PayAdRewardInStation;  // the ad layer pays here while we live
    gameOver = true;
}

void GameController::OnDestroy() {
    rs::LeaveInstance(instace, this);
}

void GameController::Start() {
    // The nozzle is the one tool of the pump: whatever takes away a car holding it (the end
    // line above all) hangs it back first, so it can never be lost with the car.
    if (_pipe) {
        // The callback may run when the controller itself is already gone, for example while the
        // scene is torn down, so it holds a Ref it can test rather than a bare pointer.
        rs::Ref<GameController> self(this);
        rs::KeepWhenParentDestroyed(_pipe.get(), [self] {
            if (!self) return;
            // Must be read before ReleasePipe, which clears pumpInCar. Read afterwards it would be
            // false every time, and the filling view would stay open with its old count.
            bool filling = self->pumpInCar;
            self->ReleasePipe();
            if (!filling) return;
            self->ResetPipe(nullptr);
            self->ExitGasCanvas();
        });
    }
    rs::Analytics::Initialize();
    CheckPath();
    CheckReservedGas();
    CheckDollerLevelRP();
    CheckGasUpgrades();
    CheckLoanPaidAmount();
    PlacePlayer();
    CheckShelvesUnlock();
    CheckAvailableSnackItems();
    // Before the tutorial is finished no traffic starts from here; StartGasStationService starts
    // it instead. The door's open state is not saved, so a finished game opens it again on each
    // start.
    if (keys::IsDone(keys::TutorialFinished)) {
        if (!keys::IsDone(keys::CarWashUnlocked)) Show(carWashMission, true);
        StartCoroutine(GasGameFlowSystem());
        OpenHouseDoor();
    }
}

// Does nothing without a player or a point. The first person controller is synced last, so that it
// takes up the new place instead of carrying on from the old one.
void GameController::MovePlayer(rs::Transform* point, bool withRotation) {
    if (!_player || !point) return;
    _player->transform()->SetPosition(point->position());
    if (withRotation) _player->transform()->SetRotation(point->rotation());
    if (player) player->SyncToTransform();
}

void GameController::OpenGates() {
    if (leftGate) rs::Tweens::Rotate(leftGate.get(), {0, -71, 0}, 1.0f);
    if (rightGate) rs::Tweens::Rotate(rightGate.get(), {0, 71, 0}, 1.0f);
}

// Puts the world in the state the current guided step expects. The gates are open for every step
// but the lease paper, the first part of the play that needs them shut. An empty start line leaves
// the instruction as it is.
void GameController::PlacePlayer() {
    const GuidedStep step = GuidedPlay::CurrentStep();
    std::string line(GuidedPlay::StartInstruction(step));
    if (step != GuidedStep::LeasePaper) OpenGates();
    switch (step) {
        case GuidedStep::LeasePaper: MovePlayer(prePlayerSpawnPoint.get(), false); break;
        case GuidedStep::WalkToShop:
            Show(footStepParent, true);
            MovePlayer(spawnPointNearGate.get(), false);
            break;
        case GuidedStep::EnterShop: MovePlayer(spawnPointNearHouseDoor.get(), false); break;
        case GuidedStep::CollectWaste: {
            MovePlayer(spawnInsideShop.get(), false);
            // The waste is all back after a restart (the count is not saved).
            int pieces = transhParent ? transhParent->transform()->childCount() : 0;
            // Zero collected out of the pieces now under the parent: with 12 children the line is
            // made for 0 of 12.
            line = WasteLine(line, 0, pieces);
            break;
        }
        case GuidedStep::BuyShelves:
        case GuidedStep::BuyFuel:
        case GuidedStep::BuyStock:
        case GuidedStep::OpenStation:
        case GuidedStep::Over:
            // Past the waste: at the station, the instruction box shown until the play is over.
            Show(instructionPanel, step != GuidedStep::Over);
            if (step == GuidedStep::OpenStation) Show(step2, true);
            MovePlayer(postPlaterSpawnPoint.get(), true);
            Show(transhParent, false);
            if (step == GuidedStep::OpenStation) {
                Show(gasMissionPoint, true);
                EnableCustomerInstruction(kStartServiceHint);
            }
            break;
    }
    if (!line.empty()) ShowInstruction(line);
    StartCoroutine(DelayControllerEnable());
}

// The player can move only 0.3 seconds after being placed.
rs::Routine GameController::DelayControllerEnable() {
    co_await rs::WaitForSeconds(0.3f);
    if (player) player->SetEnabled(true);
}

// ---------------------------------------------------------------- flow and spawning

void GameController::StartGameplay() {
    StartCoroutine(GasGameFlowSystem());
}

// Call it once per visit to the station: each call adds another set of spawn loops that never end,
// and a second set would send traffic twice as often.
rs::Routine GameController::GasGameFlowSystem() {
    co_await rs::WaitForEndOfFrame();
    CarWashSystem* wash = CarWashSystem::instance;
    // The washed car is brought back only if no wash car is counted already and carNo is a valid
    // index into the templates. This has to happen before CarWashSpawnSystem starts, because that
    // loop clears carWashDone.
    if (wash && wash->carWashDone && _currentCarWashCount < 1 && wash->carNo >= 0 &&
        wash->carNo < static_cast<int>(_spawnableWashCars.size()) && afterWashCarSpawnPoint) {
        // The washed car comes back clean; the car wash's own flow marks and drives it.
        MarkWashed(rs::Instantiate(_spawnableWashCars[static_cast<size_t>(wash->carNo)],
                                   afterWashCarSpawnPoint->position(), afterWashCarSpawnPoint->rotation())
                       .get());
        // Counted like a spawned one, so CarWashSpawnSystem sends no new wash car while this one
        // is counted.
        ++_currentCarWashCount;
    }
    StartCoroutine(CarSpawnSystem());
    StartCoroutine(CustomerSpawnSystem());
    if (keys::IsDone(keys::CarWashUnlocked)) StartCoroutine(CarWashSpawnSystem());
}

// Returns null for an empty list or a missing point, and the loops then leave their counts alone.
// The upper bound of Range is exclusive: four templates give an index from 0 to 3.
rs::GameObject* GameController::SpawnRandom(const std::vector<rs::Template>& list, rs::Transform* at) {
    if (list.empty() || !at) return nullptr;
    int i = rs::Random::Range(0, static_cast<int>(list.size()));
    return rs::Instantiate(list[static_cast<size_t>(i)], at->position(), at->rotation()).get();
}

// One try every 30 seconds, the first after 5. A car is sent while 3 or fewer are counted, so this
// loop brings the count to 4 at most; a try that finds the station full is skipped, not made up
// later.
rs::Routine GameController::CarSpawnSystem() {
    for (;;) {
        co_await rs::WaitForSeconds(5);
        if (_currentCarCount <= 3 && SpawnRandom(_spawnableCars, _carSpawnPoint.get())) {
            ++_currentCarCount;
        }
        co_await rs::WaitForSeconds(25);
    }
}

// The same pattern at a slower pace: a try every 75 seconds, the first after 10, and only while no
// wash car is counted.
rs::Routine GameController::CarWashSpawnSystem() {
    for (;;) {
        if (CarWashSystem::instance) CarWashSystem::instance->carWashDone = false;
        co_await rs::WaitForSeconds(10);
        if (_currentCarWashCount <= 0 && SpawnRandom(_spawnableWashCars, _carSpawnPoint.get())) {
            ++_currentCarWashCount;
        }
        co_await rs::WaitForSeconds(65);
    }
}

// A try every 30 seconds as with the cars, but the count stops at 3.
rs::Routine GameController::CustomerSpawnSystem() {
    for (;;) {
        co_await rs::WaitForSeconds(5);
        if (_currentCustomerCount <= 2 && SpawnRandom(_spawnableCustomers, _customerSpawnPoint.get())) {
            ++_currentCustomerCount;
        }
        co_await rs::WaitForSeconds(25);
    }
}

void GameController::StartGasStationService() {
    // Marked before anything else, so a restart from here on goes straight to the running station
    // through Start.
    keys::MarkDone(keys::TutorialFinished);
    if (!keys::IsDone(keys::CarWashUnlocked)) Show(carWashMission, true);
    ShowInstruction("Cars are approaching");
    StartCoroutine(GasGameFlowSystem());
    Show(step2, false);
    PlaySound("carstart");
}

void GameController::OpenGateAfterTutorial() {
    ShowInstruction("Go to The Shop");
    OpenGates();
    Show(footStepParent, true);
    keys::MarkDone(keys::GateTutorialFinished);
}

void GameController::CheckPath() {
    if (keys::IsDone(keys::DFrontCollided)) HouseDoorTutorialFinished();
}

void GameController::HouseDoorTutorialFinished() {
    Show(footStepParent, false);
    // A door opened on the way up already stands open: the line says what is left to do.
    ShowInstruction(houseDoorOpen_ ? kWalkInLine : "Open The Door");
}

void GameController::OpenHouseDoor() {
    if (_door) {
        rs::Tweens::Rotate(_door.get(), {0, 140, 0}, 1.0f);
        // Open, the leaf stands against the wall beside the doorway, where a player walking out
        // at a slant caught on it; nothing more is done with it, so it no longer stops anyone.
        for (rs::Collider* c : _door->gameObject()->GetComponentsInChildren<rs::Collider>()) c->SetEnabled(false);
    }
    // Taken before the flag is set, so the line changes only the first time the door opens in this
    // scene.
    const bool opening = !houseDoorOpen_;
    houseDoorOpen_ = true;
    // The line asked for the door until the player stepped inside; once it is open it asks for
    // the step in, which writes the waste's line as before.
    if (opening && keys::IsDone(keys::DFrontCollided) && !keys::IsDone(keys::Dfrontcolliderf))
        ShowInstruction(kWalkInLine);
}

void GameController::EnableCustomerInstruction(std::string _instruction) {
    Show(customerInstructionCanvas, true);
    if (customerInstructionText) customerInstructionText->SetText(_instruction);
}

// The count lives on the player's PlayerControllerGas; without a player or that component nothing
// happens.
void GameController::ClearTrash() {
    if (!_player) return;
    if (auto* hands = _player->GetComponent<PlayerControllerGas>()) hands->currentTrashCount = 0;
}

// Costs 10 and does nothing with 9 or less. The money is taken and the unlock stored before the
// scene is checked, so the purchase stands even when the car wash cannot be loaded.
void GameController::UnlockCarWash() {
    if (doller <= 9) return;
    PlaySound("tap");
    Show(carWashMission, false);
    if (UIManagerGas::instance) Show(UIManagerGas::instance->carWashPurchasePanel, false);
    ReduceDoller(10);
    keys::MarkDone(keys::CarWashUnlocked);
    // Leaving the station for a car wash that cannot load would leave the player in nothing.
    if (!rs::SceneManager::IsRegistered(2)) return;
    // The active scene's index is read before LoadScene runs, while it still names the scene being
    // left.
    rs::SceneManager::UnloadSceneAsync(rs::SceneManager::GetActiveSceneIndex());
    rs::SceneManager::LoadScene(2);
}

// ---------------------------------------------------------------- money, RP and levels

void GameController::AddDoller(int amount) {
    doller = game::wallet::money.Add(amount);
    DollerRpLevelText();
}

// The field takes whatever balance the wallet reports after the withdrawal. Check the price
// beforehand, as UnlockCarWash does; this method does not tell the caller whether the money
// sufficed.
void GameController::ReduceDoller(int amount) {
    doller = game::wallet::money.Take(amount);
    DollerRpLevelText();
}

// Points are a running total compared with a rising threshold. With a threshold of 75, going from
// 70 to 80 shows the level-up panel and lifts the threshold to 112. One call raises it a single
// step, however large the award.
void GameController::AddRP(int amount) {
    rp = game::wallet::points.Add(amount);
    if (rp >= expectedRp) {
        AddLevel();
        CheckExpectedRP();
    }
    DollerRpLevelText();
}

void GameController::ReduceRP(int amount) {
    rp = game::wallet::points.Take(amount);
    DollerRpLevelText();
}

// Works on the field only and writes nothing to the store. The result is rounded down: 75 becomes
// 112, not 112.5.
void GameController::CheckExpectedRP() {
    expectedRp = game::ClampedFloor(static_cast<double>(expectedRp) * 1.5);
}

void GameController::AddLevel() {
    Show(levelUpPanel, true);
}

void GameController::DollerRpLevelText() {
    std::string money = std::to_string(doller);
    if (dollerText) dollerText->SetText(money);
    if (dollerText2) dollerText2->SetText(money);
    if (dollerText3) dollerText3->SetText(money);
    // Both numbers are cast to float, since whole-number division would give 0 until the goal is
    // reached: 30 of 75 fills 0.4. A goal of 0 shows a full bar instead of dividing by zero.
    if (rpFiller)
        rpFiller->SetFillAmount(expectedRp != 0 ? static_cast<float>(rp) / static_cast<float>(expectedRp) : 1.0f);
    if (levelText) levelText->SetText("Lv. " + std::to_string(level));
}

void GameController::CheckDollerLevelRP() {
    // On the first run the starting value is also written, so the key exists from then on.
    auto load = [](std::string_view key, int firstRun) {
        if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetInt(key);
        PlayerPrefs::SetInt(key, firstRun);
        return firstRun;
    };
    doller = game::wallet::money.GetOr(1250);
    rp = game::wallet::points.GetOr(0);
    expectedRp = load(keys::ExpectedRp, 50);
    level = load(keys::Level, 1);
    // The goal in use is one step above the loaded one: the first run loads 50 and plays towards
    // 75. The labels are written after this so that the bar uses the final goal.
    CheckExpectedRP();
    DollerRpLevelText();
}

void GameController::ReduceLevel() {
    // Nothing calls this; kept to the letter of the station's interface: it puts the stored
    // level plus one into rp and writes the level back unchanged.
    rp = PlayerPrefs::GetInt(keys::Level) + 1;
    PlayerPrefs::SetInt(keys::Level, level);
    DollerRpLevelText();
}

// ---------------------------------------------------------------- nozzle and filling

void GameController::StartGasCanvas() {
    Show(mainGameplayCanvas, false);
    Show(gasCanvas, true);
}

void GameController::ExitGasCanvas() {
    Show(mainGameplayCanvas, true);
    Show(gasCanvas, false);
}

// The count runs below zero: after 2.5 seconds of holding, gasGoing is -2.5. Code that reads it
// has to flip the sign.
void GameController::RunGasCounter(float frameSeconds) {
    gasHeld_.Add(frameSeconds);
    gasGoing = -static_cast<float>(gasHeld_.seconds());
}

// Clears the exact counter together with gasGoing; if only the field were cleared, the next
// RunGasCounter would bring the old total back. The label may be null.
void GameController::ResetPipe(rs::Text* label) {
    gasGoing = 0.0f;
    gasHeld_.Reset();
    if (label) label->SetText("0.00");
}

// The flags are cleared even when the nozzle or its place is missing, so the player is never left
// marked as holding it.
void GameController::ReleasePipe() {
    pumpInHand = false;
    pumpInCar = false;
    rs::GameObject* pipe = _pipe.get();
    if (!pipe || !_pipePlace) return;
    // A flight to the hand or to a car may still be running and would pull against the way back.
    rs::Tweens::Kill(pipe);
    HoldPipe(false);
    pipe->transform()->SetParent(_pipePlace.get(), true);
    pipe->transform()->SetLocalScale({1, 1, 1});
    // The steps run one after the other: 0.1 seconds to straighten, then 0.3 to fly home.
    rs::Sequence seq = rs::Tweens::NewSequence();
    seq.Append(rs::Tweens::Rotate(pipe->transform(), {0, 0, 0}, 0.1f));
    seq.Append(rs::Tweens::Move(pipe->transform(), _pipePlace->position(), 0.3f));
}

void GameController::HoldPipe(bool inHand) {
    rs::GameObject* pipe = _pipe.get();
    if (!pipe) return;
    rs::MeshRenderer::SetViewModel(pipe, inHand);
    for (rs::Collider* c : pipe->GetComponentsInChildren<rs::Collider>(true)) c->SetEnabled(!inHand);
}

// Starts from the stored litres, while ReduceReserveGas starts from the field. SetReserve writes
// both, so they agree as long as nothing else changes either one.
void GameController::ReduceGas(int amount) {
    SetReserve(game::ClampedDifference(PlayerPrefs::GetInt(keys::CurrentGasReserved), amount));
}

void GameController::DoneCar() {
    PlaySound("cash");
    // The hint about waiting customers appears after the first served car only, as its mark is
    // stored.
    if (!keys::IsDone(keys::WaitingCustomer)) {
        Show(instructionPanel, true);
        ShowInstruction("Customers are waiting in the shop");
        keys::MarkDone(keys::WaitingCustomer);
    }
    // The car may already be gone, so its Ref is checked; the slot is emptied either way for the
    // next car.
    if (CarAI* car = _currentCar.get()) {
        car->gasTook = true;
        car->gasWaitTimerStart = false;
    }
    _currentCar = nullptr;
}

// ---------------------------------------------------------------- reserve, tanker, pump

void GameController::CheckReservedGas() {
    if (PlayerPrefs::HasKey(keys::CurrentGasReserved)) {
        currentReservedGas = PlayerPrefs::GetInt(keys::CurrentGasReserved);
    } else {
        currentReservedGas = 0;
        PlayerPrefs::SetInt(keys::CurrentGasReserved, 0);
    }
    ShowReserve();
    if (!PlayerPrefs::HasKey(keys::GasTankerSize)) {
        gasTankerSize = 300;
        PlayerPrefs::SetInt(keys::GasTankerSize, 300);
    } else {
        gasTankerSize = PlayerPrefs::GetInt(keys::GasTankerSize);
    }
}

void GameController::AddReserveGas(int amount) { SetReserve(game::ClampedSum(currentReservedGas, amount)); }

void GameController::ReduceReserveGas(int amount) { SetReserve(game::ClampedDifference(currentReservedGas, amount)); }

void GameController::AddGas(int amount) {
    SetReserve(game::ClampedSum(PlayerPrefs::GetInt(keys::CurrentGasReserved), amount));
}

// Refreshes the litres label but not the fill gauges, which wait for CheckGasData.
void GameController::SetReserve(int litres) {
    currentReservedGas = litres;
    PlayerPrefs::SetInt(keys::CurrentGasReserved, litres);
    ShowReserve();
}

void GameController::ShowReserve() {
    if (monitorReserveText) monitorReserveText->SetText(std::to_string(currentReservedGas) + "L");
}

// Brings the gauges up to date, 150 litres in a tank of 300 filling 0.5, and also sets the pending
// fuel order back to nothing. Calling it while the player is choosing an amount would therefore
// drop the choice.
void GameController::CheckGasData() {
    UIManagerGas* ui = UIManagerGas::instance;
    if (ui) ui->CheckGasAMountsText();
    // A capacity of 0 would divide by zero; such a reserve shows as full or empty.
    float fill = gasTankerSize != 0 ? static_cast<float>(currentReservedGas) / static_cast<float>(gasTankerSize)
                                    : (currentReservedGas > 0 ? 1.0f : 0.0f);
    if (monitorGasFiller) monitorGasFiller->SetFillAmount(fill);
    if (mainMenuGasFiller) mainMenuGasFiller->SetFillAmount(fill);
    if (ui) {
        ui->purchaseGasPrice = 0;
        ui->gasAmountToPurchase = 0;
        if (ui->gasAmountPriceText) ui->gasAmountPriceText->SetText("Total Price: 0");
        if (ui->gasAmountPurchaseText) ui->gasAmountPurchaseText->SetText("0");
    }
}

void GameController::RefillGasSection(rs::Text* current, rs::Text* capacity) {
    if (current) current->SetText(std::to_string(currentReservedGas));
    if (capacity) capacity->SetText(std::to_string(gasTankerSize));
}

// Tiers 0 and 1 both show entry 1, and tier 2 shows entry 2. Index 0 stands for any other tier and
// shows nothing, so the first entry of the list is never switched on here.
void GameController::CheckGasUpgrades() {
    int tier = PlayerPrefs::GetInt(keys::gasup);
    size_t index = (tier == 0 || tier == 1) ? 1 : (tier == 2 ? 2 : 0);
    if (index == 0) return;
    if (index < allPumpUpgrades.size()) Show(allPumpUpgrades[index], true);
}

void GameController::EnableGasCarrierCar() {
    Show(gasCarrierCar, true);
    gasTakingFillerStart = true;
}
