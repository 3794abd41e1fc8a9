// The game's one-shot sounds. Times are in seconds, levels are relative (each clip is brought to
// its own peak at the end), and every noise source has its own seed so that clips never change.
#include <cmath>
#include <string>
#include <vector>

#include "content/sounds/clip_recipes.h"
#include "platform/audio/synth.h"

namespace content::recipes {
using namespace rs::synth;
using rs::AudioClip;

namespace {

// Gives a recipe its blank mono buffer. The length set here fixes the clip's length: voices are
// mixed into the buffer sample by sample, and the recipe then moves it into Finish.
std::vector<float> Silence(double seconds) { return std::vector<float>(static_cast<size_t>(Frames(seconds)), 0.0f); }

double TimeOf(int i) { return i / kRate; }

// The last step of each recipe. The buffer comes by value because it is altered here. The edges
// are faded before normalizing, so the peak is measured on the samples that remain in the clip.
AudioClip Finish(const std::string& name, std::vector<float> mono, float peak) {
    FadeEdges(mono, 1, 0.001, 0.012);
    Normalize(mono, peak);
    AudioClip clip;
    clip.name = name;
    clip.SetSamples(mono);
    return clip;
}

// A bell-like strike: partials as {ratio, amplitude, decay seconds}.
struct Partial {
    // Multiplies the strike's base pitch, as amp multiplies its level. In Purchase the partial
    // {2.76, 0.25, 0.08} struck at 1046.5 Hz and 0.8 sounds at about 2888 Hz with amplitude 0.2.
    double ratio;
    float amp;
    double decay;
};
// All partials share one start and attack but fade at their own pace, so a strike opens bright and
// mellows if the high partials have the short decays. Sound is added to the buffer, so strikes may
// overlap.
void Strike(std::vector<float>& b, double start, double hz, float amp, const std::vector<Partial>& partials,
            double attack = 0.0015) {
    for (const Partial& p : partials) AddPartial(b, start, hz * p.ratio, amp * p.amp, attack, p.decay);
}

// Short bursts of noise at random moments: crinkles, crackles, spatter. `rate` is bursts per
// second at full density; `density` gives the density at a time.
template <class Density>
void AddCrackles(std::vector<float>& b, Noise& n, double from, double to, double rate, float amp, Density density,
                 Biquad tone) {
    // left counts the samples still to play in the current burst and len is its full length. Both
    // are set together, so the division below runs only with a real length.
    int left = 0, len = 1;
    float level = 0;
    // A span that runs past the clip is cut at the buffer's end. There is no such check at the
    // start, so from must not be negative.
    for (int i = Frames(from); i < Frames(to) && i < static_cast<int>(b.size()); ++i) {
        const double t = TimeOf(i);
        // The chance that a burst starts on this sample. At rate 320 and density 0.5 that averages
        // about 160 starts per idle second. The random number is drawn only while no burst is
        // playing, so changing rate or density also shifts the noise that follows from n.
        if (left == 0 && n.Uniform() < rate / kRate * density(t)) {
            len = left = static_cast<int>(n.Range(30, 160));
            level = amp * static_cast<float>(n.Range(0.3, 1.0));
        }
        float x = 0;
        // Each burst falls in a straight line: with len 100 the factors are 1.00, 0.99 and so on
        // down to 0.01, after which left is 0 and the next burst may start.
        if (left > 0) x = n.White() * level * static_cast<float>(left--) / len;
        // The filter runs on silence too, so its ringing carries on smoothly between bursts.
        b[i] += tone.Process(x);
    }
}

// A brass-like note: harmonics that brighten as the note opens, a little vibrato once it holds.
void AddBrass(std::vector<float>& b, double start, double length, double hz, float amp) {
    constexpr int kMax = 8;
    // Keeps harmonics at or below 9000 Hz. Notes up to 1125 Hz get all eight; a 1500 Hz note would
    // get six.
    const int count = std::min(kMax, static_cast<int>(9000 / hz));
    // Indexed by harmonic number from 1, so slot 0 is unused. closed[k] is the share of harmonic k
    // still held back: it starts at 1 and shrinks by fall[k] each sample, with a time constant of
    // 6 ms for the first harmonic and 48 ms for the eighth.
    double weight[kMax + 1], closed[kMax + 1], fall[kMax + 1];
    for (int k = 1; k <= count; ++k) {
        weight[k] = 1.0 / std::pow(k, 1.3);
        closed[k] = 1.0;
        fall[k] = std::exp(-1.0 / (0.006 * k * kRate));  // upper harmonics come in later
    }
    double phase = 0;
    const int first = Frames(start), last = std::min<int>(static_cast<int>(b.size()), Frames(start + length));
    for (int i = first; i < last; ++i) {
        const double t = TimeOf(i) - start;
        // Vibrato begins 0.18 s into the note and grows to its full 0.4 percent at 0.38 s, so
        // LevelUp's 0.14 s notes stay straight and only its held chord wavers.
        const double vibrato = t > 0.18 ? 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, (t - 0.18) / 0.2) : 0.0;
        // The phase is accumulated rather than computed from t, so a changing pitch bends the wave
        // without a jump.
        phase += kTwoPi * hz * (1.0 + vibrato) / kRate;
        // The callback also advances closed[k], so the opening speed depends on it being called
        // once per harmonic per sample.
        const double s = HarmonicSum(phase, count, [&](int k) {
            closed[k] *= fall[k];
            return weight[k] * (1.0 - closed[k]);
        });
        // The release is 40 percent of the note, at most 0.25 s: 0.056 s for a 0.14 s note, 0.25 s
        // for the 1.15 s chord.
        b[i] += amp * Window(t, length, 0.015, std::min(0.25, length * 0.4)) * static_cast<float>(s);
    }
}

}  // namespace

