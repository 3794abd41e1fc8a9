#include "content/hose.h"

#include <algorithm>
#include <cmath>

#include "content/art.h"
#include "content/build.h"
#include "platform/render/shapes.h"

namespace content {

void Hose::LateUpdate() {
    if (!from || !to || segments.empty()) return;
    rs::Vec3 a = from->position(), b = to->position();
    // Most of the time the nozzle hangs still: nothing to lay out again.
    if ((a - lastFrom_).SqrLength() < 1e-8f && (b - lastTo_).SqrLength() < 1e-8f) return;
    lastFrom_ = a;
    lastTo_ = b;
    float d = rs::Distance(a, b);
    // A hose of fixed length sags less the further apart its ends are.
    float sag = std::max(0.08f, slack - d * 0.35f);
    auto point = [&](float t) { return rs::Lerp(a, b, t) - rs::Vec3::Up() * (sag * 4.0f * t * (1.0f - t)); };
    const size_t n = segments.size();
    for (size_t i = 0; i < n; ++i) {
        rs::Transform* s = segments[i].get();
        if (!s) continue;
        rs::Vec3 p0 = point(static_cast<float>(i) / n), p1 = point(static_cast<float>(i + 1) / n);
        rs::Vec3 dir = p1 - p0;
        float len = dir.Length();
        if (len < 1e-5f) continue;
        s->SetPosition((p0 + p1) * 0.5f);
        // The tube's axis is its local Y: turn Y onto the direction.
        s->SetRotation(
            rs::Quat::LookRotation(dir / len, std::fabs(dir.y) < 0.99f * len ? rs::Vec3::Up() : rs::Vec3::Forward()) *
            rs::Quat::Euler(90, 0, 0));
        s->SetLocalScale({1, len * 1.08f, 1});
    }
}

Hose* BuildHose(rs::Transform* parent, rs::Transform* from, rs::Transform* to, int count) {
    rs::GameObject* h = Node("Hose", parent);
    auto* hose = h->AddComponent<Hose>();
    hose->from = from;
    hose->to = to;
    auto tube = rs::MakeCylinder(0.035f, 1.0f, 8);
    for (int i = 0; i < count; ++i) {
        rs::GameObject* s = rs::NewGameObject("HoseTube", nullptr);
        AddMesh(s, tube, Art().rubber, false);
        hose->segments.push_back(s->transform());
    }
    return hose;
}

}  // namespace content
