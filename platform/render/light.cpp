/*
 * Chooses the sun that lights the scene and lets the scene's look be put back to its defaults.
 * Lights join a shared list when enabled and leave it when disabled, and the one at the front is
 * the sun. CurrentSun asks that list first and turns to the RenderSettings statics only when it is
 * empty. Reset writes back a copy of those statics taken during program start.
 */
#include "platform/render/light.h"

#include <algorithm>

#include "platform/object/transform.h"

namespace rs {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

Vec3 Light::direction() const { return transform()->forward().Normalized(); }

// The list keeps the order of enabling, so a light switched off and on again goes to the back and
// the next in line becomes the sun.
Light* Light::sun() { return Lights().empty() ? nullptr : Lights().front(); }

void Light::OnEnable() {
    if (std::find(Lights().begin(), Lights().end(), this) == Lights().end()) Lights().push_back(this);
}

void Light::OnDisable() { std::erase(Lights(), this); }

namespace {
// The values the statics start with (constant-initialised, so this copy sees them), kept for
// Reset: one place states the defaults.
struct Snapshot {
    Color skyZenith = RenderSettings::skyZenith, skyHorizon = RenderSettings::skyHorizon,
          skyGround = RenderSettings::skyGround;
    bool solidBackground = RenderSettings::solidBackground;
    Color ambientSky = RenderSettings::ambientSky, ambientGround = RenderSettings::ambientGround;
    float ambientIntensity = RenderSettings::ambientIntensity;
    bool fog = RenderSettings::fog;
    Color fogColor = RenderSettings::fogColor;
    float fogStart = RenderSettings::fogStart, fogEnd = RenderSettings::fogEnd, fogMaxAmount = RenderSettings::fogMaxAmount;
    Vec3 sunDirection = RenderSettings::sunDirection;
    Color sunColor = RenderSettings::sunColor;
    float sunIntensity = RenderSettings::sunIntensity, shadowStrength = RenderSettings::shadowStrength;
};
const Snapshot kDefaults;
}  // namespace

// A setting must be listed both in Snapshot and here, or it keeps its last value through a Reset.
void RenderSettings::Reset() {
    const Snapshot& d = kDefaults;
    skyZenith = d.skyZenith;
    skyHorizon = d.skyHorizon;
    skyGround = d.skyGround;
    solidBackground = d.solidBackground;
    ambientSky = d.ambientSky;
    ambientGround = d.ambientGround;
    ambientIntensity = d.ambientIntensity;
    fog = d.fog;
    fogColor = d.fogColor;
    fogStart = d.fogStart;
    fogEnd = d.fogEnd;
    fogMaxAmount = d.fogMaxAmount;
    sunDirection = d.sunDirection;
    sunColor = d.sunColor;
    sunIntensity = d.sunIntensity;
    shadowStrength = d.shadowStrength;
}

SunState CurrentSun() {
    if (Light* l = Light::sun()) {
        Vec3 d = l->direction();
        // A squared length below 1e-8 is a length below 0.0001, too short to aim by; only the
        // direction is replaced, while colour and shadows still come from the light.
        if (d.SqrLength() < 1e-8f) d = RenderSettings::sunDirection.Normalized();
        return {d, l->color * l->intensity, l->shadows, l->shadowStrength};
    }
    Vec3 d = RenderSettings::sunDirection.Normalized();
    if (d.SqrLength() < 1e-8f) d = {0, -1, 0};
    return {d, RenderSettings::sunColor * RenderSettings::sunIntensity, true, RenderSettings::shadowStrength};
}

}  // namespace rs
