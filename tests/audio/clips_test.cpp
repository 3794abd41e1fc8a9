// The game's sounds: one for every name, each audible, clean at its edges, within level, and
// recognisably its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "content/sounds/clip_library.h"

namespace {

using rs::AudioClip;
using rs::ClipPtr;

// Every name game code plays or stops, and the spray tools' loops.
const std::vector<std::string> kOneShots = {"tap",   "cash",    "purchase", "levelup", "horn", "carstart", "trash",
                                            "trashthrow", "door", "product", "ring",     "ding"};
const std::vector<std::string> kLoops = {"patrol", "spray_foam", "spray_water", "spray_dryer"};

std::vector<std::string> AllNames() {
    std::vector<std::string> all = kOneShots;
    all.insert(all.end(), kLoops.begin(), kLoops.end());
    return all;
}

// The clip folded to mono.
std::vector<float> Mono(const AudioClip& c) {
    std::vector<float> m(static_cast<size_t>(c.frames()));
    for (int i = 0; i < c.frames(); ++i) {
        float s = 0;
        for (int ch = 0; ch < c.channels; ++ch) s += c.sample(static_cast<size_t>(i) * c.channels + ch);
        m[i] = s / c.channels;
    }
    return m;
}

double Rms(const std::vector<float>& x, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += double(x[i]) * x[i];
    return to > from ? std::sqrt(e / double(to - from)) : 0.0;
}

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1;
            for (size_t k = 0; k < len / 2; ++k, wn *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// What a sound is, coarsely: its average spectrum in 32 log-spaced bands (60 Hz to 16 kHz, in
// dB, shape only) and its loudness over time (10 ms steps over the first 1.5 s, shape only).
struct Features {
    std::vector<double> spectrum;
    std::vector<double> envelope;
};

Features Describe(const AudioClip& c) {
    const auto m = Mono(c);
    constexpr size_t kN = 2048;
    constexpr int kBands = 32;
    std::vector<double> power(kN / 2, 0.0);
    for (size_t start = 0; start + kN <= m.size() || start == 0; start += kN / 2) {
        std::vector<std::complex<double>> a(kN);
        for (size_t i = 0; i < kN; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kN);
            a[i] = start + i < m.size() ? m[start + i] * w : 0.0;
        }
        Fft(a);
        for (size_t k = 0; k < kN / 2; ++k) power[k] += std::norm(a[k]);
        if (start + kN >= m.size()) break;
    }
    Features f;
    f.spectrum.assign(kBands, 0.0);
    for (size_t k = 1; k < kN / 2; ++k) {
        const double hz = double(k) * c.frequency / kN;
        const int band = static_cast<int>(std::floor(kBands * std::log(hz / 60.0) / std::log(16000.0 / 60.0)));
        if (band >= 0 && band < kBands) f.spectrum[band] += power[k];
    }
    double top = 0;
    for (double& b : f.spectrum) top = std::max(top, b = 10 * std::log10(b + 1e-12));
    for (double& b : f.spectrum) b = std::max(b - top, -60.0) + 60.0;  // 0..60 dB below the loudest band
    const size_t step = static_cast<size_t>(c.frequency / 100);
    for (size_t i = 0; i < 150; ++i) f.envelope.push_back(i * step < m.size() ? Rms(m, i * step, std::min(m.size(), (i + 1) * step)) : 0.0);
    return f;
}

// Cosine similarity; with `centred`, of the deviations from each one's mean (correlation).
double Similarity(std::vector<double> a, std::vector<double> b, bool centred) {
    if (centred) {
        double ma = 0, mb = 0;
        for (size_t i = 0; i < a.size(); ++i) ma += a[i] / a.size(), mb += b[i] / b.size();
        for (size_t i = 0; i < a.size(); ++i) a[i] -= ma, b[i] -= mb;
    }
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

class EveryClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClip, ExistsIsAudibleAndStaysWellBelowClipping) {
    const ClipPtr clip = content::ClipLibrary::Game().Get(GetParam());
    ASSERT_NE(clip, nullptr) << GetParam();
    EXPECT_EQ(clip->name, GetParam());
    EXPECT_EQ(clip->frequency, rs::kAudioSampleRate);
    EXPECT_TRUE(clip->channels == 1 || clip->channels == 2);
    EXPECT_EQ(clip->samples.size() % clip->channels, 0u);
    EXPECT_GE(clip->length(), 0.05);
    EXPECT_LE(clip->length(), 3.0);
    float peak = 0;
    for (size_t i = 0; i < clip->samples.size(); ++i) peak = std::max(peak, std::fabs(clip->sample(i)));
    EXPECT_GE(peak, 0.15f);
    EXPECT_LE(peak, 0.6f);  // room for several sounds at once
    EXPECT_GT(Rms(Mono(*clip), 0, clip->frames()), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Names, EveryClip, ::testing::ValuesIn(AllNames()),
                         [](const auto& info) { return info.param; });

class OneShot : public ::testing::TestWithParam<std::string> {};

TEST_P(OneShot, StartsAndEndsInSilenceSoItNeverClicks) {
    const ClipPtr clip = content::ClipLibrary::Game().Get(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->loopable);
    const auto m = Mono(*clip);
    EXPECT_LT(std::fabs(m.front()), 1e-3f);
    EXPECT_LT(std::fabs(m.back()), 1e-3f);
    // It rises from nothing over a few samples, however sharp its attack, and has died away
    // before its last millisecond.
    float start = 0;
    for (size_t i = 0; i < 5; ++i) start = std::max(start, std::fabs(m[i]));
    EXPECT_LT(start, 0.05f);
    EXPECT_LT(Rms(m, m.size() - 48, m.size()), 0.005);
}

INSTANTIATE_TEST_SUITE_P(Names, OneShot, ::testing::ValuesIn(kOneShots), [](const auto& info) { return info.param; });

class Loop : public ::testing::TestWithParam<std::string> {};

TEST_P(Loop, RunsFromItsLastFrameIntoItsFirstWithoutAJump) {
    const ClipPtr clip = content::ClipLibrary::Game().Get(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->loopable);
    const int n = clip->frames(), ch = clip->channels;
    for (int c = 0; c < ch; ++c) {
        auto at = [&](int i) { return clip->sample(static_cast<size_t>((i + n) % n) * ch + c); };
        // The step across the seam is no bigger than the steps inside the clip.
        std::vector<float> steps;
        for (int i = 1; i < n; ++i) steps.push_back(std::fabs(at(i) - at(i - 1)));
        std::sort(steps.begin(), steps.end());
        const float seam = std::fabs(at(0) - at(n - 1));
        EXPECT_LE(seam, steps[steps.size() * 999 / 1000]) << "channel " << c;
        // Nor does the level change across it more than it changes anywhere inside the clip
        // (20 ms either side of a point).
        auto levelChange = [&](int at0) {
            double before = 0, after = 0;
            for (int i = 1; i <= 960; ++i) before += double(at(at0 - i)) * at(at0 - i), after += double(at(at0 + i - 1)) * at(at0 + i - 1);
            return std::fabs(std::log((after + 1e-12) / (before + 1e-12))) / 2;
        };
        double inside = 0;
        for (int i = 960; i + 960 < n; i += 480) inside = std::max(inside, levelChange(i));
        EXPECT_LE(levelChange(0), inside) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, Loop, ::testing::ValuesIn(kLoops), [](const auto& info) { return info.param; });

TEST(ClipLibraryTest, NoTwoSoundsAreNearlyAlike) {
    const auto& lib = content::ClipLibrary::Game();
    const auto names = AllNames();
    std::vector<Features> f;
    for (const auto& n : names) f.push_back(Describe(*lib.Get(n)));
    for (size_t a = 0; a < names.size(); ++a) {
        for (size_t b = a + 1; b < names.size(); ++b) {
            const double spectrum = Similarity(f[a].spectrum, f[b].spectrum, true);
            const double envelope = Similarity(f[a].envelope, f[b].envelope, false);
            // Alike both in colour and in shape over time would be one sound twice. (Loops are all
            // level over time, so between them only the colour can tell.)
            EXPECT_LT(std::min(spectrum, envelope), 0.9)
                << names[a] << " and " << names[b] << ": spectrum " << spectrum << ", envelope " << envelope;
        }
    }
}

TEST(ClipLibraryTest, EveryGameNameIsListedAndMadeTheSameEveryTime) {
    const auto& listed = content::GameSoundNames();
    EXPECT_EQ(listed.size(), AllNames().size());
    for (const auto& n : AllNames()) EXPECT_NE(std::find(listed.begin(), listed.end(), n), listed.end()) << n;
    for (const char* n : {"cash", "spray_water"}) {
        const ClipPtr a = content::MakeClip(n), b = content::MakeClip(n);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->samples, b->samples) << n;
        EXPECT_EQ(a->samples, content::ClipLibrary::Game().Get(n)->samples) << n;
        // Made on a worker and asked for by name: the very clip of the library.
        EXPECT_EQ(content::ClipLibrary::GameClip(n).get(), content::ClipLibrary::Game().Get(n)) << n;
    }
    EXPECT_FALSE(content::ClipLibrary::GameClip("siren"));
    EXPECT_EQ(content::ClipLibrary::GameClip("siren").get(), nullptr);
}

// Clips keep 16-bit samples: each made value becomes the nearest step, the ends of the range
// stay the ends, and what lies beyond them or is not a number cannot wrap round into noise.
TEST(ClipLibraryTest, StoredSamplesAreTheNearestStepOfTheMadeSound) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float made;
        int16_t stored;
    } cases[] = {{0.0f, 0},        {1.0f, 32767},      {-1.0f, -32767},         {0.5f, 16384},
                 {-0.5f, -16384},  {1.4f / 32767, 1},  {-1.6f / 32767, -2},     {0.4f / 32767, 0},
                 {1.5f, 32767},    {-7.0f, -32767},    {inf, 32767},            {nan, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.stored, AudioClip::Store(c.made)) << c.made;
    // Made sounds come back within half a step.
    AudioClip clip;
    std::vector<float> made;
    for (int i = 0; i < 1000; ++i) made.push_back(0.9f * std::sin(i * 0.37f) * std::cos(i * 0.011f));
    clip.SetSamples(made);
    ASSERT_EQ(clip.samples.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) ASSERT_NEAR(clip.sample(i), made[i], 0.5f * AudioClip::kStep) << i;
}

TEST(ClipLibraryTest, NamesAreExactAndUnknownNamesGiveNothing) {
    const auto& lib = content::ClipLibrary::Game();
    EXPECT_EQ(lib.Get("Tap"), nullptr);
    EXPECT_EQ(lib.Get("tap "), nullptr);
    EXPECT_EQ(lib.Get(""), nullptr);
    EXPECT_EQ(content::MakeClip("siren"), nullptr);

    content::ClipLibrary own;
    auto first = std::make_shared<AudioClip>(), second = std::make_shared<AudioClip>();
    first->name = second->name = "x";
    own.Add(first);
    own.Add(second);
    own.Add(nullptr);
    ASSERT_EQ(own.clips().size(), 1u);
    EXPECT_EQ(own.Get("x"), second);
}

}  // namespace
