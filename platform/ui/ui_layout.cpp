/*
 * Walks a canvas depth first, giving each active object to `pre` with its frame and clip and to
 * `post` once its subtree is done. Visit derives each child's frame from its parent's, starting
 * from the canvas rectangle with no clip.
 */
#include "platform/ui/ui_layout.h"

#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_mask.h"

namespace rs {
namespace {
void Visit(GameObject* o, const UiFrame& frame, bool clipped, Rect clip,
           const std::function<void(const UiVisit&)>& pre, const std::function<void(const UiVisit&)>& post) {
    // A mask limits its own object as well as its children. `clip` is passed by value, so siblings
    // are unaffected, and nested masks can only narrow it.
    if (auto* m = o->GetComponent<RectMask2D>(); m && m->enabled()) {
        Rect r = TransformRect(frame.toCanvas, frame.rect);
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
    }
    UiVisit v{o, frame, clipped, clip};
    pre(v);
    // Copy: a handler run from `pre` must not invalidate the walk.
    std::vector<Transform*> kids = o->transform()->children();
    for (Transform* t : kids) {
        GameObject* c = t->gameObject();
        if (!c->alive() || !c->activeInHierarchy()) continue;
        Visit(c, ChildFrame(c, frame), clipped, clip, pre, post);
    }
    if (post) post(v);
}
}  // namespace

void WalkCanvas(Canvas* canvas, const std::function<void(const UiVisit&)>& pre,
                const std::function<void(const UiVisit&)>& post) {
    if (!canvas || !canvas->alive() || !canvas->gameObject()->activeInHierarchy()) return;
    Visit(canvas->gameObject(), {canvas->rect(), {}}, false, {}, pre, post);
}

}  // namespace rs
