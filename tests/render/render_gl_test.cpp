// Pictures drawn through SDL's offscreen driver, checked pixel by pixel where something is known
// to be: the red box, the sky, the shaded sides, the shadow, see-through and glowing materials.
#include <algorithm>
#include <cmath>
#include <functional>

#include "demo_scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png.h"
#include "platform/render/shapes.h"
#include "render_fixture.h"

using namespace rs;

namespace {

MaterialPtr Solid(Color c, BlendMode blend = BlendMode::Opaque) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->blend = blend;
    m->smoothness = 0;
    return m;
}

GameObject* Place(const MeshPtr& mesh, const MaterialPtr& mat, Vec3 pos, Vec3 scale = {1, 1, 1}, bool isStatic = false) {
    GameObject* g = NewGameObject("thing");
    g->transform()->SetPosition(pos);
    g->transform()->SetLocalScale(scale);
    g->AddComponent<MeshRenderer>(mesh, mat)->isStatic = isStatic;
    return g;
}

// A red unit box on grey ground; the default sun travels toward -X, down and +Z, so the box's
// -X side is turned away from it and its -Z side toward it. Seen from the -X, -Z corner.
struct BoxScene {
    GameObject* box;
    BoxScene() {
        Place(MakePlane({40, 40}), Solid(Color::Hex(0x9a9a90)), {0, 0, 0});
        box = Place(MakeBox(), Solid(Color::Hex(0xd02020)), {0, 0.5f, 0});
        GlTest::MakeCamera({-3, 2, -3}, {0, 0.6f, 0});
    }
};

TEST_F(GlTest, RedBoxUnderBlueSkyIsShadedAwayFromTheSun) {
    BoxScene scene;
    Texture img = Frame();
    Color centre = At(img, {0, 0.5f, -0.5f});  // middle of the sunlit side
    EXPECT_GT(centre.r, 0.45f);
    EXPECT_GT(centre.r, 2.0f * centre.g);
    EXPECT_GT(centre.r, 2.0f * centre.b);

    Color sky = img.GetPixel(kW / 2, kH - 3);
    EXPECT_GT(sky.b, 0.6f);
    EXPECT_GT(sky.b, sky.r + 0.1f);

    Color away = At(img, {-0.5f, 0.5f, 0});  // the side turned from the sun
    EXPECT_LT(Luma(away), 0.8f * Luma(centre));
    EXPECT_GT(away.r, 1.5f * away.g) << "still red, only darker";
}

TEST_F(GlTest, ALightComponentTakesOverTheSun) {
    BoxScene scene;
    GameObject* sun = NewGameObject("sun");
    sun->transform()->SetEulerAngles({40, 90, 0});  // travelling toward +X and down
    sun->AddComponent<Light>();
    Texture img = Frame();
    Color west = At(img, {-0.5f, 0.5f, 0}), south = At(img, {0, 0.5f, -0.5f});
    EXPECT_GT(Luma(west), 1.25f * Luma(south)) << "the -X side now faces the sun";
    sun->SetActive(false);
    img = Frame();
    EXPECT_LT(Luma(At(img, {-0.5f, 0.5f, 0})), Luma(At(img, {0, 0.5f, -0.5f}))) << "back to the default sun";
}

// The box's shadow falls along the sun's way: darker ground there at the levels with shadows.
TEST_F(GlTest, ShadowFallsOnTheGroundOnlyWhereTheQualityHasShadows) {
    BoxScene scene;
    Vec3 shade{-0.75f, 0.0f, 0.85f}, open{-1.8f, 0.0f, -0.6f};
    for (int level : {0, 1, 2}) {
        QualitySettings::SetQualityLevel(level);
        Texture img = Frame();
        float ratio = Luma(At(img, shade)) / Luma(At(img, open));
        if (level == 0)
            EXPECT_GT(ratio, 0.95f) << "level 0 draws no shadows";
        else
            EXPECT_LT(ratio, 0.75f) << "level " << level;
    }
}

