// One renderer drawing its mesh at many places (a shelf's products): the picture and the draw
// calls are those of one renderer per place, whether the object is marked static or not, and
// the places are seen even where the object's own spot is not.
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/render/shapes.h"
#include "render_fixture.h"

using namespace rs;

namespace {

struct Place {
    Vec3 at;
    Vec3 euler;
};

// Spread along x in front of the camera, turned differently, 20 m from the origin, which lies
// outside the view: a renderer culled by its object's own box would draw nothing.
const Place kPlaces[] = {{{18.9f, 0, 4}, {0, 0, 0}}, {{20, 0.3f, 4}, {0, 40, 0}}, {{21.1f, -0.2f, 4}, {20, 0, 35}}};

MeshPtr Block() {
    MeshPtr m = MakeBox({0.5f, 0.7f, 0.3f});
    m->colors.assign(m->positions.size(), Color::Hex(0xd04a2a));
    m->Touch();
    return m;
}

TEST_F(GlTest, PlacesDrawAsOneRendererPerPlaceDoes) {
    for (bool isStatic : {false, true}) {
        SCOPED_TRACE(isStatic ? "static" : "moving");
        RenderSettings::fog = false;
        MakeCamera({20, 0.5f, 7.5f}, {20, 0, 4});
        const Texture empty = Frame();
        MeshPtr mesh = Block();
        auto material = std::make_shared<Material>();
        std::vector<GameObject*> separate;
        for (const Place& p : kPlaces) {
            GameObject* g = NewGameObject("one");
            g->transform()->SetPosition(p.at);
            g->transform()->SetEulerAngles(p.euler);
            g->AddComponent<MeshRenderer>(mesh, material)->isStatic = isStatic;
            separate.push_back(g);
        }
        const Texture each = Frame();
        const int eachDraws = RenderSystem::stats().drawCalls;
        for (const Place& p : kPlaces) EXPECT_NE(At(empty, p.at), At(each, p.at));
        for (GameObject* g : separate) Destroy(g);
        Loop::Frame(0.02f);

        GameObject* all = NewGameObject("all");
        auto* r = all->AddComponent<MeshRenderer>(mesh, material);
        r->isStatic = isStatic;
        for (const Place& p : kPlaces) r->instances.push_back(Mat4::TRS(p.at, Quat::Euler(p.euler), Vec3::One()));
        const Texture placed = Frame();
        EXPECT_EQ(each.pixels, placed.pixels);
        EXPECT_EQ(eachDraws, RenderSystem::stats().drawCalls);

        // A new list of places is drawn where it says, the box around them made again.
        r->instances = {Mat4::TRS(kPlaces[1].at + Vec3{0, 0, -3}, Quat::Identity(), Vec3::One())};
        const Texture moved = Frame();
        EXPECT_EQ(At(empty, kPlaces[0].at), At(moved, kPlaces[0].at)) << "the old places are gone";
        EXPECT_NE(At(empty, kPlaces[1].at + Vec3{0, 0, -3}), At(moved, kPlaces[1].at + Vec3{0, 0, -3}));
        Loop::Reset();
        InstallEngineServices();
    }
}

}  // namespace
