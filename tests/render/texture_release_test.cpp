// Textures that give their pixels to the GPU (atlases, noise tiles): the CPU copy is freed once
// drawn, comes back exactly when the renderer stops, and a texture that is drawn into keeps its.
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"
#include "render_fixture.h"

using namespace rs;

namespace {

// A picture no filter could make up: every pixel different, alpha included.
TexturePtr Pattern(int w, int h) {
    auto t = Texture::Create(w, h);
    for (size_t i = 0; i < t->pixels.size(); ++i) t->pixels[i] = static_cast<uint8_t>((i * 37 + i / 5) & 0xff);
    for (size_t i = 3; i < t->pixels.size(); i += 4) t->pixels[i] = 255;
    t->Touch();
    return t;
}

// The texture on a box filling most of the view, unlit, so the picture shows its pixels.
void Show(const TexturePtr& tex) {
    RenderSettings::fog = false;
    GlTest::MakeCamera({0, 0, -2.2f}, {0, 0, 0});
    auto mat = std::make_shared<Material>();
    mat->unlit = true;
    mat->texture = tex;
    NewGameObject("board")->AddComponent<MeshRenderer>(MakeBox(), mat);
}

TEST_F(GlTest, ATextureGivenToTheGpuIsFreedAndComesBackExactlyWhenTheRendererStops) {
    for (FilterMode filter : {FilterMode::Trilinear, FilterMode::Bilinear}) {
        TexturePtr tex = Pattern(64, 32);
        tex->filter = filter;
        tex->releasePixelsOnUpload = true;
        const std::vector<uint8_t> original = tex->pixels;
        Show(tex);
        Texture first = Frame();
        EXPECT_TRUE(tex->pixels.empty() && tex->pixels.capacity() == 0) << "freed once uploaded";
        EXPECT_TRUE(tex->pixelsOnGpu);
        EXPECT_FALSE(tex->hasPixels());
        EXPECT_EQ(Color::Clear(), tex->GetPixel(3, 3));
        tex->SetPixel(3, 3, Color::White());  // ignored, and no write out of the empty buffer
        EXPECT_TRUE(tex->pixels.empty());
        Frame();
        EXPECT_EQ(RenderSystem::stats().uploads, 0) << "the GPU copy is simply drawn";

        // A new renderer (a new window and GL context) takes the pixels up again and draws
        // the same picture.
        RenderSystem::Shutdown();
        EXPECT_FALSE(tex->pixelsOnGpu);
        EXPECT_EQ(original, tex->pixels) << "read back from the GPU copy, byte for byte";
        ASSERT_TRUE(RenderSystem::InitOffscreen(kW, kH));
        Texture again = Frame();
        EXPECT_EQ(first.pixels, again.pixels);
        EXPECT_TRUE(tex->pixels.empty());

        // Rebuilding the copy (another filter) reads the pixels back from it first.
        tex->filter = filter == FilterMode::Trilinear ? FilterMode::Bilinear : FilterMode::Trilinear;
        Frame();
        EXPECT_GE(RenderSystem::stats().uploads, 1);
        EXPECT_TRUE(tex->pixelsOnGpu && tex->pixels.empty());
        RenderSystem::Shutdown();
        EXPECT_EQ(original, tex->pixels);
        ASSERT_TRUE(RenderSystem::InitOffscreen(kW, kH));
        Loop::Reset();
        InstallEngineServices();
    }
}

TEST_F(GlTest, TexturesThatAreDrawnIntoKeepTheirPixels) {
    TexturePtr painted = Pattern(32, 32);
    Show(painted);
    Frame();
    ASSERT_TRUE(painted->hasPixels());
    painted->SetPixel(1, 1, Color(0, 1, 0, 1));
    painted->TouchRect({1, 1, 1, 1});
    Frame();
    EXPECT_EQ(Color(0, 1, 0, 1), painted->GetPixel(1, 1));
    EXPECT_FALSE(painted->pixelsOnGpu);

    // An atlas sheet gives its pixels up; its sprites keep their places and size.
    TextureAtlas atlas("sheet");
    SpritePtr s = atlas.Add("dot", Texture(8, 8, Color(1, 0, 0, 1)));
    ASSERT_TRUE(atlas.Build(64));
    EXPECT_TRUE(atlas.texture()->releasePixelsOnUpload);
    Show(atlas.texture());
    Frame();
    EXPECT_TRUE(atlas.texture()->pixelsOnGpu);
    EXPECT_EQ(8, static_cast<int>(s->size.x));
}

// Two caches at once (two renderers): the one that does not hold the pixels draws the texture
// white and says so once, instead of reading pixels that are not there.
TEST_F(GlTest, ARendererThatDoesNotHoldAGivenTexturesPixelsDrawsItWhiteAndSaysWhy) {
    std::vector<std::string> errors;
    SetLogSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    TexturePtr tex = Pattern(16, 16);
    tex->name = "sheet";
    tex->releasePixelsOnUpload = true;
    const std::vector<uint8_t> original = tex->pixels;
    {
        GpuCache holder, other;
        GLuint id = holder.Texture(tex);
        EXPECT_NE(id, holder.white());
        EXPECT_EQ(id, holder.Texture(tex));
        EXPECT_EQ(other.white(), other.Texture(tex));
        EXPECT_EQ(other.white(), other.Texture(tex));
        ASSERT_EQ(1u, errors.size());
        EXPECT_NE(std::string::npos, errors[0].find("sheet"));
        other.Clear();
        EXPECT_TRUE(tex->pixels.empty()) << "the other cache has nothing to give back";
    }
    EXPECT_EQ(original, tex->pixels) << "the holder gave them back as it went";

    // The last renderer (the game quitting) gives nothing back: a renderer after it all the
    // same draws the texture white and says so.
    TexturePtr quit = Pattern(16, 16);
    quit->name = "quit";
    quit->releasePixelsOnUpload = true;
    Show(quit);
    Frame();
    RenderSystem::Shutdown(/*last=*/true);
    EXPECT_TRUE(quit->pixelsOnGpu && quit->pixels.empty());
    ASSERT_TRUE(RenderSystem::InitOffscreen(kW, kH));
    Texture img = Frame();
    EXPECT_EQ(Color::White(), At(img, {0, 0, -0.5f}));
    ASSERT_EQ(2u, errors.size());
    EXPECT_NE(std::string::npos, errors[1].find("quit"));
    SetLogSink({});
}

}  // namespace
