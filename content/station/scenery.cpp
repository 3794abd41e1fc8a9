// Trees, the hedge behind the property and the hills around.
#include <cmath>

#include "content/art.h"
#include "content/build.h"
#include "content/station/layout.h"
#include "content/station/station_parts.h"
#include "platform/render/shapes.h"

namespace content {
namespace L = layout;
using rs::Vec3;

namespace {

// Even variants get round crowns, odd ones stacked cones. The yaw comes from the position, so a
// tree stands the same way in every run: x = -36 gives -1332 degrees, which is 108.
void Tree(rs::Transform* parent, Vec3 at, float scale, int variant) {
    const Palette& a = Art();
    rs::GameObject* t = Node("Tree", parent, at, {0, at.x * 37.0f, 0});
    t->transform()->SetLocalScale({scale, scale, scale});
    AddMesh(Node("Trunk", t->transform(), {0, 1.2f, 0}), rs::MakeCylinder(0.18f, 2.4f, 8), a.treeTrunk);
    if (variant % 2 == 0) {
        AddMesh(Node("Crown", t->transform(), {0, 3.2f, 0}), rs::MakeSphere(1.5f, 10, 7), a.leafA);
        AddMesh(Node("Crown2", t->transform(), {0.6f, 2.7f, 0.4f}), rs::MakeSphere(1.0f, 9, 6), a.leafB);
    } else {
        AddMesh(Node("Cone1", t->transform(), {0, 2.8f, 0}), rs::MakeCone(1.4f, 2.4f, 9), a.leafB);
        AddMesh(Node("Cone2", t->transform(), {0, 4.0f, 0}), rs::MakeCone(1.0f, 1.8f, 9), a.leafA);
    }
    // The collider covers the trunk's height only, so the crown above it blocks nothing.
    AddBox(t, {0.5f, 2.4f, 0.5f}, {0, 1.2f, 0});
}

}  // namespace

void BuildScenery(rs::Transform* root) {
    const Palette& a = Art();
    const Vec3 trees[] = {{-36, 0, -8}, {-38, 0, 6},  {-34, 0, 18}, {36, 0, -6},  {38, 0, 8},    {35, 0, 20},
                          {-20, 0, 28}, {-5, 0, 30},  {12, 0, 29},  {26, 0, 27},  {-45, 0, -32}, {-20, 0, -34},
                          {8, 0, -33},  {30, 0, -31}, {52, 0, -34}, {-60, 0, 10}, {55, 0, 12},   {-12, 0, 20}};
    int v = 0;
    for (Vec3 p : trees) {
        // Scale cycles through 0.9, 1.15, 1.07 and 0.98 as v grows. Both scale and shape follow
        // the index, so inserting a tree mid-list changes the look of those after it.
        Tree(root, p, 0.9f + 0.25f * static_cast<float>((v * 7) % 4) / 3.0f, v);
        ++v;
    }
    // Each bush is 2 * 0.9 * 1.4 = 2.52 wide against a step of 2.5, so neighbours just meet.
    // Positions -18 to -8 are skipped, leaving an opening.
    for (float x = -28; x <= 28; x += 2.5f)
        if (x < -20 || x > -6)
            Prop("Hedge", root, rs::MakeSphere(0.9f, 8, 5), a.hedge, {x, 0.4f, L::kLotMaxZ + 1.0f}, {},
                 {1.4f, 0.9f, 1.0f});
    // Nine hills 40 degrees apart close the full circle. Centres lie 6 below zero, so heights of
    // 14, 18 and 22 leave tops at 8, 12 and 16.
    for (int i = 0; i < 9; ++i) {
        float ang = i * 40.0f * rs::kDeg2Rad;
        Prop("Hill", root, rs::MakeSphere(1.0f, 14, 8), i % 2 ? a.leafB : a.hedge,
             {std::cos(ang) * 115.0f, -6.0f, std::sin(ang) * 115.0f + 10.0f}, {},
             {30.0f, 14.0f + (i % 3) * 4.0f, 22.0f});
    }
}

}  // namespace content
