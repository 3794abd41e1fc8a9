// The painted texture on screen: a see-through layer over a base coat thins out where it is
// painted away, and after the first upload only the changed rectangles go to the GPU.
#include "tests/paint/paint_fixture.h"
#include "tests/render/render_fixture.h"

namespace {

using rs::Color;
using rs::Vec3;

rs::MaterialPtr Flat(Color c, rs::BlendMode blend) {
    auto m = std::make_shared<rs::Material>();
    m->color = c;
    m->blend = blend;
    m->unlit = true;
    return m;
}

TEST_F(GlTest, PaintedAwayLayerShowsTheCoatBeneathAndUploadsOnlyWhatChanged) {
    paintfix::Model m = paintfix::MakeModel(paintfix::Cube(), 512);
    auto* r = m.object->GetComponent<rs::MeshRenderer>();
    r->sharedMaterials = {Flat(Color(0.8f, 0.1f, 0.1f), rs::BlendMode::Transparent),
                          Flat(Color::White(), rs::BlendMode::Opaque)};
    MakeCamera({0, 2.2f, -0.01f}, {0, 0, 0});
    rs::Loop::Frame(0.02f);
    rs::Texture first = Frame();
    rs::RenderSystem::renderer()->cache().TakeUploadedBytes();
    EXPECT_GT(At(first, {0, 0.5f, 0}).r, 0.7f);
    EXPECT_LT(At(first, {0, 0.5f, 0}).g, 0.2f);

    m.paintable->Stamp({0, 0.5f, 0}, {0, 1, 0}, paintfix::Eraser(0.2f));
    rs::Loop::Frame(0.02f);
    rs::Texture second = Frame();
    size_t sent = rs::RenderSystem::renderer()->cache().TakeUploadedBytes();
    Color centre = At(second, {0, 0.5f, 0}), corner = At(second, {0.4f, 0.5f, 0.4f});
    EXPECT_GT(centre.g, 0.9f) << "the painted spot shows the white coat";
    EXPECT_LT(corner.g, 0.2f) << "the rest of the top keeps its layer";
    EXPECT_GT(sent, 0u);
    EXPECT_LT(sent, 512u * 512 * 4 / 8) << "a small stamp sends a few tiles, not the whole texture";
}

}  // namespace
