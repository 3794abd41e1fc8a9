#pragma once
// A model that takes paint: stamps land on every PaintableTexture of its object, in the mesh's
// own UV space, at the texels whose baked surface points lie inside the brush's ball (see
// paint_bake.h). The mesh is the MeshRenderer's unless `mesh` names another.
//
// A disabled paintable (or one on an inactive object) takes no paint at all.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/math/bounds.h"
#include "platform/math/math.h"
#include "platform/math/mesh_data.h"
#include "platform/object/component.h"
#include "platform/paint/paint_settings.h"

namespace rs {

// How the mesh is baked: as it is, or with the automatic seam fix (texels just outside each UV
// island follow their nearest inside neighbour, so island edges never show a line).
enum class PaintMesh { AsIs, AutoSeamFix };

class Paintable : public Component {
public:
    PaintMesh meshOption = PaintMesh::AsIs;
    MeshPtr mesh;  // null: the MeshRenderer's mesh, else the MeshCollider's

    // Paints a ball of settings.radius around `point` (world space). `normal` is the surface
    // normal where the spray met the model (or zero); with settings.frontOnly, texels facing
    // away from it are skipped. Returns how many texels changed (0 when disabled).
    size_t Stamp(Vec3 point, Vec3 normal, const PaintSettings& settings);
    // The mesh painted on, after the fallbacks above; null when there is none.
    MeshPtr paintedMesh() const;
    // World-space box around the mesh as the object stands now.
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The mesh's own box, kept until the mesh changes (every stamp near the model asks).
    mutable Bounds localBounds_{};
    mutable std::weak_ptr<MeshData> boundsMesh_;
    mutable uint64_t boundsVersion_ = 0;
};

}  // namespace rs
