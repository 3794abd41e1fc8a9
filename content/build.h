#pragma once
// Small helpers the scene builders use to place things: every scene object is made through
// these, so the scenes read as lists of what stands where.
#include <string>

#include "platform/math/math.h"
#include "platform/math/mesh_data.h"
#include "platform/object/world.h"
#include "platform/render/material.h"

namespace rs {
class BoxCollider;
class FirstPersonController;
}  // namespace rs

namespace content {

// Layers of the station (names registered with the physics layer table).
constexpr int kLayerDefault = 0;
constexpr int kLayerIgnoreRaycast = 2;
constexpr int kLayerInteract = 8;     // things the player's aim ray looks for
constexpr int kLayerPlayerOnly = 10;  // walls only the player's walking body meets
constexpr int kLayerUI = 5;
constexpr int kLayerPlayer = 9;

// An empty object at a local position and Euler rotation under `parent` (or at the root).
rs::GameObject* Node(const std::string& name, rs::Transform* parent, rs::Vec3 position = {}, rs::Vec3 euler = {});
// While one is open, meshes added are marked as scenery that never moves (merged when drawn),
// or, with `on` false, as things that move.
class StaticScope {
public:
    explicit StaticScope(bool on = true);
    ~StaticScope();
    StaticScope(const StaticScope&) = delete;
    StaticScope& operator=(const StaticScope&) = delete;

private:
    bool previous_;
};

// A copy of `material` whose texture repeats every `tileMetres` over a face of `faceSize`.
rs::MaterialPtr Tiled(const rs::MaterialPtr& material, rs::Vec2 faceSize, float tileMetres);

// Draws `mesh` with `material` on `g`.
void AddMesh(rs::GameObject* g, const rs::MeshPtr& mesh, const rs::MaterialPtr& material, bool castShadows = true);
// A solid (or trigger) box collider on `g`.
rs::BoxCollider* AddBox(rs::GameObject* g, rs::Vec3 size, rs::Vec3 center = {}, bool trigger = false);
// Marks a box of `g` as a place agents must go around, or as ground they may walk.
void AddObstacle(rs::GameObject* g, rs::Vec3 size, rs::Vec3 center = {});
void AddWalkable(rs::GameObject* g, rs::Vec3 size, rs::Vec3 center = {});

// A coloured box you can bump into: mesh, collider, and (when `obstacle`) a hole in the nav mesh.
rs::GameObject* Block(const std::string& name, rs::Transform* parent, rs::Vec3 position, rs::Vec3 size,
                      const rs::MaterialPtr& material, bool collide = true, bool obstacle = false, rs::Vec3 euler = {});
// A mesh without collision (decoration).
rs::GameObject* Prop(const std::string& name, rs::Transform* parent, const rs::MeshPtr& mesh,
                     const rs::MaterialPtr& material, rs::Vec3 position, rs::Vec3 euler = {},
                     rs::Vec3 scale = {1, 1, 1});
// An invisible trigger volume with a tag, on the layer the aim ray ignores.
rs::GameObject* Volume(const std::string& name, const std::string& tag, rs::Transform* parent, rs::Vec3 position,
                       rs::Vec3 size);

// The player's body, the same in every scene: a kinematic capsule on the player layer with the
// first-person walker (switched off until the scene has placed the player) and the view at eye
// height, standing at `at`.
struct WalkingBody {
    rs::GameObject* root;
    rs::GameObject* camera;
    rs::FirstPersonController* walker;
};
WalkingBody BuildWalkingBody(rs::Transform* at, float fieldOfView, float farClipPlane);

}  // namespace content
