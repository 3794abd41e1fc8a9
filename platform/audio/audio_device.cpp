#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <cmath>

#include "platform/audio/alsa_quiet.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"

namespace rs {

NullAudioDevice::NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}

std::vector<float> NullAudioDevice::Pump(int frames) {
    if (frames <= 0) return {};
    std::vector<float> out(static_cast<size_t>(frames) * AudioMixer::kChannels);
    mixer_.Mix(out.data(), frames);
    return out;
}

int NullAudioDevice::TakeFrames(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    carry_ += seconds * mixer_.sampleRate();
    // The small allowance keeps 7 renders of 1/7 s from coming out one frame short.
    const double whole = std::floor(carry_ + 1e-6);
    carry_ -= whole;
    return static_cast<int>(whole);
}

std::vector<float> NullAudioDevice::Render(double seconds) { return Pump(TakeFrames(seconds)); }

void NullAudioDevice::Advance(double seconds) {
    // Nobody hears this device: the voices move as a mix would move them, unmixed.
    mixer_.Skip(TakeFrames(seconds));
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<SdlAudioDevice>();
    };
    // Looking for a device is quiet: whatever goes wrong is said once, by the caller's notice.
    AlsaQuiet quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 512;  // about 11 ms: short enough for a tap to feel immediate
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the mix stays as it is.
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev->device_ == 0) {
        std::string why = std::string("SDL audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    dev->driver_ = driver ? driver : "?";
    SDL_PauseAudioDevice(dev->device_, 0);
    return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    dev->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void AdvanceEachFrame(AudioDevice* device) {
    static AudioDevice* advanced = nullptr;
    static bool installed = false;
    advanced = device;
    if (installed) return;
    installed = true;
    Loop::AddHook(Slot::Audio, [] {
        if (advanced) advanced->Advance(Time::realDeltaTime);
    });
}

std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless, AudioMixer& mixer) {
    if (headless) return std::make_unique<NullAudioDevice>(mixer);
    std::string error;
    if (auto dev = SdlAudioDevice::Open(mixer, &error)) {
        LogInfo("Audio: playing through " + dev->name());
        return dev;
    }
    LogInfo("Audio: no sound output (" + error + "), running silent");
    return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace rs
