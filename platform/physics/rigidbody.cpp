/*
 * Stores what game code asks of a body, targets and added velocity, for PhysicsWorld's next step
 * to use; enabling and disabling the component puts the body into that world's registry and takes
 * it out.
 */
#include "platform/physics/rigidbody.h"

#include "platform/object/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace rs {

Vec3 Rigidbody::position() const { return transform()->position(); }
Quat Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::MovePosition(Vec3 p) {
    targetPosition_ = p;
    hasTarget_ = true;
}

void Rigidbody::MoveRotation(Quat q) {
    targetRotation_ = q.Normalized();
    hasTargetRotation_ = true;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    float dt = Physics::fixedDeltaTime > 0 ? Physics::fixedDeltaTime : 0.02f;
    float inv = mass > 1e-6f ? 1.0f / mass : 1.0f;
    switch (mode) {
        // Calls before a step add up: 10 N on 2 kg with a 0.02 s step adds 0.1 m/s.
        case ForceMode::Force: pendingVelocity_ += force * (inv * dt); break;
        case ForceMode::Acceleration: pendingVelocity_ += force * dt; break;
        case ForceMode::Impulse: pendingVelocity_ += force * inv; break;
        case ForceMode::VelocityChange: pendingVelocity_ += force; break;
    }
    WakeUp();
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    // The left-behind copies are cleared too, otherwise WakeSleepers would see a changed velocity
    // and wake the body again.
    velocity = angularVelocity = leftVelocity_ = leftAngular_ = {};
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    stillTime_ = 0;
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().Remove(this); }

}  // namespace rs
