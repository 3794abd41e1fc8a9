#pragma once
// A sound player on a scene object: one clip with its volume, pitch and loop flag, heard the same
// wherever the camera is (nothing here is positional). It owns one voice of a mixer, the global
// one unless told otherwise. Disabling the component or destroying its object stops the sound;
// while the component is disabled or its object inactive, Play does nothing.
#include <map>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/object/component.h"

namespace rs {

class AudioSource : public Component {
public:
    explicit AudioSource(AudioMixer& mixer = AudioMixer::Global());
    ~AudioSource() override;

    // The clip played (null: Play stays silent). Changing it stops the source.
    const ClipPtr& clip() const { return clip_; }
    void SetClip(ClipPtr clip);
    // Loudness 0..1 (clamped).
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Speed and pitch together: 2 plays an octave higher in half the time; 0..3 (clamped).
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Repeats the clip until stopped.
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Starts the clip from its beginning, restarting it when it is already playing.
    void Play();
    // Silences it; the next Play starts from the beginning.
    void Stop();
    // Holds it where it is; UnPause continues from there.
    void Pause();
    void UnPause();
    // Playing: started, not stopped, not paused and (unless looping) not yet at its end.
    bool isPlaying() const;
    // Position in the clip, seconds.
    double time() const;
    // How many times each clip (by name) was started by any source since the program began.
    static const std::map<std::string, long long>& PlayCounts();

    void OnDisable() override;
    void OnDestroy() override;

private:
    bool CanPlay() const;
    AudioMixer& mixer_;
    VoiceId voice_;
    ClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
};

}  // namespace rs
