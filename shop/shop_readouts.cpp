/*
 * Eases the figure's rotation after the frame's updates, towards the queue place while standing
 * and back to the agent's own heading while moving.
 */
#include "shop/shop_readouts.h"

#include <algorithm>

#include "platform/loop/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/object/transform.h"
#include "shop/customer.h"

void FaceTheLine::LateUpdate() {
    Customer* c = customer.get();
    rs::Transform* f = figure.get();
    rs::NavMeshAgent* a = agent.get();
    if (!c || !f || !a) return;
    // At 60 frames per second k is 0.1; the cap stops a long frame from turning past the target.
    float k = std::min(1.0f, rs::Time::deltaTime * 6.0f);
    bool standing = a->velocity().SqrLength() < 0.01f;
    rs::Transform* place = transform()->parent();
    if (standing && place && (c->state == State::Wait || c->state == State::Process)) {
        f->SetRotation(rs::Slerp(f->rotation(), rs::Quat::Euler(0, place->eulerAngles().y, 0), k));
    } else if (!standing) {
        f->SetLocalRotation(rs::Slerp(f->localRotation(), rs::Quat::Identity(), k));
    }
}
