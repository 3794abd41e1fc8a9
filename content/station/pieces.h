#pragma once
// Pieces the station's areas share: one mesh per box size, flat slabs of ground, guide markers,
// the patience bar over a waiting car or customer, the body a car drives the nav mesh with.
#include <string>

#include "platform/math/math.h"
#include "platform/math/mesh_data.h"
#include "platform/object/world.h"
#include "platform/render/material.h"

namespace rs {
class Image;
class NavMeshAgent;
class Rigidbody;
}  // namespace rs

namespace content {

// A box mesh of `size`; boxes of one size share a mesh (and so draw together).
rs::MeshPtr Box(rs::Vec3 size);
// A flat slab over [minX, maxX] x [minZ, maxZ] with its top at `top`; a material with a tile
// size repeats its texture over the slab.
rs::GameObject* Slab(const std::string& name, rs::Transform* parent, float minX, float maxX, float minZ, float maxZ,
                     float top, float thickness, const rs::MaterialPtr& m);
// The glowing ring and arrow of a guide marker, on `m` (they move with it), and its beam.
void Marker(rs::GameObject* m);
// A beam of light up from a guide marker at `m`, standing over the roofs: a marker behind the
// house's walls (the container's from inside the shop, the shop's from the container) still
// shows where to go.
void MarkerBeam(rs::Transform* m);

// A patience bar: a world-space canvas `size` units wide at `scale` metres a unit, at `at` over
// `parent`, always facing the camera, its green fill inset by `inset` and coloured by how full it
// is. Hidden until its owner shows it.
struct PatienceDisplay {
    rs::GameObject* holder;
    rs::Image* fill;
};
PatienceDisplay PatienceBar(rs::Transform* parent, rs::Vec3 at, rs::Vec2 size, float scale, float inset);

// What moves a car along the nav mesh: a kinematic body without gravity and an agent of a car's
// size that drives at `speed`.
struct CarDrive {
    rs::Rigidbody* body;
    rs::NavMeshAgent* agent;
};
CarDrive AddCarDrive(rs::GameObject* car, float speed);

}  // namespace content
