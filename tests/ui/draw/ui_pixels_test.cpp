// The UI on a real (offscreen) frame: a panel's colour and a label's glyphs reach the pixels, and
// a canvas in the world is drawn as part of the scene.
#include <gtest/gtest.h>

#include <array>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/object/camera.h"
#include "platform/object/world.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/shapes.h"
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

// A world-space canvas (a green square 5 m ahead) is part of the 3D picture: a box between it
// and the camera hides it, it is not drawn when seen from behind (its words would read
// mirrored), and the screen's interface covers it.
TEST(UiPixels, WorldCanvasesAreHiddenByTheSceneAndUnderTheInterface) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    if (!RenderSystem::InitOffscreen(320, 180)) GTEST_SKIP() << "no offscreen GL context here";
    Loop::Reset();
    ScreenSize::width = 320;
    ScreenSize::height = 180;
    InstallUiDrawing();
    RenderSettings::solidBackground = true;
    GameObject* camObj = NewGameObject("camera");
    camObj->tag = "MainCamera";
    Camera* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = Color(0, 0, 0, 1);

    GameObject* canvasObj = NewUiObject("Sign");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvasObj->GetComponent<RectTransform>()->sizeDelta = {100, 100};
    canvasObj->transform()->SetPosition({0, 0, 5});
    canvasObj->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    GameObject* face = NewUiObject("Face", canvasObj->transform());
    face->GetComponent<RectTransform>()->Stretch();
    face->AddComponent<Image>()->color = Color(0, 1, 0, 1);

    auto centre = [&] {
        RenderSystem::RenderOnly();
        Texture shot;
        EXPECT_TRUE(RenderSystem::ReadPixels(shot));
        return shot.GetPixel(160, 90);
    };
    Color open = centre();
    EXPECT_GT(open.g, 0.9f);
    EXPECT_LT(open.r, 0.1f);

    auto wallMat = std::make_shared<Material>();
    wallMat->color = Color(0, 0, 1, 1);
    wallMat->unlit = true;
    GameObject* wall = NewGameObject("Wall");
    wall->transform()->SetPosition({0, 0, 3});
    wall->AddComponent<MeshRenderer>(MakeBox(), wallMat);
    Color hidden = centre();
    EXPECT_LT(hidden.g, 0.1f) << "the wall in front hides it";
    EXPECT_GT(hidden.b, 0.9f);
    wall->SetActive(false);

    camObj->transform()->SetPosition({0, 0, 10});
    camObj->transform()->SetEulerAngles({0, 180, 0});
    EXPECT_LT(centre().g, 0.1f) << "seen from behind";
    camObj->transform()->SetPosition({0, 0, 0});
    camObj->transform()->SetEulerAngles({0, 0, 0});

    Canvas* hud = NewCanvas("Hud");
    GameObject* panel = NewUiObject("Panel", hud->gameObject()->transform());
    panel->GetComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    Color covered = centre();
    EXPECT_GT(covered.r, 0.9f) << "the interface is drawn over it";
    EXPECT_LT(covered.g, 0.1f);

    Loop::Reset();
    RenderSettings::Reset();
    RenderSystem::Shutdown();
    ScreenSize::width = 1920;
    ScreenSize::height = 1080;
}
