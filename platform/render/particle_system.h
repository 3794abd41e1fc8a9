#pragma once
// Simple particle effects (sprays, bubbles, emotes, exhaust): particles leave a cone along the
// object's forward (+Z), fly with gravity and drag, fade from startColor to endColor and grow or
// shrink to startSize * endSizeFactor over their lifetime. Drawn as camera-facing quads.
//
// Simulated in the Animation phase with scaled time (a time scale of 0 freezes them); the hook
// installs itself when the first system is enabled. Disabling the object stops the system and
// clears its particles; enabling it again plays it if playOnAwake is set.
#include <cstdint>
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/render/material.h"

namespace rs {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position;  // world space (or local to the object when !worldSpace)
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    // Main settings.
    float duration = 5.0f;  // one cycle of emission, seconds
    bool loop = true;       // starts a new cycle at the end of each one
    bool playOnAwake = true;
    float startLifetime = 1.5f;
    float startSpeed = 3.0f;
    float startSize = 0.25f;
    Color startColor = Color::White();
    Color endColor = Color{1, 1, 1, 0};  // colour at the end of life (fades out by default)
    float endSizeFactor = 1.0f;
    float randomness = 0.2f;             // +- share applied to speed, size and lifetime
    float gravityModifier = 0.0f;        // 1 is full gravity (9.81 m/s2 down)
    float drag = 0.0f;                   // share of velocity lost per second
    int maxParticles = 400;
    bool worldSpace = true;              // particles stay where they were emitted when it moves
    // Emission.
    float emissionRate = 20.0f;  // particles per second while playing
    int burstCount = 0;          // particles emitted at once when Play starts
    // Shape: a cone along forward with this half angle (degrees), from a disc of this radius.
    float coneAngle = 20.0f;
    float coneRadius = 0.05f;
    // How they look; null draws soft round dots, alpha-blended. BlendMode::Additive glows.
    MaterialPtr material;
    uint32_t seed = 1;

    // Starts (or restarts) emitting; clears nothing.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Advances by `dt` seconds (the Animation hook calls it every frame).
    void Simulate(float dt);
    // The particle's position in world space.
    Vec3 WorldPosition(const Particle& p) const;

    // Every enabled system on an active object.
    static const std::vector<ParticleSystem*>& All();
    // Adds the frame hook at Slot::Particles (the first enabled system does it too).
    static void Install();

    void OnEnable() override;
    void OnDisable() override;

private:
    void EmitOne();
    float Random01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace rs
