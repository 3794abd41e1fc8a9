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

Light* Light::sun() { return Lights().empty() ? nullptr : Lights().front(); }

void Light::OnEnable() {
    if (std::find(Lights().begin(), Lights().end(), this) == Lights().end()) Lights().push_back(this);
}

void Light::OnDisable() { std::erase(Lights(), this); }

void RenderSettings::Reset() {
    skyZenith = Color::Hex(0x3f86d8);
    skyHorizon = Color::Hex(0xc4def0);
    skyGround = Color::Hex(0x9fb5a8);
    solidBackground = false;
    ambientSky = Color::Hex(0x9cb8d8);
    ambientGround = Color::Hex(0x857a68);
    ambientIntensity = 0.75f;
    fog = true;
    fogColor = Color{0, 0, 0, 0};
    fogStart = 35.0f;
    fogEnd = 260.0f;
    fogMaxAmount = 0.85f;
    sunDirection = Vec3{-0.45f, -0.75f, 0.5f};
    sunColor = Color::Hex(0xfff1d6);
    sunIntensity = 1.0f;
    shadowStrength = 0.7f;
}

SunState CurrentSun() {
    if (Light* l = Light::sun()) {
        Vec3 d = l->direction();
        if (d.SqrLength() < 1e-8f) d = RenderSettings::sunDirection.Normalized();
        return {d, l->color * l->intensity, l->shadows, l->shadowStrength};
    }
    Vec3 d = RenderSettings::sunDirection.Normalized();
    if (d.SqrLength() < 1e-8f) d = {0, -1, 0};
    return {d, RenderSettings::sunColor * RenderSettings::sunIntensity, true, RenderSettings::shadowStrength};
}

}  // namespace rs
