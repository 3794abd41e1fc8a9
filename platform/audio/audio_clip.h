#pragma once
// A sound held in memory: float samples in [-1, 1], one or two channels interleaved. Clips are
// shared read-only between the game thread and the mixer, so they are handed out as
// shared_ptr<const AudioClip> and never changed once built.
#include <memory>
#include <string>
#include <vector>

namespace rs {

// The rate of every clip we make and of the mix (the device converts if it must).
inline constexpr int kAudioSampleRate = 48000;

struct AudioClip {
    std::string name;                    // the name the clip was made under (a sound name)
    int channels = 1;                    // 1 mono, 2 stereo (interleaved left, right)
    int frequency = kAudioSampleRate;    // frames per second
    bool loopable = false;               // made to repeat: its last frame runs on into its first
    std::vector<float> samples;          // frames() * channels values

    // Number of frames (one value per channel each).
    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    // Length in seconds.
    double length() const { return frequency > 0 ? static_cast<double>(frames()) / frequency : 0.0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rs
