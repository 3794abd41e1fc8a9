#pragma once
// The sun and the sky. The scene's look is set in RenderSettings (sky gradient, ambient light,
// fog, a default sun); a Light component on an object, when present and enabled, takes over the
// sun: it shines along its transform's forward with its colour and intensity.
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"

namespace rs {

class Light : public Component {
public:
    Color color = Color::Hex(0xfff4e0);
    float intensity = 0.85f;
    bool shadows = true;          // casts shadows (at quality levels that have them)
    float shadowStrength = 0.7f;  // 0 no darkening .. 1 shadowed parts get no sunlight at all

    // Direction the light travels (the transform's forward).
    Vec3 direction() const;
    // The first enabled light on an active object, or null.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

// Scene-wide look; values are plain statics the content sets when a scene starts.
struct RenderSettings {
    // Sky gradient, drawn where nothing else is: horizon to zenith; below the horizon fades to
    // `skyGround`. With `solidBackground` the camera's backgroundColor is used instead.
    static inline Color skyZenith = Color::Hex(0x3f86d8);
    static inline Color skyHorizon = Color::Hex(0xc4def0);
    static inline Color skyGround = Color::Hex(0x9fb5a8);
    static inline bool solidBackground = false;
    // Hemisphere ambient: light from above and from below, scaled by ambientIntensity.
    static inline Color ambientSky = Color::Hex(0x9cb8d8);
    static inline Color ambientGround = Color::Hex(0x857a68);
    static inline float ambientIntensity = 0.5f;
    // Distance fog (linear from fogStart to fogEnd metres, at most fogMaxAmount). A fog colour
    // with alpha 0 follows the sky's horizon.
    static inline bool fog = true;
    static inline Color fogColor = Color{0, 0, 0, 0};
    static inline float fogStart = 35.0f;
    static inline float fogEnd = 260.0f;
    static inline float fogMaxAmount = 0.85f;
    // The sun when no Light component shines: travelling down and away from a low afternoon sun.
    static inline Vec3 sunDirection = Vec3{-0.45f, -0.75f, 0.5f};
    static inline Color sunColor = Color::Hex(0xfff1d6);
    static inline float sunIntensity = 0.85f;
    static inline float shadowStrength = 0.7f;

    // Back to the values above (between tests and scenes).
    static void Reset();
};

// The sun as the renderer uses it this frame: from the Light if any, else from RenderSettings.
struct SunState {
    Vec3 direction;  // unit, the way the light travels
    Color color;     // colour times intensity
    bool shadows;
    float shadowStrength;
};
SunState CurrentSun();

}  // namespace rs
