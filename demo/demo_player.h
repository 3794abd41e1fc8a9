#pragma once
// The demo player: a built-in player that plays the station by itself. It decides from what a
// person playing sees (where things stand, which panels and labels are on screen, whether the
// nozzle is in hand) and acts only through the inputs a person has: turning the view with the
// mouse, walking with W A S D, the use key F and presses on the on-screen buttons. It never
// sets the game's state.
//
// What it does is a list of small steps, asked in order every frame; the first step that has
// something to do acts. A new kind of play (ordering fuel on the computer, serving a shop
// customer) is a new step put in the list where it belongs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace rs {
class FirstPersonController;
}

namespace demo {

class DemoPlayer;

// One behaviour of the demo player.
class Step {
public:
    virtual ~Step() = default;
    virtual const char* name() const = 0;
    // True when the step has something to do in this frame.
    virtual bool Wants(DemoPlayer& player) = 0;
    // Does one frame of it. A step that acts keeps the player until another step comes first
    // in the list or it no longer wants to.
    virtual void Act(DemoPlayer& player) = 0;
    // The player went on to another step (let go of what it holds).
    virtual void Leave(DemoPlayer& /*player*/) {}
};

// What the demo has done, for its report and the soak.
struct DemoCounts {
    int carsServed = 0;
    int exactFillings = 0;
    int carsArrived = 0;   // cars that came to stand at the pump
    int carsUnserved = 0;  // cars that gave up waiting
    int fuelOrders = 0;
    std::vector<std::string> unservedWhy;  // one line each
};

class DemoPlayer : public rs::Component {
public:
    std::vector<std::unique_ptr<Step>> steps;
    // Called every frame after the step, whatever it is: they keep the counts and the status
    // line; they only look.
    std::vector<std::function<void(DemoPlayer&)>> watchers;
    // Receives one line per served car (and per car that left unserved) and the status lines.
    std::function<void(const std::string&)> report;
    DemoCounts counts;

    // ---- what a step may do (inputs only)
    // Turns the view toward `point` at a person's speed; true once the view rests on it.
    bool LookAt(rs::Vec3 point);
    // Walks toward `where` (feet, on the ground); true once within `within` metres. Turns first,
    // side-steps when it walks into something.
    bool WalkTo(rs::Vec3 where, float within);
    // Lets go of the walking keys.
    void StandStill();
    // Taps the use key F: down in the next frame, up in the one after. False while a tap is
    // still under way.
    bool TapUse();
    bool tapping() const { return tapFrames_ > 0; }
    // The player's body, its eye, and its walking controller.
    rs::Vec3 feet() const;
    rs::Vec3 eye() const;
    rs::FirstPersonController* walker() const;
    // The step acting now (null when none), for reports.
    const Step* current() const { return current_; }

    void Report(const std::string& line);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetKey(int code, bool down);
    void Turn(float yawDegrees, float pitchDegrees);
    Step* current_ = nullptr;
    int tapFrames_ = 0;
    bool keys_[4] = {};  // W A S D as held
    bool looking_ = false;
    rs::Vec3 progressFrom_{};
    double progressAt_ = 0.0;
    double sideStepUntil_ = 0.0;
    mutable rs::Ref<rs::FirstPersonController> walker_;  // found by walker()
};

}  // namespace demo
