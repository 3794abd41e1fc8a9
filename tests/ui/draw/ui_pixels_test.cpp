// The UI on a real (offscreen) frame: a panel's colour and a label's glyphs reach the pixels.
#include <gtest/gtest.h>

#include <array>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw/ui_draw.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace rs;

TEST(UiPixels, PanelAndLabelAreDrawn) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps allocations for the life of the process, from a library it unloads
    // before the leak check runs (so suppressions by library name cannot match them).
    __lsan::ScopedDisabler driverAllocations;
#endif
    if (!RenderSystem::InitOffscreen(320, 180)) GTEST_SKIP() << "no offscreen GL context here";
    if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
    Loop::Reset();
    ScreenSize::width = 320;
    ScreenSize::height = 180;
    InstallUiDrawing();
    Canvas* c = NewCanvas("C");
    GameObject* panel = NewUiObject("Panel", c->gameObject()->transform());
    panel->GetComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    GameObject* label = NewUiObject("Label", c->gameObject()->transform());
    label->GetComponent<RectTransform>()->Stretch();
    auto* t = label->AddComponent<Text>();
    t->fontSize = 400;  // big glyphs so the test does not depend on anti-aliasing
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color(1, 1, 1, 1);
    t->SetText("\xE2\x96\xA0");  // a solid square
    RenderSystem::RenderOnly();
    Texture shot;
    ASSERT_TRUE(RenderSystem::ReadPixels(shot));
    ASSERT_EQ(shot.width, 320);
    auto px = [&](int x, int y) {
        const uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(px(4, 4), (std::array<int, 3>{255, 0, 0}));      // the panel at a corner
    EXPECT_EQ(px(160, 90), (std::array<int, 3>{255, 255, 255}));  // inside the square glyph
    Loop::Reset();
    RenderSystem::Shutdown();
    ScreenSize::width = 1920;
    ScreenSize::height = 1080;
}
