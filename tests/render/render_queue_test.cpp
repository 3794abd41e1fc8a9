// The pure parts of a frame: what the camera sees, and the order things are drawn in.
#include <gtest/gtest.h>

#include "platform/object/camera.h"
#include "platform/render/render_queue.h"

using namespace rs;

namespace {

// Checks draw order, batching and culling on plain values, without making a window or GL context.
// Items carry made-up mesh and material addresses that serve only as identities, and an order
// number by which a test reads a sorted vector back as a permutation. Sorting has to come before
// batching, because the runs are index ranges into the sorted vector.
DrawItem Item(int mesh, int material, float depth, uint32_t order, int layer = 0) {
    DrawItem d;
    d.mesh = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x1000 + mesh));
    d.material = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x2000 + material));
    d.viewDepth = depth;
    d.order = order;
    d.layerIndex = layer;
    return d;
}

std::vector<uint32_t> Orders(const std::vector<DrawItem>& v) {
    std::vector<uint32_t> o;
    for (auto& d : v) o.push_back(d.order);
    return o;
}

TEST(RenderQueue, TransparentDrawsFarthestFirstAndKeepsTiesInOrder) {
    std::vector<DrawItem> items = {Item(0, 0, 5, 0), Item(0, 0, 20, 1), Item(1, 1, 12, 2), Item(0, 0, 12, 3),
                                   Item(2, 0, -3, 4), Item(1, 0, 20, 1, 1)};
    // Depth 20 leads, and its two items share order 1, so the layer decides between them. The two
    // at depth 12 keep orders 2 and 3, then comes 5, and last -3, behind the camera.
    SortTransparent(items);
    EXPECT_EQ(Orders(items), (std::vector<uint32_t>{1, 1, 2, 3, 0, 4}));
    EXPECT_EQ(items[0].layerIndex, 0) << "an object's second material layers over its first";
    EXPECT_EQ(items[1].layerIndex, 1);
}

TEST(RenderQueue, OpaqueGroupsSharedMeshAndMaterialIntoRuns) {
    std::vector<DrawItem> items = {Item(1, 1, 0, 0), Item(2, 1, 0, 1), Item(1, 1, 0, 2), Item(1, 2, 0, 3),
                                   Item(1, 1, 0, 4, 1), Item(2, 1, 0, 5)};
    SortOpaque(items);
    auto runs = BatchRuns(items);
    // The runs are items {0, 2}, {1, 5}, {3} and {4}. Item 4 shares mesh and material with 0 and
    // 2, yet its layer keeps it apart.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].end - runs[0].begin, 2u);  // mesh 1 material 1: items 0 and 2
    EXPECT_EQ(runs[1].end - runs[1].begin, 2u);  // mesh 2 material 1: items 1 and 5
    EXPECT_EQ(items.back().layerIndex, 1) << "overlay layers after every base layer";
}

TEST(RenderQueue, FrustumKeepsWhatTheCameraSeesAndDropsTheRest) {
    Mat4 view = Mat4::View({0, 0, 0}, Quat::Identity());  // looking along +Z
    Mat4 proj = Mat4::Perspective(60, 16.0f / 9, 0.1f, 100);
    Frustum f = Frustum::FromMatrix(proj * view);
    struct Case {
        Vec3 centre;
        bool visible;
    };
    for (Case c : {Case{{0, 0, 10}, true}, Case{{0, 0, -10}, false}, Case{{30, 0, 10}, false}, Case{{6, 0, 10}, true},
                   Case{{0, 0, 150}, false}, Case{{0, 0, 99.9f}, true}, Case{{0, 9, 10}, false}}) {
        // Half a unit each way matters at the edges: the box at z 99.9 spans 99.4 to 100.4,
        // straddles the far plane at 100 and still counts as visible.
        Bounds b = Bounds::FromCenterExtents(c.centre, {0.5f, 0.5f, 0.5f});
        EXPECT_EQ(f.Intersects(b), c.visible) << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
    // A big box around the camera is always in view.
    EXPECT_TRUE(f.Intersects(Bounds::FromCenterExtents({0, 0, 0}, {50, 50, 50})));
}

TEST(RenderQueue, ViewDepthIsAlongTheCameraForward) {
    // Only the offset along forward counts: 10 - 2 = 8, whatever the sideways 3 and 5. Points
    // behind the camera give negative depths.
    EXPECT_FLOAT_EQ(ViewDepth({3, 5, 10}, {0, 0, 2}, {0, 0, 1}), 8);
    EXPECT_FLOAT_EQ(ViewDepth({0, 0, -4}, {0, 0, 0}, {0, 0, 1}), -4);
}

}  // namespace
