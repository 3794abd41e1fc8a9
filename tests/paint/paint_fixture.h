#pragma once
// Small paintable models with real UV seams: a unit cube whose six faces are six islands of a
// 3 x 2 atlas, and a cylinder whose side is one strip cut open along one line (the same point
// has u at both ends of the strip) with its two caps as islands of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/math/mesh_data.h"
#include "platform/object/world.h"
#include "platform/paint/paint.h"
#include "platform/paint/paintable.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painted_ratio_counter.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace paintfix {

using rs::Vec2;
using rs::Vec3;

inline void Quad(rs::MeshData& m, Vec3 c00, Vec3 c01, Vec3 c11, Vec3 c10, Vec3 n, Vec2 uv00, Vec2 uv11) {
    auto base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {c00, c01, c11, c10});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uvs.insert(m.uvs.end(), {uv00, {uv00.x, uv11.y}, uv11, {uv11.x, uv00.y}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Faces in atlas order: +X, -X, +Y / -Y, +Z, -Z; each island inset by `pad` of its cell.
inline rs::MeshPtr Cube(float pad = 0.06f) {
    auto m = std::make_shared<rs::MeshData>();
    m->name = "paint-cube";
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Vec3 tangents[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        Vec3 n = normals[f], u = tangents[f], v = rs::Cross(u, n);
        auto corner = [&](float a, float b) { return n * 0.5f + u * (a - 0.5f) + v * (b - 0.5f); };
        float cx = static_cast<float>(f % 3) / 3.0f, cy = static_cast<float>(f / 3) / 2.0f;
        Vec2 lo{cx + pad / 3.0f, cy + pad / 2.0f}, hi{cx + (1 - pad) / 3.0f, cy + (1 - pad) / 2.0f};
        Quad(*m, corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0), n, lo, hi);
    }
    return m;
}

// Radius 0.5, height 1, axis Y. Side strip in u 0.05..0.95, v 0.05..0.45; caps in the top half.
inline rs::MeshPtr Cylinder(int segments = 24) {
    auto m = std::make_shared<rs::MeshData>();
    m->name = "paint-cylinder";
    const float r = 0.5f;
    for (int i = 0; i <= segments; ++i) {  // the first and last columns sit on the cut
        float a = 2 * rs::kPi * static_cast<float>(i) / segments;
        Vec3 n{std::cos(a), 0, std::sin(a)};
        float u = 0.05f + 0.9f * static_cast<float>(i) / segments;
        m->positions.insert(m->positions.end(), {n * r + Vec3{0, -0.5f, 0}, n * r + Vec3{0, 0.5f, 0}});
        m->normals.insert(m->normals.end(), {n, n});
        m->uvs.insert(m->uvs.end(), {{u, 0.05f}, {u, 0.45f}});
    }
    for (int i = 0; i < segments; ++i) {
        auto b = static_cast<uint32_t>(i * 2);
        m->indices.insert(m->indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? 0.5f : -0.5f;
        Vec3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
        Vec2 centre{cap == 0 ? 0.27f : 0.73f, 0.73f};
        auto c = static_cast<uint32_t>(m->positions.size());
        m->positions.push_back({0, y, 0});
        m->normals.push_back(n);
        m->uvs.push_back(centre);
        for (int i = 0; i < segments; ++i) {
            float a = 2 * rs::kPi * static_cast<float>(i) / segments;
            m->positions.push_back({r * std::cos(a), y, r * std::sin(a)});
            m->normals.push_back(n);
            m->uvs.push_back(centre + Vec2{std::cos(a), std::sin(a)} * 0.2f);
        }
        for (int i = 0; i < segments; ++i) {
            uint32_t a = c + 1 + static_cast<uint32_t>(i), b = c + 1 + static_cast<uint32_t>((i + 1) % segments);
            if (cap == 0)
                m->indices.insert(m->indices.end(), {c, b, a});
            else
                m->indices.insert(m->indices.end(), {c, a, b});
        }
    }
    return m;
}

struct Model {
    rs::GameObject* object;
    rs::Paintable* paintable;
    rs::PaintableTexture* texture;
    rs::PaintedRatioCounter* counter;
};

// A paintable model of `mesh` with a `size` x `size` texture, a mesh collider and a counter.
inline Model MakeModel(const rs::MeshPtr& mesh, int size = 128, rs::PaintMesh option = rs::PaintMesh::AutoSeamFix,
                       Vec3 position = {}) {
    rs::GameObject* g = rs::NewGameObject(mesh->name);
    g->transform()->SetPosition(position);
    auto layer = std::make_shared<rs::Material>();
    layer->blend = rs::BlendMode::Transparent;
    g->AddComponent<rs::MeshRenderer>(mesh, layer);
    g->AddComponent<rs::MeshCollider>()->sharedMesh = mesh;
    auto* p = g->AddComponent<rs::Paintable>();
    p->meshOption = option;
    auto* t = g->AddComponent<rs::PaintableTexture>();
    t->width = t->height = size;
    auto* c = g->AddComponent<rs::PaintedRatioCounter>();
    return {g, p, t, c};
}

// A hard brush that takes channel A to 0 in one stamp.
inline rs::PaintSettings Eraser(float radius) {
    rs::PaintSettings s;
    s.radius = radius;
    s.strength = 1.0f;
    s.hardness = 1.0f;
    s.lower = rs::kPaintA;
    return s;
}

inline uint8_t AlphaAt(const rs::PaintableTexture& t, uint32_t pixel) {
    return const_cast<rs::PaintableTexture&>(t).texture()->pixels[static_cast<size_t>(pixel) * 4 + 3];
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        rs::Loop::Reset();
        rs::InstallEngineServices();
    }
    void TearDown() override { rs::Loop::Reset(); }
};

}  // namespace paintfix
