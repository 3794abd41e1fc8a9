#pragma once
// The station's controller and hub: restores saved progress when the station starts, places the
// player where the guided first play left off, keeps money, RP and levels, runs the routines that
// send cars and customers, and owns the fuel operations of the pump and the reserve.
#include <string>
#include <string_view>
#include <vector>

#include "fuel/held_time.h"
#include "platform/loop/routine.h"
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"
#include "platform/object/world.h"
#include "scenes/car_wash_system.h"

namespace rs {
class Text;
class Image;
class FirstPersonController;
}  // namespace rs
class CarAI;
class GasCar;
class FoodContainer;
class SnacksItem;
class Customer;

class GameController : public rs::Component {
public:
    // The station's hub starts first: its Start reads the saved progress and places the player
    // before any other part of the station starts from them.
    static constexpr int kUpdateOrder = rs::UpdateOrder::Early;
    static inline GameController* instace = nullptr;

    // ---- fields, in the station's declaration order (filled by content/station's builders) ----
    rs::Ref<rs::GameObject> mainGameplayCanvas;
    rs::Ref<rs::GameObject> gasCanvas;
    bool gameOver = false;
    rs::Ref<CarAI> _currentCar;
    bool pumpInHand = false;
    bool pumpInCar = false;
    rs::Ref<rs::GameObject> _pipe;
    rs::TransformRef _pipePlace;
    int gasRequired = 15;
    float gasGoing = 0.0f;
    int doller = 0;
    int rp = 0;
    int level = 0;
    int expectedRp = 0;
    rs::Ref<rs::Text> dollerText;
    rs::Ref<rs::Image> rpFiller;
    rs::Ref<rs::Text> levelText;
    rs::TransformRef leftGate;
    rs::TransformRef rightGate;
    rs::Ref<rs::GameObject> footStepParent;
    rs::TransformRef _door;
    rs::TransformRef prePlayerSpawnPoint;
    rs::TransformRef postPlaterSpawnPoint;
    rs::Ref<rs::GameObject> _player;
    std::vector<rs::Template> _spawnableCars;
    std::vector<rs::Template> _spawnableWashCars;
    std::vector<rs::Template> _spawnableCustomers;
    rs::TransformRef _carSpawnPoint;
    rs::TransformRef _customerSpawnPoint;
    rs::TransformRef customerEndPoint;
    rs::TransformRef spawnPointNearGate;
    rs::TransformRef spawnPointNearHouseDoor;
    rs::TransformRef spawnInsideShop;
    rs::Ref<rs::GameObject> transhParent;
    rs::Ref<rs::GameObject> gasCarrierCar;
    bool gasTakingFillerStart = false;
    std::vector<rs::Ref<FoodContainer>> foodContainers;
    int foodCount = 0;
    std::vector<rs::Ref<rs::GameObject>> onLinePoints;
    rs::Ref<Customer> _currentCustomer;
    rs::TransformRef customerPurchaseSpawnPoint;
    rs::TransformRef customerBucketPoint;
    int currentReservedGas = 0;
    int gasTankerSize = 0;
    rs::Ref<GasCar> _gascar;
    rs::Ref<rs::Image> monitorGasFiller;
    rs::Ref<rs::Image> mainMenuGasFiller;
    rs::Ref<rs::GameObject> shelves1;
    rs::Ref<rs::GameObject> shelves2;
    rs::Ref<rs::GameObject> shelves3;
    rs::Ref<SnacksItem> snacksItem;
    std::vector<rs::Ref<SnacksItem>> AllSnackItems;
    std::vector<rs::Ref<SnacksItem>> availableSnackItems;
    std::vector<rs::Ref<SnacksItem>> notAvailableSnackItems;
    std::vector<rs::Ref<rs::GameObject>> allPumpUpgrades;
    std::vector<rs::Ref<rs::Text>> shlevesButtonText;
    rs::Ref<rs::GameObject> wasteBag;
    int carSpawned = 0;
    rs::Ref<rs::GameObject> mainCanvas;
    rs::Ref<rs::GameObject> loanPayemntPanel;
    rs::Ref<rs::Image> loanPaidFiller;
    int totalLoanPaidAmount = 0;
    rs::Ref<rs::FirstPersonController> player;
    rs::TransformRef customerCheckoutCameraPos;
    rs::TransformRef customerCheckoutplayerPos;
    rs::TransformRef cameraPos;
    rs::Ref<rs::GameObject> trashMissionPoint;
    rs::Ref<rs::GameObject> customerMissionPoint;
    rs::Ref<rs::GameObject> gasMissionPoint;
    rs::Ref<rs::GameObject> gasOnPlacePoint;
    rs::Ref<rs::GameObject> customerOnPlacePoint;
    rs::Ref<rs::GameObject> carWashMission;
    int _currentCarCount = 0;
    int _currentCarWashCount = 0;
    int _currentCustomerCount = 0;
    bool canServeCustomer = false;
    rs::Ref<rs::GameObject> startGasPanel;
    rs::Ref<rs::GameObject> instructionPanel;
    rs::Ref<rs::GameObject> step2;
    rs::Ref<rs::GameObject> customerInstructionCanvas;
    rs::Ref<rs::Text> customerInstructionText;
    rs::TransformRef afterWashCarSpawnPoint;
    rs::Ref<rs::GameObject> levelUpPanel;
    rs::Ref<rs::Text> dollerText2;
    rs::Ref<rs::Text> dollerText3;
    rs::Ref<rs::GameObject> shelveHand1;
    rs::Ref<rs::GameObject> shelveHand2;
    // Labels the controller writes whenever what they show changes (not in the declaration order).
    rs::Ref<rs::Text> monitorReserveText;  // the litres on the computer's fuel tab
    rs::Ref<rs::Text> loanPaidText;        // the repaid amount under the repayment bar

