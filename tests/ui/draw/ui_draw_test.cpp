// The UI's draw list as the renderer's batch receives it (CPU only, no GL).
#include <gtest/gtest.h>

#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw/ui_draw.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui.h"

using namespace rs;

namespace {
GameObject* Box(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* g = NewUiObject(name, parent->transform());
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0});
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return g;
}
}  // namespace

TEST(UiDraw, QuadsFillsAndClipsReachTheBatch) {
    Loop::Reset();
    ScreenSize::width = 1280;  // canvas units are 1.5 screen pixels here
    ScreenSize::height = 720;
    Canvas* c = NewCanvas("C");
    auto* solid = Box("Solid", c->gameObject(), {300, 300}, {200, 100})->AddComponent<Image>();
    solid->color = Color(0, 1, 0, 1);
    auto* ring = Box("Ring", c->gameObject(), {900, 300}, {200, 200})->AddComponent<Image>();
    ring->type = ImageType::Filled;
    ring->SetFillAmount(0.3f);
    GameObject* mask = Box("Mask", c->gameObject(), {300, 800}, {200, 100});
    mask->AddComponent<RectMask2D>();
    Box("Wide", mask, {100, 50}, {600, 60})->AddComponent<Image>();

    UiDrawList list;
    Ui::BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 3u);
    UiBatch batch;
    DrawUiList(list, batch);

    ASSERT_FALSE(batch.empty());
    // The solid quad: four corners in screen pixels, no texture, its colour packed.
    const UiVertex& v0 = batch.vertices()[0];
    EXPECT_EQ(v0.slot, -1.0f);
    EXPECT_EQ(v0.color, PackRGBA8(Color(0, 1, 0, 1)));
    EXPECT_NEAR(v0.position.x, 200 / 1.5f, 0.01f);
    // The partial ring is triangles, every one passed on.
    size_t ringVerts = list.items[1].vertexCount;
    EXPECT_GT(ringVerts, 0u);
    EXPECT_EQ(batch.indices().size(), 6 + ringVerts + 6);
    // The masked child is cut to the mask on the CPU: nothing beyond x = 400 canvas units.
    for (size_t i = batch.vertices().size() - 4; i < batch.vertices().size(); ++i)
        EXPECT_LE(batch.vertices()[i].position.x, 400 / 1.5f + 0.01f);
    EXPECT_FALSE(batch.clipped());  // every clip pushed was popped
    Loop::Reset();
    ScreenSize::width = 1920;
    ScreenSize::height = 1080;
}
