#include "station/player_controller_gas.h"

#include <cstdlib>
#include <string>

#include "core/demo_car.h"
#include "core/game_controller.h"
#include "fuel/car_ai.h"
#include "fuel/full_button.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/player_prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"
#include "shop/customer.h"
#include "station/item.h"
#include "station_ui/ui_manager_gas.h"

namespace {
constexpr int kUseKey = 102;  // the virtual use key F
constexpr const char* kThrowLine = "Throw trash into container";
constexpr const char* kServeHint = "Look at the customer and press USE";
constexpr const char* kWalkToBinLine = "Take the bag out to the green container";
}  // namespace

void PlayerControllerGas::Update() {
    aimed_ = nullptr;
    if (!_mainRayPoint) return;
    GuideWasteBag();
    rs::RaycastHit hit;
    bool any = aim_.Raycast(_mainRayPoint->position(), _mainRayPoint->forward(), hit, kReach, pickLayerMask);
    if (!any || !hit.collider) {
        if (clickButton) clickButton->SetActive(false);
        return;
    }
    // A thing that is not for using (a wall, the floor, the till's props) hides the button too:
    // left showing from the last thing aimed at, it offered a press that did nothing.
    Item* item = hit.collider->gameObject()->GetComponent<Item>();
    if (!item) {
        if (clickButton) clickButton->SetActive(false);
        return;
    }
    aimed_ = hit.collider->gameObject();
    if (clickButton) clickButton->SetActive(Usable(item, hit.collider));
    Use(item, hit.collider);
}

CarAI* PlayerControllerGas::CarToFill(rs::Collider* hole) {
    GameController* gc = GameController::instace;
    CarAI* car = gc && gc->pumpInHand ? gc->_currentCar.get() : nullptr;
    if (!car) return nullptr;
    // A car that has given up (or been served) is leaving: it takes no nozzle, as if it
    // were not at the pump. It may still stand in the stand in the frame it gives up.
    if (car->_unhappy || car->waitTimeFinished() || car->gasTook) return nullptr;
    // Only the car standing at the pump is filled: a queued car's filler hole is out of
    // the hose's reach, and filling it would settle the pump car's order instead.
    rs::GameObject* parent = hole->gameObject()->parentObject();
    CarAI* holeCar = parent ? parent->GetComponentInParent<CarAI>() : nullptr;
    if (holeCar && holeCar != car) return nullptr;
    return car;
}

bool PlayerControllerGas::BagInHand() {
    GameController* gc = GameController::instace;
    rs::GameObject* bag = gc ? gc->wasteBag.get() : nullptr;
    return bag && bag->activeInHierarchy() && bag->transform()->parent();
}

bool PlayerControllerGas::Usable(const Item* item, rs::Collider* hit) const {
    GameController* gc = GameController::instace;
    if (!gc) return false;
    switch (item->itemType) {
        case ItemType::TRASH: return currentTrashCount < maximumTransCount;
        case ItemType::GASPUMP: return true;
        case ItemType::GASHOLE: return CarToFill(hit) != nullptr;
        case ItemType::DOOR: return !gc->houseDoorOpen();
        case ItemType::NOTICE: return true;
        case ItemType::TRASHCONTAINER: return !keys::IsDone(keys::TranshVanished) && BagInHand();
        case ItemType::COMPUTER:
        case ItemType::MONITOR: return keys::IsDone(keys::TranshVanished);
        case ItemType::Customer: {
            auto* customer = hit->gameObject()->GetComponent<Customer>();
            Customer* serving = gc->_currentCustomer.get();
            return customer && customer->state == State::Wait && gc->canServeCustomer &&
                   !(serving && serving->state == State::Process);
        }
        case ItemType::WashCar: {
            rs::Transform* parent = hit->transform()->parent();
            DemoCar* car = parent ? parent->gameObject()->GetComponent<DemoCar>() : nullptr;
            return car && car->clickable;
        }
        default: return false;
    }
}

