#include "platform/input/gamepad.h"
#include "platform/input/input.h"
#include "platform/ui/device_prompt.h"
#include "tests/ui/ui_fixture.h"

using namespace rs;

// A prompt shows the key while the keyboard, mouse or a finger was used last and the pad's
// glyph once the pad was; one with no key shows only for the pad.
TEST_F(UiTest, PromptsFollowTheDeviceUsedLast) {
    Canvas* c = NewCanvas("C");
    auto make = [&](const std::string& name, const std::string& key) {
        GameObject* g = Element(name, c->gameObject(), {500, 500}, {60, 60});
        Image* cap = g->AddComponent<Image>();
        GameObject* l = Element(name + "Text", g, {0, 0}, {60, 60}, {0.5f, 0.5f});
        auto* p = c->gameObject()->AddComponent<DevicePrompt>();
        p->cap = Ref<Image>(cap);
        p->label = Ref<Text>(l->AddComponent<Text>());
        p->keyText = key;
        p->padText = key.empty() ? "A" : "RT";
        return p;
    };
    DevicePrompt* hold = make("Hold", "E");
    DevicePrompt* use = make("Use", "");
    Loop::Frame(kDt);
    EXPECT_EQ("E", hold->label->text());
    EXPECT_FALSE(use->cap->gameObject()->activeSelf()) << "no cap for the use target without the pad";

    Gamepad::FeedButton(0, true);
    Loop::Frame(kDt);
    EXPECT_EQ("RT", hold->label->text());
    EXPECT_TRUE(use->cap->gameObject()->activeSelf());
    EXPECT_EQ("A", use->label->text());

    Input::FeedPointer(100, 100, true, 2);  // a finger
    Loop::Frame(kDt);
    EXPECT_EQ("E", hold->label->text());
    EXPECT_FALSE(use->cap->gameObject()->activeSelf());
}
