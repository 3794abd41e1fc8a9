#pragma once
// Helpers for hearing what the mixer produces: marker clips whose samples tell where playback
// is, and a fixture with its own mixer, a null device and a source on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"

// Frame i of a ramp of `frames` frames as made, before it is stored in 16 bits.
inline float RampValue(int i, int frames) { return 0.05f + 0.4f * static_cast<float>(i) / static_cast<float>(frames); }

// A mono clip rising steadily from 0.05 to 0.45: each output value names the position heard.
inline rs::ClipPtr RampClip(int frames, bool loopable = false) {
    auto c = std::make_shared<rs::AudioClip>();
    c->name = "ramp";
    c->loopable = loopable;
    std::vector<float> values(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) values[i] = RampValue(i, frames);
    c->SetSamples(values);
    return c;
}

// `v` as a clip keeps it (the nearest 16-bit step).
inline float Stored(float v) { return rs::AudioClip::Store(v) * rs::AudioClip::kStep; }

// A clip holding one value per channel throughout.
inline rs::ClipPtr ConstantClip(int frames, float left, float right, int channels) {
    auto c = std::make_shared<rs::AudioClip>();
    c->channels = channels;
    for (int i = 0; i < frames; ++i) {
        c->samples.push_back(rs::AudioClip::Store(left));
        if (channels == 2) c->samples.push_back(rs::AudioClip::Store(right));
    }
    return c;
}

inline float Left(const std::vector<float>& out, int frame) { return out[2 * static_cast<size_t>(frame)]; }
inline float Right(const std::vector<float>& out, int frame) { return out[2 * static_cast<size_t>(frame) + 1]; }

// Largest magnitude over frames [from, to) of an interleaved stereo buffer.
inline float PeakOf(const std::vector<float>& out, int from = 0, int to = -1) {
    const int frames = static_cast<int>(out.size() / 2);
    if (to < 0 || to > frames) to = frames;
    float m = 0;
    for (int i = std::max(0, from) * 2; i < to * 2; ++i) m = std::max(m, std::fabs(out[i]));
    return m;
}

class AudioTest : public ::testing::Test {
protected:
    static constexpr int kRamp = rs::AudioMixer::kRampFrames;
    rs::AudioMixer mixer;
    rs::NullAudioDevice device{mixer};
    std::unique_ptr<rs::AudioSource> source = std::make_unique<rs::AudioSource>(mixer);
};
