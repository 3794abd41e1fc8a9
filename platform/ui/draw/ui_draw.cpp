/*
 * Replays the UI's draw list as batch calls in list order. The drawer registered with the renderer
 * rebuilds the list on each call, then walks it, carrying the current clip from item to item.
 */
#include "platform/ui/draw/ui_draw.h"

#include <vector>

#include "platform/render/render_system.h"
#include "platform/ui/ui.h"

namespace rs {
namespace {
// Unclipped items match whatever rectangles they hold, so a run of items under one clip needs a
// single push.
bool SameClip(const UiDrawItem& a, bool clipped, const Rect& clip) {
    if (a.clipped != clipped) return false;
    if (!clipped) return true;
    return a.clip.x == clip.x && a.clip.y == clip.y && a.clip.width == clip.width && a.clip.height == clip.height;
}
}  // namespace

void DrawUiList(const UiDrawList& list, UiBatch& batch) {
    bool clipped = false;
    Rect clip;
    std::vector<UiVertex> verts;
    std::vector<uint32_t> idx;
    for (const UiDrawItem& it : list.items) {
        batch.SetDepthTested(it.depthTested);
        // One clip at most is pushed here at a time: items clipped A, A, none, B give push A, pop,
        // push B.
        if (!SameClip(it, clipped, clip)) {
            if (clipped) batch.PopClip();
            clipped = it.clipped;
            clip = it.clip;
            if (clipped) batch.PushClip(clip);
        }
        if (it.isQuad) {
            batch.DrawTexture(it.rect, it.texture, it.uv, it.color);
            continue;
        }
        uint32_t color = PackRGBA8(it.color);
        float slot = it.texture ? 0.0f : -1.0f;
        verts.clear();
        idx.clear();
        for (uint32_t i = 0; i < it.vertexCount; ++i) {
            const UiDrawVertex& v = list.vertices[it.firstVertex + i];
            // Vertices are not shared: indices simply count up, each three making a triangle.
            verts.push_back({v.position, v.uv, color, slot, v.depth});
            idx.push_back(i);
        }
        batch.DrawTriangles(verts.data(), verts.size(), idx.data(), idx.size(), it.texture);
    }
    // The last item's clip may still be pushed.
    if (clipped) batch.PopClip();
    batch.SetDepthTested(false);
}

void DrawUi(UiBatch& batch) {
    static UiDrawList list;  // kept between frames so its storage is reused
    Ui::BuildDrawList(list);
    DrawUiList(list, batch);
}

void InstallUiDrawing() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    RenderSystem::AddUiDrawer(DrawUi, kUiDrawOrder);
}

}  // namespace rs
