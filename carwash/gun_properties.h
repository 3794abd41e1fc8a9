#pragma once
// The spray tools the player holds: their kinds, one model's sprays and sound, and the rig that
// holds every model of every kind.
#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/render/particle_system.h"

// Tool kinds; the same numbers are the kind in hand and the argument of GameManager::ChangeGun.
enum class GunType { Foam = 0, Water = 1, Dry = 2 };

// One tool model that can be held. Its sprays are particle systems that carry a SprayNozzle
// (what the spray paints); entry sprayNo of waterParticles is the one that sprays.
class GunProperties : public rs::Component {
public:
    std::vector<rs::Ref<rs::ParticleSystem>> waterParticles;  // one or two patterns
    rs::Ref<rs::ParticleSystem> bubble;                        // where the spray meets the car; may be absent
    std::string audioName;                                     // loop played while it sprays

    // The bubble belongs to the tool but is not its child in the scene (it stands where the
    // spray meets the car), so hiding the tool leaves it playing: whatever stops the spray or
    // puts the tool away stops and hides it too.
    void StopBubble() {
        if (!bubble) return;
        bubble->Stop(true);
        bubble->gameObject()->SetActive(false);
    }
};

// The player's tool rig: every model of each kind, indexed by tool number (0..3).
class Character : public rs::Component {
public:
    std::vector<rs::Ref<GunProperties>> foamGuns;
    std::vector<rs::Ref<GunProperties>> waterGuns;
    std::vector<rs::Ref<GunProperties>> dryerGuns;
};
