#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/clip_library.h"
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
            if (level >= rs::LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        rs::SetLogSink({});
        rs::Loop::Reset();
    }
    SoundManager* MakeManager(std::vector<Sound> sounds) {
        rs::BuildScope scope;
        auto* sm = rs::NewGameObject("SoundManager")->AddComponent<SoundManager>();
        sm->sounds = std::move(sounds);
        return sm;
    }
    static Sound Named(const char* name, const char* clip, bool loop = false) {
        Sound s;
        s.name = name;
        s.clip = rs::ClipLibrary::Game().Get(clip);
        s.volume = 1;
        s.pitch = 1;
        s.loop = loop;
        return s;
    }
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(SoundManagerTest, FirstOfTwoSameNamesIsTheOnePlayedAndStopped) {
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
    rs::Loop::Run(30, 1.0f / 60.0f);
    sm->Play("patrol");
    EXPECT_LT(sm->sounds[0].source->time(), 0.05) << "a second Play restarts from the beginning";
    sm->StopPlaying("patrol");
    EXPECT_FALSE(sm->sounds[0].source->isPlaying());
}

TEST_F(SoundManagerTest, UnknownNamesWarnOnlyWhenStopped) {
    SoundManager* sm = MakeManager({Named("tap", "tap")});
    sm->Play("nope");
    EXPECT_TRUE(warnings.empty());
    sm->StopPlaying("tap");  // known, not playing: no warning
    EXPECT_TRUE(warnings.empty());
    sm->StopPlaying("nope");
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ("Sound: nope not found!", warnings[0]);
}

TEST_F(SoundManagerTest, SecondManagerRemovesItselfAndTheFirstKeepsPlaying) {
    SoundManager* first = MakeManager({Named("tap", "tap")});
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

    rs::DestroyImmediate(sm->gameObject());
    ASSERT_EQ(nullptr, SoundManager::instance);
    PlaySound("patrol");  // a scene without sounds: nothing to play, nothing to report
    StopSound("patrol");
    EXPECT_EQ(1u, warnings.size());
}
