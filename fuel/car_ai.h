#pragma once
// A fuel customer car: drives to the pump, waits with a patience bar, is filled by the player,
// then drives to the end line.
//
// Queueing: a car halts while a car that goes before it is inside the volume ahead of its
// bumper, and drives on once none is. Cars go in a fixed order with no ties — cars leaving
// first, then the car standing at the pump, then the cars still coming in the order they were
// created — so no two cars can each wait for the other: the first car in that order is never
// held, and the queue always moves. A car that stands in the way of the car it would wait for
// (each has the other ahead) drives on instead, so the one going first is never boxed in.
#include <cstdint>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/transform_ref.h"
#include "platform/physics/physics.h"
#include "platform/physics/shapes.h"

namespace rs {
class Rigidbody;
class BoxCollider;
class NavMeshAgent;
class Image;
class Collider;
}  // namespace rs

class CarAI final : public rs::Component {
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

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(rs::Collider* other) override;
    void OnTriggerExit(rs::Collider* other) override;

    void GoForFinishLine();
    void CheckRequiredGas();

    // True when `other` goes before this car in the queue order above.
    bool YieldsTo(const CarAI& other) const;
    // Halted for a car ahead that goes first.
    bool held() const { return held_; }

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
    unsigned long long arrival_ = 0;  // creation order, for the queue order
    bool held_ = false;
    // The volume ahead of the bumper as a shape query sees it, and what stood in it when last
    // looked at: worked out again only when the car moved, a shape field changed or something
    // near the volume did.
    struct Front {
        bool known = false;
        uint64_t matrixVersion = 0, fieldEdits = 0;
        const rs::BoxCollider* sensor = nullptr;
        rs::WorldShape shape;
        bool watched = false;
        rs::ColliderWatch watch;
        std::vector<rs::Ref<CarAI>> bodies;  // cars with a solid collider in the volume
        std::vector<rs::Collider*> meeting;  // the colliders whose boxes met its box, last looked at
        // The test of each body against this shape of the volume: a car standing in the queue
        // keeps its answer while others move about it.
        rs::OverlapMemo met;
    };
    mutable Front front_;
    // The colliders on the car's own object (its body among them), gathered again only when its
    // components change.
    mutable std::vector<rs::Ref<rs::Collider>> colliders_;
    mutable size_t componentsSeen_ = 0;
    int Rank() const;
    // The cars whose bodies are inside the volume ahead of the bumper, as a box query of it
    // against solid colliders would find them (cars on their way out included).
    const std::vector<rs::Ref<CarAI>>& BodiesAhead() const;
    bool BodyIn(const rs::WorldShape& front) const;
    const std::vector<rs::Ref<rs::Collider>>& OwnColliders() const;
    // The queue counts this car's body in another's volume: not on its way out, tagged "Car".
    bool Counts() const;
    // Another car's body is in this one's volume and the queue counts it.
    bool HasAhead(const CarAI& other) const;
    bool CarAheadGoesFirst() const;
    void RefreshHold();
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
