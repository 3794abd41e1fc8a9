#include "fuel/car_ai.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/game_controller.h"
#include "platform/loop/time.h"
#include "platform/math/random.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shapes.h"
#include "platform/ui/image.h"
#include "scenes/sound_manager.h"

namespace {
unsigned long long g_arrivals = 0;
// Every car in the world, for the look ahead of the bumper: a car only ever waits for another
// car, so it tests those few bodies rather than gathering every collider near its volume.
std::vector<CarAI*> g_cars;
}  // namespace

void CarAI::Awake() {
    g_cars.push_back(this);
}

void CarAI::OnDestroy() {
    std::erase(g_cars, this);
}

void CarAI::Start() {
    arrival_ = ++g_arrivals;
    gasAmount = rs::Random::Range(-18, -28);
    if (rs::GameObject* g = rs::FindWithTag("GasPoint")) gasStationTarget = g->transform();
    if (rs::GameObject* g = rs::FindWithTag("EndLinePoint")) finishLineTarget = g->transform();
}

void CarAI::CheckRequiredGas() {
    gasAmount = rs::Random::Range(-18, -28);
}

void CarAI::Update() {
    rs::NavMeshAgent* a = agent.get();
    if (!a) return;
    // Every frame, not only on trigger events: the order changes without one when a car ahead
    // gives up or reaches the pump, and a removed car sends none.
    RefreshHold();
    if (!gasTook && gasStationTarget && !gasWaitTimerStart && !waitTimeFinished_ && !gasTaking) {
        a->SetDestination(gasStationTarget->position());
        if (a->pathPending()) return;
        if (!a->RemainingWithin(a->stoppingDistance)) return;
        if (a->hasPath() && a->velocity().SqrLength() != 0.0f) return;
        transform()->SetEulerAngles({0, 87, 0});
        if (childRigidbody) childRigidbody->velocity = rs::Vec3::Zero();
        a->SetDestination(transform()->position());
        a->SetVelocity(rs::Vec3::Zero());
        a->isStopped = true;
        gasWaitTimerStart = true;
    } else if (!gasTook && gasWaitTimerStart && !gasTaking && !_unhappy) {
        if (waitTimerUI) waitTimerUI->SetActive(true);
        waitTimerForUi_ -= rs::Time::deltaTime;
        timer += rs::Time::deltaTime;
        timerCounter_ = waitTime != 0.0f ? waitTimerForUi_ / waitTime : 0.0f;
        if (waitTimerFiller) waitTimerFiller->SetFillAmount(timerCounter_);
        if (timer >= 40.0f && timer < 42.0f) PlaySound("horn");
        if (timer >= waitTime) {
            GoForFinishLine();
            gasWaitTimerStart = false;
            waitTimeFinished_ = true;
            _unhappy = true;
        }
    } else if (gasTook && finishLineTarget && !gasWaitTimerStart) {
        GoForFinishLine();
    }
}

void CarAI::GoForFinishLine() {
    if (waitTimerUI && waitTimerUI->activeSelf()) waitTimerUI->SetActive(false);
    rs::NavMeshAgent* a = agent.get();
    if (!a || !finishLineTarget) return;
    a->isStopped = false;
    a->SetDestination(finishLineTarget->position());
}

int CarAI::Rank() const {
    if (gasTook || _unhappy) return 0;                    // leaving
    if (gasWaitTimerStart || gasTaking) return 1;         // standing at the pump
    return 2;                                             // still coming
}

bool CarAI::YieldsTo(const CarAI& other) const {
    if (&other == this) return false;
    int mine = Rank(), theirs = other.Rank();
    if (mine != theirs) return theirs < mine;
    return other.arrival_ < arrival_;
}