TEST_F(GlTest, QualityLevelsScaleResolutionShadowsAndAntiAliasing) {
    BoxScene scene;
    struct Case {
        int level;
        float scale;
        int shadowMap;
        bool antiAliased;
    };
    for (Case c : {Case{0, 0.6f, 0, false}, Case{1, 0.8f, 1024, true}, Case{2, 1.0f, 2048, true}}) {
        QualitySettings::SetQualityLevel(c.level);
        Frame();
        const FrameStats& st = RenderSystem::stats();
        EXPECT_EQ(st.sceneWidth, static_cast<int>(std::lround(kW * c.scale))) << c.level;
        EXPECT_EQ(st.sceneHeight, static_cast<int>(std::lround(kH * c.scale))) << c.level;
        // A software rasteriser (as here, on Mesa without a GPU) keeps the map at 1024.
        int shadowMap = RenderSystem::renderer()->softwareRaster() ? std::min(c.shadowMap, 1024) : c.shadowMap;
        EXPECT_EQ(st.shadowMapSize, shadowMap) << c.level;
        EXPECT_EQ(st.msaaSamples > 1 || st.fxaa, c.antiAliased) << c.level;
        EXPECT_EQ(st.width, kW);
    }
}

// Multisampling draws into its own buffers and resolves them: the picture must come out the same
// apart from the smoothed edges.
TEST_F(GlTest, MultisampledPictureMatchesTheSingleSampledOne) {
    BoxScene scene;
    Texture plain = Frame();
    RenderSystem::renderer()->multisampleInSoftware = true;
    Texture smooth = Frame();
    RenderSystem::renderer()->multisampleInSoftware = false;
    EXPECT_GT(RenderSystem::stats().msaaSamples, 1);
    for (Vec3 p : {Vec3{0, 0.5f, -0.5f}, Vec3{-0.5f, 0.5f, 0}, Vec3{-1.8f, 0, -0.6f}}) {
        Color a = At(plain, p), b = At(smooth, p);
        EXPECT_NEAR(a.r, b.r, 0.04f);
        EXPECT_NEAR(a.g, b.g, 0.04f);
    }
    EXPECT_NEAR(smooth.GetPixel(kW / 2, kH - 3).b, plain.GetPixel(kW / 2, kH - 3).b, 0.02f);
}

TEST_F(GlTest, UnlitEmissiveAndTransparentMaterials) {
    MakeCamera({0, 1, -4}, {0, 1, 0});
    RenderSettings::fog = false;
    auto unlit = Solid(Color{0.2f, 0.4f, 0.8f});
    unlit->unlit = true;
    Place(MakeBox(), unlit, {-1.2f, 1, 0}, {0.8f, 0.8f, 0.8f});
    auto glowing = Solid(Color::Black());
    glowing->SetColor("_EmissionColor", Color{0, 0.9f, 0, 1});
    Place(MakeBox(), glowing, {1.2f, 1, 0}, {0.8f, 0.8f, 0.8f});
    // A white wall behind a half-transparent blue pane.
    Place(MakeBox(), Solid(Color::White()), {0, 1, 2}, {8, 6, 0.2f});
    Place(MakeBox(), Solid(Color{0, 0, 1, 0.5f}, BlendMode::Transparent), {0, 2.2f, -1}, {1.0f, 0.6f, 0.05f});
    Texture img = Frame();

    Color u = At(img, {-1.2f, 1, -0.4f});
    EXPECT_NEAR(u.r, 0.2f, 0.03f);
    EXPECT_NEAR(u.g, 0.4f, 0.03f);
    EXPECT_NEAR(u.b, 0.8f, 0.03f);
    Color e = At(img, {1.2f, 1, -0.4f});
    EXPECT_GT(e.g, 0.85f);
    EXPECT_LT(e.r, 0.1f);
    Color pane = At(img, {0, 2.2f, -1.03f}), wall = At(img, {0.9f, 2.2f, 1.9f});
    EXPECT_GT(pane.b, pane.r + 0.2f) << "blue over white";
    EXPECT_GT(pane.r, 0.2f) << "the wall shows through";
    EXPECT_LT(pane.r, wall.r - 0.2f);
}