void PlayerControllerGas::Use(Item* item, rs::Collider* hit) {
    GameController* gc = GameController::instace;
    if (!gc) return;
    bool released = rs::Input::GetKeyUp(kUseKey);
    switch (item->itemType) {
        case ItemType::TRASH:
            if (!released || currentTrashCount >= maximumTransCount) return;
            PlaySound("trash");
            ++currentTrashCount;
            hit->gameObject()->SetActive(false);
            if (currentTrashCount == maximumTransCount) {
                if (trashBag) trashBag->SetActive(true);
                if (gc->trashMissionPoint) gc->trashMissionPoint->SetActive(true);
                ShowInstruction(kThrowLine);
                bagLine_ = kThrowLine;
            } else {
                ShowInstruction(WasteLine("Collect the Wastes", currentTrashCount, maximumTransCount));
            }
            return;
        case ItemType::GASPUMP: {
            if (!released) return;
            rs::GameObject* pipe = gc->_pipe.get();
            if (!gc->pumpInHand) {
                PlaySound("tap");
                if (!keys::IsDone(keys::gasCarTuto)) ShowInstruction("Put it inside the car");
                gc->pumpInHand = true;
                if (!pipe || !_pipePos) return;
                rs::Tweens::Kill(pipe);
                pipe->transform()->SetParent(_pipePos.get(), true);
                // In the hand it is drawn over the world, so it never sinks into the pump, a car
                // or a fence the player walks up to.
                gc->HoldPipe(true);
                // Toward the hold point as it is when the nozzle gets there, not where it was at
                // the press: a player who walks, turns or lands while the nozzle flies would
                // otherwise carry it for good at the spot the hold point had left.
                rs::Sequence seq = rs::Tweens::NewSequence();
                seq.Append(rs::Tweens::LocalMove(pipe->transform(), rs::Vec3::Zero(), 0.8f));
                seq.Append(rs::Tweens::LocalRotate(pipe->transform(), rs::Quat::Identity(), 0.1f));
            } else {
                PlaySound("tap");
                gc->ReleasePipe();
            }
            return;
        }
        case ItemType::GASHOLE: {
            if (!released) return;
            CarAI* car = CarToFill(hit);
            if (!car) return;
            rs::GameObject* parent = hit->gameObject()->parentObject();
            CarAI* holeCar = parent ? parent->GetComponentInParent<CarAI>() : nullptr;
            int order = std::abs(car->gasAmount);
            UIManagerGas* ui = UIManagerGas::instance;
            if (gc->currentReservedGas < order) {
                if (ui && ui->notHaveEnoughGasPanel) ui->notHaveEnoughGasPanel->SetActive(true);
                return;
            }
            if (fullButton) fullButton->doneCar = false;
            gc->pumpInCar = true;
            car->gasTaking = true;
            rs::GameObject* pipe = gc->_pipe.get();
            if (!holeCar) holeCar = car;
            if (pipe) {
                rs::Tweens::Kill(pipe);
                gc->HoldPipe(false);  // in the car it is part of the car, and can be pressed again
                pipe->transform()->SetParent(hit->transform(), true);
                if (holeCar->pumpPoint) {
                    rs::Sequence seq = rs::Tweens::NewSequence();
                    seq.Append(rs::Tweens::Move(pipe->transform(), holeCar->pumpPoint->position(), 0.8f));
                    seq.Append(rs::Tweens::Rotate(pipe->transform(), holeCar->pumpPoint->eulerAngles(), 0.1f));
                }
            }
            if (ui) {
                if (ui->currentFuelGiveText) ui->currentFuelGiveText->SetText("0.00");
                if (ui->currentGasPush) ui->currentGasPush->SetLocalRotation(rs::Quat::Identity());
                if (ui->expectedGasPush) ui->expectedGasPush->SetLocalEulerAngles({0, 0, kNeedleDegreesPerUnit * car->gasAmount});
                if (ui->orderedFuelText) ui->orderedFuelText->SetText(std::to_string(order) + ".00");
            }
            if (fullButton) fullButton->ShowLeftToTheOrder();
            gc->StartGasCanvas();
            return;
        }
        case ItemType::DOOR:
            if (!released) return;
            PlaySound("door");
            gc->OpenHouseDoor();
            return;
        case ItemType::NOTICE:
            // Read while the key is held (every frame of it).
            if (!rs::Input::GetKey(kUseKey)) return;
            PlaySound("tap");
            if (UIManagerGas::instance && UIManagerGas::instance->morgageNoticePanel)
                UIManagerGas::instance->morgageNoticePanel->SetActive(true);
            return;
        case ItemType::TRASHCONTAINER:
            if (!released || keys::IsDone(keys::TranshVanished)) return;
            ThrowWasteBag();
            return;
        // The computer's base under the screen shows the use target too: a press on it opens
        // the panel as one on the screen does, where it used to do nothing at all.
        case ItemType::COMPUTER:
        case ItemType::MONITOR:
            if (!released || !keys::IsDone(keys::TranshVanished)) return;  // the waste first
            PlaySound("tap");
            if (UIManagerGas* ui = UIManagerGas::instance) {
                ui->CheckMonitor();
                ui->OpenMonitorPanel();
                ui->CheckTutorial();
            }
            return;
        case ItemType::Customer: {
            if (!released) return;
            auto* customer = hit->gameObject()->GetComponent<Customer>();
            if (!customer || customer->state != State::Wait || !gc->canServeCustomer) return;
            // One sale at a time: a second customer pressed while one is at the till would put a
            // second product down and leave the first customer standing there for good.
            if (Customer* serving = gc->_currentCustomer.get(); serving && serving->state == State::Process) return;
            PlaySound("tap");
            gc->_currentCustomer = customer;
            customer->state = State::Process;
            gc->CameraAnimationCheckout();
            gc->CheckCustomerPurchase();
            return;
        }
        case ItemType::WashCar:
            if (released) UseWashCar(hit->gameObject());
            return;
        default:
            // Kinds whose actions arrive with the car wash, and the ones that have
            // none (products): the button shows, nothing more happens.
            return;
    }
}

