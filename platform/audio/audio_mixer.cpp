/*
 * Sums playing sounds into stereo buffers and keeps cuts, volume changes and pauses free of clicks
 * by ramping them. Game calls edit a voice under the mutex; a device then calls Mix, or Skip when
 * nobody listens, and both pass through BeginMix, which deals with the listener's pause. A voice
 * has two read positions: `main` plays, while `tail` fades out what was cut from it. Mix adds both
 * to the buffer and applies the listener's gain last. Skip must change the same state as Mix, so a
 * change to RenderHead needs its match in SkipHead.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/loop.h"

namespace rs {
namespace {
// The largest gain change in one frame: 0 to 1 takes 240 frames, 0.5 to 1 takes 120.
constexpr float kGlideStep = 1.0f / AudioMixer::kRampFrames;

// NaN and both infinities give 0, so a bad volume is silent rather than loud.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The min and max land exactly on the target, which lets callers compare gains with == to see that
// a glide is over.
float Glide(float current, float target) {
    if (current < target) return std::min(target, current + kGlideStep);
    if (current > target) return std::max(target, current - kGlideStep);
    return current;
}

// One frame of a clip at a fractional position, linearly interpolated; past the end it reads
// the first frame when looping (the loop's seam) and silence otherwise.
void ReadFrame(const AudioClip& c, double pos, bool loop, float& left, float& right) {
    // Needs 0 <= pos < n and one or two channels, which HeadMoves and the wrap in RenderHead
    // provide. With n = 4 and pos = 3.25, a one-shot gives 0.75 of sample 3, while a loop blends
    // in 0.25 of sample 0.
    const int n = c.frames();
    const int i0 = static_cast<int>(pos);
    int i1 = i0 + 1;
    if (i1 >= n) i1 = loop ? 0 : -1;
    const float t = static_cast<float>(pos - i0);
    const int16_t* s = c.samples.data();
    constexpr float k = AudioClip::kStep;
    if (c.channels == 1) {
        const float a = s[i0] * k;
        const float b = i1 >= 0 ? s[i1] * k : 0.0f;
        left = right = a + (b - a) * t;
    } else {
        const int ch = c.channels;
        const float al = s[i0 * ch] * k, ar = s[i0 * ch + 1] * k;
        const float bl = i1 >= 0 ? s[i1 * ch] * k : 0.0f, br = i1 >= 0 ? s[i1 * ch + 1] * k : 0.0f;
        left = al + (bl - al) * t;
        right = ar + (br - ar) * t;
    }
}
}  // namespace

AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : kAudioSampleRate), pauseTail_(kRampFrames * kChannels, 0.0f) {
    voices_.reserve(64);
}

AudioMixer& AudioMixer::Global() {
    // Never destroyed: a device thread may still pull while static destructors run at exit.
    static AudioMixer* mixer = [] {
        auto* m = new AudioMixer();
        // A reset world starts as a fresh game does: sound on, nothing paused.
        Loop::AddResetHook([m] {
            m->SetListenerVolume(1.0f);
            m->SetListenerPause(false);
        });
        return m;
    }();
    return *mixer;
}

// The pointer holds only while the mutex is held, since AddVoice may grow the vector and move the
// voices. The generation check turns away an old id whose slot has been given to a new voice.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (!id || id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    return v.used && v.generation == id.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

// Needed after a change of clip, pitch or loop, and after `main` is reset. Position, gain and
// fades stay, so a new pitch takes effect mid-sound. A 24000 Hz clip at pitch 2 in a 48000 Hz mix
// steps 2 * 24000 / 48000 = 1 frame.
void AudioMixer::Refresh(Voice& v) const {
    v.main.clip = v.clip.get();
    v.main.loop = v.loop;
    v.main.step = v.clip ? static_cast<double>(v.pitch) * v.clip->frequency / sampleRate_ : 0.0;
}

// A paused voice is left out because Pause has already sent its sound to the tail. `tailClip`
// takes a share of the clip because the playhead holds just a raw pointer, and the voice may drop
// its own share next.
void AudioMixer::CutToTail(Voice& v) {
    if (!v.main.active || v.paused || !v.clip) return;
    v.tailClip = v.clip;
    v.tail = v.main;
    v.tail.fadeIn = 0;
    v.tail.fadeOut = kRampFrames;
}

VoiceId AudioMixer::AddVoice() {
    std::lock_guard lock(mutex_);
    // A removed voice's slot stays taken until its tail has faded, or the reset below would cut
    // the fade short.
    size_t slot = 0;
    while (slot < voices_.size() && (voices_[slot].used || voices_[slot].tail.active)) ++slot;
    if (slot == voices_.size()) voices_.emplace_back();
    Voice& v = voices_[slot];
    // The generation outlives the reset; starting again from 1 could make an old id valid again.
    const uint32_t generation = v.generation;
    v = Voice{};
    v.generation = generation;
    v.used = true;
    Refresh(v);
    return VoiceId{static_cast<uint32_t>(slot), generation};
}

void AudioMixer::RemoveVoice(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    // The cut comes first, as it copies the playhead and clip that the next lines clear.
    CutToTail(*v);
    v->used = false;
    v->main = Playhead{};
    v->clip.reset();
    // 0 means "no voice", so a wrapped counter goes on from 1.
    if (++v->generation == 0) v->generation = 1;
}

void AudioMixer::SetClip(VoiceId id, ClipPtr clip) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    CutToTail(*v);
    v->main = Playhead{};
    v->paused = false;
    v->clip = std::move(clip);
    Refresh(*v);
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = Clamp01(volume);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    // A negative pitch becomes 0, which holds the sound in place while it still counts as playing.
    v->pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, kMaxPitch) : 1.0f;
    Refresh(*v);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    v->loop = loop;
    Refresh(*v);
}

void AudioMixer::Play(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    Rewind(*v);
    // With no clip or an empty one the voice stays stopped, so IsPlaying is false straight after
    // Play.
    v->main.active = v->clip && v->clip->frames() > 0;
    v->main.gain = v->volume;  // one-shot clips begin from silence, so no glide is needed
    // A loop starts mid-sound; a fade-in keeps that from clicking.
    if (v->clip && v->clip->loopable) v->main.fadeIn = kRampFrames;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) Rewind(*v);
}

// The caller holds the mutex. `paused` is cleared after the cut because CutToTail reads it: the
// other way round, stopping a paused voice would let a piece of it be heard.
void AudioMixer::Rewind(Voice& v) const {
    CutToTail(v);
    v.paused = false;
    v.main = Playhead{};
    Refresh(v);
}

void AudioMixer::Pause(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v || !v->main.active || v->paused) return;
    // The tail plays on from here while `main` keeps its position, so UnPause fades in from the
    // very point where the fade-out began.
    CutToTail(*v);
    v->paused = true;
}

void AudioMixer::UnPause(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v || !v->paused) return;
    v->paused = false;
    v->main.fadeIn = kRampFrames;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->main.active && !v->paused;
}

double AudioMixer::Time(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v || !v->clip || v->clip->frequency <= 0) return 0.0;
    // The position counts clip frames, so pitch does not enter: frame 24000 of a 48000 Hz clip is
    // 0.5 s. It reads 0 once a one-shot has run out.
    return v->main.pos / v->clip->frequency;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

void AudioMixer::SetListenerVolume(float volume) { listenerVolume_.store(Clamp01(volume)); }

// A head with nothing to read, or a pitch of 0, holds still and is silent (and ends if it was
// fading or its clip is empty).
bool AudioMixer::HeadMoves(Playhead& h) {
    if (!h.active || !h.clip) return false;
    const int n = h.clip->frames();
    if (n == 0 || h.clip->channels < 1 || h.clip->channels > 2 || h.step <= 0.0) {
        // A fade that cannot advance is ended here, otherwise its tail would stay active and keep
        // the slot from reuse.
        if (h.fadeOut > 0 || n == 0) h.active = false;
        return false;
    }
    h.heard = true;
    return true;
}

void AudioMixer::RenderHead(Playhead& h, float volume, float* out, int frames) {
    if (!HeadMoves(h)) return;
    const AudioClip& c = *h.clip;
    const int n = c.frames();
    for (int i = 0; i < frames; ++i) {
        h.gain = Glide(h.gain, volume);
        float g = h.gain;
        // The fade-in factor runs from 0 up to 239/240, the fade-out one below from 1 down to
        // 1/240.
        if (h.fadeIn > 0) g *= 1.0f - static_cast<float>(h.fadeIn--) / kRampFrames;
        bool last = false;
        if (h.fadeOut > 0) {
            g *= static_cast<float>(h.fadeOut) / kRampFrames;
            last = --h.fadeOut == 0;
        }
        float l, r;
        ReadFrame(c, h.pos, h.loop, l, r);
        out[2 * i] += l * g;
        out[2 * i + 1] += r * g;
        if (last) {
            h.active = false;
            return;
        }
        h.pos += h.step;
        if (h.pos >= n) {
            if (h.loop) {
                // fmod rather than one subtraction, since a step can be longer than a very short
                // clip: n = 2, pos 1 and step 3 give 4, which wraps to 0.
                h.pos = std::fmod(h.pos, static_cast<double>(n));
            } else {
                h.active = false;
                h.pos = 0;
                return;
            }
        }
    }
}

void AudioMixer::MixVoices(float* out, int frames) {
    for (Voice& v : voices_) {
        // The tail is mixed whether or not the voice is still used, so a removed voice finishes
        // its fade.
        if (v.tail.active) RenderHead(v.tail, v.volume, out, frames);
        if (v.used && v.main.active && !v.paused) RenderHead(v.main, v.volume, out, frames);
    }
}

void AudioMixer::RenderPauseTail() {
    std::fill(pauseTail_.begin(), pauseTail_.end(), 0.0f);
    for (const Voice& v : voices_) {
        Playhead tail = v.tail;
        if (tail.active) RenderHead(tail, v.volume, pauseTail_.data(), kRampFrames);
        // A sound started but not heard yet has nothing to fade: it simply waits for the resume.
        Playhead main = v.main;
        if (v.used && main.active && main.heard && !v.paused)
            RenderHead(main, v.volume, pauseTail_.data(), kRampFrames);
    }
    for (int i = 0; i < kRampFrames; ++i) {
        // The listener's gain is built in here because BeginMix copies this buffer out directly;
        // the factor falls from 239/240 to 0.
        const float g = gain_ * (1.0f - static_cast<float>(i + 1) / kRampFrames);
        pauseTail_[2 * i] = std::clamp(pauseTail_[2 * i] * g, -1.0f, 1.0f);
        pauseTail_[2 * i + 1] = std::clamp(pauseTail_[2 * i + 1] * g, -1.0f, 1.0f);
    }
}

bool AudioMixer::BeginMix(int frames, float* out) {
    framesMixed_.fetch_add(static_cast<uint64_t>(frames));
    if (listenerPause_.load()) {
        if (!mixPaused_) {
            // Must run before `gain_` is zeroed, as the fade starts from the gain last heard.
            RenderPauseTail();
            mixPaused_ = true;
            pauseTailRead_ = 0;
            gain_ = 0.0f;  // resuming glides back up from silence
        }
        // The fade may span several buffers: at 100 frames each they take 100, 100, 40 and then 0.
        // The rest of the buffer keeps the silence Mix wrote.
        const int n = std::min(frames, kRampFrames - pauseTailRead_);
        if (out) std::copy_n(pauseTail_.begin() + pauseTailRead_ * kChannels, n * kChannels, out);
        pauseTailRead_ += n;
        return false;
    }
    mixPaused_ = false;
    // Nothing sounding and the volume settled: the buffer is already silence.
    bool sounding = false;
    for (const Voice& v : voices_) sounding |= v.tail.active || (v.used && v.main.active && !v.paused);
    return sounding || gain_ != listenerVolume_.load();
}

void AudioMixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    std::lock_guard lock(mutex_);
    if (!BeginMix(frames, out)) return;
    const float target = listenerVolume_.load();
    MixVoices(out, frames);
    for (int i = 0; i < frames; ++i) {
        gain_ = Glide(gain_, target);
        // Clamped after the gain, so a sum of 1.6 at gain 0.5 passes as 0.8 instead of being cut
        // to 1 first.
        out[2 * i] = std::clamp(out[2 * i] * gain_, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(out[2 * i + 1] * gain_, -1.0f, 1.0f);
    }
}

void AudioMixer::SkipHead(Playhead& h, float volume, int frames) {
    if (!HeadMoves(h)) return;
    const AudioClip& c = *h.clip;
    const int n = c.frames();
    // A fade-out ends the head on its last frame, before that frame moves the position.
    const bool fadeEnds = h.fadeOut > 0 && h.fadeOut <= frames;
    const int live = fadeEnds ? h.fadeOut : frames;
    // RenderHead returns on the last faded frame before moving, so 240 faded frames make 239
    // moves.
    const int moves = fadeEnds ? live - 1 : live;
    // The frames the head lives through: all of them, or up to the move that runs off the clip.
    int done = live;
    bool ranOff = false;
    if (h.step == 1.0 && h.pos == std::floor(h.pos)) {
        // Whole frames: the sum is exact, as the frame-by-frame one is.
        if (!h.loop && h.pos + moves >= n) {
            // With n = 1000, pos 900 and 512 frames, the clip ends after 100 frames, and the gain
            // and fades below advance by those 100 alone.
            done = static_cast<int>(n - h.pos);
            ranOff = true;
        } else {
            h.pos += moves;
            if (h.pos >= n) h.pos = std::fmod(h.pos, static_cast<double>(n));
        }
    } else {
        // Added frame by frame, so the position matches the mix's to the last bit.
        for (int i = 0; i < moves; ++i) {
            h.pos += h.step;
            if (h.pos < n) continue;
            if (h.loop) {
                h.pos = std::fmod(h.pos, static_cast<double>(n));
            } else {
                done = i + 1;
                ranOff = true;
                break;
            }
        }
    }
    // Repeated Glide steps round just as the mix does, and the loop stops once the gain has
    // arrived.
    for (int i = 0; i < done && h.gain != volume; ++i) h.gain = Glide(h.gain, volume);
    h.fadeIn = std::max(0, h.fadeIn - done);
    if (h.fadeOut > 0) h.fadeOut = std::max(0, h.fadeOut - done);
    if (ranOff) {
        h.active = false;
        h.pos = 0;
    } else if (fadeEnds) {
        h.active = false;
    }
}

void AudioMixer::Skip(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    if (!BeginMix(frames, nullptr)) return;
    for (Voice& v : voices_) {
        if (v.tail.active) SkipHead(v.tail, v.volume, frames);
        if (v.used && v.main.active && !v.paused) SkipHead(v.main, v.volume, frames);
    }
    const float target = listenerVolume_.load();
    for (int i = 0; i < frames && gain_ != target; ++i) gain_ = Glide(gain_, target);
}

}  // namespace rs
