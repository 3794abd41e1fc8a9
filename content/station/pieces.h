#pragma once
// Pieces the station's areas share: one mesh per box size, flat slabs of ground, guide markers.
#include <string>

#include "platform/math/math.h"
#include "platform/math/mesh_data.h"
#include "platform/object/world.h"
#include "platform/render/material.h"

namespace content {

// A box mesh of `size`; boxes of one size share a mesh (and so draw together).
rs::MeshPtr Box(rs::Vec3 size);
// A flat slab over [minX, maxX] x [minZ, maxZ] with its top at `top`; a material with a tile
// size repeats its texture over the slab.
rs::GameObject* Slab(const std::string& name, rs::Transform* parent, float minX, float maxX, float minZ, float maxZ,
                     float top, float thickness, const rs::MaterialPtr& m);
// The glowing ring and arrow of a guide marker, on `m` (they move with it).
void Marker(rs::GameObject* m);

}  // namespace content
