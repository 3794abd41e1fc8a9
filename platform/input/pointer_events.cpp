// Presses of pointer 0 on objects: the object under the press hears OnMouseDown, then
// OnMouseDrag in every later frame while the pointer stays down (wherever it goes), then
// OnMouseUp when it is lifted. A press that lands on an on-screen control reaches no object.
#include <vector>

#include "platform/input/input_internal.h"
#include "platform/object/camera.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace rs::input_detail {
namespace {
Ref<GameObject> g_pressed;  // the object the current press of pointer 0 went down on

void Send(GameObject* target, void (Component::*hook)()) {
    if (!target || !target->alive() || target->destroying()) return;
    // Refs: a handler may destroy its neighbours (or the object).
    std::vector<Ref<Component>> hearers;
    for (auto& c : target->components()) hearers.emplace_back(c.get());
    for (auto& ref : hearers)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) (c->*hook)();
}

GameObject* ObjectUnder(Vec2 screen) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Ray ray = cam->ScreenPointToRay(screen);
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, cam->farClipPlane, Input::pointerLayerMask)) return nullptr;
    return hit.collider ? hit.collider->gameObject() : nullptr;
}
}  // namespace

void DispatchPointerEvents() {
    const PointerState* p = Input::GetPointer(0);
    if (!p) return;
    if (p->down) {
        g_pressed = p->overControl ? nullptr : ObjectUnder(p->position);
        Send(g_pressed.get(), &Component::OnMouseDown);
    } else if (p->up) {
        Ref<GameObject> target = g_pressed;
        g_pressed = nullptr;
        Send(target.get(), &Component::OnMouseUp);
    } else if (p->held) {
        Send(g_pressed.get(), &Component::OnMouseDrag);
    }
}

void ResetPointerEvents() { g_pressed = nullptr; }

}  // namespace rs::input_detail
