#include "platform/render/hose.h"

#include <algorithm>
#include <cmath>

namespace rs {

void Hose::LateUpdate() {
    if (!from || !to || segments.empty()) return;
    Vec3 a = from->position(), b = to->position();
    // Most of the time the nozzle hangs still: nothing to lay out again.
    if ((a - lastFrom_).SqrLength() < 1e-8f && (b - lastTo_).SqrLength() < 1e-8f) return;
    lastFrom_ = a;
    lastTo_ = b;
    float d = Distance(a, b);
    // A hose of fixed length sags less the further apart its ends are.
    float sag = std::max(0.08f, slack - d * 0.35f);
    auto point = [&](float t) { return Lerp(a, b, t) - Vec3::Up() * (sag * 4.0f * t * (1.0f - t)); };
    const size_t n = segments.size();
    for (size_t i = 0; i < n; ++i) {
        Transform* s = segments[i].get();
        if (!s) continue;
        Vec3 p0 = point(static_cast<float>(i) / n), p1 = point(static_cast<float>(i + 1) / n);
        Vec3 dir = p1 - p0;
        float len = dir.Length();
        if (len < 1e-5f) continue;
        s->SetPosition((p0 + p1) * 0.5f);
        // The tube's axis is its local Y: turn Y onto the direction.
        s->SetRotation(Quat::LookRotation(dir / len, std::fabs(dir.y) < 0.99f * len ? Vec3::Up() : Vec3::Forward()) *
                       Quat::Euler(90, 0, 0));
        s->SetLocalScale({1, len * 1.08f, 1});
    }
}

}  // namespace rs
