/*
 * Holds one table of 32 layer names, shared by the whole program, and looks names and numbers up
 * in it both ways. The table is filled with the built-in names on first use, then changed only by
 * SetLayerName and ResetNames. The mask and renaming code both search through NameToLayer.
 */
#include "platform/physics/layers.h"

#include <array>

#include "platform/log/log.h"

namespace rs {
namespace {

std::array<std::string, 32> BuiltIn() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = BuiltIn();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match layer 3 at the
    // start.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[layer];
}

int LayerMask::GetMaskOf(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // "Default" and "Water" give 1 | 16 = 17.
        if (l >= 0) mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        LogWarning("physics: no layer " + std::to_string(layer) + " (layers are 0..31)");
        return false;
    }
    int taken = NameToLayer(name);
    if (taken >= 0 && taken != layer) {
        LogWarning("physics: layer name \"" + name + "\" is already layer " + std::to_string(taken));
        return false;
    }
    Names()[layer] = std::move(name);
    return true;
}

void LayerMask::ResetNames() { Names() = BuiltIn(); }

}  // namespace rs
