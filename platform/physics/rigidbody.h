#pragma once
// A rigid body: makes its object's colliders (on the object and on children without a body of
// their own) one moving thing.
//
// Dynamic (isKinematic false): the physics step moves it — gravity, drag, velocity — and
// contacts with other solid colliders stop it, rub it (friction) and let it come to rest; a body
// that has been still for half a second sleeps until something moves near it, touches it or code
// changes its velocity, isKinematic or useGravity. Contacts push and rub a body but never spin
// it: its rotation only changes through angularVelocity (or code), so a dropped box lands flat
// and stays as it was turned.
// Kinematic (isKinematic true): physics never moves it; code does (transform, a nav agent, or
// MovePosition). Dynamic bodies it runs into are pushed aside; it counts as a body for the
// event rules of physics.h.
#include "platform/math/math.h"
#include "platform/object/component.h"

namespace rs {

enum class ForceMode {
    Force,  // newtons, applied over one physics step (mass matters)
    Acceleration,  // m/s² over one step (mass ignored)
    Impulse,  // newton-seconds, at once (mass matters)
    VelocityChange  // m/s, at once (mass ignored)
};

class Rigidbody : public Component {
public:
    Vec3 velocity{};  // m/s, world space
    Vec3 angularVelocity{};  // rad/s about a world axis (its length is the speed)
    float mass = 1.0f;  // kg; only the ratio between two dynamic bodies matters in a contact
    float drag = 0.0f;  // slows the velocity by this fraction per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    Vec3 position() const;
    Quat rotation() const;
    // Kinematic: where the body is put at the next physics step (velocity is derived from the
    // move, so it pushes what it meets). Dynamic: a teleport at the next step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    // Adds to the velocity at the next step (ignored by kinematic bodies).
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const { return sleeping_; }
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool sleeping_ = false;
    float stillTime_ = 0;
    bool hasTarget_ = false, hasTargetRotation_ = false;
    Vec3 targetPosition_{};
    Quat targetRotation_{};
    Vec3 pendingVelocity_{};  // from AddForce, applied at the next step
    // What the step left behind, so changes by code are noticed.
    Vec3 leftVelocity_{}, leftAngular_{};
    bool leftKinematic_ = false, leftGravity_ = true;
    Vec3 lastPosition_{};  // kinematic: for the velocity of its move
    Vec3 moveVelocity_{};
    Vec3 impactVelocity_{};  // dynamic: the velocity of the last step before contacts stopped it
    bool hasLastPosition_ = false;
    int slot_ = -1;
    int solver_ = -1;  // index among the step's moving bodies, or -1
    bool moved_ = false;  // moved by the dynamics of the current step
};

}  // namespace rs
