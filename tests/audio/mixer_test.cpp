// What a listener hears from audio sources on a private mixer, read through the null device.
#include <atomic>
#include <chrono>
#include <thread>

#include "audio_fixture.h"

namespace {

// A second Play on a running loop moves the playhead back to 0 at once, while the sound it cut off
// fades out underneath the new start over the first kRamp frames. That overlap is why the exact
// comparison starts at kRamp and frame 0 gets its own check.
TEST_F(AudioTest, PlayingALoopAgainRestartsItFromTheStartWithoutAClick) {
    source->SetClip(RampClip(4800, /*loopable=*/true));
    source->SetLoop(true);
    source->Play();
    const auto first = device.Pump(3000);
    source->Play();
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    EXPECT_TRUE(source->isPlaying());
    const auto again = device.Pump(3000);
    // Once the cut-off playhead has faded, the second start sounds exactly like the first.
    for (int i = kRamp; i < 3000; ++i) ASSERT_FLOAT_EQ(Left(again, i), Left(first, i)) << "frame " << i;
    // Frame 0 of this pump directly follows frame 2999 of the first, so a gap of more than 0.01
    // here would be the audible click.
    EXPECT_NEAR(Left(again, 0), Left(first, 2999), 0.01f);
}

TEST_F(AudioTest, ALoopRunsFromItsEndStraightIntoItsStart) {
    const auto clip = RampClip(1000);
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    const auto out = device.Pump(2500);
    // 2500 frames cover the 1000-frame clip two and a half times: frame 999 is the last sample,
    // frame 1000 is sample 0 again. A lost, doubled or blended frame at the seam would shift or
    // change what follows.
    for (int i = 0; i < 2500; ++i) ASSERT_FLOAT_EQ(Left(out, i), clip->sample(i % 1000)) << "frame " << i;
    EXPECT_TRUE(source->isPlaying());
}

// Stop takes effect in two stages. State changes at once, so isPlaying() and time() already read
// stopped before anything more is mixed, while the sound itself gets kRamp frames to die away.
TEST_F(AudioTest, StopSilencesALoopAfterAShortFadeAndTheNextPlayStartsOver) {
    source->SetClip(RampClip(4800));
    source->SetLoop(true);
    source->Play();
    const auto before = device.Pump(1000);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    const auto after = device.Pump(4000);
    EXPECT_NEAR(Left(after, 0), Left(before, 999), 0.01f);
    // The peak is taken from frame kRamp on, since the fade before it is meant to be heard.
    EXPECT_EQ(PeakOf(after, kRamp), 0.0f);

    source->Play();
    const auto restarted = device.Pump(100);
    EXPECT_NEAR(Left(restarted, 0), 0.05f, rs::AudioClip::kStep);
}

TEST_F(AudioTest, AOneShotEndsByItselfAndGoesSilent) {
    source->SetClip(RampClip(500));
    source->Play();
    // The end is exact to the frame: after 499 of 500 frames the source still plays, and the
    // single frame pumped next finishes it and puts time() back to 0.
    device.Pump(499);
    EXPECT_TRUE(source->isPlaying());
    device.Pump(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    EXPECT_EQ(PeakOf(device.Pump(500)), 0.0f);
}

struct PitchCase {
    float pitch;
    // Equals 4800 / pitch, the count of output frames after which the position reaches the clip's
    // end: 4800 / 2 = 2400, 4800 / 0.5 = 9600. A new case needs a pitch that divides evenly, or
    // the check one frame before the end no longer holds as written.
    int framesToEnd;  // of a 4800-frame clip
};
class PitchTest : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, PitchScalesHowLongTheClipLastsAndReadsItFaster) {
    const auto [pitch, framesToEnd] = GetParam();
    const auto clip = RampClip(4800);
    source->SetClip(clip);
    source->SetPitch(pitch);
    source->Play();
    // Leaves out the final frame, so the last valid index in the output is framesToEnd - 2, which
    // is also the last k checked below.
    const auto out = device.Pump(framesToEnd - 1);
    EXPECT_TRUE(source->isPlaying());
    device.Pump(1);
    EXPECT_FALSE(source->isPlaying());
    // Frame k of the output is the clip at position k * pitch (interpolated), within one step
    // of the 16-bit samples of the float sound the clip was made from.
    for (int k : {1, 100, 1001, framesToEnd / 2, framesToEnd - 2}) {
        // At pitch 0.5, k = 1001 gives position 500.5, so the expected value lies halfway between
        // samples 500 and 501. At pitch 3 the same k gives 3003 and needs no interpolation.
        const double pos = k * static_cast<double>(pitch);
        const int i = static_cast<int>(pos);
        // The guard matters for k = 9598 at pitch 0.5: the position is 4799, the last sample, and
        // i + 1 would be past the end.
        const float next = i + 1 < 4800 ? RampValue(i + 1, 4800) : 0.0f;  // past the end a one-shot reads silence
        const float expect = RampValue(i, 4800) + (next - RampValue(i, 4800)) * static_cast<float>(pos - i);
        EXPECT_NEAR(Left(out, k), expect, rs::AudioClip::kStep) << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchTest,
                         ::testing::Values(PitchCase{1.0f, 4800}, PitchCase{2.0f, 2400}, PitchCase{0.5f, 9600},
                                           PitchCase{3.0f, 1600}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // pitch is written in tenths without a decimal point: 0.5 becomes
                             // Pitch5Tenths.
                             return "Pitch" + std::to_string(static_cast<int>(info.param.pitch * 10)) + "Tenths";
                         });

struct VolumeCase {
    float listener;
    float source;
};
class VolumeTest : public AudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTest, TheListenerAndSourceVolumesScaleTheOutput) {
    const auto [listener, volume] = GetParam();
    mixer.SetListenerVolume(listener);
    source->SetClip(ConstantClip(4800, 0.4f, 0.4f, 1));
    source->SetVolume(volume);
    source->SetLoop(true);
    source->Play();
    const auto out = device.Pump(2000);
    // The gains multiply, so listener 0.5 and source 1.0 halve the stored sample. Frames before
    // kRamp are skipped because volume changes may still be gliding there.
    for (int i = kRamp; i < 2000; ++i) ASSERT_NEAR(Left(out, i), Stored(0.4f) * listener * volume, 1e-6f) << "frame " << i;
    // Muted or not, the sound goes on.
    EXPECT_TRUE(source->isPlaying());
    // 2000 frames at 48000 a second are about 0.0417 s. The position must advance by that much
    // even in the two cases where one volume is 0.
    EXPECT_NEAR(source->time(), 2000.0 / 48000.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeTest,
                         ::testing::Values(VolumeCase{0.0f, 1.0f}, VolumeCase{1.0f, 0.0f}, VolumeCase{0.5f, 1.0f},
                                           VolumeCase{1.0f, 0.5f}, VolumeCase{1.0f, 1.0f}),
                         [](const auto& info) {
                             auto pct = [](float v) { return std::to_string(static_cast<int>(v * 100)); };
                             return "Listener" + pct(info.param.listener) + "Source" + pct(info.param.source);
                         });

TEST_F(AudioTest, ListenerVolumeChangesGlideInsteadOfJumping) {
    source->SetClip(ConstantClip(9600, 0.4f, 0.4f, 1));
    source->Play();
    device.Pump(100);
    mixer.SetListenerVolume(0.0f);
    const auto out = device.Pump(kRamp * 2);
    // A straight glide from 0.4 to 0 over kRamp frames moves by 0.4 / kRamp per frame. Anything
    // steeper is a jump; the extra 1e-6 allows for float rounding.
    for (int i = 1; i < kRamp * 2; ++i) ASSERT_LE(std::fabs(Left(out, i) - Left(out, i - 1)), 0.4f / kRamp + 1e-6f);
    EXPECT_EQ(PeakOf(out, kRamp), 0.0f);
}

// A listener pause freezes the position but leaves isPlaying() true, unlike Pause on the source
// itself, which makes it false.
TEST_F(AudioTest, ListenerPauseHoldsEveryPositionAndResumesWhereItWas) {
    const auto clip = RampClip(48000);
    source->SetClip(clip);
    source->Play();
    const auto before = device.Pump(1000);
    const double held = source->time();
    mixer.SetListenerPause(true);
    const auto paused = device.Pump(9000);
    EXPECT_NEAR(Left(paused, 0), Left(before, 999), 0.01f);  // faded out, not cut
    EXPECT_EQ(PeakOf(paused, kRamp), 0.0f);
    EXPECT_DOUBLE_EQ(source->time(), held);
    EXPECT_TRUE(source->isPlaying());

    mixer.SetListenerPause(false);
    const auto resumed = device.Pump(2000);
    // Frame k after resuming must be sample 1000 + k, so neither the 9000 paused frames nor the
    // fade-out used up any of the clip. The start at kRamp leaves room for the fade back in.
    for (int k = kRamp; k < 2000; ++k) ASSERT_FLOAT_EQ(Left(resumed, k), clip->sample(1000 + k)) << "frame " << k;
}

TEST_F(AudioTest, APausedSourceHoldsItsPlaceAndUnPauseGoesOn) {
    const auto clip = RampClip(48000);
    source->SetClip(clip);
    source->Play();
    device.Pump(1000);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(PeakOf(device.Pump(5000), kRamp), 0.0f);
    EXPECT_NEAR(source->time(), 1000.0 / 48000.0, 1e-12);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    const auto out = device.Pump(1000);
    // 1000 frames were played before the pause and 500 after it, so this is sample 1500; the 5000
    // frames pumped in between do not count.
    EXPECT_FLOAT_EQ(Left(out, 500), clip->sample(1500));
}

TEST_F(AudioTest, MonoIsHeardOnBothSidesStereoKeepsItsSidesAndVoicesAdd) {
    source->SetClip(ConstantClip(2000, 0.1f, 0.1f, 1));
    rs::AudioSource stereo(mixer);
    stereo.SetClip(ConstantClip(2000, 0.3f, -0.2f, 2));
    source->Play();
    stereo.Play();
    const auto out = device.Pump(100);
    // Mono goes to each side at full level, so the left is about 0.1 + 0.3 = 0.4 and the right
    // about 0.1 - 0.2 = -0.1.
    EXPECT_FLOAT_EQ(Left(out, 50), Stored(0.1f) + Stored(0.3f));
    EXPECT_FLOAT_EQ(Right(out, 50), Stored(0.1f) + Stored(-0.2f));
}

TEST_F(AudioTest, TheSumNeverLeavesTheSpeakersRange) {
    // The sources must outlive the pump, because destroying one gives up its voice.
    std::vector<std::unique_ptr<rs::AudioSource>> loud;
    for (int i = 0; i < 4; ++i) {
        loud.push_back(std::make_unique<rs::AudioSource>(mixer));
        loud.back()->SetClip(ConstantClip(2000, 0.9f, -0.9f, 2));
        loud.back()->Play();
    }
    const auto out = device.Pump(1000);
    // Four voices at 0.9 add up to about 3.6, which is held at 1.0; the right side's -3.6 is held
    // at -1.0.
    EXPECT_FLOAT_EQ(Left(out, 500), 1.0f);
    EXPECT_FLOAT_EQ(Right(out, 500), -1.0f);
}

TEST_F(AudioTest, BadSettingsAreClampedAndAMissingClipPlaysNothing) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(PeakOf(device.Pump(100)), 0.0f);

