#pragma once
// The cars of the car wash as meshes made by code: low-poly bodies from a side profile with a
// narrower greenhouse, wheel arches and liners, four wheels, and the glass as a part of its
// own. Every part's UVs are laid out for painting: flat-shaded faces grouped into islands,
// packed into the unit square at one texel density per part with room for the seam fix. Only
// outer surfaces, which a player standing around the car can spray, take part in the islands:
// the arch liners, which face the wheels, are a mesh of their own.
//
// Meshes are in car space (+Z forward, +Y up, +X right; the car stands on y = 0 centred on
// the origin). The same meshes serve a car's three layers (dirty, foamed, wet).
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/math/mesh_data.h"
#include "platform/render/texture.h"

namespace content {

// The parts of every wash car, in the order of a layer's children.
enum WashCarPart { kWashBody, kWashBackLeft, kWashBackRight, kWashFrontLeft, kWashFrontRight, kWashGlass, kWashParts };

struct WashPartMesh {
    std::string name;  // "Body", "BackLeft", ... "Glass"
    rs::MeshPtr mesh;
    int textureSize = 256;  // side of the part's paintable texture
    float metresPerUv = 1;  // world length of one unit of texture coordinate
    rs::TexturePtr coat;    // the part's own colours per texel (paint, lights, rims)
    rs::MeshPtr liners;     // the body's wheel-arch liners: drawn and hit, never painted
};

struct WashCarModel {
    std::string name;  // "WashHatchback", "WashSedan", "WashSuv"
    WashPartMesh parts[kWashParts];
    rs::Vec3 size;  // length along Z, width, height
};

// How many wash cars there are, known without building them (the station lists them at start-up
// and builds one only when it comes).
inline constexpr size_t kWashCarCount = 3;
// Every wash car, in car-number order; built on first use.
const std::vector<WashCarModel>& WashCarModels();

// The station's fuel customers are built the same way, in their own paint: a hatchback, a saloon
// and a van, a little wider than the wash cars. Built on first use for each shape and paint.
enum class FuelCarShape { Hatch, Sedan, Van };
const WashCarModel& FuelCarModel(FuelCarShape shape, rs::Color paint);

}  // namespace content
