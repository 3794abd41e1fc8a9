// Opening the sound output: SDL when it can, the null device when it cannot.
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// What the process writes to stderr while `run` runs.
template <class F>
std::string StderrOf(F run) {
    std::fflush(stderr);
    FILE* tmp = std::tmpfile();
    if (!tmp) return "(no temporary file)";
    int saved = dup(STDERR_FILENO);
    dup2(fileno(tmp), STDERR_FILENO);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string out;
    std::rewind(tmp);
    for (int c; (c = std::fgetc(tmp)) != EOF;) out += static_cast<char>(c);
    std::fclose(tmp);
    return out;
}

// alsa-lib prints a screen of its own errors when a device cannot open; the game says it once.
// With the null device alsa-lib itself offers, the same driver still plays.
TEST_F(DeviceTest, TheAlsaDriverLooksForADeviceQuietlyAndStillOpensOneThatExists) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    const char* oldDev = std::getenv("AUDIODEV");
    std::string savedDev = oldDev ? oldDev : "";
    setenv("AUDIODEV", "no_such_alsa_device", 1);
    std::unique_ptr<rs::AudioDevice> missing;
    std::string printed = StderrOf([&] { missing = rs::OpenAudioDevice(false, mixer); });
    ASSERT_NE(missing, nullptr);
    if (missing->name() == "null" && !lines.empty() && lines[0].find("ALSA") == std::string::npos)
        GTEST_SKIP() << "this SDL has no ALSA driver: " << lines[0];
    EXPECT_EQ(missing->name(), "null");
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    ASSERT_EQ(lines.size(), 1u);
    missing.reset();

    setenv("AUDIODEV", "null", 1);
    auto present = rs::OpenAudioDevice(false, mixer);
    if (oldDev)
        setenv("AUDIODEV", savedDev.c_str(), 1);
    else
        unsetenv("AUDIODEV");
    EXPECT_EQ(present->name(), "sdl:alsa");
}

}  // namespace
