#pragma once
// The paint service: what ties paintables, their textures and counters into the frame.
//
//   Paint::SprayRay(ray, 60, settings);      // ray against the scene; stamps where it hits
//   Paint::StampSphere(point, normal, settings);
//
// Once a frame, after the frame's game code (stamps are made from Update and routines), the
// service hands each texture's dirty tiles to the renderer as rectangles and gives new counters
// their first count. It installs itself when the first paintable texture or counter appears
// (Install() does it at once); Loop::Reset() leaves it installed.
#include <cstddef>
#include <vector>

#include "platform/math/math.h"
#include "platform/object/camera.h"
#include "platform/paint/paint_settings.h"
#include "platform/physics/physics.h"

namespace rs {

class Paintable;
class PaintableTexture;
class PaintedRatioCounter;

class Paint {
public:
    // Stamps every enabled paintable whose model the brush's ball meets. Texels changed.
    static size_t StampSphere(Vec3 point, Vec3 normal, const PaintSettings& settings);
    // Casts the ray; where it meets a collider, stamps there (StampSphere with the hit's point
    // and normal). False when the ray hits nothing; `hit` (if given) gets the hit.
    static bool SprayRay(const Ray& ray, float maxDistance, const PaintSettings& settings,
                         int layerMask = Physics::DefaultRaycastLayers, RaycastHit* hit = nullptr);

    // The frame's pass: dirty tiles to rectangles, first counts. Runs by itself once installed.
    static void Flush();
    static void Install();

    // Bookkeeping of the components (called from their hooks).
    static void Register(Paintable* p);
    static void Unregister(Paintable* p);
    static void Register(PaintableTexture* t);
    static void Unregister(PaintableTexture* t);
    static void Register(PaintedRatioCounter* c);
    static void Unregister(PaintedRatioCounter* c);
    static const std::vector<Paintable*>& paintables();
};

}  // namespace rs
