#pragma once
// What a spray does to the car: while its particle system plays, it casts its pattern of rays
// from the aim (the player's view) and stamps the paint settings where each ray meets a
// paintable part, at a steady rate of stamps per second of game time. Which layer accepts the paint is decided elsewhere (a disabled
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

    // Stamps follow a clock of spray time rather than the frames: one every kStampInterval
    // seconds of game time while the spray plays, the first as it starts, so a part comes clean
    // as fast at 30 frames a second as at 120 (the paint saturates, so stronger stamps on slow
    // frames would not do). At 60 frames a second that is one a frame, as the sprays were tuned;
    // at 120 every other frame, from the same aims; at 30 two, the second between two aims.
    static constexpr float kStampInterval = 1.0f / 60.0f;

    // Casts the pattern once from the aim as it is and stamps where it hits; returns the rays
    // that met something.
    int SprayOnce();
    void Update() override;

    int lastHits = 0;  // rays that met something at the last stamp while spraying (probes)

private:
    // Casts the pattern from `origin` turned by `turn`.
    int SprayFrom(rs::Vec3 origin, rs::Quat turn);

    // Seconds of spraying before this frame, when the next stamp falls due, and the last frame's
    // time. Doubles, summed from the same steps, so a long spray at 60 frames a second stays one
    // stamp a frame.
    double sprayTime_ = 0.0, nextStamp_ = 0.0, lastDt_ = 0.0;
    // The aim in the last frame that sprayed: stamps that fell due between it and this frame's
    // go between the two, where a player's sweep at 60 frames a second would have placed them.
    bool spraying_ = false;
    rs::Vec3 lastOrigin_{};
    rs::Quat lastTurn_{};
};