AudioClip Tap() {
    auto b = Silence(0.09);
    Oscillator body;
    Noise n(0x7A9);
    Biquad click = Biquad::BandPass(3500, 1.2);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        // Starts at 1300 Hz and is near 971 Hz after 12 ms.
        const double hz = 780 + 520 * std::exp(-t / 0.012);  // a quick drop makes it a soft "tock"
        b[i] = body.Next(hz) * AttackDecay(t, 0.0015, 0.018) +
               0.8f * click.Process(n.White()) * AttackDecay(t, 0.0003, 0.004);
    }
    return Finish("tap", std::move(b), 0.42f);
}

AudioClip Cash() {
    auto b = Silence(1.1);
    Noise n(0xCA54);
    // "Cha": the drawer's mechanism, two clacks.
    Biquad clack1 = Biquad::BandPass(1800, 0.9), clack2 = Biquad::BandPass(1100, 1.2);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        // Both clacks and the coins below draw from the same generator, so adding, removing or
        // reordering draws here also moves the coins.
        b[i] += 0.9f * clack1.Process(n.White()) * AttackDecay(t, 0.001, 0.03);
        // Time is negative for the first 45 ms, which counts on AttackDecay being silent before
        // zero.
        b[i] += 0.7f * clack2.Process(n.White()) * AttackDecay(t - 0.045, 0.001, 0.025);
    }
    // Coins rattling in the drawer.
    for (int k = 0; k < 7; ++k) {
        const double start = 0.02 + n.Range(0.0, 0.25), hz = n.Range(3200, 5200);
        AddPartial(b, start, hz, 0.10f, 0.0005, 0.025);
        AddPartial(b, start, hz * 1.51, 0.05f, 0.0005, 0.015);
    }
    // "Ching": the register's bell, with a slightly detuned twin so it shimmers.
    Strike(b, 0.08, 1318.5, 0.6f,
           {{1.0, 1.0f, 0.55}, {1.0035, 0.5f, 0.5}, {2.0, 0.35f, 0.3}, {2.76, 0.45f, 0.22}, {5.4, 0.18f, 0.1},
            {8.93, 0.08f, 0.06}});
    return Finish("cash", std::move(b), 0.5f);
}

