/*
 * Builds scene objects from a few small layers of helpers. Node makes the object and places it,
 * AddMesh, AddBox, AddObstacle and AddWalkable each hang one component on it, and Block, Prop and
 * Volume combine these into finished pieces. The one piece of shared state is a static flag, which
 * StaticScope sets and AddMesh reads, so a scope has to be open before the meshes it should mark
 * are added. BuildWalkingBody puts the player together from the same parts.
 */
#include "content/build.h"

#include "scenes/player_settings.h"

#include <algorithm>

#include "platform/input/first_person_controller.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/object/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shapes.h"
#include "scenes/player_settings.h"

namespace content {
namespace {
// Starts false, so a mesh added outside any scope counts as movable.
bool g_static = false;
}

// Remembers the outer value so scopes can nest: a false scope inside a true one hands true back
// when it closes.
StaticScope::StaticScope(bool on) : previous_(g_static) {
    g_static = on;
}
StaticScope::~StaticScope() {
    g_static = previous_;
}

rs::MaterialPtr Tiled(const rs::MaterialPtr& material, rs::Vec2 faceSize, float tileMetres) {
    auto m = material->Clone();
    // Repeats never drop below 1 on either axis: a 6 x 0.5 m face with 2 m tiles gets 3 x 1, not 3
    // x 0.25. The clone above keeps this scale off the shared material.
    m->textureScale = {std::max(1.0f, faceSize.x / tileMetres), std::max(1.0f, faceSize.y / tileMetres)};
    return m;
}

rs::GameObject* Node(const std::string& name, rs::Transform* parent, rs::Vec3 position, rs::Vec3 euler) {
    rs::GameObject* g = rs::NewGameObject(name, parent);
    g->transform()->SetLocalPosition(position);
    g->transform()->SetLocalEulerAngles(euler);
    // The layer is copied once, here, so a parent's layer must be set before its children are
    // made; changing it later does not reach them through this code.
    if (parent) g->layer = parent->gameObject()->layer;
    return g;
}

void AddMesh(rs::GameObject* g, const rs::MeshPtr& mesh, const rs::MaterialPtr& material, bool castShadows) {
    auto* r = g->AddComponent<rs::MeshRenderer>(mesh, material);
    r->castShadows = castShadows;
    // Read at the moment of adding; closing the scope later leaves this renderer's mark as it is.
    r->isStatic = g_static;
}

rs::BoxCollider* AddBox(rs::GameObject* g, rs::Vec3 size, rs::Vec3 center, bool trigger) {
    auto* c = g->AddComponent<rs::BoxCollider>();
    c->size = size;
    c->center = center;
    c->isTrigger = trigger;
    return c;
}

void AddObstacle(rs::GameObject* g, rs::Vec3 size, rs::Vec3 center) {
    auto* s = g->AddComponent<rs::NavMeshSource>();
    s->walkable = false;
    s->size = size;
    s->center = center;
}

void AddWalkable(rs::GameObject* g, rs::Vec3 size, rs::Vec3 center) {
    auto* s = g->AddComponent<rs::NavMeshSource>();
    s->walkable = true;
    s->size = size;
    s->center = center;
}

rs::GameObject* Block(const std::string& name, rs::Transform* parent, rs::Vec3 position, rs::Vec3 size,
                      const rs::MaterialPtr& material, bool collide, bool obstacle, rs::Vec3 euler) {
    rs::GameObject* g = Node(name, parent, position, euler);
    AddMesh(g, rs::MakeBox(size), material);
    if (collide) AddBox(g, size);
    if (obstacle) AddObstacle(g, size);
    return g;
}

rs::GameObject* Prop(const std::string& name, rs::Transform* parent, const rs::MeshPtr& mesh,
                     const rs::MaterialPtr& material, rs::Vec3 position, rs::Vec3 euler, rs::Vec3 scale) {
    rs::GameObject* g = Node(name, parent, position, euler);
    g->transform()->SetLocalScale(scale);
    AddMesh(g, mesh, material);
    return g;
}

rs::GameObject* Volume(const std::string& name, const std::string& tag, rs::Transform* parent, rs::Vec3 position,
                       rs::Vec3 size) {
    rs::GameObject* g = Node(name, parent, position);
    g->tag = tag;
    // Replaces the layer Node has just copied from the parent.
    g->layer = kLayerIgnoreRaycast;
    AddBox(g, size, {}, true);
    return g;
}

WalkingBody BuildWalkingBody(rs::Transform* at, float fieldOfView, float farClipPlane) {
    rs::GameObject* p = rs::NewGameObject("Player");
    p->tag = "Player";
    p->layer = kLayerPlayer;
    p->transform()->SetPosition(at->position());
    p->transform()->SetRotation(at->rotation());
    auto* capsule = p->AddComponent<rs::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    // Half the height, which puts the root's origin at the feet; the camera's 1.62 m is measured
    // from there too.
    capsule->center = {0, 0.9f, 0};
    auto* body = p->AddComponent<rs::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    rs::GameObject* cam = Node("PlayerCamera", p->transform(), {0, 1.62f, 0});
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<rs::Camera>();
    camera->fieldOfView = fieldOfView;
    camera->nearClipPlane = 0.05f;  // well inside the 0.3 m body, so nothing near vanishes
    camera->farClipPlane = farClipPlane;
    auto* walker = p->AddComponent<rs::FirstPersonController>();
    walker->cameraTransform = cam->transform();
    // Every layer except 9 and 2: the walker is not stopped by its own capsule or by Volume
    // triggers, while layer 10, the player-only walls, stays in the mask.
    walker->collisionMask = ~(1u << kLayerPlayer) & ~(1u << kLayerIgnoreRaycast);
    walker->SetEnabled(false);
    p->AddComponent<PlayerSettingsWatcher>();
    return {p, cam, walker};
}

}  // namespace content
