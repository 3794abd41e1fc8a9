#pragma once
// Layers: every game object is on one of 32 numbered layers (GameObject::layer). Ray casts,
// shape queries and contacts filter by a mask with one bit per layer. Layers 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are named from the start; the
// game names its own (8 and up) at start-up. Names are configuration: Loop::Reset keeps them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace rs {

struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    // The layer called `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of `layer`, or "" when it has none (or is not 0..31).
    static std::string LayerToName(int layer);
    // The mask of the named layers, e.g. GetMask("Default", "Car"); names of no layer add nothing.
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMaskOf({std::string_view(names)...});
    }
    static int GetMaskOf(std::initializer_list<std::string_view> names);
    // Names layer 0..31 (an empty name clears it). Refuses a bad layer number or a name taken by
    // another layer, with a log line, and returns false.
    static bool SetLayerName(int layer, std::string name);
    // Back to the built-in names only.
    static void ResetNames();
};

}  // namespace rs
