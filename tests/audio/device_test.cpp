// Opening the sound output: SDL when it can, the null device when it cannot.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "audio_fixture.h"
#include "platform/log/log.h"

namespace {

// Sets SDL's audio driver choice for one test and captures the log.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old, hadDriver_ = true;
        rs::SetLogSink([this](rs::LogLevel level, std::string_view line) {
            lines.push_back(std::string(rs::LogLevelName(level)) + ": " + std::string(line));
        });
    }
    void TearDown() override {
        rs::SetLogSink({});
        if (hadDriver_)
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    rs::AudioMixer mixer;
    std::vector<std::string> lines;

private:
    std::string saved_;
    bool hadDriver_ = false;
};

TEST_F(DeviceTest, HeadlessUsesTheNullDeviceWithoutTouchingSdl) {
    auto dev = rs::OpenAudioDevice(true, mixer);
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->name(), "null");
    EXPECT_TRUE(lines.empty());
}

TEST_F(DeviceTest, AnOutputThatCannotOpenFallsBackToTheNullDeviceWithOneInfoLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    auto dev = rs::OpenAudioDevice(false, mixer);
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->name(), "null");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("info: Audio: no sound output", 0), 0u) << lines[0];
    dev->Advance(0.1);  // still mixes, so sounds end on time
    EXPECT_EQ(mixer.framesMixed(), 4800u);
}

TEST_F(DeviceTest, TheSdlOutputPullsFromTheMixerOnItsOwnThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto dev = rs::OpenAudioDevice(false, mixer);
    ASSERT_NE(dev, nullptr);
    if (dev->name() == "null") GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_EQ(dev->name(), "sdl:dummy");
    ASSERT_EQ(lines.size(), 1u);
    // Waiting for the first pull, not timing it: the dummy driver calls back at its own pace.
    for (int i = 0; i < 500 && mixer.framesMixed() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(mixer.framesMixed(), 0u);
    dev.reset();
    const uint64_t after = mixer.framesMixed();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(mixer.framesMixed(), after);  // closed: no more pulls
}

}  // namespace
