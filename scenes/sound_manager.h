#pragma once
// Every sound effect is played by name through the one live SoundManager. The scene fills
// `sounds`; game code calls PlaySound and StopSound below.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/pending_clip.h"
#include "platform/object/component.h"

// One named sound of the scene's list.
struct Sound {
    std::string name;
    rs::ClipPtr clip;
    // The clip while it is still being made (clip null meanwhile): the first Play waits for it.
    rs::PendingClip pending;
    float volume = 0.0f;
    float pitch = 0.0f;
    rs::Ref<rs::AudioSource> source;  // made by SoundManager when it is created
    bool loop = false;
};

class SoundManager : public rs::Component {
public:
    static inline SoundManager* instance = nullptr;
    std::vector<Sound> sounds;

    // Starts the first sound called `name` from its beginning (restarting it if it plays).
    // An unknown name plays nothing. A clip still being made is waited for first.
    void Play(const std::string& name);
    // Stops the first sound called `sound`; an unknown name logs "Sound: <name> not found!".
    void StopPlaying(const std::string& sound);
    // The first sound called `name`, or null (tests and the automation protocol).
    const Sound* Find(const std::string& name) const;

    void Awake() override;
    void OnDestroy() override;
};

// Play or stop a sound of the live SoundManager; with none (a test scene, start-up) nothing
// happens.
void PlaySound(const std::string& name);
void StopSound(const std::string& name);
