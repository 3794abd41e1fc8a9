#include "demo/demo_player.h"

#include <algorithm>
#include <cmath>

#include "platform/input/first_person_controller.h"
#include "platform/input/input.h"
#include "platform/loop/time.h"
#include "platform/object/game_object.h"

namespace demo {
namespace {

constexpr int kUseKey = 102;  // F, the use key
constexpr int kWalkKeys[4] = {'w', 'a', 's', 'd'};
constexpr int kLookButton = 1;         // the right mouse button turns the view
constexpr float kTurnSpeed = 300.0f;   // degrees per second, a quick hand
constexpr float kRestDegrees = 0.25f;  // the view rests on a point this close

float YawTo(rs::Vec3 d) {
    return std::atan2(d.x, d.z) * rs::kRad2Deg;
}
float PitchTo(rs::Vec3 d) {
    return std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * rs::kRad2Deg;
}

}  // namespace

rs::FirstPersonController* DemoPlayer::walker() const {
    // Kept while it lives: one added later comes after it, so it stays the object's first.
    if (rs::FirstPersonController* w = walker_.get()) return w;
    rs::FirstPersonController* w = gameObject()->GetComponent<rs::FirstPersonController>();
    walker_ = w;
    return w;
}

rs::Vec3 DemoPlayer::feet() const {
    return transform()->position();
}

rs::Vec3 DemoPlayer::eye() const {
    rs::FirstPersonController* w = walker();
    if (w && w->cameraTransform) return w->cameraTransform->position();
    return feet() + rs::Vec3{0, 1.6f, 0};
}

void DemoPlayer::SetKey(int code, bool down) {
    rs::Input::FeedKey(code, down, rs::KeySource::Script);
}

void DemoPlayer::Turn(float yawDegrees, float pitchDegrees) {
    rs::FirstPersonController* w = walker();
    if (!w || w->mouseLookSensitivity <= 0.0f) return;
    if (!looking_) {
        rs::Input::FeedMouseButton(kLookButton, true);
        looking_ = true;
    }
    // Mouse motion in pixels: right turns right, up looks up.
    rs::Input::FeedMouseMotion(yawDegrees / w->mouseLookSensitivity, -pitchDegrees / w->mouseLookSensitivity);
}

bool DemoPlayer::LookAt(rs::Vec3 point) {
    rs::FirstPersonController* w = walker();
    if (!w) return false;
    rs::Vec3 d = point - eye();
    if (d.SqrLength() < 1e-6f) return true;
    float dyaw = rs::WrapAngle(YawTo(d) - w->yaw());
    float dpitch = std::clamp(PitchTo(d), -w->pitchLimit, w->pitchLimit) - w->pitch();
    if (std::fabs(dyaw) <= kRestDegrees && std::fabs(dpitch) <= kRestDegrees) return true;
    float most = kTurnSpeed * std::max(rs::Time::deltaTime, 1e-3f);
    Turn(std::clamp(dyaw, -most, most), std::clamp(dpitch, -most, most));
    return false;
}

void DemoPlayer::StandStill() {
    for (int i = 0; i < 4; ++i)
        if (keys_[i]) {
            SetKey(kWalkKeys[i], false);
            keys_[i] = false;
        }
}

bool DemoPlayer::WalkTo(rs::Vec3 where, float within) {
    rs::Vec3 d = where - feet();
    d.y = 0;
    double now = rs::Time::timeExact;
    if (d.Length() <= within) {
        StandStill();
        progressAt_ = now;
        return true;
    }
    rs::FirstPersonController* w = walker();
    if (!w) return false;
    // Looks a little down the way it goes, as one does walking.
    float dyaw = rs::WrapAngle(YawTo(d) - w->yaw());
    float most = kTurnSpeed * std::max(rs::Time::deltaTime, 1e-3f);
    float dpitch = 10.0f - w->pitch();
    Turn(std::clamp(dyaw, -most, most), std::clamp(dpitch, -most, most));
    // Walks into something: a step to the side, then on.
    if (Distance(feet(), progressFrom_) > 0.25f) {
        progressFrom_ = feet();
        progressAt_ = now;
    } else if (now - progressAt_ > 1.0) {
        sideStepUntil_ = now + 0.7;
        progressAt_ = now;
    }
    bool want[4] = {std::fabs(dyaw) < 35.0f, false, false, now < sideStepUntil_};
    for (int i = 0; i < 4; ++i)
        if (want[i] != keys_[i]) {
            SetKey(kWalkKeys[i], want[i]);
            keys_[i] = want[i];
        }
    return false;
}

bool DemoPlayer::TapUse() {
    if (tapFrames_ > 0) return false;
    SetKey(kUseKey, true);
    tapFrames_ = 2;
    return true;
}

void DemoPlayer::Report(const std::string& line) {
    if (report) report(line);
}

void DemoPlayer::Start() {
    progressFrom_ = feet();
}

void DemoPlayer::Update() {
    // The tap: F went down for one frame; now let it go.
    if (tapFrames_ > 0 && --tapFrames_ == 1) SetKey(kUseKey, false);
    Step* chosen = nullptr;
    for (auto& s : steps)
        if (s->Wants(*this)) {
            chosen = s.get();
            break;
        }
    if (chosen != current_) {
        if (current_) current_->Leave(*this);
        StandStill();
        current_ = chosen;
    }
    if (current_) current_->Act(*this);
    for (auto& watch : watchers) watch(*this);
}

void DemoPlayer::OnDisable() {
    StandStill();
    if (tapFrames_ > 0) SetKey(kUseKey, false);
    tapFrames_ = 0;
    if (looking_) rs::Input::FeedMouseButton(kLookButton, false);
    looking_ = false;
}

}  // namespace demo
