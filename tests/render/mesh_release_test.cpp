// Meshes that give their data to the GPU (a shelf's goods): the CPU copy is freed once drawn,
// comes back from the GPU copy when the renderer stops, and the next renderer draws the same
// picture from it.
#include <vector>

#include "platform/render/gpu_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shapes.h"
#include "render_fixture.h"

using namespace rs;

namespace {

// Three boxes in one mesh, every vertex its own colour, so a vertex or an index read back out
// of place shows in the picture.
MeshPtr Goods() {
    MeshPtr m = std::make_shared<MeshData>();
    m->name = "goods";
    for (int k = 0; k < 3; ++k) {
        MeshData box = *MakeBox({0.5f, 0.8f, 0.5f});
        auto base = static_cast<uint32_t>(m->positions.size());
        for (size_t i = 0; i < box.positions.size(); ++i) {
            m->positions.push_back(box.positions[i] + Vec3{(k - 1) * 0.7f, 0, 0});
            m->normals.push_back(box.normals[i]);
            m->uvs.push_back(box.uvs[i]);
            m->colors.push_back(Color(0.1f + 0.3f * k, static_cast<float>(i % 7) / 6.0f, static_cast<float>(i % 5) / 4.0f, 1));
        }
        for (uint32_t i : box.indices) m->indices.push_back(base + i);
    }
    m->Touch();
    return m;
}

TEST_F(GlTest, AMeshGivenToTheGpuIsFreedComesBackWhenTheRendererStopsAndDrawsTheSame) {
    for (bool isStatic : {false, true}) {
        RenderSettings::fog = false;
        MakeCamera({0.6f, 1.2f, -2.4f}, {0, 0, 0});
        MeshPtr mesh = Goods();
        const MeshData original = *mesh;
        auto* r = NewGameObject("goods")->AddComponent<MeshRenderer>(mesh, std::make_shared<Material>());
        r->isStatic = isStatic;
        mesh->releaseOnUpload = true;
        Texture first = Frame();
        EXPECT_NE(Color::Black(), At(first, {0, 0, 0}));
        EXPECT_TRUE(mesh->dataOnGpu);
        EXPECT_TRUE(mesh->positions.empty() && mesh->positions.capacity() == 0 && mesh->indices.capacity() == 0);
        // Static scenery too: no longer merged (there is nothing to merge from), drawn on its own.
        EXPECT_EQ(first.pixels, Frame().pixels) << "drawn from the GPU copy";
        EXPECT_EQ(RenderSystem::stats().uploads, 0);

        // A new renderer (a new window and GL context) takes the data up again.
        RenderSystem::Shutdown();
        EXPECT_FALSE(mesh->dataOnGpu);
        EXPECT_EQ(original.positions, mesh->positions);
        EXPECT_EQ(original.normals, mesh->normals);
        EXPECT_EQ(original.uvs, mesh->uvs);
        EXPECT_EQ(original.indices, mesh->indices);
        ASSERT_EQ(original.colors.size(), mesh->colors.size());
        for (size_t i = 0; i < original.colors.size(); ++i)
            EXPECT_EQ(PackRGBA8(original.colors[i]), PackRGBA8(mesh->colors[i])) << "vertex " << i;
        ASSERT_TRUE(RenderSystem::InitOffscreen(kW, kH));
        EXPECT_EQ(first.pixels, Frame().pixels);
        EXPECT_TRUE(mesh->dataOnGpu && mesh->positions.empty());

        // A mesh marked changed while away is rebuilt from its copy, not drawn empty.
        mesh->Touch();
        EXPECT_EQ(first.pixels, Frame().pixels);
        EXPECT_TRUE(mesh->dataOnGpu);

        // The game quitting gives nothing back.
        RenderSystem::Shutdown(/*last=*/true);
        EXPECT_TRUE(mesh->dataOnGpu && mesh->positions.empty());
        ASSERT_TRUE(RenderSystem::InitOffscreen(kW, kH));
        Loop::Reset();
        InstallEngineServices();
    }
}

}  // namespace
