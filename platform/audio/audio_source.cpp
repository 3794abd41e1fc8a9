#include "platform/audio/audio_source.h"

#include <map>
#include <string>

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"

namespace rs {

AudioSource::AudioSource(AudioMixer& mixer) : mixer_(mixer), voice_(mixer.AddVoice()) {}

AudioSource::~AudioSource() { mixer_.RemoveVoice(voice_); }

void AudioSource::SetClip(ClipPtr clip) {
    clip_ = clip;
    mixer_.SetClip(voice_, std::move(clip));
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    mixer_.SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, AudioMixer::kMaxPitch) : 1.0f;
    mixer_.SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    mixer_.SetLoop(voice_, loop);
}

bool AudioSource::CanPlay() const {
    // A source not (yet) on an object is a plain player; on an object it follows the object.
    const GameObject* owner = gameObject();
    return !owner || (enabled() && owner->activeInHierarchy() && !owner->destroying() && alive());
}

namespace {
std::map<std::string, long long>& Counts() {
    static std::map<std::string, long long> counts;
    return counts;
}
}  // namespace

void AudioSource::Play() {
    if (!CanPlay()) return;
    mixer_.Play(voice_);
    if (clip_) ++Counts()[clip_->name];
}

const std::map<std::string, long long>& AudioSource::PlayCounts() { return Counts(); }

void AudioSource::Stop() { mixer_.Stop(voice_); }
void AudioSource::Pause() { mixer_.Pause(voice_); }
void AudioSource::UnPause() {
    if (CanPlay()) mixer_.UnPause(voice_);
}
bool AudioSource::isPlaying() const { return mixer_.IsPlaying(voice_); }
double AudioSource::time() const { return mixer_.Time(voice_); }

void AudioSource::OnDisable() { mixer_.Stop(voice_); }

void AudioSource::OnDestroy() {
    // The voice goes at once so the sound stops now, not when the memory is reclaimed.
    mixer_.RemoveVoice(voice_);
    voice_ = VoiceId{};
}

}  // namespace rs