AudioClip Purchase() {
    auto b = Silence(0.85);
    const std::vector<Partial> glock = {{1.0, 1.0f, 0.2}, {2.76, 0.25f, 0.08}, {5.4, 0.08f, 0.04}};
    const double notes[] = {1046.5, 1318.5, 1568.0};  // C6 E6 G6
    for (int k = 0; k < 3; ++k) Strike(b, 0.07 * k, notes[k], 0.8f, glock, 0.002);
    // Lands on the same 0.07 s step as the three notes before it, but is struck apart from them
    // because it rings twice as long.
    Strike(b, 0.21, 2093.0, 1.0f, {{1.0, 1.0f, 0.4}, {2.76, 0.25f, 0.12}, {5.4, 0.08f, 0.05}}, 0.002);  // C7
    AddPartial(b, 0.21, 523.25, 0.3f, 0.004, 0.25);  // a soft C5 underneath gives it body
    return Finish("purchase", std::move(b), 0.48f);
}

AudioClip LevelUp() {
    auto b = Silence(1.55);
    // The three lead-in notes start 0.12 s apart and last 0.14 s, so each overlaps the next by 20
    // ms. The chord follows on the same step and ends at 1.51 s, inside the clip.
    AddBrass(b, 0.00, 0.14, 392.0, 0.8f);  // G4
    AddBrass(b, 0.12, 0.14, 523.25, 0.8f); // C5
    AddBrass(b, 0.24, 0.14, 659.25, 0.8f); // E5
    for (double hz : {523.25, 659.25, 783.99, 1046.5}) AddBrass(b, 0.36, 1.15, hz, 0.55f);  // the held chord
    const double sparkle[] = {2093.0, 2637.0, 3136.0, 4186.0};
    for (int k = 0; k < 4; ++k) AddPartial(b, 0.36 + 0.05 * k, sparkle[k], 0.12f, 0.002, 0.15);
    return Finish("levelup", std::move(b), 0.5f);
}

AudioClip Horn() {
    const double length = 0.55;
    auto b = Silence(length);
    Biquad lp = Biquad::LowPass(3000), nasal = Biquad::BandPass(1100, 1.5);
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        const double bend = 1.0 - 0.02 * std::exp(-t / 0.02);  // the diaphragm settles onto its pitch
        p1 += kTwoPi * 405.0 * bend / kRate;
        p2 += kTwoPi * 507.0 * bend / kRate;
        auto saw = [](int k) { return 1.0 / k; };
        // The harmonic counts differ so that both tones stop at a similar height: 14 × 405 is 5670
        // Hz and 11 × 507 is 5577 Hz.
        const float x = static_cast<float>(0.5 * (HarmonicSum(p1, 14, saw) + HarmonicSum(p2, 11, saw)));
        b[i] = (lp.Process(x) + 0.5f * nasal.Process(x)) * Window(t, length, 0.008, 0.05);
    }
    return Finish("horn", std::move(b), 0.45f);
}

AudioClip CarStart() {
    auto b = Silence(1.8);
    Noise n(0xCA25);
    Biquad starterTone = Biquad::LowPass(1800), rumble = Biquad::LowPass(500), out = Biquad::LowPass(4000);
    double starter = 0, firing = 0;
    std::vector<float> pulses(b.size(), 0.0f);  // the engine's firing strokes, as an envelope
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        // The starter motor, loaded by each compression stroke.
        starter += kTwoPi * 150.0 / kRate;
        const double whine = HarmonicSum(starter, 12, [](int k) { return 1.0 / k; });
        // The squared sine peaks 8.5 times a second, moving the load between 0.55 and 1.
        const double load = 0.55 + 0.45 * std::pow(std::sin(kPi * 8.5 * t), 2.0);
        // The starter lasts until 0.72 s, so it fades out under the engine's first strokes.
        float s = 0.35f * starterTone.Process(static_cast<float>(whine * load)) * Window(t, 0.72, 0.02, 0.1);
        // The engine catches at 0.6 s, revs and settles to idle.
        if (t >= 0.6) {
            const double u = t - 0.6;
            // Strokes per second: from 15 up to 45 in the first 0.25 s, then down towards 28. Both
            // branches give 45 at 0.25, so the rev has no step.
            const double rate = u < 0.25 ? 15 + 30 * (u / 0.25) : 28 + 17 * std::exp(-(u - 0.25) / 0.18);
            firing += rate / kRate;
            if (firing >= 1.0) {
                // Subtracting 1 keeps the remainder, so the strokes hold their average rate.
                firing -= 1.0;
                const double level = std::min(1.0, u / 0.05) * (0.6 + 0.4 * std::exp(-std::pow((u - 0.25) / 0.15, 2)));
                // These partials reach ahead of sample i. The window and the out filter below
                // shape each later sample when the loop gets there, so a stroke must be added
                // before its first sample is finished.
                AddPartial(b, t, 75, static_cast<float>(0.9 * level), 0.001, 0.02);
                AddPartial(b, t, 150, static_cast<float>(0.45 * level), 0.001, 0.012);
                AddPartial(b, t, 320, static_cast<float>(0.2 * level), 0.0005, 0.006);
                // The 20 ms stretch is shorter than the 22 ms between strokes at the fastest rate,
                // so the noise envelopes do not pile up.
                for (size_t k = i; k < std::min(b.size(), i + static_cast<size_t>(Frames(0.02))); ++k)
                    pulses[k] += static_cast<float>(level * std::exp(-TimeOf(static_cast<int>(k - i)) / 0.005));
            }
        }
        b[i] += s;
        b[i] += 0.5f * rumble.Process(n.White() * pulses[i]);
        b[i] *= Window(t, 1.8, 0.005, 0.5);
        b[i] = out.Process(b[i]);
    }
    return Finish("carstart", std::move(b), 0.5f);
}

