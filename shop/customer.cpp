/*
 * Drives a customer as a state machine: Update does the per-frame work of the current state, and
 * coroutines make the timed changes between states. Start picks the goal, then the path runs Walk,
 * Pick, GetOnLine and Wait. Process is entered and left from outside through the public state
 * field or Refuse, and Done leads to the exit. The queue has no list of its own: a customer holds
 * a place by being a child of that queue point, so parenting must change together with
 * currentStandingIndex.
 */
#include "shop/customer.h"

#include "core/game_controller.h"
#include "platform/loop/time.h"
#include "platform/math/random.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "progress/pref_keys.h"
#include "shop/food_container.h"
#include "shop/snacks_item.h"
#include "station_ui/ui_manager_gas.h"

const char* StateName(State state) {
    switch (state) {
        case State::Walk: return "Walk";
        case State::Pick: return "Pick";
        case State::GetOnLine: return "GetOnLine";
        case State::Wait: return "Wait";
        case State::Process: return "Process";
        case State::Done: return "Done";
    }
    return "?";
}

namespace {
// Gives nullptr for an empty list. The upper bound of Range is exclusive, so a list of 3 yields
// index 0, 1 or 2.
template <class T>
T* RandomOf(const std::vector<rs::Ref<T>>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(rs::Random::Range(0, static_cast<int>(list.size())))].get();
}
}  // namespace

// Shelf and product are both chosen before the first walk, and lacking either one ends the visit
// at once.
void Customer::Start() {
    CheckRandomShelves();
    CheckPurchaseItemn();
    if (!fixedShelvePoint || !purchaseItem) {
        // Nothing to go for (no bought shelf, or a shop without products): walk straight out.
        state = State::Done;
        return;
    }
    StartCoroutine(StateWallkState());
}

// Only unlocked shelves are candidates. With none, fixedShelvePoint stays empty, which Start takes
// as nothing to go for.
void Customer::CheckRandomShelves() {
    GameController* gc = GameController::instace;
    if (!gc) return;
    for (auto& shelf : gc->foodContainers)
        if (shelf && shelf->unlocked) availableShelves.push_back(shelf);
    if (FoodContainer* chosen = RandomOf(availableShelves)) fixedShelvePoint = chosen->_point;
}

// Sold-out products are drawn only when nothing is in stock. Choosing reserves no unit: two
// customers may pick the last one, so the stock is checked again at the till.
void Customer::CheckPurchaseItemn() {
    GameController* gc = GameController::instace;
    if (!gc) return;
    if (gc->availableSnackItems.size() < 1) {
        purchaseItem = RandomOf(gc->notAvailableSnackItems);
    } else {
        purchaseItem = RandomOf(gc->availableSnackItems);
        gc->CheckAvailableSnackItems();
    }
}

void Customer::ChangeAnimation(std::string stateName) {
    if (animator) animator->CrossFade(stateName, 0.1f);
}

void Customer::ChangeAgentDestination(rs::Transform* to) {
    if (agent && to) agent->SetDestination(to->position());
}

// Being within stopping distance is not enough: a path still being computed does not count, and an
// agent with a path must also have come to a full stop. Without an agent the customer never
// arrives.
bool Customer::Arrived() const {
    const rs::NavMeshAgent* a = agent.get();
    if (!a) return false;
    return !a->pathPending() && a->RemainingWithin(a->stoppingDistance) &&
           (!a->hasPath() || a->velocity().SqrLength() == 0.0f);
}

// The state and the destination change in the same step after the wait, so Update does not test
// Walk before a target has been requested.
rs::Routine Customer::StateWallkState() {
    co_await rs::WaitForEndOfFrame();
    state = State::Walk;
    ChangeAnimation("Standard Walk");
    ChangeAgentDestination(fixedShelvePoint.get());
}

rs::Routine Customer::PicItem() {
    co_await rs::WaitForEndOfFrame();
    ChangeAnimation("pick");
    StartCoroutine(CheckLine());
}

// The queue place is claimed only after the 3 s of picking, not on reaching the shelf. Customers
// therefore line up in the order they finish picking. CheckLineStandPoint must run before the walk
// starts, since it sets destination.
rs::Routine Customer::CheckLine() {
    co_await rs::WaitForSeconds(3.0f);
    CheckLineStandPoint();
    state = State::GetOnLine;
    ChangeAnimation("Standard Walk");
    ChangeAgentDestination(destination.get());
}

rs::Routine Customer::CheckWait() {
    co_await rs::WaitForSeconds(0.5f);
    ChangeAnimation("idle");
}

