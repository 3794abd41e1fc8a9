#pragma once
// What a surface looks like: base colour, an optional texture, and colour properties by name
// ("_EmissionColor" glows). Materials are shared between renderers through MaterialPtr, so
// changing one changes every object that uses it; give an object its own copy to change alone.
#include <map>
#include <memory>
#include <string>

#include "platform/math/math.h"

namespace rs {

struct Texture;  // pixels on the CPU; see platform/render/texture.h
using TexturePtr = std::shared_ptr<Texture>;

enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
    std::string name;
    Color color = Color::White();       // base colour, multiplied with the texture
    TexturePtr texture;                 // null: plain colour
    // A painted mask: its alpha multiplies the surface's alpha, read at the mesh's own texture
    // coordinates (textureScale and textureOffset do not apply), so a see-through layer of
    // grime, foam or drops thins out where the mask has been painted away. Null: no mask.
    TexturePtr mask;
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;                 // ignores the sun (signs, screens, particles)
    bool doubleSided = false;
    float smoothness = 0.2f;            // 0 matte .. 1 glossy highlight
    Vec2 textureScale{1, 1};            // texture repeats across the mesh's 0..1 coordinates
    Vec2 textureOffset{0, 0};

    // Named colour properties. "_Color" is the base colour itself; "_EmissionColor" (and the
    // older name "_Emission") add light that ignores the sun.
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value);
    bool HasProperty(const std::string& property) const;
    // Named float properties ("_Emission" strength and the like).
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

inline Color Material::GetColor(const std::string& p) const {
    if (p == "_Color") return color;
    auto it = colors_.find(p);
    return it == colors_.end() ? Color::Black() : it->second;
}
inline void Material::SetColor(const std::string& p, Color v) {
    if (p == "_Color")
        color = v;
    else
        colors_[p] = v;
}
inline bool Material::HasProperty(const std::string& p) const {
    return p == "_Color" || colors_.count(p) > 0 || floats_.count(p) > 0;
}
inline float Material::GetFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}
inline void Material::SetFloat(const std::string& p, float v) { floats_[p] = v; }

}  // namespace rs