AudioClip Trash() {
    auto b = Silence(0.45);
    Noise n(0x7245);
    auto density = [](double t) { return Window(t, 0.4, 0.02, 0.25); };
    // Running on to 0.42 s, past the density's 0.4 s, lets a late burst play out.
    AddCrackles(b, n, 0.0, 0.42, 320, 1.0f, density, Biquad::HighPass(1800));
    Biquad bed = Biquad::BandPass(3500, 0.7);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.15f * bed.Process(n.White()) * density(TimeOf(static_cast<int>(i)));
    return Finish("trash", std::move(b), 0.4f);
}

AudioClip TrashThrow() {
    auto b = Silence(0.95);
    Noise n(0x7B20);
    Biquad swish = Biquad::BandPass(500, 1.2), dull = Biquad::LowPass(700);
    Oscillator thud;
    const double hit = 0.26;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        if (t < hit + 0.02) {
            // The centre rises from 500 Hz to 2200 Hz at the hit. The swish lasts 20 ms longer, so
            // it blends into the impact.
            swish.TuneBandPass(500 + 1700 * t / hit, 1.2);  // the bag flies past
            b[i] += 0.5f * swish.Process(n.White()) * Window(t, hit + 0.02, 0.12, 0.08);
        }
        const double u = t - hit;
        // u is negative before the hit. Without the clamp the exponential would ask for roughly
        // 349,000 Hz at the clip's start; with it the oscillator idles at 110 Hz until the
        // envelope opens.
        b[i] += thud.Next(50 + 60 * std::exp(-std::max(0.0, u) / 0.03)) * AttackDecay(u, 0.002, 0.07);
        b[i] += 0.5f * dull.Process(n.White()) * AttackDecay(u, 0.001, 0.03);
    }
    // The container's metal walls ring.
    Strike(b, hit, 290, 0.5f,
           {{1.0, 0.6f, 0.3}, {1.666, 0.5f, 0.22}, {2.81, 0.36f, 0.15}, {4.1, 0.24f, 0.1}, {5.97, 0.12f, 0.06}}, 0.001);
    auto density = [hit](double t) { return Window(t - hit, 0.14, 0.005, 0.1); };
    AddCrackles(b, n, hit, hit + 0.15, 250, 0.4f, density, Biquad::HighPass(1500));
    return Finish("trashthrow", std::move(b), 0.5f);
}