void PlayerControllerGas::ThrowWasteBag() {
    GameController* gc = GameController::instace;
    // Only a bag in hand is thrown: an empty-handed press would send the hidden bag to the
    // container, and the full bag would later appear there instead of in the hand.
    if (!BagInHand()) return;
    rs::GameObject* bag = gc->wasteBag.get();
    // A press on the container from any side counts as having walked up to it: its marker
    // stands on one side only, and a bag thrown before the marker was reached used to lie in
    // the container with nothing happening.
    if (!keys::IsDone(keys::TrashMissionCollided)) {
        keys::MarkDone(keys::TrashMissionCollided);
        if (gc->trashMissionPoint) gc->trashMissionPoint->SetActive(false);
    }
    bagLine_ = nullptr;
    bag->transform()->SetParent(nullptr, true);
    rs::MeshRenderer::SetViewModel(bag, false);  // out of the hand it flies into the world
    if (gc->player) gc->player->movementLock = false;
    if (!trashPoint) return;
    rs::Tweens::Kill(bag->transform());
    rs::Ref<rs::GameObject> thrown(bag);
    rs::Tweens::Move(bag->transform(), trashPoint->position(), 1.5f).OnComplete([thrown] {
        if (!thrown) return;
        PlaySound("trashthrow");
        if (auto* body = thrown->GetComponent<rs::Rigidbody>()) {
            body->isKinematic = false;
            body->useGravity = true;
        }
    });
}

bool PlayerControllerGas::ContainerInReach() const {
    rs::Collider* body = trashContainer ? trashContainer->GetComponent<rs::Collider>() : nullptr;
    if (!body || !_mainRayPoint) return true;
    rs::Vec3 eye = _mainRayPoint->position();
    return rs::Distance(eye, body->ClosestPoint(eye)) <= kReach;
}