    // NaN compares false with every bound, so a plain min/max clamp could let it through. It has
    // to end up as 0, or it would spread into the mix.
    source->SetVolume(std::nanf(""));
    EXPECT_EQ(source->volume(), 0.0f);
    source->SetVolume(7.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetPitch(10.0f);
    EXPECT_EQ(source->pitch(), rs::AudioMixer::kMaxPitch);
    source->SetPitch(-1.0f);
    EXPECT_EQ(source->pitch(), 0.0f);
    // Pitch 0 (an entry nobody filled in) holds still and stays silent rather than humming.
    source->SetClip(ConstantClip(2000, 0.5f, 0.5f, 1));
    source->Play();
    EXPECT_EQ(PeakOf(device.Pump(500)), 0.0f);
    EXPECT_DOUBLE_EQ(source->time(), 0.0);

    // An empty clip is no clip.
    source->SetClip(std::make_shared<rs::AudioClip>());
    // Pitch was left at 0 above. Back at 1, the empty clip is the one thing that can keep the
    // source from starting.
    source->SetPitch(1.0f);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ChangingTheClipStopsTheSource) {
    source->SetClip(RampClip(4800));
    source->SetLoop(true);
    source->Play();
    device.Pump(100);
    // The new clip has the same length, yet the sound must not carry on in it from frame 100:
    // setting a clip ends playback, with kRamp frames for the old sound to fade.
    source->SetClip(RampClip(4800));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(PeakOf(device.Pump(1000), kRamp), 0.0f);
}

TEST_F(AudioTest, DestroyedSourcesFreeTheirVoicesAndFallSilent) {
    source->SetClip(RampClip(48000));
    source->SetLoop(true);
    source->Play();
    device.Pump(100);
    EXPECT_EQ(mixer.voiceCount(), 1);
    source.reset();
    // The voice leaves the count at once, though its sound may still take kRamp frames to fade.
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_EQ(PeakOf(device.Pump(1000), kRamp), 0.0f);
}

TEST_F(AudioTest, NullDeviceRendersSecondsCarryingFractionsOfAFrame) {
    source->SetClip(RampClip(96000));
    source->Play();
    size_t values = 0;
    // A seventh of a second is 6857.14 frames. Dropping the fraction each time would give 7 * 6857
    // = 47999 frames; carrying it over gives 48000, or 96000 values with two per frame.
    for (int i = 0; i < 7; ++i) values += device.Render(1.0 / 7.0).size();
    EXPECT_EQ(values, 48000u * 2);
    device.Advance(0.5);
    // One second rendered plus half a second advanced makes 1.5 s, so Advance moves sounds just as
    // Render does.
    EXPECT_NEAR(source->time(), 1.5, 1e-9);
    EXPECT_TRUE(device.Pump(0).empty());
    EXPECT_TRUE(device.Render(-1.0).empty());
}

// The device thread mixes without pause while the game thread makes, plays, stops and drops
// sources; nothing may crash, leak or leave a voice behind.
TEST_F(AudioTest, MixingOnAnotherThreadWhileTheGameChangesSources) {
    std::atomic<bool> done{false};
    std::thread deviceThread([&] {
        std::vector<float> buf(256 * 2);
        while (!done.load()) {
            mixer.Mix(buf.data(), 256);
            std::this_thread::sleep_for(std::chrono::microseconds(50));  // a device calls back now and then
        }
    });
    const auto clip = RampClip(2000, true);
    for (int i = 0; i < 2000; ++i) {
        // Lives for one pass, so its voice is dropped while the other thread may be in the middle
        // of a Mix.
        rs::AudioSource s(mixer);
        s.SetClip(clip);
        s.SetLoop(i % 2 == 0);
        s.SetPitch(0.5f + (i % 5) * 0.5f);
        s.Play();
        if (i % 3 == 0) s.Stop();
        // Pauses at multiples of 14 and resumes at the odd multiples of 7, so the mixer spends
        // time in both states.
        if (i % 7 == 0) mixer.SetListenerPause(i % 14 == 0);
        mixer.SetListenerVolume((i % 10) / 10.0f);
        if (i % 2) s.Pause();
        (void)s.isPlaying();
    }
    // The thread uses the mixer and this flag by reference, so it must be joined before either
    // goes away and before the final counts are read.
    done = true;
    deviceThread.join();
    EXPECT_EQ(mixer.voiceCount(), 1);  // the fixture's own source
    EXPECT_GT(mixer.framesMixed(), 0u);
}

}  // namespace

// A device nobody hears skips the mix (NullAudioDevice::Advance): every sound must still move,
// fade and end exactly as the heard mix moves it, or sounds would end early or late headless and
// a later heard mix would start from another place. Each case plays the same story on two
// mixers, one mixed and one skipped in frame-sized steps, and then mixes both: what is heard
// next must be the same to the last bit.
struct SkipCase {
    const char* name;
    int chunk;  // frames per step (800 is a 1/60 s frame)
    // Called before each step, once per mixer with that mixer's own voice. It may depend only on
    // step: state kept between calls would make the two mixers hear different stories.
    void (*story)(rs::AudioMixer& m, rs::VoiceId v, int step);
};

class SkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipTest, SkippingMovesEverySoundAsMixingDoes) {
    const SkipCase& c = GetParam();
    rs::AudioMixer heard, skipped;
    rs::VoiceId a = heard.AddVoice(), b = skipped.AddVoice();
    std::vector<float> buf(static_cast<size_t>(c.chunk) * 2);
    for (int step = 0; step < 40; ++step) {
        c.story(heard, a, step);
        c.story(skipped, b, step);
        heard.Mix(buf.data(), c.chunk);
        skipped.Skip(c.chunk);
        ASSERT_EQ(heard.IsPlaying(a), skipped.IsPlaying(b)) << "step " << step;
        ASSERT_EQ(heard.Time(a), skipped.Time(b)) << "step " << step;
    }
    EXPECT_EQ(heard.framesMixed(), skipped.framesMixed());
    std::vector<float> x(4000), y(4000);
    // Playing state and time were compared at each step, but a gain or fade that had moved
    // differently shows up only in sound, so both are now really mixed.
    heard.Mix(x.data(), 2000);
    skipped.Mix(y.data(), 2000);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(x[i], y[i]) << "value " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Stories, SkipTest,
    ::testing::Values(
        SkipCase{"OneShotEndingInsideAStep", 800,
                 [](rs::AudioMixer& m, rs::VoiceId v, int step) {
                     // Restarts every 7200 frames. The 1900-frame clip ends 300 frames into its
                     // third step, not on a step boundary.
                     if (step % 9 == 0) {
                         m.SetClip(v, RampClip(1900));
                         m.Play(v);
                     }
                 }},
        SkipCase{"PitchedLoopOverItsSeam", 800,
                 [](rs::AudioMixer& m, rs::VoiceId v, int step) {
                     if (step == 0) {
                         // At pitch 1.37 a step covers 1096 clip frames, so the 3001-frame loop
                         // wraps in the middle of steps and at fractional positions. From step 20
                         // on, pitch 0.61 covers 488.
                         m.SetClip(v, RampClip(3001, true));
                         m.SetLoop(v, true);
                         m.SetPitch(v, 1.37f);
                         m.Play(v);
                     }
                     if (step == 20) m.SetPitch(v, 0.61f);
                 }},
        SkipCase{"StopFadesOutThePlayingSoundAndPlayStartsOver", 97,
                 [](rs::AudioMixer& m, rs::VoiceId v, int step) {
                     if (step == 0) {
                         m.SetClip(v, RampClip(4800, true));
                         m.SetLoop(v, true);
                     }
                     // Four steps playing, three stopped. Step 39 is a Stop (39 % 7 = 4), so the
                     // final comparison begins 97 frames after one.
                     if (step % 7 == 0) m.Play(v);
                     if (step % 7 == 4) m.Stop(v);
                 }},
        SkipCase{"PauseHoldsAndUnPauseFadesIn", 800,
                 [](rs::AudioMixer& m, rs::VoiceId v, int step) {
                     if (step == 0) {
                         m.SetClip(v, RampClip(48000));
                         m.Play(v);
                     }
                     // Four steps of play, then two held. At most 26 steps of 800 frames are
                     // played, 20800 in all, so the 48000-frame clip cannot end and hide a
                     // position error.
                     if (step % 6 == 2) m.Pause(v);
                     if (step % 6 == 4) m.UnPause(v);
                 }},
        SkipCase{"VolumesGlideAndTheListenerPauses", 130,
                 [](rs::AudioMixer& m, rs::VoiceId v, int step) {
                     if (step == 0) {
                         m.SetClip(v, RampClip(30000, true));
                         m.SetLoop(v, true);
                         m.Play(v);
                     }
                     // The periods 5, 8 and 10 overlap on purpose of coverage: at step 6 the
                     // source volume changes as the pause begins, and at step 11 both volumes
                     // change together.
                     if (step % 5 == 1) m.SetVolume(v, step % 2 ? 0.3f : 0.9f);
                     if (step % 8 == 3) m.SetListenerVolume(step % 3 ? 0.5f : 1.0f);
                     if (step % 10 == 6) m.SetListenerPause(true);
                     if (step % 10 == 8) m.SetListenerPause(false);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });
