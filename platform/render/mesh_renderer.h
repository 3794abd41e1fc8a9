#pragma once
// Draws a mesh with one or more materials at its game object's transform. Each material draws
// the whole mesh, in list order (a second material layers over the first, e.g. a glow or a
// dirt coat). The renderer keeps a list of the renderers that are enabled and active.
#include <functional>
#include <vector>

#include "platform/math/mesh_data.h"
#include "platform/object/component.h"
#include "platform/render/material.h"
#include "platform/render/shapes.h"  // Bounds

namespace rs {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)) { sharedMaterials.push_back(std::move(material)); }

    MeshPtr mesh;
    // Makes `mesh` the first time the renderer is shown (enabled on an active object while it
    // has none), for meshes too big to hold while nobody sees them, such as an unbought shelf's
    // goods. Called once, on the game thread, and then dropped.
    std::function<MeshPtr()> makeMesh;
    // The materials as shared with other renderers; changing one changes them all.
    std::vector<MaterialPtr> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Set for scenery that never moves: it is merged with other static renderers of the same
    // material into one draw. Moving it anyway works (the merge is rebuilt) but costs a rebuild.
    bool isStatic = false;
    // Held in the player's hands (a view model): drawn after everything else the main camera
    // sees, over a cleared depth buffer, so it is never cut by a wall, a fence or a car the
    // player walks up to, whatever its size. Never merged with static scenery.
    bool viewModel = false;

    // Places to draw the mesh at, each relative to the object: many copies of one small mesh
    // (the products on a shelf) cost one GPU copy and one instanced draw per material instead of
    // a merged mesh of them all. Empty: the mesh once, at the object. A renderer with places is
    // never merged with static scenery. Assign a new list to change it (the box around them is
    // kept for the list it was made for).
    std::vector<Mat4> instances;
    // The box around `meshBounds` at every place of `instances`, in the object's space.
    const Bounds& InstancesBounds(const Bounds& meshBounds) const;

    // The first shared material (null when none); setting it replaces the first entry.
    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own copy of its first material, made on the first call, so that changing
    // it changes only this object (as colour animations on one part expect).
    MaterialPtr material();
    // Own copies of every material (made once, as material() does).
    const std::vector<MaterialPtr>& materials();

    // The world-space box around the mesh (empty box at the position when there is no mesh).
    Bounds worldBounds() const;

    // Sets viewModel on every renderer on `root` and below it (active or not).
    static void SetViewModel(GameObject* root, bool on);

    // Every enabled renderer on an active object, in no particular order.
    static const std::vector<MeshRenderer*>& All();
    // Moves whenever a renderer joins or leaves All() (so the static batches know to look).
    static uint64_t registryVersion();

    void OnEnable() override;
    void OnDisable() override;

private:
    void MakeOwnCopies();
    mutable Bounds instancesBounds_{};
    mutable Bounds instancesBoundsOf_{};
    mutable const Mat4* instancesBoundsList_ = nullptr;
    mutable size_t instancesBoundsCount_ = 0;
    bool ownCopies_ = false;
    int registryIndex_ = -1;
};

}  // namespace rs
