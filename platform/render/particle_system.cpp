/*
 * Emits, moves and retires particles for the enabled systems. One frame hook, installed once,
 * walks a shared list that systems join when enabled and calls Simulate on each. Simulate advances
 * the cycle clock, ages and moves the live particles, removes the expired ones and then emits new
 * ones, which therefore start the frame at age zero. Random choices come from a generator held by
 * each system, so one system's draws don't disturb another's.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/object/transform.h"

namespace rs {

namespace {
std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> all;
    return all;
}
}  // namespace

void ParticleSystem::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Loop::AddHook(Slot::Particles, [] {
        auto systems = Systems();  // a copy, so the list may change under a system's feet
        for (ParticleSystem* s : systems) s->Simulate(Time::deltaTime);
    });
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Systems(); }

void ParticleSystem::OnEnable() {
    Install();
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    std::erase(Systems(), this);
    playing_ = false;
    particles_.clear();
}

float ParticleSystem::Random01() {
    // Seeding waits for the first draw, so `seed` must be set before anything is emitted; a later
    // change has no effect, since the shifts below never turn a nonzero state into zero. Play does
    // not rewind the sequence.
    if (rng_ == 0) rng_ = seed * 2654435761u + 12345u;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits divided by 2^24 give a value from 0 up to but not including 1, which a float
    // holds exactly.
    return (rng_ & 0xffffff) / 16777216.0f;
}

void ParticleSystem::Play() {
    // A call while already playing keeps the clock and the emission debt, but still fires the
    // burst below.
    if (!playing_) {
        time_ = 0;
        emitDebt_ = 0;
    }
    playing_ = true;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    auto vary = [&](float v) { return v * (1.0f + randomness * (Random01() * 2.0f - 1.0f)); };
    // A direction inside the cone around +Z, and a start point on the disc.
    float a = Random01() * 2 * kPi;
    // The square root spreads particles evenly instead of crowding the axis: a draw of 0.25 gives
    // half the angle, and a quarter of a disc's area lies within half its radius. The angle `a`
    // also places the start point, so particles lean outward from their own side of the disc.
    float spread = std::sqrt(Random01()) * coneAngle * kDeg2Rad;
    Vec3 dirLocal{std::sin(spread) * std::cos(a), std::sin(spread) * std::sin(a), std::cos(spread)};
    float r = std::sqrt(Random01()) * coneRadius;
    Vec3 posLocal{r * std::cos(a), r * std::sin(a), 0};
    Particle p;
    if (worldSpace) {
        p.position = transform()->TransformPoint(posLocal);
        p.velocity = transform()->TransformDirection(dirLocal) * vary(startSpeed);
    } else {
        p.position = posLocal;
        p.velocity = dirLocal * vary(startSpeed);
    }
    // The lower bound keeps the division by lifetime in Simulate away from zero.
    p.lifetime = std::max(0.01f, vary(startLifetime));
    p.size = std::max(0.0f, vary(startSize));
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    if (playing_) {
        time_ += dt;
        if (time_ >= duration) {
            if (loop && duration > 0) {
                // Keeps the overshoot: with a duration of 5, a clock at 5.2 goes on from 0.2.
                time_ = std::fmod(time_, duration);
            } else {
                playing_ = false;
            }
        }
    }
    // Age and move.
    Vec3 gravity{0, -9.81f * gravityModifier, 0};
    // Local particles move in the object's axes, so gravity is turned into them to keep pulling
    // down in the world.
    if (!worldSpace) gravity = transform()->InverseTransformDirection(gravity);
    // The clamp stops a long step from reversing the motion: a drag of 2 over 0.1 s keeps 0.8 of
    // the velocity, over 1 s none.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        float t = Clamp01(p.age / p.lifetime);
        p.color = Lerp(startColor, endColor, t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && emissionRate > 0) {
        emitDebt_ += emissionRate * dt;
        int n = static_cast<int>(emitDebt_);
        // The fraction carries over: 20 per second at 0.016 s adds 0.32 a step, so the fourth step
        // reaches 1.28, emits one and keeps 0.28. Particles refused at maxParticles are not owed
        // later.
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform()->TransformPoint(p.position);
}

}  // namespace rs
