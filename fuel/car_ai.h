#pragma once
// A fuel customer car: drives to the pump, waits with a patience bar, is filled by the player,
// then drives to the end line. A car halts while another car is inside its trigger volume.
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"

namespace rs {
class Rigidbody;
class BoxCollider;
class NavMeshAgent;
class Image;
class Collider;
}  // namespace rs

class CarAI : public rs::Component {
public:
    rs::Ref<rs::Rigidbody> childRigidbody;  // scene
    rs::Ref<rs::NavMeshAgent> agent;        // scene
    bool gasTook = false;
    bool gasWaitTimerStart = false;
    float timer = 0.0f;
    float waitTime = 45.0f;  // scene
    bool gasTaking = false;
    rs::TransformRef pumpPoint;           // scene
    rs::Ref<rs::GameObject> waitTimerUI;  // scene
    rs::Ref<rs::Image> waitTimerFiller;   // scene
    int gasAmount = 0;
    bool _unhappy = false;
    // The volume ahead of the bumper (scene). Trigger events also arrive when this car's body
    // touches another car's volume; only a car inside this one halts it.
    rs::Ref<rs::BoxCollider> sensor;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(rs::Collider* other) override;
    void OnTriggerExit(rs::Collider* other) override;

    void GoForFinishLine();
    void CheckRequiredGas();

    // Read-only views for tests and the automation protocol.
    bool waitTimeFinished() const { return waitTimeFinished_; }
    float waitTimerForUi() const { return waitTimerForUi_; }
    float timerCounter() const { return timerCounter_; }

private:
    rs::TransformRef gasStationTarget;
    rs::TransformRef finishLineTarget;
    bool waitTimeFinished_ = false;
    float waitTimerForUi_ = 45.0f;
    float timerCounter_ = 0.0f;
    bool CarInSensor() const;
};

// The exit: removes fuel cars and shop customers that reach it.
class EndLine : public rs::Component {
public:
    void OnTriggerEnter(rs::Collider* other) override;
};

// The volume around the pump: walking out of it with the nozzle hangs the nozzle back.
class PumpArea : public rs::Component {
public:
    void OnTriggerExit(rs::Collider* other) override;
};