const std::vector<rs::Ref<CarAI>>& CarAI::BodiesAhead() const {
    Front& f = front_;
    const rs::BoxCollider* box = sensor.get();
    if (!box) {
        f = {};
        return f.bodies;
    }
    const rs::Transform* t = transform();
    t->localToWorldMatrix();  // its version then names the matrix
    if (!f.known || f.sensor != box || f.matrixVersion != t->matrixVersion() || f.fieldEdits != rs::shapeFieldEdits) {
        rs::Vec3 half = rs::Scale(box->size, t->lossyScale()) * 0.5f;
        f.shape = rs::Physics::QueryBox(t->TransformPoint(box->center), half, t->rotation());
        f.sensor = box;
        f.matrixVersion = t->matrixVersion();
        f.fieldEdits = rs::shapeFieldEdits;
        f.known = true;
        f.watched = false;
        f.met.Forget();
    }
    // Nothing near the volume changed: the same bodies are in it. (Either way the watch now
    // holds what stands there.)
    bool looked = false;
    bool same = f.watch.Unchanged(f.shape.bounds, f.meeting, &looked);
    if (f.watched && same) return f.bodies;
    f.bodies.clear();
    if (looked) {
        // A body in the volume has its box in the volume's box: of all the cars, only those with a
        // collider the watch found there need the test.
        static std::vector<const CarAI*> found;
        found.clear();
        for (rs::Collider* c : f.meeting) {
            if (c->isTrigger) continue;
            auto at = std::find_if(g_cars.begin(), g_cars.end(),
                                   [&](const CarAI* car) { return car->gameObject() == c->gameObject(); });
            if (at == g_cars.end() || *at == this || std::find(found.begin(), found.end(), *at) != found.end()) continue;
            const auto& own = (*at)->OwnColliders();
            if (std::none_of(own.begin(), own.end(), [&](const rs::Ref<rs::Collider>& r) { return r.get() == c; })) continue;
            if (f.met.Overlaps(f.shape, c, rs::Physics::AllLayers, rs::QueryTriggerInteraction::Ignore))
                found.push_back(*at);
        }
        // In the order of the cars, as a test of every car would list them.
        for (CarAI* other : g_cars)
            if (std::find(found.begin(), found.end(), other) != found.end()) f.bodies.emplace_back(other);
    } else {
        for (CarAI* other : g_cars)
            if (other != this && other->BodyIn(f.shape)) f.bodies.emplace_back(other);
    }
    f.watched = true;
    return f.bodies;
}

const std::vector<rs::Ref<rs::Collider>>& CarAI::OwnColliders() const {
    rs::GameObject* g = gameObject();
    if (componentsSeen_ != g->components().size()) {
        colliders_.clear();
        for (auto& c : g->components())
            if (auto* col = dynamic_cast<rs::Collider*>(c.get())) colliders_.emplace_back(col);
        componentsSeen_ = g->components().size();
    }
    return colliders_;
}

bool CarAI::BodyIn(const rs::WorldShape& front) const {
    for (const auto& c : OwnColliders())
        if (rs::Physics::Overlaps(front, c.get(), rs::Physics::AllLayers, rs::QueryTriggerInteraction::Ignore))
            return true;
    return false;
}

bool CarAI::Counts() const {
    rs::GameObject* g = gameObject();
    // A car's colliders all sit on its own object, the one tagged "Car"; one on its way out no
    // longer counts.
    return !g->destroying() && std::string_view(g->tag.str()) == "Car";
}

bool CarAI::HasAhead(const CarAI& other) const {
    if (&other == this || !other.Counts()) return false;
    for (const auto& r : BodiesAhead())
        if (r.get() == &other) return true;
    return false;
}

bool CarAI::CarAheadGoesFirst() const {
    for (const auto& r : BodiesAhead()) {
        const CarAI* other = r.get();
        if (!other || !YieldsTo(*other) || !other->Counts()) continue;
        // Standing in the way of the car it waits for would hold both for good: a car that the
        // one going first has ahead of it clears the way instead.
        if (other->HasAhead(*this)) continue;
        return true;
    }
    return false;
}

void CarAI::RefreshHold() {
    rs::NavMeshAgent* a = agent.get();
    if (!a) return;
    // The car at the pump stands there on its own account; a served car is never held (it
    // drives on to the exit every frame).
    if (gasTook || gasWaitTimerStart || gasTaking) {
        held_ = false;
        return;
    }
    bool hold = CarAheadGoesFirst();
    if (hold == held_) return;
    held_ = hold;
    a->isStopped = hold;
    // A car that gave up while held goes on to the exit: left standing, it would block the road.
    if (!hold && _unhappy) GoForFinishLine();
}

void CarAI::OnTriggerEnter(rs::Collider* other) {
    if (other && other->gameObject()->tag == "Car") RefreshHold();
}

void CarAI::OnTriggerExit(rs::Collider* other) {
    if (other && other->gameObject()->tag == "Car") RefreshHold();
}

void EndLine::OnTriggerEnter(rs::Collider* other) {
    if (!other) return;
    GameController* gc = GameController::instace;
    rs::GameObject* g = other->gameObject();
    // A car has more than one collider; count it once.
    if (g->destroying()) return;
    if (g->tag == "Car") {
        if (gc) --gc->_currentCarCount;
        rs::Destroy(g);
    } else if (g->tag == "cus") {
        if (gc) --gc->_currentCustomerCount;
        rs::Destroy(g);
    }
}

void PumpArea::OnTriggerExit(rs::Collider* other) {
    GameController* gc = GameController::instace;
    if (!other || !gc) return;
    if (gc->pumpInHand && other->gameObject()->tag == "Player") gc->ReleasePipe();
}
