/*
 * Checks playing and stopping sounds by name, through the SoundManager's methods and through the
 * free functions that reach it by its static instance. Every test builds a manager from a short
 * list of sounds and looks at the audio source that belongs to an entry. Warnings are caught
 * through the log sink, which shows which calls report an unknown name. The last test goes down to
 * the mixer's samples to show that a clip delivered late by another thread sounds the same as one
 * that was ready.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "content/sounds/clip_library.h"
#include "platform/audio/audio_mixer.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "scenes/sound_manager.h"

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rs::Loop::Reset();
        rs::SetLogSink([this](rs::LogLevel level, std::string_view m) {
            // The view is copied into a string, since the text behind it need not outlive the
            // call.
            if (level >= rs::LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        // The sink holds `this`, so it has to go before the fixture does. Removing it ahead of the
        // reset also keeps messages from the reset out of `warnings`.
        rs::SetLogSink({});
        rs::Loop::Reset();
    }
    SoundManager* MakeManager(std::vector<Sound> sounds) {
        // The list is filled while this scope is open. Tests use sounds[i].source as soon as
        // MakeManager returns, without running a frame, so the sources must exist by then.
        rs::BuildScope scope;
        auto* sm = rs::NewGameObject("SoundManager")->AddComponent<SoundManager>();
        sm->sounds = std::move(sounds);
        return sm;
    }
    // `name` is what Play looks for, while `clip` is the key in the clip library. The two may
    // differ, as where "ding" is filed under "tap".
    static Sound Named(const char* name, const char* clip, bool loop = false) {
        Sound s;
        s.name = name;
        s.clip = content::ClipLibrary::Game().Get(clip);
        s.volume = 1;
        s.pitch = 1;
        s.loop = loop;
        return s;
    }
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(SoundManagerTest, FirstOfTwoSameNamesIsTheOnePlayedAndStopped) {
    // The entries share a name but have sources of their own, so it can be seen that the lookup
    // takes the first.
    SoundManager* sm = MakeManager({Named("tap", "tap"), Named("tap", "ding")});
    sm->Play("tap");
    EXPECT_TRUE(sm->sounds[0].source->isPlaying());
    EXPECT_FALSE(sm->sounds[1].source->isPlaying());
    sm->StopPlaying("tap");
    EXPECT_FALSE(sm->sounds[0].source->isPlaying());
}

TEST_F(SoundManagerTest, LoopPlayedTwiceRestartsAndOneStopSilencesIt) {
    SoundManager* sm = MakeManager({Named("patrol", "patrol", true)});
    sm->Play("patrol");
    // Half a second of frames, well past the 0.05 s allowed after the second Play.
    rs::Loop::Run(30, 1.0f / 60.0f);
    sm->Play("patrol");
    EXPECT_LT(sm->sounds[0].source->time(), 0.05) << "a second Play restarts from the beginning";
    // Both plays went to the same source and do not stack, so one stop is enough.
    sm->StopPlaying("patrol");
    EXPECT_FALSE(sm->sounds[0].source->isPlaying());
}

TEST_F(SoundManagerTest, UnknownNamesWarnOnlyWhenStopped) {
    SoundManager* sm = MakeManager({Named("tap", "tap")});
    sm->Play("nope");
    EXPECT_TRUE(warnings.empty());
    sm->StopPlaying("tap");  // known, not playing: no warning
    EXPECT_TRUE(warnings.empty());
    // Play passed over the same unknown name quietly, which makes this the first and only warning.
    sm->StopPlaying("nope");
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("Sound: nope not found!", warnings[0]);
}

TEST_F(SoundManagerTest, SecondManagerRemovesItselfAndTheFirstKeepsPlaying) {
    SoundManager* first = MakeManager({Named("tap", "tap")});
    // A Ref turns null when its object is destroyed, which a plain pointer cannot show. The checks
    // below rely on this for both managers.
    rs::Ref<SoundManager> firstRef(first);
    rs::Ref<SoundManager> second(MakeManager({Named("tap", "ding")}));
    EXPECT_TRUE(second == nullptr);
    EXPECT_EQ(first, SoundManager::instance);
    SoundManager::instance->Play("tap");
    EXPECT_TRUE(first->sounds[0].source->isPlaying());
    rs::Loop::Frame(1.0f / 60.0f);
    EXPECT_TRUE(firstRef);
}

TEST_F(SoundManagerTest, FreeFunctionsReachTheLiveManagerAndDoNothingWithoutOne) {
    SoundManager* sm = MakeManager({Named("patrol", "patrol", true)});
    PlaySound("patrol");
    EXPECT_TRUE(sm->sounds[0].source->isPlaying());
    StopSound("patrol");
    EXPECT_FALSE(sm->sounds[0].source->isPlaying());
    StopSound("nope");
    EXPECT_EQ(1u, warnings.size()) << "StopSound reports an unknown name like StopPlaying";

    // The static instance is cleared on the spot, with no frame in between, and `sm` must not be
    // used from here on.
    rs::DestroyImmediate(sm->gameObject());
    ASSERT_EQ(nullptr, SoundManager::instance);
    PlaySound("patrol");  // a scene without sounds: nothing to play, nothing to report
    StopSound("patrol");
    EXPECT_EQ(1u, warnings.size());
}

TEST_F(SoundManagerTest, ASoundAskedForWhileItsClipIsStillMadeWaitsForItAndSoundsTheSame) {
    // What the mixer gives for the first 4096 frames after Play("cash") on `sound`.
    auto heard = [this](Sound sound, const std::function<void()>& beforePlay) {
        rs::Loop::Reset();
        // Room for 4096 frames with one float per channel in each.
        std::vector<float> out(4096 * rs::AudioMixer::kChannels);
        for (int i = 0; i < 24; ++i) rs::AudioMixer::Global().Mix(out.data(), 4096);  // the last run's tails end
        SoundManager* sm = MakeManager({std::move(sound)});
        // Runs after the scene is built and before Play, the gap in which the late clip is still
        // missing.
        beforePlay();
        sm->Play("cash");
        EXPECT_TRUE(sm->sounds[0].source->isPlaying());
        rs::AudioMixer::Global().Mix(out.data(), 4096);
        return out;
    };
    // Counts carry over from earlier plays, so the test compares with the number before it. at()
    // throws for a name that has no entry, hence the look for it first.
    const long long playedBefore = rs::AudioSource::PlayCounts().count("cash") ? rs::AudioSource::PlayCounts().at("cash") : 0;
    const std::vector<float> ready = heard(Named("cash", "cash"), [] {});

    // The same sound whose clip comes from a worker 50 ms after the scene was built.
    std::promise<rs::ClipPtr> making;
    Sound late = Named("cash", "cash");
    const rs::ClipPtr clip = late.clip;
    late.clip = nullptr;
    // The sound now has no clip, just a future that the worker fulfils later through `making`.
    late.pending = rs::PendingClip(making.get_future().share());
    std::thread worker;
    const std::vector<float> waited = heard(late, [&] {
        EXPECT_EQ(nullptr, SoundManager::instance->sounds[0].source->clip()) << "nothing to play yet";
        // Started only now, so the clip cannot be there when the scene is built. The worker uses
        // `making` and `clip` by reference, and both outlive it because it is joined below.
        worker = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            making.set_value(clip);
        });
    });
    // A std::thread destroyed while still joinable ends the program, so the join has to come
    // before the test returns.
    worker.join();
    EXPECT_EQ(clip, SoundManager::instance->sounds[0].source->clip());
    // Comparing the whole buffers also catches a late start: silence while the clip was missing
    // would shift the samples.
    EXPECT_EQ(ready, waited) << "the same samples from the same start";
    EXPECT_EQ(playedBefore + 2, rs::AudioSource::PlayCounts().at("cash")) << "both starts are counted";
}
