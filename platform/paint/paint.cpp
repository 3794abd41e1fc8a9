/*
 * Keeps the lists of paintables, paint textures and ratio counters that components add themselves
 * to, and drives their shared work. The first texture or counter to register hooks Flush into the
 * loop's Paint slot. StampSphere offers a brush ball to the registered paintables, and SprayRay
 * feeds it from a raycast. Flush then passes on the textures' dirty tiles and gives waiting
 * counters their first count.
 */
#include "platform/paint/paint.h"

#include <algorithm>

#include "platform/loop/loop.h"
#include "platform/paint/paintable.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painted_ratio_counter.h"

namespace rs {

namespace {

struct Registry {
    std::vector<Paintable*> paintables;
    std::vector<PaintableTexture*> textures;
    std::vector<PaintedRatioCounter*> counters;  // enabled and not yet counted
    bool installed = false;
};
// Never destroyed: objects still alive when the process exits (a world torn down by its own
// static destructor) unregister from it after every function-local static is gone.
Registry& R() {
    static Registry* r = new Registry;
    return *r;
}

template <class T>
void Remove(std::vector<T*>& v, T* p) {
    // Removing an absent pointer changes nothing, so a component may unregister twice, as textures
    // do from OnDestroy and again from their destructor.
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
template <class T>
void Add(std::vector<T*>& v, T* p) {
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}

}  // namespace

void Paint::Install() {
    if (R().installed) return;
    R().installed = true;
    Loop::AddHook(Slot::Paint, Flush);
}

void Paint::Flush() {
    Registry& r = R();
    for (PaintableTexture* t : r.textures) t->FlushDirty();
    if (r.counters.empty()) return;
    std::vector<PaintedRatioCounter*> pending;
    // The list is emptied before the walk because unfinished counters are pushed back onto it,
    // which would invalidate a loop over r.counters. A counter that is uncounted but disabled
    // drops out until it registers again.
    pending.swap(r.counters);
    for (PaintedRatioCounter* c : pending) {
        c->Count();
        if (!c->counted() && c->isActiveAndEnabled()) r.counters.push_back(c);  // no texture yet
    }
}

size_t Paint::StampSphere(Vec3 point, Vec3 normal, const PaintSettings& settings) {
    // Written as a negation so that a NaN radius is turned away too.
    if (!(settings.radius > 0)) return 0;
    Bounds ball = Bounds::FromCenterExtents(point, {settings.radius, settings.radius, settings.radius});
    size_t changed = 0;
    // Painting runs no game code, so the list cannot change during the walk.
    for (Paintable* p : R().paintables)
        if (p->isActiveAndEnabled() && p->worldBounds().Intersects(ball)) changed += p->Stamp(point, normal, settings);
    return changed;
}

bool Paint::SprayRay(const Ray& ray, float maxDistance, const PaintSettings& settings, int layerMask, RaycastHit* out) {
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, QueryTriggerInteraction::Ignore))
        return false;
    // The changed-texel count is dropped: true means that the ray hit something, even if no
    // paintable took paint.
    StampSphere(hit.point, hit.normal, settings);
    if (out) *out = hit;
    return true;
}

void Paint::Register(Paintable* p) {
    Add(R().paintables, p);
}
void Paint::Unregister(Paintable* p) {
    Remove(R().paintables, p);
}
void Paint::Register(PaintableTexture* t) {
    Install();
    Add(R().textures, t);
}
void Paint::Unregister(PaintableTexture* t) {
    Remove(R().textures, t);
}
void Paint::Register(PaintedRatioCounter* c) {
    Install();
    if (!c->counted()) Add(R().counters, c);
}
void Paint::Unregister(PaintedRatioCounter* c) {
    Remove(R().counters, c);
}
const std::vector<Paintable*>& Paint::paintables() {
    return R().paintables;
}

}  // namespace rs
