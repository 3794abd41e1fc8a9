#include <gtest/gtest.h>

#include <string>

#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/text.h"
#include "station_ui/save_notice.h"

namespace {

// A station's notice: the always-active holder, the hidden box and its label.
struct Notice {
    rs::Ref<rs::GameObject> box;
    rs::Ref<rs::Text> label;
};

Notice BuildNotice() {
    rs::BuildScope scope;
    rs::GameObject* layer = rs::NewGameObject("SaveNoticeLayer");
    rs::GameObject* box = rs::NewGameObject("SaveNoticePanel", layer->transform());
    auto* label = rs::NewGameObject("SaveNoticeText", box->transform())->AddComponent<rs::Text>();
    auto* notice = layer->AddComponent<SaveNotice>();
    notice->box = box;
    notice->label = label;
    return {box, label};
}

class SaveNoticeTest : public ::testing::Test {
protected:
    // No store installed: progress lives in memory only, which the notice must tell.
    void SetUp() override {
        rs::Loop::Reset();
        rs::PlayerPrefs::CloseGlobal();
    }
    void TearDown() override { rs::Loop::Reset(); }
    static constexpr float kDt = 1.0f / 60.0f;
};

}  // namespace

TEST_F(SaveNoticeTest, ToldOncePerRunAndAgainInTheNextRun) {
    Notice first = BuildNotice();
    rs::Loop::Frame(kDt);
    ASSERT_TRUE(first.box->activeSelf());
    EXPECT_NE(std::string::npos, first.label->text().find("cannot be saved")) << first.label->text();
    rs::Loop::Run(static_cast<int>(9.5f / kDt), kDt);
    EXPECT_FALSE(first.box->activeSelf()) << "the notice goes after nine seconds";

    // The station loaded again in the same run: nothing new to tell.
    rs::World::Get().Reset();
    Notice reloaded = BuildNotice();
    rs::Loop::Frame(kDt);
    EXPECT_FALSE(reloaded.box->activeSelf());

    // A new run in the same process (the next game the tests start) tells again.
    rs::Loop::Reset();
    Notice next = BuildNotice();
    rs::Loop::Frame(kDt);
    EXPECT_TRUE(next.box->activeSelf());
}
