#include "carwash/spray_nozzle.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/paint/paint.h"
#include "platform/object/camera.h"
#include "platform/loop/time.h"
#include "platform/render/particle_system.h"

namespace {
constexpr float kDeg = 3.14159265f / 180.0f;
}

std::vector<rs::Vec3> SprayNozzle::JetPattern(int count, float degrees) {
    std::vector<rs::Vec3> out{{0, 0, 1}};
    int ring = count - 1;
    float r = std::tan(degrees * kDeg);
    for (int i = 0; i < ring; ++i) {
        float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(ring);
        out.push_back(rs::Vec3{std::cos(a) * r, std::sin(a) * r, 1}.Normalized());
    }
    return out;
}

std::vector<rs::Vec3> SprayNozzle::FanPattern(int count, float degrees) {
    std::vector<rs::Vec3> out;
    for (int i = 0; i < count; ++i) {
        float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) - 0.5f : 0.0f;
        float a = t * degrees * kDeg;
        out.push_back({std::sin(a), 0, std::cos(a)});
    }
    return out;
}

int SprayNozzle::SprayOnce() {
    rs::Transform* from = aim ? aim.get() : transform();
    return SprayFrom(from->position(), from->rotation());
}

int SprayNozzle::SprayFrom(rs::Vec3 origin, rs::Quat turn) {
    int hits = 0;
    for (const rs::Vec3& d : rays) {
        rs::Ray ray{origin, turn * d};
        if (rs::Paint::SprayRay(ray, range, settings, layerMask)) ++hits;
    }
    return hits;
}

void SprayNozzle::Update() {
    auto* ps = GetComponent<rs::ParticleSystem>();
    if (!ps || !ps->isPlaying()) {
        lastHits = 0;
        spraying_ = false;
        return;
    }
    rs::Transform* from = aim ? aim.get() : transform();
    const rs::Vec3 origin = from->position();
    const rs::Quat turn = from->rotation();
    if (!spraying_) {
        spraying_ = true;
        sprayTime_ = nextStamp_ = lastDt_ = 0.0;
        lastOrigin_ = origin;
        lastTurn_ = turn;
    }
    // This frame's aim stands for the spray time sprayTime_; the stamps due since the last
    // frame's go between the two aims. A long frame is cut by the loop (Time::maximumDeltaTime),
    // so that is a few stamps at most. The allowance keeps float steps of 1/60 s at one stamp
    // each.
    const double step = kStampInterval;
    for (; nextStamp_ <= sprayTime_ + step * 1e-3; nextStamp_ += step) {
        const double behind = sprayTime_ - nextStamp_;  // seconds before this frame's aim
        const float u = lastDt_ > 0.0 ? static_cast<float>(std::clamp(1.0 - behind / lastDt_, 0.0, 1.0)) : 1.0f;
        lastHits = u >= 1.0f ? SprayFrom(origin, turn)
                             : SprayFrom(rs::Lerp(lastOrigin_, origin, u), rs::Slerp(lastTurn_, turn, u));
    }
    lastDt_ = rs::Time::deltaTime;
    sprayTime_ += lastDt_;
    lastOrigin_ = origin;
    lastTurn_ = turn;
}
