/*
 * Builds the whole scene in code, with no asset files: MakePalette creates the materials, Prop
 * turns a mesh, a material and a placement into an object in the world, and BuildStation lays out
 * the fixed roadside before scattering fillers up to a mesh total. Its props go through one local
 * helper that counts them, and that count both ends the scattering and is returned in Scene.
 * Placement depends only on the loop index, so the same argument gives the same layout. The
 * objects go into the current world, so a caller who wants this scene alone must start from an
 * empty one.
 */
#pragma once
// A small sunny roadside scene built from the procedural shapes: forecourt, canopy, pumps, a
// shop, a car, a road and trees. Tests look at it, the benchmark times it.
#include <cmath>
#include <string>

#include "platform/object/camera.h"
#include "platform/object/world.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shapes.h"
#include "platform/render/texture.h"

namespace demo {

using namespace rs;

// The number in count() is written by hand and must change together with the list of materials.
struct Palette {
    MaterialPtr grass, asphalt, concrete, wall, roof, red, white, glass, trunk, leaves, metal, sign, car;
    int count() const { return 13; }
};

// Without a texture the material is just its colour. The tiling matters only for the textured
// ones.
inline MaterialPtr Mat(const std::string& name, Color c, TexturePtr tex = nullptr, Vec2 tiling = {1, 1}) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = c;
    m->texture = std::move(tex);
    m->textureScale = tiling;
    return m;
}

inline Palette MakePalette() {
    Palette p;
    p.grass = Mat("grass", Color::White(), MakeNoiseTexture(NoiseStyle::Grass, 128, Color::Hex(0x5a9440), 3), {30, 30});
    // The tiling is uneven because the road is a strip, 9 wide and 220 long.
    p.asphalt = Mat("asphalt", Color::White(), MakeNoiseTexture(NoiseStyle::Asphalt, 128, Color::Hex(0x505258), 4), {2, 30});
    p.concrete = Mat("concrete", Color::White(), MakeNoiseTexture(NoiseStyle::Concrete, 128, Color::Hex(0xb9b5ac), 5), {6, 4});
    p.wall = Mat("wall", Color::Hex(0xf1e3c6));
    p.roof = Mat("roof", Color::Hex(0xb5473a));
    p.red = Mat("red", Color::Hex(0xd8342c));
    p.red->smoothness = 0.5f;
    p.white = Mat("white", Color::Hex(0xf4f4f0));
    p.glass = Mat("glass", Color{0.55f, 0.75f, 0.9f, 0.45f});
    // The colour's alpha of 0.45 needs this blend mode to show as see-through.
    p.glass->blend = BlendMode::Transparent;
    p.glass->smoothness = 0.9f;
    p.trunk = Mat("trunk", Color::Hex(0x7a5535));
    p.leaves = Mat("leaves", Color::Hex(0x3f8f3a));
    p.metal = Mat("metal", Color::Hex(0x8d949c));
    p.metal->smoothness = 0.6f;
    p.sign = Mat("sign", Color::Hex(0x203060));
    p.sign->SetColor("_EmissionColor", Color{0.15f, 0.35f, 0.7f, 1});
    // White, because the car's colours are already in the vertices of CarMesh.
    p.car = Mat("car", Color::White());
    p.car->smoothness = 0.55f;
    return p;
}

// The world owns the new object; the returned pointer is only for further setup. Pass false for
// isStatic when the object will move later.
inline GameObject* Prop(const std::string& name, const MeshPtr& mesh, const MaterialPtr& mat, Vec3 pos,
                        Vec3 euler = {}, Vec3 scale = {1, 1, 1}, bool isStatic = true) {
    GameObject* g = NewGameObject(name);
    g->transform()->SetPosition(pos);
    g->transform()->SetEulerAngles(euler);
    g->transform()->SetLocalScale(scale);
    auto* r = g->AddComponent<MeshRenderer>(mesh, mat);
    r->isStatic = isStatic;
    return g;
}

