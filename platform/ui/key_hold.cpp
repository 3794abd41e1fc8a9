#include "platform/ui/key_hold.h"

#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui.h"

namespace rs {
namespace {
// True when a finger on the control's middle would press it (nothing in front of it).
bool Reachable(Selectable* s) {
    RectTransform* rt = s->rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    if (!rt || !c) return false;
    Rect r = rt->WorldRect();
    return Ui::ControlAt(c->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2})) == s;
}
}  // namespace

void KeyHold::Update() {
    if (holding_) {
        if (Input::GetKey(key)) return;
        holding_ = false;
        Ui::Release(gameObject());
        return;
    }
    if (!Input::GetKeyDown(key)) return;
    Selectable* s = GetComponent<Selectable>();
    if (!s || !s->IsInteractable() || !Reachable(s)) return;
    holding_ = Ui::Press(gameObject());
}

void KeyHold::OnDisable() {
    if (!holding_) return;
    holding_ = false;
    Ui::Release(gameObject());  // gone while held: the press ends without a word to it
}

}  // namespace rs