    // ---- engine hooks (core/game_controller.cpp) ----
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- start-up and flow (core/game_controller.cpp) ----
    void StartGasStationService();
    void StartGameplay();
    void OpenGateAfterTutorial();
    void CheckPath();
    void HouseDoorTutorialFinished();
    void OpenHouseDoor();
    // The house door has been opened in this scene (it is never closed again).
    bool houseDoorOpen() const { return houseDoorOpen_; }
    void EnableCustomerInstruction(std::string _instruction);
    void UnlockCarWash();
    // The waste was taken away: the player's trash count starts again from 0.
    void ClearTrash();
    rs::Routine GasGameFlowSystem();
    rs::Routine CarSpawnSystem();
    rs::Routine CarWashSpawnSystem();
    rs::Routine CustomerSpawnSystem();
    rs::Routine DelayControllerEnable();

    // ---- money, RP and levels (core/game_controller.cpp) ----
    void AddDoller(int amount);
    void ReduceDoller(int amount);
    void AddRP(int amount);
    void ReduceRP(int amount);
    void CheckExpectedRP();
    void AddLevel();
    void DollerRpLevelText();
    void CheckDollerLevelRP();
    void ReduceLevel();

    // ---- fuel: nozzle and filling (core/game_controller.cpp) ----
    void StartGasCanvas();
    void ExitGasCanvas();
    void ResetPipe(rs::Text* label);
    void ReleasePipe();
    // The nozzle in the player's hand, or out of it (on the pump or in a car): in hand it is
    // drawn over the world and the aim passes through it (it flies to the hand across the view,
    // and a press meant for a filler hole must not hang it back).
    void HoldPipe(bool inHand);
    void ReduceGas(int amount);
    void DoneCar();
    // The fill button was held for one more frame of `frameSeconds`: `gasGoing` becomes minus
    // the seconds held since the last ResetPipe, counted without drift (see HeldTime).
    void RunGasCounter(float frameSeconds);

    // ---- loans (core/game_controller_loans.cpp) ----
    // Shows the loan payment panel with the repayment bar brought up to date.
    void EnableLoanPaymentPanel();
    // Reloads the repaid amount and shows it on the repayment bar (full at 100000) and under it.
    void CheckLoanPaidAmount();
    // Pays one instalment of 2000 with money; with less nothing happens.
    void PayLoan();
    // Asks for a rewarded ad that pays one instalment.
    void OncLickAdsLoan();
    // Pays one instalment without money (the reward of a watched ad).
    void RewardLOanPay();

    // ---- fuel: reserve, tanker, pump (core/game_controller.cpp) ----
    void CheckReservedGas();
    void AddReserveGas(int amount);
    void ReduceReserveGas(int amount);
    void AddGas(int amount);
    void CheckGasData();
    void RefillGasSection(rs::Text* current, rs::Text* capacity);
    void CheckGasUpgrades();
    void EnableGasCarrierCar();

    // ---- shop (shop/game_controller_shop.cpp) ----
    // Rebuilds the lists of products in and out of stock from the stored counts.
    void CheckAvailableSnackItems();
    // Buys the shelf of that name (its store key) if the money suffices; bound to the shelf buttons.
    void PurchaseShelves(std::string shelveName);
    // Shows the bought shelves and marks them as places customers walk to.
    void CheckShelvesUnlock();
    // Price of the shelf of that name (0 for a name that is not a shelf).
    static int ShelfPrice(std::string_view shelveName);
    // The till: the view moves to the counter, then the customer's product is put down (or the
    // out-of-stock panel asks what to do).
    void CameraAnimationCheckout();
    // Gives the view back after a sale or a refusal, looking across the counter.
    void LeaveTillView();
    static constexpr float kAfterTillPitch = 8.0f;  // degrees below level
    void CheckCustomerPurchase();
    void OnClickRefuseCustomer();
    void GetOutOfStockItemWithAd();
    void RewardOutOfStockItem();

private:
    bool houseDoorOpen_ = false;
    game::HeldTime gasHeld_;  // what `gasGoing` counts, kept exact
    // core/game_controller.cpp
    void PlacePlayer();
    void MovePlayer(rs::Transform* point, bool withRotation);
    void OpenGates();
    // Keeps the reserve and its copy in the store as one, and the monitor's litres with them.
    void SetReserve(int litres);
    void ShowReserve();
    rs::GameObject* SpawnRandom(const std::vector<rs::Template>& list, rs::Transform* at);
    // shop/game_controller_shop.cpp
    void PutProductOnCounter(SnacksItem* item);
};

