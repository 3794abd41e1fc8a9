#pragma once
// The global listener, as the game sees it: `AudioListener::volume = 0;` mutes everything (the
// sound switch), `AudioListener::pause = true;` halts every sound where it is (an open ad).
// Both act on AudioMixer::Global() and may be read back the same way.
#include "platform/audio/audio_mixer.h"

namespace rs {

class AudioListener {
public:
    // Overall loudness 0..1 (values outside are clamped).
    struct Volume {
        Volume& operator=(float v) {
            AudioMixer::Global().SetListenerVolume(v);
            return *this;
        }
        operator float() const { return AudioMixer::Global().listenerVolume(); }
    };
    // While true nothing advances and the output is silent; false resumes where it was.
    struct Pause {
        Pause& operator=(bool p) {
            AudioMixer::Global().SetListenerPause(p);
            return *this;
        }
        operator bool() const { return AudioMixer::Global().listenerPause(); }
    };

    static inline Volume volume;
    static inline Pause pause;
};

}  // namespace rs
