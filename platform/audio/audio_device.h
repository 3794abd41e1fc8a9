#pragma once
// Where the mix goes. The host opens one device at start-up (OpenAudioDevice) and keeps it until
// exit; the game never sees it. A real device pulls from the mixer on its own thread; the null
// device mixes only when asked, which is what headless runs and tests use to hear the game.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace rs {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // A short name for logs: "sdl:<driver>" or "null".
    virtual std::string name() const = 0;
    // Called once per frame with the frame's real time; a device that pulls by itself ignores it.
    virtual void Advance(double /*seconds*/) {}
};

// Mixes on request and hands back what a speaker would have played.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(AudioMixer& mixer = AudioMixer::Global());
    std::string name() const override { return "null"; }
    // Mixes `frames` frames; interleaved stereo, 2 * frames values (none for frames <= 0).
    std::vector<float> Pump(int frames);
    // Mixes `seconds` of sound; fractions of a frame carry over to the next call.
    std::vector<float> Render(double seconds);
    // Like Render without making the sound (AudioMixer::Skip), so sounds advance and end in
    // step with the game at almost no cost.
    void Advance(double seconds) override;

private:
    int TakeFrames(double seconds);
    AudioMixer& mixer_;
    double carry_ = 0;
};

// The platform's sound output through SDL: float stereo at the mixer's rate.
class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output and starts pulling; null (reason in *error) when none can open.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string* error);
    ~SdlAudioDevice() override;
    std::string name() const override { return "sdl:" + driver_; }

private:
    SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, uint8_t* stream, int bytes);
    AudioMixer& mixer_;
    uint32_t device_ = 0;
    std::string driver_;
};

// The host's choice: the SDL output unless `headless`; when it cannot open, one info line is
// logged and the null device is used instead. Never null.
std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless, AudioMixer& mixer = AudioMixer::Global());

// The device the frame advances in its Audio slot (platform/loop/loop.h), by the real seconds the
// frame was given; null advances none. The host names its device here and unsets it before the
// device goes.
void AdvanceEachFrame(AudioDevice* device);

}  // namespace rs
