#pragma once
// The mixer: a fixed set of voices summed into interleaved stereo float. The game thread changes
// voices (every call below except Mix); the device thread calls Mix. Both sides take one mutex for
// a few microseconds; Mix never allocates and never frees a clip, so a clip dropped by the game is
// released on the game thread.
//
// Cuts are faded over kRampFrames (about 5 ms) so that stopping, restarting, pausing or muting a
// sound never clicks: a restarted sound fades out its old playhead while the new one starts.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace rs {

// One voice of a mixer; the default value is "no voice".
struct VoiceId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: none
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kRampFrames = 240;
    static constexpr float kMaxPitch = 3.0f;

    explicit AudioMixer(int sampleRate = kAudioSampleRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The mixer every scene audio source and the listener use; the host's device pulls from it.
    // Loop::Reset puts its listener back to volume 1, not paused.
    static AudioMixer& Global();

    // Output frames per second.
    int sampleRate() const { return sampleRate_; }

    // --- voices (game thread); calls with an unknown or removed id do nothing ---
    // A new stopped voice with no clip, volume 1, pitch 1, no loop.
    VoiceId AddVoice();
    // Fades the voice out and invalidates its id.
    void RemoveVoice(VoiceId id);
    // Sets the clip (null for none) and stops the voice.
    void SetClip(VoiceId id, ClipPtr clip);
    // Loudness, clamped to 0..1; changes glide over kRampFrames.
    void SetVolume(VoiceId id, float volume);
    // Playback speed and pitch together, clamped to 0..kMaxPitch; 2 plays an octave up in half the time.
    void SetPitch(VoiceId id, float pitch);
    // Whether the clip repeats until stopped; a non-looping voice stops by itself at the clip's end.
    void SetLoop(VoiceId id, bool loop);
    // Starts the clip from its first frame, also when it is already playing or paused.
    void Play(VoiceId id);
    // Silences the voice and puts its position back to the start.
    void Stop(VoiceId id);
    // Holds the voice where it is; UnPause goes on from there (no effect unless paused).
    void Pause(VoiceId id);
    void UnPause(VoiceId id);
    // Started, not stopped, not finished and not paused (the listener's pause does not count).
    bool IsPlaying(VoiceId id) const;
    // Position in the clip in seconds.
    double Time(VoiceId id) const;
    // Voices currently held by ids.
    int voiceCount() const;

    // --- the listener (any thread) ---
    // Overall loudness 0..1, applied to the sum; changes glide over kRampFrames.
    void SetListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_.load(); }
    // While set nothing advances: every position holds and the output is silent.
    void SetListenerPause(bool pause) { listenerPause_.store(pause); }
    bool listenerPause() const { return listenerPause_.load(); }

    // --- device thread ---
    // Writes `frames` frames of interleaved stereo into `out` (overwriting it).
    void Mix(float* out, int frames);
    // Moves everything exactly as Mix(`frames`) would (positions, fades, glides, the ends of
    // sounds, the listener's pause) without producing the sound: for a device nobody hears.
    void Skip(int frames);
    // Frames mixed (or skipped) since creation (lets a host or test see that the device pulls).
    uint64_t framesMixed() const { return framesMixed_.load(); }

private:
    // One read position into a clip. Plain data so a pause can render ahead on a copy.
    struct Playhead {
        bool active = false;
        bool heard = false;  // has been mixed at least once
        const AudioClip* clip = nullptr;  // kept alive by the voice's clip or tailClip
        double pos = 0;      // frame position in the clip
        double step = 1;     // clip frames per output frame (pitch and rate)
        bool loop = false;
        float gain = 0;      // current loudness, gliding toward the voice's volume
        int fadeIn = 0;      // frames left of a fade-in (after UnPause)
        int fadeOut = 0;     // frames left of a fade-out; the head ends when it reaches 0
    };
    struct Voice {
        uint32_t generation = 1;
        bool used = false;
        ClipPtr clip;
        ClipPtr tailClip;  // the clip the tail reads; replaced only on the game thread
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        Playhead main;  // what is heard
        Playhead tail;  // what was cut off, fading out
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    // Copies the voice's clip, pitch and loop into its main playhead.
    void Refresh(Voice& v) const;
    // Moves the audible part of `main` into the fading tail.
    static void CutToTail(Voice& v);
    // Fades out what the voice plays and puts it back at its clip's start, stopped, unpaused.
    void Rewind(Voice& v) const;
    // Adds `frames` frames of one playhead into `out`, moving it; it ends at a fade's or clip's end.
    // Whether a head has samples to move over this buffer (marks it heard if so).
    static bool HeadMoves(Playhead& h);
    static void RenderHead(Playhead& h, float volume, float* out, int frames);
    // Moves one playhead as RenderHead would over `frames` frames, reading no samples.
    static void SkipHead(Playhead& h, float volume, int frames);
    // The common start of Mix and Skip: the listener's pause and whether anything sounds. True
    // when the voices are to be moved (or mixed) and the listener's gain glided.
    bool BeginMix(int frames, float* out);
    // Sums every voice into `out`, moving their positions.
    void MixVoices(float* out, int frames);
    // Renders the fade-out heard when the listener pauses, on copies, so no position moves.
    void RenderPauseTail();

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::atomic<float> listenerVolume_{1.0f};
    std::atomic<bool> listenerPause_{false};
    std::atomic<uint64_t> framesMixed_{0};

    // Device-thread state.
    float gain_ = 1.0f;        // listener gain actually applied, gliding toward listenerVolume_
    bool mixPaused_ = false;   // the pause the mix has acted on
    std::vector<float> pauseTail_;  // kRampFrames stereo frames, allocated once
    int pauseTailRead_ = 0;
};

}  // namespace rs
