#pragma once
// A sound held in memory: 16-bit samples, one or two channels interleaved, full scale (32767)
// being 1. Sounds are made in float and rounded once as they are stored (SetSamples), which
// moves no sample by more than half a step (1/65534) and halves what a float clip took. Clips
// are shared read-only between the game thread and the mixer, so they are handed out as
// shared_ptr<const AudioClip> and never changed once built.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rs {

// The rate of every clip we make and of the mix (the device converts if it must).
inline constexpr int kAudioSampleRate = 48000;

struct AudioClip {
    // One step of a stored sample.
    static constexpr float kStep = 1.0f / 32767.0f;

    std::string name;                    // the name the clip was made under (a sound name)
    int channels = 1;                    // 1 mono, 2 stereo (interleaved left, right)
    int frequency = kAudioSampleRate;    // frames per second
    bool loopable = false;               // made to repeat: its last frame runs on into its first
    std::vector<int16_t> samples;        // frames() * channels values

    // A value in [-1, 1] as the nearest step (beyond the range: the end of it; not a number: 0).
    static int16_t Store(float v) {
        if (std::isnan(v)) return 0;
        return static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f));
    }
    // Sample `i` in [-1, 1].
    float sample(size_t i) const { return samples[i] * kStep; }
    // Stores `values` (interleaved, in [-1, 1]) as the clip's samples.
    void SetSamples(const std::vector<float>& values) {
        samples.resize(values.size());
        for (size_t i = 0; i < values.size(); ++i) samples[i] = Store(values[i]);
    }

    // Number of frames (one value per channel each).
    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    // Length in seconds.
    double length() const { return frequency > 0 ? static_cast<double>(frames()) / frequency : 0.0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rs