TEST_F(GlTest, SharedMeshesAndStaticSceneryCostFewDrawCalls) {
    QualitySettings::SetQualityLevel(0);  // no shadow pass, so the figures are the scene's alone
    MakeCamera({0, 12, -30}, {0, 0, 0});
    auto mesh = MakeBox();
    MaterialPtr mats[4] = {Solid(Color::Hex(0xff0000)), Solid(Color::Hex(0x00ff00)), Solid(Color::Hex(0x0000ff)),
                           Solid(Color::Hex(0xffff00))};
    for (int i = 0; i < 120; ++i) Place(MakeBox({0.5f, 0.5f, 0.5f}), mats[i % 4], {(i % 12) - 6.0f, 0, (i / 12) - 5.0f}, {1, 1, 1}, true);
    Frame();
    int sceneryOnly = RenderSystem::stats().drawCalls;
    // 4 merged batches, the sky and the copy to the window.
    EXPECT_LE(sceneryOnly, 6);

    for (int i = 0; i < 80; ++i) Place(mesh, mats[0], {(i % 10) - 5.0f, 2, (i / 10) - 4.0f}, {0.3f, 0.3f, 0.3f});
    Frame();
    EXPECT_EQ(RenderSystem::stats().drawCalls, sceneryOnly + 1) << "80 movers sharing mesh and material: one call";
    EXPECT_EQ(RenderSystem::stats().visibleRenderers, 200);

    // Behind the camera: culled.
    for (int i = 0; i < 10; ++i) Place(MakeBox(), mats[1], {i * 1.0f, 0, -60});
    Frame();
    EXPECT_EQ(RenderSystem::stats().visibleRenderers, 200);
    EXPECT_EQ(RenderSystem::stats().renderers, 210);
}

