// Audio sources as scene components: they follow their object's life.
#include "audio_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"

namespace {

class SceneAudioTest : public ::testing::Test {
protected:
    static constexpr int kRamp = rs::AudioMixer::kRampFrames;
    void SetUp() override {
        rs::Loop::Reset();
        rs::InstallEngineServices();
    }
    // Runs before the fixture's members are destroyed, so the scene's sources are dropped while
    // the mixer they play on still exists.
    void TearDown() override { rs::Loop::Reset(); }

    // A looping source on a new object, playing.
    rs::AudioSource* Speaker() {
        object = rs::NewGameObject("speaker");
        rs::AudioSource* s = object->AddComponent<rs::AudioSource>(mixer);
        s->SetClip(RampClip(48000));
        s->SetLoop(true);
        s->Play();
        return s;
    }

    rs::AudioMixer mixer;
    // Holds on to the mixer, so it must be declared after it.
    rs::NullAudioDevice device{mixer};
    rs::GameObject* object = nullptr;
};

TEST_F(SceneAudioTest, DestroyingTheObjectSilencesItsSourceAtTheEndOfTheFrame) {
    Speaker();
    EXPECT_GT(PeakOf(device.Pump(100)), 0.0f);
    rs::Destroy(object);
    // Destroy takes effect by the end of a frame, so the voice count is checked after running one.
    rs::Loop::Frame(1.0f / 60.0f);
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_EQ(PeakOf(device.Pump(1000), kRamp), 0.0f);
}

TEST_F(SceneAudioTest, DeactivatingStopsItAndAnInactiveSourceDoesNotStart) {
    rs::AudioSource* s = Speaker();
    object->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Play on an inactive object is ignored; once the object is active again, a fresh Play starts
    // the sound.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(PeakOf(device.Pump(1000), kRamp), 0.0f);

    object->SetActive(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(SceneAudioTest, DisablingTheComponentStopsIt) {
    rs::AudioSource* s = Speaker();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SceneAudioTest, TheGlobalListenerDrivesTheGlobalMixerAndResetRestoresIt) {
    // Assigning here reaches the global mixer at once, as the checks below show, and reading back
    // goes through a cast to float.
    rs::AudioListener::volume = 0.0f;
    rs::AudioListener::pause = true;
    EXPECT_EQ(rs::AudioMixer::Global().listenerVolume(), 0.0f);
    EXPECT_TRUE(rs::AudioMixer::Global().listenerPause());
    EXPECT_EQ(static_cast<float>(rs::AudioListener::volume), 0.0f);
    // Out-of-range volumes are clamped on the way in: 3.0 reads back as 1.0.
    rs::AudioListener::volume = 3.0f;
    EXPECT_EQ(static_cast<float>(rs::AudioListener::volume), 1.0f);
    rs::AudioListener::volume = 0.0f;

    // A source made without a mixer plays through the global one.
    rs::GameObject* o = rs::NewGameObject("global speaker");
    rs::AudioSource* s = o->AddComponent<rs::AudioSource>();
    s->SetClip(ConstantClip(4800, 0.2f, 0.2f, 1));
    s->Play();
    rs::NullAudioDevice globalDevice;
    EXPECT_EQ(PeakOf(globalDevice.Pump(1000)), 0.0f);  // started while paused: not a frame of it is heard
    // The pause is what holds this at 0; a volume of 0 alone would silence the source but let its
    // time run on.
    EXPECT_DOUBLE_EQ(s->time(), 0.0);

    // The global mixer outlives the test, so Reset must restore volume and pause and release the
    // voices, or later tests would start muted.
    rs::Loop::Reset();
    EXPECT_EQ(static_cast<float>(rs::AudioListener::volume), 1.0f);
    EXPECT_FALSE(static_cast<bool>(rs::AudioListener::pause));
    EXPECT_EQ(rs::AudioMixer::Global().voiceCount(), 0);
}

}  // namespace
