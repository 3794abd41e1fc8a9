#pragma once
// Procedural low-poly meshes, all with normals and texture coordinates in [0, 1], centred on
// the origin unless said otherwise. Triangles are wound clockwise seen from outside (the
// renderer's front faces): Cross(b - a, c - a) points outward. Textures tile through the
// material's textureScale rather than through coordinates beyond 1.
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/math.h"
#include "platform/math/mesh_data.h"

namespace rs {

// An axis-aligned box of `size`, one flat face each side.
MeshPtr MakeBox(Vec3 size = {1, 1, 1});
// An upright cylinder (axis Y) of `height`, `segments` around; smooth or faceted sides.
MeshPtr MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 16, bool smooth = true);
// An upright cone: base circle at -height/2, apex at +height/2.
MeshPtr MakeCone(float radius = 0.5f, float height = 1.0f, int segments = 16, bool smooth = true);
// A sphere of `segments` around and `rings` from pole to pole.
MeshPtr MakeSphere(float radius = 0.5f, int segments = 16, int rings = 10);
// An upright capsule whose total height (caps included) is `height` (at least 2 * radius).
MeshPtr MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int rings = 4);
// A ramp in the box of `size`: full height at -Z, sloping down to nothing at +Z.
MeshPtr MakeWedge(Vec3 size = {1, 1, 1});
// A flat rectangle in XZ facing +Y, split into `cellsX` x `cellsZ` quads.
MeshPtr MakePlane(Vec2 size = {10, 10}, int cellsX = 1, int cellsZ = 1);
// A 2D outline in XY (any winding, simple, concave allowed) pushed `depth` along Z, centred.
// Front and back faces are capped unless `capped` is false.
MeshPtr MakeExtrusion(const std::vector<Vec2>& outline, float depth, bool capped = true);
// A profile of (radius, y) points, bottom to top, turned around the Y axis (bottles, posts,
// nozzles). Radii of 0 close the shape at the axis.
MeshPtr MakeLathe(const std::vector<Vec2>& profile, int segments = 16);
// A rounded rectangle outline (for extruded signs and panels), counter-clockwise.
std::vector<Vec2> RoundedRectOutline(Vec2 size, float radius, int cornerSegments = 4);

// Ear-clipping triangulation of a simple polygon: index triples, counter-clockwise.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec2>& outline);

// Merges many parts into one mesh (one draw call), each moved by a transform and coloured
// through vertex colours, e.g. a whole car body from boxes and cylinders.
class MeshBuilder {
public:
    // Appends `part` moved by `transform` (normals follow; shear is not expected) and tinted.
    MeshBuilder& Add(const MeshData& part, const Mat4& transform = Mat4::Identity(), Color tint = Color::White());
    MeshBuilder& Add(const MeshPtr& part, Vec3 position, Quat rotation = Quat::Identity(), Vec3 scale = Vec3::One(),
                     Color tint = Color::White());
    MeshPtr Build(std::string name = {}) const;
    const MeshData& data() const { return data_; }

private:
    MeshData data_;
};

// The box around a mesh's vertices.
Bounds ComputeBounds(const MeshData& mesh);

}  // namespace rs
