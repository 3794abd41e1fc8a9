#include "platform/input/first_person_controller.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

#include "platform/input/gamepad.h"
#include "platform/input/input.h"
#include "platform/input/touch_controls.h"
#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/object/camera.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace rs {
namespace {
// Touch sensitivity is tuned on a screen this many pixels high.
constexpr float kReferenceHeight = 1080.0f;
// Keeps the capsule pressed onto the ground while standing, so walking down a slope or off a
// tiny ledge does not turn into a fall.
constexpr float kStickToGroundSpeed = 1.0f;

bool SameBits(Vec3 a, Vec3 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

}  // namespace

bool FirstPersonController::RestKey::Same(const RestKey& o) const {
    auto f = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
    return SameBits(feet, o.feet) && SameBits(delta, o.delta) && f(radius, o.radius) && f(height, o.height) &&
           f(slopeLimit, o.slopeLimit) && f(stepOffset, o.stepOffset) && mask == o.mask;
}

namespace {

float YawOf(Vec3 forward) { return std::atan2(forward.x, forward.z) * kRad2Deg; }
// Positive looks down, as a rotation about the local X axis does.
float PitchOf(Vec3 forward) {
    float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    return std::atan2(-forward.y, flat) * kRad2Deg;
}
}  // namespace

Transform* FirstPersonController::CameraTransform() {
    if (Transform* t = cameraTransform.get()) return t;
    Transform* body = transform();
    for (Transform* child : body->children())
        if (child->gameObject()->GetComponentInChildren<Camera>(true)) {
            cameraTransform = child;
            return child;
        }
    if (body->childCount() > 0) {
        cameraTransform = body->GetChild(0);
        return body->GetChild(0);
    }
    return nullptr;
}

void FirstPersonController::OnEnable() {
    Input::Install();
    SyncToTransform();
}

void FirstPersonController::Start() {
    if (!GetComponent<Collider>()) {
        auto* capsule = gameObject()->AddComponent<CapsuleCollider>();
        capsule->radius = radius;
        capsule->height = height;
        capsule->center = {0, height * 0.5f, 0};
    }
    if (Transform* cam = CameraTransform()) {
        cameraRestPosition_ = cam->localPosition();
        haveRestPose_ = true;
    }
    SyncToTransform();
}

void FirstPersonController::SyncToTransform() {
    yaw_ = YawOf(transform()->forward());
    if (Transform* cam = CameraTransform())
        pitch_ = std::clamp(PitchOf(cam->localRotation() * Vec3::Forward()), -pitchLimit, pitchLimit);
    verticalSpeed_ = 0;
    velocity_ = {};
}

void FirstPersonController::SetLookAngles(float yaw, float pitch) {
    yaw_ = WrapAngle(yaw);
    pitch_ = std::clamp(WrapAngle(pitch), -pitchLimit, pitchLimit);
    ApplyLook();
}

void FirstPersonController::LookAt(Vec3 point) {
    // Twice: turning the body moves a camera that sits off its axis.
    for (int i = 0; i < 2; ++i) {
        Transform* cam = CameraTransform();
        Vec3 eye = cam ? cam->position() : transform()->position() + Vec3{0, height * 0.9f, 0};
        Vec3 d = point - eye;
        if (d.SqrLength() < 1e-10f) return;
        SetLookAngles(YawOf(d), PitchOf(d));
    }
}

void FirstPersonController::Teleport(Vec3 position) {
    transform()->SetPosition(position);
    verticalSpeed_ = 0;
    velocity_ = {};
    grounded_ = false;
    stepDistance_ = 0;
}

void FirstPersonController::Update() {
    float dt = Time::deltaTime;
    seenFrame = Time::frameCount;
    if (cameraLock) {
        lockedFrame = Time::frameCount;
        wasCameraLocked_ = true;
        return;
    }
    if (wasCameraLocked_) {
        wasCameraLocked_ = false;
        TakeBackView();
    }
    if (dt <= 0.0f) return;  // paused: neither turn behind a pause screen nor walk
    Look();
    Walk(dt);
}

void FirstPersonController::TakeBackView() {
    // Someone else posed the body and camera while the lock was on (the till view): go on
    // from the direction they left, with the camera back at the head.
    if (Transform* cam = CameraTransform(); cam && haveRestPose_) cam->SetLocalPosition(cameraRestPosition_);
    SyncToTransform();
    ApplyLook();
}

void FirstPersonController::Look() {
    float screenScale = kReferenceHeight / static_cast<float>(std::max(1, ScreenSize::height));
    Vec2 d = LookArea::TotalDelta() * (touchLookSensitivity * screenScale);
    if (Input::cursorLocked || Input::GetMouseButton(1)) d += Input::mouseDelta * mouseLookSensitivity;
    d += Gamepad::RightStick() * (padLookSpeed * Time::deltaTime);
    if (invertLook) d.y = -d.y;
    // Dragging right turns right; dragging up looks up.
    yaw_ = WrapAngle(yaw_ + d.x);
    pitch_ = std::clamp(pitch_ - d.y, -pitchLimit, pitchLimit);
    ApplyLook();
}

void FirstPersonController::ApplyLook() {
    transform()->SetRotation(Quat::Euler(0, yaw_, 0));
    if (Transform* cam = CameraTransform(); cam && cam != transform()) cam->SetLocalRotation(Quat::Euler(pitch_, 0, 0));
}

void FirstPersonController::Walk(float dt) {
    Vec2 axis = movementLock ? Vec2{} : Input::GetMoveAxis();
    Quat body = Quat::Euler(0, yaw_, 0);
    Vec3 walk = (body * Vec3::Right() * axis.x + body * Vec3::Forward() * axis.y) * walkSpeed;

    if (grounded_) {
        bool jump = !movementLock && (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::PadY));
        verticalSpeed_ = jump ? jumpSpeed : -kStickToGroundSpeed;
    } else {
        verticalSpeed_ -= gravity * dt;
    }
    // Locked and standing: nothing at all moves, not even by the skin of the ground contact.
    if (movementLock && grounded_) {
        velocity_ = {};
        return;
    }

