// Particle systems: emission over time, stopping, lifetimes, gravity, the cone, and the scaled
// clock that freezes them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"
#include "platform/render/particle_system.h"

using namespace rs;

namespace {

// Runs particle systems through the real loop in fixed steps of 1/60 second and checks how many
// particles live, where they are and how they move. Make adds a playing system to a new object,
// Loop::Run advances it, and the tests read its counts and particles. The loop, the clock and the
// list of systems are shared by the whole program, so Loop::Reset runs before and after each test.
class Particles : public ::testing::Test {
protected:
    void SetUp() override { Loop::Reset(); }
    void TearDown() override { Loop::Reset(); }
    // With randomness at zero, speeds and lifetimes can be checked against exact figures. A rate
    // of 0 leaves emission to Emit and bursts alone.
    ParticleSystem* Make(float rate = 20, float lifetime = 1) {
        GameObject* g = NewGameObject("fx");
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->emissionRate = rate;
        ps->startLifetime = lifetime;
        ps->randomness = 0;
        return ps;
    }
    static constexpr float kDt = 1.0f / 60;
};

TEST_F(Particles, EmitsAtItsRateWhilePlayingAndStopsWhenAsked) {
    ParticleSystem* ps = Make(30, 10);
    EXPECT_TRUE(ps->isPlaying()) << "playOnAwake";
    Loop::Run(60, kDt);
    // 60 frames are one second, so a rate of 30 gives 30 particles, and none has reached its 10
    // seconds. One either way allows for rounding.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Loop::Run(30, kDt);
    EXPECT_NEAR(ps->particleCount(), 30, 1) << "live particles finish their lives";
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make(0, 0.5f);
    ps->Emit(10);
    // 20 frames are 0.33 seconds, short of the 0.5 lifetime; the next 15 bring it to 0.58.
    Loop::Run(20, kDt);
    EXPECT_EQ(ps->particleCount(), 10);
    Loop::Run(15, kDt);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, AScaledClockOfZeroFreezesThem) {
    ParticleSystem* ps = Make(0, 5);
    ps->gravityModifier = 1;
    ps->Emit(1);
    Vec3 before = ps->particles()[0].position;
    Time::timeScale = 0;
    Loop::Run(30, kDt);
    EXPECT_EQ(ps->particles()[0].position, before);
    Time::timeScale = 1;
    Loop::Run(30, kDt);
    EXPECT_NE(ps->particles()[0].position, before);
}

TEST_F(Particles, GravityBendsAndTheConeBoundsTheStartDirection) {
    ParticleSystem* ps = Make(0, 5);
    ps->transform()->SetEulerAngles({-90, 0, 0});  // forward points up
    ps->coneAngle = 15;
    ps->startSpeed = 4;
    ps->Emit(200);
    for (const auto& p : ps->particles()) {
        // Rounding can push the dot product just past 1, where acos returns NaN, hence the clamp.
        float angle = std::acos(std::clamp(Dot(p.velocity.Normalized(), Vec3::Up()), -1.0f, 1.0f)) * kRad2Deg;
        EXPECT_LE(angle, 15.01f);
        EXPECT_NEAR(p.velocity.Length(), 4, 1e-3f);
    }
    ps->gravityModifier = 1;
    ps->Simulate(0.5f);
    // Upward speed starts at no more than 4, so ending below -0.5 takes a loss of over 4.5 in half
    // a second.
    for (const auto& p : ps->particles()) EXPECT_LT(p.velocity.y, 4 - 4.5f);
}

TEST_F(Particles, BurstsCapsAndOneShotSystems) {
    ParticleSystem* ps = Make(1000, 10);
    ps->maxParticles = 50;
    // Half a second at 1000 per second would make 500 particles without the cap.
    Loop::Run(30, kDt);
    EXPECT_EQ(ps->particleCount(), 50);

    ParticleSystem* once = Make(0, 0.2f);
    once->loop = false;
    once->duration = 0.5f;
    once->burstCount = 12;
    // The system has been playing since it was created, so it is stopped and cleared first; Play
    // then starts it with the new settings and releases the burst before any frame runs.
    once->Stop(true);
    once->Play();
    EXPECT_EQ(once->particleCount(), 12);
    Loop::Run(40, kDt);
    EXPECT_FALSE(once->isPlaying()) << "a one-shot stops after its duration";
    EXPECT_EQ(once->particleCount(), 0);
}

TEST_F(Particles, HidingTheObjectClearsAndShowingReplays) {
    ParticleSystem* ps = Make(60, 5);
    Loop::Run(10, kDt);
    ASSERT_GT(ps->particleCount(), 0);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ParticleSystem::All().empty());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // playOnAwake is consulted at every activation, not just the first.
    ps->playOnAwake = false;
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
}

}  // namespace
