#pragma once
// What a spray does to the car: while its particle system plays, every frame it casts its
// pattern of rays from the aim (the player's view) and stamps the paint settings where each ray
// meets a paintable part. Which layer accepts the paint is decided elsewhere (a disabled
// paintable takes none), so a nozzle paints blindly.
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"
#include "platform/paint/paint_settings.h"

class SprayNozzle : public rs::Component {
public:
    rs::PaintSettings settings;
    // Directions of the rays in the aim's own space (+Z forward), unit length.
    std::vector<rs::Vec3> rays;
    float range = 6.0f;          // metres a spray reaches
    rs::TransformRef aim;        // origin and forward of the rays; the nozzle itself when unset
    int layerMask = ~0;

    // A narrow jet: `count` rays in a ring of `degrees` around the middle one.
    static std::vector<rs::Vec3> JetPattern(int count, float degrees);
    // A wide fan: `count` rays spread flat across `degrees`, left to right.
    static std::vector<rs::Vec3> FanPattern(int count, float degrees);

    // Casts the pattern once and stamps where it hits; returns the rays that met something.
    int SprayOnce();
    void Update() override;

    int lastHits = 0;  // rays that met something in the last frame (probes)
};