    CapsuleMoveSettings s;
    s.radius = radius;
    s.height = height;
    s.slopeLimit = slopeLimit;
    s.stepOffset = stepOffset;
    s.layerMask = collisionMask;
    s.ignore = gameObject();
    Vec3 centerOffset{0, height * 0.5f, 0};
    Vec3 feet = transform()->position();
    const Vec3 delta = walk * dt + Vec3{0, verticalSpeed_ * dt, 0};
    // Standing where the last standing move left it, with nothing near changed: that move would
    // come out the same again (it is a fixed point), so it is not made.
    const bool standing = grounded_ && walk == Vec3{};
    const RestKey key{feet, delta, radius, height, slopeLimit, stepOffset, collisionMask};
    const Bounds near = Bounds::Around(feet - Vec3{radius, 0, radius}, feet + Vec3{radius, height, radius})
                            .Expanded(std::fabs(radius) + std::max(0.0f, stepOffset) + 0.5f);
    if (standing && resting_ && key.Same(rest_) && restWatch_.Unchanged(near)) {
        velocity_ = {};
        verticalSpeed_ = 0;
        return;
    }
    CapsuleMoveResult r = Physics::MoveCapsule(feet + centerOffset, delta, s);
    Vec3 now = r.position - centerOffset;
    transform()->SetPosition(now);
    // A standing move that left the feet exactly where they were is a place of rest.
    resting_ = standing && r.grounded && !r.hitCeiling && SameBits(transform()->position(), feet);
    if (resting_) {
        rest_ = key;
        restWatch_.Unchanged(near);  // what stands around it now
    } else {
        restWatch_.Forget();
    }

    if (r.hitCeiling && verticalSpeed_ > 0) verticalSpeed_ = 0;
    grounded_ = r.grounded && verticalSpeed_ <= 0;
    if (grounded_) verticalSpeed_ = 0;
    velocity_ = (now - feet) / dt;

    if (grounded_) {
        Vec3 moved = now - feet;
        stepDistance_ += std::sqrt(moved.x * moved.x + moved.z * moved.z);
        while (footstepDistance > 0 && stepDistance_ >= footstepDistance) {
            stepDistance_ -= footstepDistance;
            if (onFootstep) onFootstep();
        }
    }
}

}  // namespace rs
