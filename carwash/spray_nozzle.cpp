#include "carwash/spray_nozzle.h"

#include <cmath>

#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/paint/paint.h"
#include "platform/object/camera.h"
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
    rs::Vec3 origin = from->position();
    rs::Quat turn = from->rotation();
    int hits = 0;
    for (const rs::Vec3& d : rays) {
        rs::Ray ray{origin, turn * d};
        if (rs::Paint::SprayRay(ray, range, settings, layerMask)) ++hits;
    }
    return hits;
}

void SprayNozzle::Update() {
    auto* ps = GetComponent<rs::ParticleSystem>();
    lastHits = (ps && ps->isPlaying()) ? SprayOnce() : 0;
}