AudioClip Door() {
    auto b = Silence(1.0);
    Noise n(0xD002);
    // The latch: two clicks and the ping of its spring.
    Biquad click = Biquad::HighPass(2000);
    // Only the first 80 ms are visited and the index is not checked against the buffer, so the
    // clip must stay at least that long.
    for (size_t i = 0; i < static_cast<size_t>(Frames(0.08)); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        b[i] += click.Process(n.White()) * (0.6f * AttackDecay(t, 0.0003, 0.002) + 0.4f * AttackDecay(t - 0.035, 0.0003, 0.002));
    }
    AddPartial(b, 0.0, 2100, 0.15f, 0.0005, 0.03);
    AddPartial(b, 0.035, 3300, 0.08f, 0.0005, 0.02);
    // The hinge: stick-slip friction, each slip ringing the door's wood and metal.
    Biquad r1 = Biquad::BandPass(650, 12), r2 = Biquad::BandPass(1350, 15), r3 = Biquad::BandPass(2300, 10);
    Biquad air = Biquad::LowPass(400);
    double slip = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        const float env = Window(t - 0.1, 0.72, 0.08, 0.22);
        float impulse = 0;
        // The slip rate wanders between 16 and 60 per second, and the two unrelated sines keep the
        // creak from sounding regular.
        slip += (38 + 14 * std::sin(kTwoPi * 1.3 * t) + 8 * std::sin(kTwoPi * 3.1 * t + 1.0)) / kRate;
        if (slip >= 1.0) {
            slip -= 1.0;
            // A one-sample kick, scaled by the envelope: slips go on being counted outside the
            // creak but add nothing there.
            impulse = env * static_cast<float>(n.Range(0.7, 1.0)) * 30.0f;
        }
        // The resonators run on every sample, mostly on zero, because their ringing after each
        // kick is the creak itself.
        b[i] += r1.Process(impulse) + 0.6f * r2.Process(impulse) + 0.3f * r3.Process(impulse);
        b[i] += 0.05f * air.Process(n.White()) * env;
    }
    return Finish("door", std::move(b), 0.45f);
}

AudioClip Product() {
    const double length = 0.14;
    auto b = Silence(length);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(static_cast<int>(i));
        // The pitch is fixed, so the phase can come straight from t with no running sum.
        const double w = kTwoPi * 1950.0 * t;
        b[i] = static_cast<float>(std::sin(w) + 0.06 * std::sin(3 * w)) * Window(t, length, 0.003, 0.012);
    }
    return Finish("product", std::move(b), 0.24f);
}

AudioClip Ring() {
    auto b = Silence(1.55);
    Noise n(0x2196);
    const std::vector<Partial> gong = {{1.0, 1.0f, 0.12}, {2.32, 0.4f, 0.07}, {4.1, 0.2f, 0.04}};
    // The clapper strikes two gongs in turn, 24 times a second, in two rings.
    for (double burst : {0.0, 0.75}) {
        int k = 0;
        // Gives 14 strikes per ring, the last about 0.547 s in. Each gong still sounds when the
        // next is struck, which makes the ring continuous.
        for (double t = burst + 0.005; t < burst + 0.55; t += 1.0 / 24.0, ++k) {
            // The swell never drops below 0.6, so a ring starts and ends softer without vanishing,
            // and the random factor keeps the strikes from sounding identical.
            const float level = static_cast<float>(0.6 + 0.4 * Window(t - burst, 0.55, 0.05, 0.1)) *
                                static_cast<float>(n.Range(0.85, 1.0));
            Strike(b, t, k % 2 ? 1380.0 : 1150.0, 0.3f * level, gong, 0.0008);
        }
    }
    return Finish("ring", std::move(b), 0.45f);
}

AudioClip Ding() {
    auto b = Silence(1.3);
    // The 1.002 partial lies about 3.5 Hz above the first, so the two beat slowly as they fade.
    Strike(b, 0.0, 1760.0, 1.0f,
           {{1.0, 1.0f, 0.6}, {1.002, 0.5f, 0.6}, {2.0, 0.25f, 0.35}, {3.0, 0.1f, 0.2}, {4.16, 0.06f, 0.12}});
    Strike(b, 0.07, 2637.0, 0.45f, {{1.0, 1.0f, 0.45}, {2.0, 0.25f, 0.2}});  // E7 above: a glint
    for (int k = 0; k < 4; ++k) AddPartial(b, 0.02 * k, 3520.0 + 800.0 * k, 0.06f, 0.001, 0.05);
    return Finish("ding", std::move(b), 0.45f);
}

}  // namespace content::recipes