void Customer::Update() {
    GameController* gc = GameController::instace;
    if (agent) agent->updateRotation = true;
    switch (state) {
        case State::Walk:
            if (Arrived()) {
                // Every shelf's stand point faces the same way: the customer turns to the shelf.
                transform()->SetRotation(rs::Quat::Euler(0, 90, 0));
                // Leaving Walk before the coroutine starts keeps the next frame from counting as
                // another arrival and starting a second pick.
                state = State::Pick;
                StartCoroutine(PicItem());
            }
            break;
        case State::GetOnLine:
            if (Arrived()) {
                if (transform()->childCount() > 0 && agent) {
                    rs::Transform* figure = transform()->GetChild(0);
                    rs::Vec3 target = agent->steeringTarget();
                    rs::Vec3 from = figure->position();
                    // Levelling the target with the figure makes it turn about the vertical axis
                    // only, without tilting towards the ground.
                    target.y = from.y;
                    // Standing on the target itself there is no direction to look in.
                    if ((target - from).SqrLength() > 1e-4f) figure->LookAt(target);
                }
                state = State::Wait;
                StartCoroutine(CheckWait());
            }
            break;
        case State::Wait: {
            // Customers behind the front only look for a free place ahead. Their patience does not
            // run, so each one reaches the till with its full waiting time.
            if (currentStandingIndex != 0) {
                CheckIfNextIndexEmpty();
                break;
            }
            if (!keys::IsDone(keys::customerInstructionPanel) && !keys::IsDone(keys::FirstCustomer)) {
                if (gc && gc->customerOnPlacePoint) gc->customerOnPlacePoint->SetActive(true);
                // While the first car is still being served its own lines stay up: the shop's
                // line comes with that car's payment, which shows it once.
                if (!keys::IsDone(keys::WaitingCustomer) && keys::IsDone(keys::gasCarTuto)) {
                    if (gc && gc->instructionPanel) gc->instructionPanel->SetActive(true);
                    ShowInstruction("Customers are waiting in the shop");
                    keys::MarkDone(keys::WaitingCustomer);
                }
                // Marked on the first frame at the front, so this block does not run again on the
                // following frames.
                keys::MarkDone(keys::FirstCustomer);
            }
            if (waitTimerUI) waitTimerUI->SetActive(true);
            // The guided play's first customer waits for the player it sends here: its patience
            // runs once the player has reached the till's marker, not while they walk over from
            // the pump (it used to give up, under a full bar, before a newcomer got there).
            if (gc && gc->customerOnPlacePoint && gc->customerOnPlacePoint->activeSelf() &&
                !keys::IsDone(keys::customerInstructionPanel))
                break;
            float dt = rs::Time::deltaTime;
            waitTimerForUi -= dt;
            _waitTimer += dt;
            // The bar and the patience are separate counters: waitTimerForUi counts down for the
            // display, while _waitTimer alone decides when the customer leaves. With 10 s left on
            // the display and needToWaitTime at 20, the fill is 0.5. A needToWaitTime of 0 avoids
            // the division and ends the wait in this same frame.
            timerCounter = needToWaitTime != 0.0f ? waitTimerForUi / needToWaitTime : 0.0f;
            if (waitTimerFiller) waitTimerFiller->SetFillAmount(timerCounter);
            if (_waitTimer >= needToWaitTime) LeaveUnserved();
            break;
        }
        case State::Done:
            if (waitTimerUI && waitTimerUI->activeSelf()) waitTimerUI->SetActive(false);
            if (gc) destination = gc->customerEndPoint;
            // Done repeats every frame, so the flag limits the cross-fade to once; restarting it
            // each frame would hold the walk at its beginning.
            if (!lastAnimChanged) {
                ChangeAnimation("Standard Walk");
                lastAnimChanged = true;
            }
            ChangeAgentDestination(destination.get());
            if (transform()->parent()) transform()->SetParent(nullptr, true);  // frees the queue point
            break;
        case State::Pick:
        case State::Process: break;
    }
}

// A point without children is free, and the search from index 0 takes the free one nearest the
// till. Parenting claims it at once, so the next customer to search sees it as occupied.
void Customer::CheckLineStandPoint() {
    GameController* gc = GameController::instace;
    if (!gc) return;
    for (size_t i = 0; i < gc->onLinePoints.size(); ++i) {
        rs::GameObject* point = gc->onLinePoints[i].get();
        if (!point || point->transform()->childCount() > 0) continue;
        currentStandingIndex = static_cast<int>(i);
        transform()->SetParent(point->transform(), true);
        destination = point->transform();
        return;
    }
}

// Moves up one place at a time. A customer at index 2 takes point 1, walks there as GetOnLine,
// returns to Wait on arrival and only then tries point 0. Changing the parent also empties the old
// point, which lets the customer behind follow.
void Customer::CheckIfNextIndexEmpty() {
    GameController* gc = GameController::instace;
    if (!gc || currentStandingIndex == 0) return;
    size_t ahead = static_cast<size_t>(currentStandingIndex - 1);
    if (ahead >= gc->onLinePoints.size()) return;
    rs::GameObject* point = gc->onLinePoints[ahead].get();
    if (!point || point->transform()->childCount() > 0) return;
    currentStandingIndex -= 1;
    transform()->SetParent(point->transform(), true);
    destination = point->transform();
    state = State::GetOnLine;
    ChangeAnimation("Standard Walk");
    ChangeAgentDestination(destination.get());
}

void Customer::LeaveUnserved() {
    PlayRandom(angryEmojis);
    state = State::Done;
    unHappy = true;
}

// Update does nothing in Process, so patience stands still during a sale and the customer stays
// until it is refused or the basket's delayed call sets Done. The state check makes a late refusal
// harmless to a customer already leaving.
void Customer::Refuse() {
    if (state != State::Process) return;
    LeaveUnserved();
}

void Customer::PlayHappyEmoji() {
    PlayRandom(happyEmojis);
}

void Customer::PlayRandom(const std::vector<rs::Ref<rs::ParticleSystem>>& emotes) {
    if (rs::ParticleSystem* p = RandomOf(emotes)) {
        p->gameObject()->SetActive(true);
        p->Play();
    }
}

void Customer::StartPickingItem() {
    StartCoroutine(PicItem());
}

void Customer::StopAgent() {
    if (!agent) return;
    agent->isStopped = true;
    agent->SetVelocity({});
}
