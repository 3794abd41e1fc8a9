// The states a frame draws with, and drawing them ahead on a context of the warmer's own: the
// renderer lists what it met, a screen with no camera skips the composite without a pixel
// changing, and states drawn ahead leave the game's picture and the program cache alone.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/render/draw_warmer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/program_cache.h"
#include "platform/render/shapes.h"
#include "render_fixture.h"

using namespace rs;

namespace {

MaterialPtr Painted(Color c, BlendMode blend, TexturePtr texture = nullptr) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->blend = blend;
    m->texture = std::move(texture);
    return m;
}

void Place(const MeshPtr& mesh, const MaterialPtr& mat, Vec3 pos) {
    GameObject* g = NewGameObject("thing");
    g->transform()->SetPosition(pos);
    g->AddComponent<MeshRenderer>(mesh, mat);
}

// Textured ground, a plain box and a see-through one under the sky, with a label over them.
struct MixedScene {
    int drawer;
    MixedScene() {
        Place(MakePlane({20, 20}), Painted(Color::White(), BlendMode::Opaque, Texture::Create(64, 64, Color::Hex(0x808070))),
              {0, 0, 0});
        Place(MakeBox(), Painted(Color::Hex(0xd02020), BlendMode::Opaque), {0, 0.5f, 0});
        Place(MakeBox(), Painted(Color{0.2f, 0.4f, 1, 0.5f}, BlendMode::Transparent), {1.5f, 0.5f, 0});
        GlTest::MakeCamera({-3, 2, -3}, {0, 0.6f, 0});
        drawer = RenderSystem::AddUiDrawer([](UiBatch& b) { b.DrawRect({10, 10, 100, 50}, Color{0, 1, 0, 1}); });
    }
    ~MixedScene() { RenderSystem::RemoveUiDrawer(drawer); }
};

std::vector<std::string> Lines(const std::vector<DrawState>& states) {
    std::vector<std::string> out;
    for (const DrawState& s : states) out.push_back(FormatDrawState(s));
    return out;
}

bool SamePixels(const Texture& a, const Texture& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

TEST_F(GlTest, AFrameListsTheStatesItDrawsWithInTheOrderItMeetsThem) {
    MixedScene scene;
    Frame();
    std::vector<std::string> drawn = Lines(RenderSystem::renderer()->drawStates());
    // At 640x360 and the finest quality: shadows, a picture of sides that are no powers of two.
    const std::vector<std::string> expected = {
        "depth shadow opaque test-write",
        "mesh scene opaque test-write t0=trilinear/repeat/pot/pot t2=white",
        "mesh scene opaque test-write t0=white t2=white",
        "sky scene opaque test",
        "mesh scene alpha test t0=white t2=white",
        "composite frame opaque off t0=bilinear/clamp/npot/npot",
        "ui frame alpha off t0=white t1=white t2=white t3=white",
    };
    for (const std::string& e : expected) EXPECT_NE(std::find(drawn.begin(), drawn.end(), e), drawn.end()) << e;
    auto at = [&](const std::string& line) { return std::find(drawn.begin(), drawn.end(), line) - drawn.begin(); };
    EXPECT_LT(at(expected[0]), at(expected[3])) << "the shadow map comes before the picture";
    EXPECT_LT(at(expected[5]), at(expected[6])) << "the interface goes over the composite";
    // A second frame of the same scene meets nothing new.
    size_t count = drawn.size();
    Frame();
    EXPECT_EQ(RenderSystem::renderer()->drawStates().size(), count);
}

TEST_F(GlTest, AScreenWithoutACameraIsItsInterfaceOverBlackWithoutTheComposite) {
    int drawer = RenderSystem::AddUiDrawer([](UiBatch& b) { b.DrawRect({10, 10, 100, 50}, Color{0, 1, 0, 1}); });
    Texture bare = Frame();
    EXPECT_EQ(RenderSystem::stats().drawCalls, RenderSystem::stats().uiDrawCalls) << "only the interface is drawn";
    Color label = bare.GetPixel(50, 30), around = bare.GetPixel(300, 200);
    EXPECT_GT(label.g, 0.95f);
    EXPECT_EQ(around.r + around.g + around.b, 0.0f);

    // The same screen through an empty camera's black picture and the composite.
    RenderSettings::solidBackground = true;
    MakeCamera({0, 1, -5}, {0, 1, 0})->backgroundColor = Color::Black();
    Texture composed = Frame();
    EXPECT_TRUE(SamePixels(bare, composed));
    RenderSystem::RemoveUiDrawer(drawer);
}

TEST_F(GlTest, StatesDrawnAheadOnASecondContextLeaveTheGamesPictureAndProgramCacheAlone) {
    MixedScene scene;
    Texture before = Frame();
    // The game's own renderer builds its last programs one a frame: all of them first.
    for (int i = 0; i < 20 && RenderSystem::renderer()->programsPending(); ++i) Frame();
    ASSERT_FALSE(RenderSystem::renderer()->programsPending());
    std::vector<DrawState> states = RenderSystem::renderer()->drawStates();
    // And a state of every program and target the scene above does not draw with.
    const char* more =
        "particle scene additive test t0=bilinear/clamp/pot/pot\n"
        "particle scene alpha test t0=white\n"
        "ui scene alpha test t0=bilinear/clamp/npot/pot t1=white t2=white t3=white\n"
        "composite frame opaque off t0=bilinear/clamp/pot/pot\n"
        "mesh scene opaque test-write t0=point/clamp/npot/npot t2=trilinear/repeat/pot/npot\n";
    for (const DrawState& s : ParseDrawStates(more)) states.push_back(s);
    const program_cache::Counts counts = program_cache::counts();

    DrawWarmer warmer;
    ASSERT_TRUE(warmer.Start(*RenderSystem::window(), states, RenderSystem::renderer()->warmSetup()));
    // The game goes on drawing meanwhile.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SamePixels(before, Frame()));
    for (int waited = 0; !warmer.finished() && waited < 120000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(warmer.finished());
    EXPECT_EQ(warmer.warmed(), static_cast<int>(states.size()));
    EXPECT_EQ(warmer.failed(), 0);
    warmer.Stop();

    EXPECT_TRUE(SamePixels(before, Frame()));
    EXPECT_EQ(program_cache::counts().compiled, counts.compiled);
    EXPECT_EQ(program_cache::counts().loaded, counts.loaded);
}

TEST_F(GlTest, AWarmerStoppedEarlyDrawsNoMoreAndCanStartAgain) {
    std::vector<DrawState> states(40, *ParseDrawStates("sky scene opaque test").begin());
    DrawWarmer warmer;
    ASSERT_TRUE(warmer.Start(*RenderSystem::window(), states, RenderSystem::renderer()->warmSetup()));
    warmer.Stop();
    const int drawn = warmer.warmed();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(warmer.warmed(), drawn) << "nothing drawn after the stop";
    EXPECT_FALSE(warmer.Start(*RenderSystem::window(), {}, RenderSystem::renderer()->warmSetup())) << "an empty list";
    ASSERT_TRUE(warmer.Start(*RenderSystem::window(), {states[0]}, RenderSystem::renderer()->warmSetup()));
    warmer.Stop();
    // The game's context is the current one again.
    MixedScene scene;
    Frame();
    EXPECT_GT(RenderSystem::stats().drawCalls, 3);
}