// Static scenery is merged once and merged again only when one of its renderers changed: the
// frames in between compare versions instead of merging, and a stale merge would draw the
// scenery where it no longer is.
TEST_F(GlTest, StaticSceneryIsMergedAgainOnlyWhenAStaticRendererChanged) {
    QualitySettings::SetQualityLevel(0);
    RenderSettings::fog = false;
    MakeCamera({0, 0, -6}, {0, 0, 0});
    GameObject* left = Place(MakeBox(), Solid(Color::Hex(0xff0000)), {-1, 0, 0}, {1, 1, 1}, true);
    GameObject* right = Place(MakeBox(), Solid(Color::Hex(0x00ff00)), {1, 0, 0}, {1, 1, 1}, true);
    Frame();
    EXPECT_TRUE(RenderSystem::stats().staticsMerged) << "the first frame merges";
    Frame();
    EXPECT_FALSE(RenderSystem::stats().staticsMerged) << "nothing changed";

    struct Case {
        const char* what;
        bool merges;
        std::function<void()> change;
    };
    GameObject* mover = nullptr;
    const Case cases[] = {
        {"a moving renderer arrives", false, [&] { mover = Place(MakeBox(), Solid(Color::White()), {0, 2, 0}); }},
        {"the moving one moves", false, [&] { mover->transform()->SetPosition({0, 1.8f, 0}); }},
        {"the moving one leaves", false, [&] { Destroy(mover); }},
        {"a static one moves", true, [&] { left->transform()->SetPosition({-1.5f, 0, 0}); }},
        {"a static one gets its own material", true,
         [&] { left->GetComponent<MeshRenderer>()->material()->color = Color::Hex(0x0000ff); }},
        {"a static one's mesh changes", true, [&] { right->GetComponent<MeshRenderer>()->mesh->Touch(); }},
        {"a moving renderer becomes static", true, [&] {
             Place(MakeBox(), Solid(Color::White()), {0, -1.5f, 0})->GetComponent<MeshRenderer>()->isStatic = true;
         }},
        {"a static one is switched off", true, [&] { right->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        World::Get().FlushDestroyed();
        Frame();
        EXPECT_EQ(RenderSystem::stats().staticsMerged, c.merges);
        Frame();
        EXPECT_FALSE(RenderSystem::stats().staticsMerged) << "and not again the frame after";
    }
    // What was merged last is what is there: the moved, recoloured box, and no green one.
    Texture img = Frame();
    Color moved = At(img, {-1.5f, 0, -0.5f});
    EXPECT_GT(moved.b, 0.5f);
    EXPECT_LT(moved.r, 0.2f);
    EXPECT_GT(At(img, {1, 0, -0.5f}).r, 0.3f) << "the switched-off green box is gone: sky behind it";
}

TEST_F(GlTest, ChangedMeshIsUploadedAgainAndSharedTexturesOnce) {
    MakeCamera({0, 0, -3}, {0, 0, 0});
    RenderSettings::fog = false;
    auto mesh = MakeBox();
    mesh->colors.assign(mesh->positions.size(), Color{1, 0, 0, 1});
    auto m = Solid(Color::White());
    m->unlit = true;
    m->texture = Texture::Create(4, 4, Color::White());
    Place(mesh, m, {-0.6f, 0, 0}, {0.8f, 0.8f, 0.8f});
    Place(mesh, m, {0.6f, 0, 0}, {0.8f, 0.8f, 0.8f});
    Texture a = Frame();
    EXPECT_EQ(RenderSystem::stats().uploads, 2) << "one mesh, one texture, though each is used twice";
    EXPECT_GT(At(a, {-0.6f, 0, -0.4f}).r, 0.9f);
    Frame();
    EXPECT_EQ(RenderSystem::stats().uploads, 0);

    mesh->colors.assign(mesh->positions.size(), Color{0, 0, 1, 1});
    mesh->Touch();
    Texture b = Frame();
    EXPECT_EQ(RenderSystem::stats().uploads, 1);
    Color c = At(b, {-0.6f, 0, -0.4f});
    EXPECT_LT(c.r, 0.1f);
    EXPECT_GT(c.b, 0.9f);
}

// A held thing (a view model) is drawn over the world: a wall the player stands against does not
// cut it, while the same thing as plain scenery is hidden by the wall; the world behind it is
// still drawn where it does not cover.
TEST_F(GlTest, AViewModelIsNeverHiddenByTheWorld) {
    Place(MakePlane({40, 40}), Solid(Color::Hex(0x9a9a90)), {0, 0, 0});
    GlTest::MakeCamera({0, 1, -3}, {0, 1, 0});
    GameObject* wall = Place(MakeBox(), Solid(Color(0, 0, 1, 1)), {0, 1, -2}, {4, 4, 0.2f});
    wall->GetComponent<MeshRenderer>()->sharedMaterial()->unlit = true;
    // Sunk into the wall, as a nozzle carried up against it would be.
    GameObject* held = Place(MakeBox(), Solid(Color(1, 0, 0, 1)), {0, 1, -1.9f}, {0.3f, 0.3f, 0.3f});
    held->GetComponent<MeshRenderer>()->sharedMaterial()->unlit = true;
    struct Case {
        bool viewModel;
        bool heldShown;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewModel ? "view model" : "scenery");
        MeshRenderer::SetViewModel(held, c.viewModel);
        Texture img = Frame();
        Color centre = img.GetPixel(kW / 2, kH / 2);
        EXPECT_EQ(c.heldShown, centre.r > 0.8f && centre.b < 0.2f) << centre.r << " " << centre.b;
        EXPECT_GT(img.GetPixel(kW / 8, kH / 2).b, 0.8f) << "the wall beside it";
    }
}

TEST_F(GlTest, UiDrawersPaintOverTheSceneUntilRemoved) {
    BoxScene scene;
    int id = RenderSystem::AddUiDrawer([](UiBatch& b) { b.DrawRect({10, 10, 100, 50}, Color{0, 1, 0, 1}); });
    Texture with = Frame();
    Color p = with.GetPixel(50, 30);
    EXPECT_GT(p.g, 0.95f);
    EXPECT_LT(p.r, 0.05f);
    EXPECT_EQ(RenderSystem::stats().uiDrawCalls, 1);
    RenderSystem::RemoveUiDrawer(id);
    Texture without = Frame();
    EXPECT_LT(without.GetPixel(50, 30).g, 0.9f);
    EXPECT_EQ(RenderSystem::stats().uiDrawCalls, 0);
}

// Top right, under the band the counters take (140 of 1080 reference pixels, here a third of
// that scale): the money and level at the top left stay in view.
TEST_F(GlTest, StatisticsOverlayDrawsTopRightUnderTheCounters) {
    BoxScene scene;
    Texture before = Frame();
    RenderSystem::SetStatsOverlay(true);
    Frame();
    Texture with = Frame();
    RenderSystem::SetStatsOverlay(false);
    EXPECT_GE(RenderSystem::stats().uiDrawCalls, 1);
    const int under = kH - 140 / 3 - 14;
    EXPECT_LT(Luma(with.GetPixel(kW - 14, under)), 0.7f * Luma(before.GetPixel(kW - 14, under))) << "the dark panel";
    for (auto [x, y] : {std::pair{12, kH - 14}, std::pair{kW - 14, kH - 10}, std::pair{kW / 2, kH - 14}})
        EXPECT_NEAR(Luma(before.GetPixel(x, y)), Luma(with.GetPixel(x, y)), 0.01f) << x << "," << y << ": the HUD's place";
    EXPECT_GT(RenderSystem::stats().drawCalls, 2);
    EXPECT_GT(RenderSystem::stats().cpuMs, 0.0f);
}

// Burns `ms` of this thread's CPU time in every Update.
class CpuBurner : public Component {
public:
    double ms = 0;
    void Update() override {
        uint64_t until = ThreadCpuNanoseconds() + static_cast<uint64_t>(ms * 1e6);
        while (ThreadCpuNanoseconds() < until) {
        }
    }
};

// The game's own CPU per frame counts what the game's components spend and leaves the driver's
// work on the main thread out (on a software rasteriser, most of the drawing's CPU time).
TEST_F(GlTest, GameCpuPerFrameCountsTheGameAndLeavesTheDriverOut) {
    BoxScene scene;
    auto* burner = NewGameObject("burner")->AddComponent<CpuBurner>();
    struct Measured {
        float game;
        double frameMs, drawMs;  // the main thread's CPU time: whole frame, its drawing
    };
    auto frame = [] {
        uint64_t t0 = ThreadCpuNanoseconds();
        Loop::Frame(1.0f / 60.0f);
        uint64_t t1 = ThreadCpuNanoseconds();
        RenderSystem::DrawFrame();
        uint64_t t2 = ThreadCpuNanoseconds();
        return Measured{RenderSystem::stats().gameCpuMs, (t2 - t0) / 1e6, (t2 - t1) / 1e6};
    };
    for (int i = 0; i < 3; ++i) frame();  // the driver's first-draw work out of the way
    Measured quiet = frame();
    burner->ms = 6;
    frame();
    Measured busy = frame();
    EXPECT_GE(busy.game, 6.0f) << "the component's CPU time is the game's";
    EXPECT_LE(busy.game, busy.frameMs + 0.01);
    EXPECT_GE(busy.game - quiet.game, 5.0f);
    if (RenderSystem::renderer()->softwareRaster()) {
        EXPECT_LT(quiet.game, quiet.drawMs) << "the driver's shading on this thread is not the game's";
    }
}

TEST_F(GlTest, ScreenshotIsThePictureAsPng) {
    BoxScene scene;
    Texture shown = Frame();
    std::string path = TmpPath("render_screenshot.png");
    ASSERT_TRUE(RenderSystem::SaveScreenshot(path));
    Texture read;
    std::string error;
    ASSERT_TRUE(ReadPng(path, read, &error)) << error;
    ASSERT_EQ(read.width, kW);
    ASSERT_EQ(read.height, kH);
    for (size_t i = 0; i < shown.pixels.size(); ++i) shown.pixels[i] = (i % 4 == 3) ? 255 : shown.pixels[i];
    EXPECT_EQ(read.pixels, shown.pixels);
    EXPECT_FALSE(RenderSystem::SaveScreenshot("/nonexistent-dir/x.png"));
}

// The station scene at full size, for looking at (written next to the test files).
TEST_F(GlTest, DemoStationDraws) {
    demo::BuildStation(150);
    Texture img = Frame();
    EXPECT_TRUE(RenderSystem::SaveScreenshot(TmpPath("render_station.png")));
    EXPECT_GT(RenderSystem::stats().visibleRenderers, 40);
    EXPECT_LT(RenderSystem::stats().drawCalls, 60);
    Color sky = img.GetPixel(kW / 2, kH - 3);
    EXPECT_GT(sky.b, sky.r);
}

}  // namespace