void PlayerControllerGas::GuideWasteBag() {
    GameController* gc = GameController::instace;
    rs::GameObject* bag = gc ? gc->wasteBag.get() : nullptr;
    // Only while the full bag is carried: hidden before, and off the hand once thrown.
    if (!bag || !bag->activeInHierarchy() || !bag->transform()->parent()) return;
    if (currentTrashCount < maximumTransCount || keys::IsDone(keys::TranshVanished)) return;
    const char* line = ContainerInReach() ? kThrowLine : kWalkToBinLine;
    if (line == bagLine_) return;
    bagLine_ = line;
    ShowInstruction(line);
}

void PlayerControllerGas::OnTriggerEnter(rs::Collider* other) {
    if (!other) return;
    const std::string& tag = other->gameObject()->tag;
    GameController* gc = GameController::instace;
    auto hideParent = [other] {
        if (rs::GameObject* p = other->gameObject()->parentObject()) p->SetActive(false);
    };
    if (tag == "DFrontCollider" && !keys::IsDone(keys::DFrontCollided)) {
        keys::MarkDone(keys::DFrontCollided);
        if (gc) gc->HouseDoorTutorialFinished();
    } else if (tag == "DFrontColliderF" && !keys::IsDone(keys::Dfrontcolliderf)) {
        keys::MarkDone(keys::Dfrontcolliderf);
        ShowInstruction(WasteLine("Collect the Wastes", currentTrashCount, maximumTransCount));
    }
    if (tag == "TrashMissionCollider") {
        // The player stands at the container until the bag is thrown.
        if (gc && gc->player) gc->player->movementLock = true;
        hideParent();
        keys::MarkDone(keys::TrashMissionCollided);
    }
    if (tag == "customerMissionCollider") hideParent();
    if (tag == "gasMissionPoint") {
        if (gc && gc->startGasPanel) gc->startGasPanel->SetActive(true);
        if (gc && gc->customerInstructionCanvas) gc->customerInstructionCanvas->SetActive(false);  // arrived
        hideParent();
    }
    if (tag == "gasOnplacePoint") {
        hideParent();
        if (gc && gc->instructionPanel) gc->instructionPanel->SetActive(true);
        ShowInstruction("Collect the Gas Pump and fill the gas tank");
    }
    if (tag == "carwashmission" && gc) {
        UIManagerGas* ui = UIManagerGas::instance;
        if (!ui) return;
        if (gc->level < 3) {
            if (ui->carWashPurchasePanelNoLevel) ui->carWashPurchasePanelNoLevel->SetActive(true);
        } else if (gc->doller >= 300) {
            if (ui->carWashPurchasePanel) ui->carWashPurchasePanel->SetActive(true);
        } else if (ui->notHaveEnoughCashPanel) {
            ui->notHaveEnoughCashPanel->SetActive(true);
        }
    }
    if (tag == "customerOnPlace") {
        hideParent();
        if (gc && gc->instructionPanel) gc->instructionPanel->SetActive(true);
        ShowInstruction("Take the product from the customer");
        // How: the scan's own hints follow in the same box.
        if (gc && !keys::IsDone(keys::customerInstructionPanel)) gc->EnableCustomerInstruction(kServeHint);
    }
}

void PlayerControllerGas::OnTriggerStay(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (other && gc && other->gameObject()->tag == "customerservecollider") gc->canServeCustomer = true;
}

void PlayerControllerGas::OnTriggerExit(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (other && gc && other->gameObject()->tag == "customerservecollider") gc->canServeCustomer = false;
}

void PlayerWalkLimiter::OnTriggerExit(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (!other || !gc) return;
    if (other->gameObject()->tag == "Player" && gc->pumpInHand) gc->ReleasePipe();
}
