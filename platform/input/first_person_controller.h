#pragma once
// The first-person walking controller on the player's body. The body turns about world up
// (yaw); a child camera object tilts up and down (pitch, clamped to ±pitchLimit). The body is a
// capsule standing on its transform's position (the feet): it walks on the ground with
// gravity, slides along walls and never passes through them, and jumps; Physics::MoveCapsule
// moves it (stepOffset is handed on for low ledges). Walking comes from Input::GetMoveAxis() (walking stick, W A S D, the pad's left stick); looking from the
// look areas' drags, from the mouse while the right button is held or the cursor is
// captured, and from the pad's right stick; jumping from the Space key (the jump button's virtual key) or the pad's Y.
//
// The game's switches: the component's enabled flag; `cameraLock` — while set it does nothing
// at all (no turning, no moving, no falling); `movementLock` — while set the player does not
// walk or jump but the view still turns (a fall already under way still ends on the ground). When the controller is switched on again or
// cameraLock clears, it takes the view back from where the body and camera now point.
#include <functional>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"
#include "platform/physics/physics.h"

namespace rs {

class FirstPersonController : public Component {
public:
    bool cameraLock = false;
    bool movementLock = false;

    // The camera object that tilts; found among the children (the first with a Camera, else
    // the first child) when not set.
    TransformRef cameraTransform;

    float walkSpeed = 3.5f;         // metres per second
    float jumpSpeed = 4.0f;         // upward speed at take-off, metres per second
    float gravity = 15.0f;          // metres per second squared, downward
    float height = 1.8f;            // capsule, feet to top
    float radius = 0.3f;
    float stepOffset = 0.3f;        // ledges up to this height are walked onto
    float slopeLimit = 50.0f;       // degrees; steeper surfaces are walls
    int collisionMask = ~(1 << 2);  // layers that block the body (triggers never do)
    // Degrees per pixel of a look-area drag on a 1080-pixel-high screen (scaled to the
    // screen's height, so a drag over the same share of the screen turns as far everywhere).
    float touchLookSensitivity = 0.15f;
    // Degrees per pixel of mouse motion: a sweep of 1,000 pixels is a half turn, so turning
    // round is one movement of the hand.
    float mouseLookSensitivity = 0.18f;
    // Degrees per second at the right stick's full tilt (Gamepad::RightStick: after its dead
    // zone and curve).
    float padLookSpeed = 150.0f;
    // Up looks down and down looks up, for every device.
    bool invertLook = false;
    float pitchLimit = 80.0f;
    float footstepDistance = 1.6f;  // metres walked on the ground between two footsteps
    // Called at every footstep.
    std::function<void()> onFootstep;

    // The last frame in which some walker had its camera locked (someone else holds the view:
    // the till): the pad's left stick then moves a pointer instead.
    static inline long long lockedFrame = -1;
    // The last frame any walker ran at all.
    static inline long long seenFrame = -1;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    bool isGrounded() const { return grounded_; }
    Vec3 velocity() const { return velocity_; }

    // Turns the body to `yaw` and the camera to `pitch` (degrees; pitch clamped, positive looks
    // down), whatever the locks.
    void SetLookAngles(float yaw, float pitch);
    // Turns so the camera looks at `point` (pitch clamped).
    void LookAt(Vec3 point);
    // Puts the feet at `position` and stops any fall (the view is kept).
    void Teleport(Vec3 position);
    // Re-reads yaw and pitch from the transforms after someone else moved or turned the body.
    void SyncToTransform();

    // Without a collider of its own the body gets a CapsuleCollider of its size in Start, so
    // trigger volumes notice the player.
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    Transform* CameraTransform();
    void Look();
    void Walk(float dt);
    void ApplyLook();
    void TakeBackView();

    float yaw_ = 0, pitch_ = 0;
    float verticalSpeed_ = 0;
    Vec3 velocity_{};
    bool grounded_ = false;
    bool wasCameraLocked_ = false;
    bool haveRestPose_ = false;
    Vec3 cameraRestPosition_{};
    float stepDistance_ = 0;
    // Standing still on the ground, the walker makes the same move every frame and it comes
    // out where it went in: while that move (from the same place, with the same settings) and
    // everything near it are as they were, the move is not made again.
    struct RestKey {
        Vec3 feet, delta;
        float radius, height, slopeLimit, stepOffset;
        int mask;
        bool Same(const RestKey& o) const;  // bit for bit
    };
    bool resting_ = false;
    RestKey rest_{};
    ColliderWatch restWatch_;
};

}  // namespace rs