// A compact car from boxes and cylinders in one mesh, coloured by vertex colours.
inline MeshPtr CarMesh(Color body) {
    MeshBuilder b;
    auto box = MakeBox();
    // The radius equals the height of the wheel centres below, so the tyres touch y = 0 and the
    // car can be placed by the height of the ground under it.
    auto wheel = MakeCylinder(0.34f, 0.25f, 12, false);
    b.Add(box, {0, 0.55f, 0}, Quat::Identity(), {1.7f, 0.6f, 4.0f}, body);
    // The cabin starts at 0.825, just under the body's top at 0.85, and the roof slab dips into
    // the cabin in the same way, so no gap shows between the parts.
    b.Add(box, {0, 1.1f, -0.2f}, Quat::Identity(), {1.5f, 0.55f, 2.1f}, Color::Hex(0x9cc4dc));
    b.Add(box, {0, 1.4f, -0.2f}, Quat::Identity(), {1.45f, 0.06f, 2.0f}, body);
    // The cylinder stands along Y, so a quarter turn about Z lays its axle across the car.
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.3f, 1.3f}) b.Add(wheel, {x, 0.34f, z}, Quat::Euler(0, 0, 90), {1, 1, 1}, Color::Hex(0x26262a));
    // Centred just beyond the body's front face at z = 2, so the light strip stands out by 0.03
    // instead of sharing the face's plane.
    b.Add(box, {0, 0.55f, 2.01f}, Quat::Identity(), {1.2f, 0.15f, 0.04f}, Color::Hex(0xfff6c0));
    return b.Build("car");
}

// The pointers refer to objects in the world and dangle once it is reset. meshes is the number of
// props, each with one renderer.
struct Scene {
    Camera* camera = nullptr;
    GameObject* box = nullptr;  // the red test box, when asked for
    int meshes = 0;
};

