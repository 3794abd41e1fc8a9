#include "demo/fuel_steps.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "demo/demo_player.h"
#include "demo/order_fuel.h"
#include "demo/scene_view.h"
#include "fuel/car_ai.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace demo {
namespace {

// Where one stands to reach both the nozzle on the pump and the filler hole of the car at it.
constexpr rs::Vec3 kServeSpot{5.4f, 0.0f, -7.9f};
constexpr float kSpotRadius = 0.45f;
// The pump stands on an island a player does not climb: from the house side one goes round
// its east end.
constexpr float kIslandSouthZ = -7.45f, kIslandEastX = 7.6f;
constexpr rs::Vec3 kRoundNorth{7.9f, 0.0f, -5.3f}, kRoundSouth{7.9f, 0.0f, -8.1f};
// Where the cars come from, to look at while waiting.
constexpr rs::Vec3 kLookOut{-6.0f, 1.2f, -9.2f};

// The car controller of a car object: looked for once and kept while both live (a controller
// added later comes after it, so it stays the object's first).
CarAI* ControllerOf(rs::GameObject* g) {
    struct Known {
        rs::Ref<rs::GameObject> object;
        rs::Ref<CarAI> car;
    };
    static std::vector<Known> known;
    for (Known& k : known)
        if (k.object.get() == g) {
            if (CarAI* car = k.car.get()) return car;
            CarAI* car = g->GetComponent<CarAI>();
            k.car = car;
            return car;
        }
    std::erase_if(known, [](const Known& k) { return !k.object; });
    CarAI* car = g->GetComponent<CarAI>();
    known.push_back({g, car});
    return car;
}

// The cars in the station this frame.
const std::vector<CarAI*>& Cars() {
    static const std::string kTag = "Car";
    static long long frame = -1;
    static std::vector<CarAI*> cars;
    // A reset of the loop starts the frame count again: a new game must not read the last
    // game's list for a frame of the same number.
    static const bool forgets = [] {
        rs::Loop::AddResetHook([] { frame = -1; cars.clear(); });
        return true;
    }();
    (void)forgets;
    if (frame != rs::Time::frameCount) {
        frame = rs::Time::frameCount;
        cars.clear();
        // As FindGameObjectsWithTag, without making its list.
        for (rs::GameObject* g : rs::World::Get().Tagged(kTag))
            if (g->alive() && !g->destroying() && g->activeInHierarchy())
                if (CarAI* car = ControllerOf(g)) cars.push_back(car);
    }
    return cars;
}

// The middle of what one sees of an object: its collider, else where it stands.
rs::Vec3 CentreOf(rs::GameObject* g) {
    if (auto* c = g->GetComponent<rs::Collider>()) return c->bounds().center();
    return g->transform()->position();
}

rs::GameObject* ChildNamed(rs::GameObject* g, const std::string& name) {
    for (rs::Transform* t : g->transform()->children()) {
        if (t->gameObject()->name == name) return t->gameObject();
        if (rs::GameObject* deeper = ChildNamed(t->gameObject(), name)) return deeper;
    }
    return nullptr;
}

// The car standing at the pump with its patience bar shown, or null.
CarAI* CarWaitingAtPump() {
    for (CarAI* car : Cars())
        if (!car->_unhappy && !car->gasTook && car->waitTimerUI && car->waitTimerUI->activeSelf()) return car;
    return nullptr;
}

bool NozzleInHand() {
    return GameController::instace && GameController::instace->pumpInHand;
}
bool NozzleInCar() {
    return GameController::instace && GameController::instace->pumpInCar;
}

// Walks to the serve spot, round the pump island when coming from the house; true once there.
bool GoToServeSpot(DemoPlayer& p) {
    rs::Vec3 at = p.feet();
    if (at.z > kIslandSouthZ && Distance(at, kServeSpot) > kSpotRadius) {
        if (at.x < kIslandEastX) {
            p.WalkTo(kRoundNorth, 0.35f);
        } else {
            p.WalkTo(kRoundSouth, 0.35f);
        }
        return false;
    }
    return p.WalkTo(kServeSpot, kSpotRadius);
}

// Aims at `target` from the serve spot and taps the use key once the use button shows.
void AimAndUse(DemoPlayer& p, rs::GameObject* target) {
    if (!GoToServeSpot(p) || !target) return;
    bool resting = p.LookAt(CentreOf(target));
    if (resting && !p.tapping() && Shown("UseButton")) p.TapUse();
}

// The picture quality asked for at the first start: the finest, then DONE.
class ChooseQuality : public Step {
public:
    const char* name() const override { return "choosing the picture quality"; }
    bool Wants(DemoPlayer&) override { return Shown("QualityPanel"); }
    void Act(DemoPlayer&) override { Press(Shown("QualityDoneButton") ? "QualityDoneButton" : "QualityButton2"); }
};

class DismissNotEnoughFuel : public Step {
public:
    const char* name() const override { return "closing the notice"; }
    bool Wants(DemoPlayer&) override { return Shown("NotHaveEnoughGasPanel"); }
    void Act(DemoPlayer&) override { Press("NotEnoughGasOkButton"); }
};

// Holds the fill button as many seconds as the car ordered litres: an exact filling.
class HoldFillButton : public Step {
public:
    const char* name() const override { return "filling a car"; }
    bool Wants(DemoPlayer&) override { return Shown("GasCanvas") || pressed_; }
    void Act(DemoPlayer& p) override {
        rs::GameObject* button = Named("FullButton");
        GameController* gc = GameController::instace;
        if (!button || !gc) return;
        if (!pressed_) {
            litres_ = LabelNumber("OrderedFuelText", 0);
            if (litres_ <= 0 || !rs::Ui::Press(button)) return;
            pressed_ = true;
            moneyBefore_ = gc->doller;
            heldFrames_ = 0;
            frames_ = std::lround(litres_ / std::max(rs::Time::deltaTime, 1e-4f));
            return;
        }
        if (++heldFrames_ < frames_) return;
        rs::Ui::Release(button);
        pressed_ = false;
        int paid = gc->doller - moneyBefore_;
        bool exact = paid == 4 * litres_;
        p.counts.carsServed++;
        if (exact) p.counts.exactFillings++;
        char line[200];
        std::snprintf(line, sizeof line, "car %d served: %d L, paid %d%s, money %d, RP %d, level %d",
                      p.counts.carsServed, litres_, paid, exact ? " (exact)" : "", gc->doller, gc->rp, gc->level);
        p.Report(line);
    }
    void Leave(DemoPlayer&) override {
        if (!pressed_) return;
        if (rs::GameObject* button = Named("FullButton")) rs::Ui::Release(button);
        pressed_ = false;
    }

private:
    bool pressed_ = false;
    int litres_ = 0;
    int moneyBefore_ = 0;
    long heldFrames_ = 0, frames_ = 0;
};

class PutNozzleIntoCar : public Step {
public:
    const char* name() const override { return "putting the nozzle into a car"; }
    bool Wants(DemoPlayer&) override { return NozzleInHand() && !NozzleInCar() && CarWaitingAtPump(); }
    void Act(DemoPlayer& p) override {
        CarAI* car = CarWaitingAtPump();
        AimAndUse(p, car ? ChildNamed(car->gameObject(), "FillerHole") : nullptr);
    }
};

class TakeNozzle : public Step {
public:
    const char* name() const override { return "taking the nozzle"; }
    bool Wants(DemoPlayer&) override { return !NozzleInHand() && CarWaitingAtPump(); }
    void Act(DemoPlayer& p) override { AimAndUse(p, Named("Nozzle")); }
};

class WaitByThePump : public Step {
public:
    const char* name() const override { return "waiting by the pump"; }
    bool Wants(DemoPlayer&) override { return true; }
    void Act(DemoPlayer& p) override {
        if (GoToServeSpot(p)) p.LookAt(kLookOut);
    }
};

// Counts the cars that come to the pump and the ones that leave unserved, and writes the
// status line.
class CarWatch {
public:
    explicit CarWatch(double every) : every_(every), next_(every) {}
    void operator()(DemoPlayer& p) {
        for (CarAI* car : Cars()) {
            auto found = seen_.find(car);
            if (found == seen_.end() || !found->second.ref) found = seen_.insert_or_assign(car, Seen{car}).first;
            Seen& s = found->second;
            if (!s.arrived && car->gasWaitTimerStart) {
                s.arrived = true;
                p.counts.carsArrived++;
            }
            if (!s.leftUnserved && car->_unhappy && !car->gasTook) {
                s.leftUnserved = true;
                p.counts.carsUnserved++;
                std::string why = std::string("gave up waiting at the pump while the demo was ") +
                                  (p.current() ? p.current()->name() : "idle");
                if (GameController* gc = GameController::instace;
                    gc && gc->currentReservedGas < std::abs(car->gasAmount))
                    why += " (the reserve held less than its order)";
                p.counts.unservedWhy.push_back(why);
                p.Report("car left unserved: " + why);
            }
        }
        // Forget cars that are gone.
        std::erase_if(seen_, [](const auto& entry) { return !entry.second.ref; });
        if (every_ > 0 && rs::Time::timeExact + 1e-9 >= next_) {
            next_ += every_;
            GameController* gc = GameController::instace;
            char line[240];
            std::snprintf(
                line, sizeof line,
                "status: time %.0f s, served %d, exact %d, arrived %d, unserved %d, money %d, RP %d, level %d, "
                "cars %d",
                rs::Time::timeExact, p.counts.carsServed, p.counts.exactFillings, p.counts.carsArrived,
                p.counts.carsUnserved, gc ? gc->doller : 0, gc ? gc->rp : 0, gc ? gc->level : 0,
                gc ? gc->_currentCarCount : 0);
            p.Report(line);
        }
    }

private:
    struct Seen {
        rs::Ref<CarAI> ref;
        bool arrived = false;
        bool leftUnserved = false;
    };
    double every_, next_;
    std::map<CarAI*, Seen> seen_;
};

}  // namespace

void AddFuelSteps(DemoPlayer& player, double statusEvery) {
    player.steps.push_back(std::make_unique<ChooseQuality>());
    player.steps.push_back(std::make_unique<DismissNotEnoughFuel>());
    player.steps.push_back(std::make_unique<HoldFillButton>());
    player.steps.push_back(MakeOrderFuel());
    player.steps.push_back(std::make_unique<PutNozzleIntoCar>());
    player.steps.push_back(std::make_unique<TakeNozzle>());
    player.steps.push_back(std::make_unique<WaitByThePump>());
    player.watchers.push_back(CarWatch(statusEvery));
}

}  // namespace demo
