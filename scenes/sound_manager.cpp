/*
 * Gives each sound in the list its own audio source in Awake, so different sounds can overlap, and
 * then starts or stops them by name. A clip may arrive late: Awake takes it if it is ready,
 * otherwise the first Play does. PlaySound and StopSound forward to the live instance.
 */
#include "scenes/sound_manager.h"

#include "platform/log/log.h"
#include "platform/object/singleton.h"
#include "platform/object/world.h"

void SoundManager::Awake() {
    if (!rs::TakeInstance(instance, this)) return;
    for (Sound& s : sounds) {
        auto* src = gameObject()->AddComponent<rs::AudioSource>();
        // Takes only a finished clip, so creating the manager doesn't wait for the others.
        if (!s.clip && s.pending.ready()) s.clip = s.pending.get();
        src->SetClip(s.clip);
        src->SetVolume(s.volume);
        src->SetPitch(s.pitch);
        src->SetLoop(s.loop);
        s.source = src;
    }
}

void SoundManager::OnDestroy() {
    rs::LeaveInstance(instance, this);
}

const Sound* SoundManager::Find(const std::string& name) const {
    for (const Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void SoundManager::Play(const std::string& name) {
    // Searches here instead of through Find, whose const result wouldn't allow the clip to be
    // stored.
    for (Sound& s : sounds) {
        if (s.name != name) continue;
        if (!s.source) return;
        if (!s.clip && s.pending) {
            s.clip = s.pending.get();
            // The source was given a null clip in Awake, so it needs the finished one before it
            // plays.
            s.source->SetClip(s.clip);
        }
        s.source->Play();
        return;
    }
}

void SoundManager::StopPlaying(const std::string& sound) {
    const Sound* s = Find(sound);
    if (!s) {
        rs::LogWarning("Sound: " + sound + " not found!");
        return;
    }
    if (s->source) s->source->Stop();
}

void PlaySound(const std::string& name) {
    if (SoundManager::instance) SoundManager::instance->Play(name);
}

void StopSound(const std::string& name) {
    if (SoundManager::instance) SoundManager::instance->StopPlaying(name);
}