// The roadside scene; `extraProps` more trees, posts and barrels are scattered around (the
// benchmark asks for enough to reach its mesh count).
inline Scene BuildStation(int extraProps = 0) {
    Scene s;
    Palette p = MakePalette();
    // The shapes are one unit in size and centred, so a scale is a size in metres and a prop
    // stands on the ground when its y is half its height: a pillar 4.8 tall sits at 2.4.
    auto box = MakeBox();
    auto cyl = MakeCylinder(0.5f, 1.0f, 14);
    auto cone = MakeCone(0.5f, 1.0f, 9, false);
    auto ball = MakeSphere(0.5f, 10, 6);
    auto plane = MakePlane({1, 1});
    int n = 0;
    auto add = [&](const std::string& name, const MeshPtr& mesh, const MaterialPtr& mat, Vec3 pos, Vec3 euler = {},
                   Vec3 scale = {1, 1, 1}, bool isStatic = true) {
        // Captured by reference and read by the scatter loop, so a prop made by calling Prop
        // directly would be missing from the total.
        ++n;
        return Prop(name, mesh, mat, pos, euler, scale, isStatic);
    };
    add("ground", plane, p.grass, {0, 0, 0}, {}, {220, 1, 220});
    // Flat layers are raised in small steps, ground 0, road 0.02, dash tops 0.04, so that they
    // don't flicker through each other.
    add("road", plane, p.asphalt, {-20, 0.02f, 0}, {}, {9, 1, 220});
    for (int i = -10; i <= 10; ++i) add("dash", box, p.white, {-20, 0.03f, i * 10.0f}, {}, {0.25f, 0.02f, 3});
    add("forecourt", box, p.concrete, {0, 0.05f, 2}, {}, {30, 0.1f, 24});
    // Canopy over the pumps.
    add("canopy", box, p.white, {-2, 5.2f, 0}, {}, {11, 0.5f, 7});
    // Wider than the canopy by 0.1 on each side and overlapping its underside; it also hides the
    // pillar tops, which end at 4.8 inside it.
    add("canopy trim", box, p.red, {-2, 4.8f, 0}, {}, {11.2f, 0.35f, 7.2f});
    for (float x : {-6.5f, 2.5f})
        for (float z : {-2.8f, 2.8f}) add("pillar", cyl, p.white, {x, 2.4f, z}, {}, {0.45f, 4.8f, 0.45f});
    for (float x : {-4.0f, 0.0f}) {
        add("island", box, p.concrete, {x, 0.2f, 0}, {}, {1.4f, 0.3f, 3.2f});
        // Stacked by height: the island ends at 0.35, where the pump begins, and the pump ends at
        // 2.15, where its top begins.
        add("pump", box, p.red, {x, 1.25f, 0}, {}, {0.8f, 1.8f, 0.6f});
        add("pump top", box, p.white, {x, 2.3f, 0}, {}, {0.9f, 0.3f, 0.7f});
        add("pump screen", box, p.sign, {x, 1.6f, -0.31f}, {}, {0.5f, 0.35f, 0.02f});
    }
    // The shop.
    add("shop", box, p.wall, {6, 2, 12}, {}, {14, 4, 8});
    add("shop roof", box, p.roof, {6, 4.25f, 12}, {}, {14.8f, 0.5f, 8.8f});
    add("shop sign", box, p.sign, {6, 3.5f, 7.9f}, {}, {6, 0.8f, 0.15f});
    add("shop door", box, p.glass, {3, 1.3f, 7.95f}, {}, {1.6f, 2.6f, 0.1f}, false);
    for (float x : {7.0f, 10.5f}) add("shop window", box, p.glass, {x, 1.8f, 7.95f}, {}, {2.6f, 1.6f, 0.1f}, false);
    // A car waiting at the pump (it moves, so it is not static).
    GameObject* car = add("car", CarMesh(Color::Hex(0x2f6fd0)), p.car, {-2, 0.1f, -0.4f}, {0, 8, 0}, {1, 1, 1}, false);
    (void)car;
    // Trees around the plot, then the extra props.
    auto tree = [&](Vec3 at, float h, bool round) {
        // The trunk is half the tree's height and the crown begins below its top: for h = 4 the
        // trunk ends at 2 and a round crown starts at 1.8. A tree counts as two meshes.
        add("trunk", cyl, p.trunk, at + Vec3{0, h * 0.25f, 0}, {}, {0.35f, h * 0.5f, 0.35f});
        if (round)
            add("crown", ball, p.leaves, at + Vec3{0, h * 0.7f, 0}, {}, {h * 0.55f, h * 0.5f, h * 0.55f});
        else
            add("crown", cone, p.leaves, at + Vec3{0, h * 0.75f, 0}, {0, h * 40, 0}, {h * 0.5f, h * 0.8f, h * 0.5f});
    };
    for (int i = 0; i < 14; ++i) {
        float a = i * 0.45f + 0.3f;
        tree({18 + 6 * std::cos(a * 3.0f), 0, 20 - i * 4.0f}, 4.5f + (i % 3), i % 2 == 0);
    }
    for (int i = 0; i < 6; ++i) tree({-8.0f + i * 5.0f, 0, 24.0f + (i % 2) * 3}, 5.0f + (i % 2), i % 2 == 1);
    // The fixed part already holds 85 meshes, so nothing is scattered until extraProps exceeds 5.
    // With 100 the loop stops at 180, or 181 if a tree comes last. The limit on i ends it even if
    // the total is never reached.
    for (int i = 0; n < 80 + extraProps && i < 4000; ++i) {
        // The fraction of a large sine serves as a repeatable random number from 0 to 1.
        // Subtracting the floor brings negative values into that range too; i = 0 gives 0 for
        // both, the corner at -60, -60.
        float fx = std::sin(i * 12.9898f) * 43758.5453f, fz = std::sin(i * 78.233f) * 12345.678f;
        fx -= std::floor(fx);
        fz -= std::floor(fz);
        Vec3 at{-60 + fx * 120, 0, -60 + fz * 120};
        // The road is kept clear with 1.5 m to spare on each side. A rejected spot uses up an
        // index but not a mesh, so the total is still met.
        if (std::fabs(at.x + 20) < 6 || (std::fabs(at.x) < 17 && at.z > -12 && at.z < 18)) continue;  // road, plot
        switch (i % 4) {
            // Only every fourth index gets here, so testing i % 8 makes round and pointed trees
            // take turns.
            case 0: tree(at, 4 + (i % 3), i % 8 == 0); break;
            case 1: add("post", cyl, p.metal, at + Vec3{0, 1.5f, 0}, {}, {0.15f, 3, 0.15f}); break;
            case 2: add("barrel", cyl, p.red, at + Vec3{0, 0.45f, 0}, {}, {0.6f, 0.9f, 0.6f}); break;
            default: add("crate", box, p.trunk, at + Vec3{0, 0.4f, 0}, {0, i * 17.0f, 0}, {0.8f, 0.8f, 0.8f}); break;
        }
    }
    GameObject* sun = NewGameObject("sun");
    sun->transform()->SetEulerAngles({48, -35, 0});
    sun->AddComponent<Light>();
    GameObject* cam = NewGameObject("camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({-11, 2.4f, -15});
    // Looks from the near corner, outside the cleared plot, across the pumps toward the shop
    // front.
    cam->transform()->LookAt({1, 1.6f, 3});
    s.camera = cam->AddComponent<Camera>();
    s.meshes = n;
    return s;
}

}  // namespace demo
