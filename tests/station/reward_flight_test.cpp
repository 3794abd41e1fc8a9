// The floating reward both scenes fly when they pay.
#include <gtest/gtest.h>

#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/reward_flight.h"

namespace {

// Builds a panel with two parts at different heights and records their resting places before a
// flight can move them.
class RewardFlight : public ::testing::Test {
protected:
    void SetUp() override {
        rs::Loop::Reset();
        rs::InstallEngineServices();
        rs::BuildScope scope;
        rs::GameObject* canvas = rs::NewCanvas("Canvas", 0)->gameObject();
        panel = rs::NewUiObject("FloatingRewardPanel", canvas->transform());
        parts.panel = panel;
        parts.moneyRect = money = Part("Money", {480, -260});
        parts.xpRect = xp = Part("Xp", {480, -372});
        parts.moneyText = moneyText = money->gameObject()->AddComponent<rs::Text>();
        parts.xpText = xpText = xp->gameObject()->AddComponent<rs::Text>();
        // Hidden before each test, so a visible panel afterwards is the work of FlyReward.
        panel->SetActive(false);
        // Read while the parts still stand where Part put them; homes taken in mid-flight would
        // send them back to the wrong places.
        homes = game::RewardHomes::Of(parts);
    }
    void TearDown() override { rs::Loop::Reset(); }
    rs::RectTransform* Part(const char* name, rs::Vec2 at) {
        auto* rt = rs::NewUiObject(name, panel->transform())->GetComponent<rs::RectTransform>();
        rt->anchoredPosition = at;
        return rt;
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting off, so 2.95 s gives 177 frames
    // even if the float product falls just under that.
    void Run(float seconds) { rs::Loop::Run(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f); }
    static void ExpectAt(rs::Vec2 want, const rs::RectTransform* r, const char* what, float within = 0.01f) {
        EXPECT_NEAR(want.x, r->anchoredPosition.x, within) << what;
        EXPECT_NEAR(want.y, r->anchoredPosition.y, within) << what;
    }

    rs::GameObject* panel = nullptr;
    rs::RectTransform *money = nullptr, *xp = nullptr;
    rs::Text *moneyText = nullptr, *xpText = nullptr;
    game::RewardParts parts;
    game::RewardHomes homes;
};

}  // namespace

TEST_F(RewardFlight, ThePartsShrinkOntoTheCountersHideAndComeBackToRestUnseen) {
    game::FlyReward(parts, homes, "150", "10");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ("150", moneyText->text());
    EXPECT_EQ("10", xpText->text());
    Run(1.5f);
    EXPECT_TRUE(panel->activeSelf()) << "hidden before the parts landed";
    // Halfway through a three-second flight, 0.55 is midway between full size and 0.1.
    EXPECT_NEAR(0.55f, money->transform()->localScale().x, 0.02f) << "the shrinking is linear";
    Run(1.5f);
    EXPECT_FALSE(panel->activeSelf()) << "still shown after the parts landed";
    Run(0.2f);
    ExpectAt({480, -260}, money, "money");
    ExpectAt({480, -372}, xp, "xp");
    // Places are restored at once but the size is not: 0.2 s into the seven, linear growth from
    // 0.1 would have reached about 0.13.
    EXPECT_LT(xp->transform()->localScale().x, 0.2f) << "the parts grow back over 7 s, not at once";
    Run(7.0f);
    EXPECT_FLOAT_EQ(1.0f, money->transform()->localScale().x);
    EXPECT_FLOAT_EQ(1.0f, xp->transform()->localScale().x);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(RewardFlight, ALandingPlaceIsTheSameForBothPartsWhereverTheyStart) {
    game::FlyReward(parts, homes, "1", "1");
    Run(2.95f);  // the default easing has all but arrived
    // Both parts end on one point though they start 112 units apart, so the target cannot be a
    // fixed offset from each home. With 0.05 s left they may be slightly short of it, hence the
    // tolerance of one unit.
    ExpectAt({302, 196}, money, "money", 1.0f);
    ExpectAt({302, 196}, xp, "xp", 1.0f);
}

TEST_F(RewardFlight, PartsTheSceneLeftOutShowTheAmountsWithoutAFlight) {
    // The values are matched to the members of RewardParts by their order, so moving a member
    // there changes what this line leaves out.
    game::RewardParts noRects{parts.panel, parts.moneyText, parts.xpText, {}, {}};
    game::FlyReward(noRects, homes, "7", "5");
    EXPECT_EQ("7", moneyText->text());
    // Longer than a whole flight, so a panel hidden by time alone would be noticed.
    Run(4.0f);
    EXPECT_TRUE(panel->activeSelf()) << "with nothing flying, nothing lands to hide the panel";
    ExpectAt({480, -260}, money, "money");
    // No check follows: the test is that the call returns when no part is given.
    game::FlyReward({}, homes, "7", "5");  // a scene without the panel at all
}
