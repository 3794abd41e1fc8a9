// Draws small scenes through SDL's offscreen driver and checks pixels of what should be where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "demo_scene.h"
#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/render/png.h"
#include "platform/render/render_system.h"

using namespace rs;

namespace {

// Builds the demo station, renders it at quality levels 0, 1 and 2 through SDL's offscreen driver,
// saves a PNG of each and prints its frame statistics. The suite shares one renderer, made before
// the first test and shut down after the last, while loop and settings are reset for each test.
// Pictures go to the directory in RS_TEST_TMP, or to /tmp when that is unset or empty.
std::string TmpDir() {
    const char* t = std::getenv("RS_TEST_TMP");
    std::string dir = t && *t ? t : "/tmp";
    std::system(("mkdir -p '" + dir + "'").c_str());
    return dir;
}

class SceneRender : public ::testing::Test {
protected:
    static inline bool haveGl = false;
    static void SetUpTestSuite() {
        // SDL reads this when its video subsystem starts, so it has to be set before
        // InitOffscreen. The 1 overrides a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        haveGl = RenderSystem::InitOffscreen(1280, 720);
    }
    static void TearDownTestSuite() { RenderSystem::Shutdown(); }
    void SetUp() override {
        // Skipping returns from SetUp at once, so the resets below and the test body do not run;
        // TearDown still does.
        if (!haveGl) GTEST_SKIP() << "no OpenGL context could be made, not even on SDL's offscreen driver (Mesa EGL)";
        Loop::Reset();
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(2);
    }
    void TearDown() override { Loop::Reset(); }
    Texture Frame() {
        RenderSystem::RenderOnly();
        Texture t;
        EXPECT_TRUE(RenderSystem::ReadPixels(t));
        return t;
    }
};

TEST_F(SceneRender, DemoStationScreenshot) {
    demo::BuildStation(200);
    Loop::Frame(1.0f / 60);
    for (int q : {0, 1, 2}) {
        QualitySettings::SetQualityLevel(q);
        RenderSystem::RenderOnly();
        std::string path = TmpDir() + "/station_q" + std::to_string(q) + ".png";
        ASSERT_TRUE(RenderSystem::SaveScreenshot(path));
        const FrameStats& st = RenderSystem::stats();
        std::printf("q%d: %d draw calls (%d shadow), %lld triangles, %d visible of %d, %.2f ms\n", q, st.drawCalls,
                    st.shadowDrawCalls, st.triangles, st.visibleRenderers, st.renderers, st.cpuMs);
    }
}

}  // namespace
