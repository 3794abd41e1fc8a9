#pragma once
// One offscreen GL window for the whole test binary (SDL's offscreen driver, Mesa EGL), and a
// world emptied around each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/object/camera.h"
#include "platform/object/world.h"
#include "platform/render/light.h"
#include "platform/render/render_system.h"

class GlTest : public ::testing::Test {
protected:
    static constexpr int kW = 640, kH = 360;
    static inline int state = 0;  // 0 untried, 1 ready, -1 no context
    static void SetUpTestSuite() {
        if (state != 0) return;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        state = rs::RenderSystem::InitOffscreen(kW, kH) ? 1 : -1;
    }
    void SetUp() override {
        if (state != 1) GTEST_SKIP() << "no OpenGL context could be made, not even on SDL's offscreen driver (Mesa EGL)";
        rs::Loop::Reset();
        rs::InstallEngineServices();  // no drawing hook: tests draw when they choose (Frame())
        rs::RenderSettings::Reset();
        rs::QualitySettings::SetQualityLevel(2);
    }
    void TearDown() override { rs::Loop::Reset(); }

    // Draws the world once and reads the picture back.
    rs::Texture Frame() {
        rs::RenderSystem::RenderOnly();
        rs::Texture t;
        EXPECT_TRUE(rs::RenderSystem::ReadPixels(t));
        return t;
    }
public:
    static float Luma(rs::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
    // The pixel where `world` lands on screen.
    static rs::Color At(const rs::Texture& t, rs::Vec3 world) {
        rs::Vec3 s = rs::Camera::main()->WorldToScreenPoint(world);
        return t.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static rs::Camera* MakeCamera(rs::Vec3 at, rs::Vec3 lookAt) {
        rs::GameObject* g = rs::NewGameObject("camera");
        g->tag = "MainCamera";
        g->transform()->SetPosition(at);
        g->transform()->LookAt(lookAt);
        return g->AddComponent<rs::Camera>();
    }
    static std::string TmpPath(const std::string& name) {
        const char* t = std::getenv("RS_TEST_TMP");
        std::string dir = t && *t ? t : "/tmp";
        std::string cmd = "mkdir -p '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) return "/tmp/" + name;
        return dir + "/" + name;
    }
};
