/*
 * Keeps the list of enabled renderers, swaps shared materials for private clones on demand, and
 * works out bounding boxes. Each renderer stores its own index in the list, so leaving it needs no
 * search. Joining and leaving both raise a version number, which tells a reader that the list has
 * changed.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/object/game_object.h"
#include "platform/object/transform.h"

namespace rs {

namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> all;
    return all;
}
uint64_t g_registryVersion = 0;
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }
uint64_t MeshRenderer::registryVersion() { return g_registryVersion; }

void MeshRenderer::OnEnable() {
    if (!mesh && makeMesh) {
        mesh = makeMesh();
        makeMesh = nullptr;
    }
    if (registryIndex_ >= 0) return;
    ++g_registryVersion;
    registryIndex_ = static_cast<int>(Registry().size());
    Registry().push_back(this);
}

// Fills the gap with the last entry: leaving slot 1 of 4 moves the renderer in slot 3 to slot 1.
// The -1 must be written last, since `last` may be this renderer.
void MeshRenderer::OnDisable() {
    if (registryIndex_ < 0) return;
    ++g_registryVersion;
    auto& all = Registry();
    MeshRenderer* last = all.back();
    all[static_cast<size_t>(registryIndex_)] = last;
    last->registryIndex_ = registryIndex_;
    all.pop_back();
    registryIndex_ = -1;
}

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // The new material is shared, so the next material() or materials() call must clone again,
    // every entry included.
    ownCopies_ = false;
}

// Clones still point at the same texture and mask; only the Material itself is copied.
void MeshRenderer::MakeOwnCopies() {
    if (ownCopies_) return;
    for (auto& m : sharedMaterials)
        if (m) m = m->Clone();
    ownCopies_ = true;
}

MaterialPtr MeshRenderer::material() {
    MakeOwnCopies();
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>());
    return sharedMaterials[0];
}

const std::vector<MaterialPtr>& MeshRenderer::materials() {
    MakeOwnCopies();
    return sharedMaterials;
}

Bounds MeshRenderer::worldBounds() const {
    const Mat4& m = transform()->localToWorldMatrix();
    if (!mesh || mesh->positions.empty()) {
        Vec3 p = transform()->position();
        return {p, p};
    }
    if (!instances.empty()) return InstancesBounds(ComputeBounds(*mesh)).Transformed(m);
    return ComputeBounds(*mesh).Transformed(m);
}

const Bounds& MeshRenderer::InstancesBounds(const Bounds& meshBounds) const {
    const bool same = instancesBoundsList_ == instances.data() && instancesBoundsCount_ == instances.size() &&
                      instancesBoundsOf_.min == meshBounds.min && instancesBoundsOf_.max == meshBounds.max;
    if (same) return instancesBounds_;
    instancesBoundsList_ = instances.data();
    instancesBoundsCount_ = instances.size();
    instancesBoundsOf_ = meshBounds;
    // Starts from a real place so that the box stays tight: a mesh spanning -0.5..0.5 placed at x
    // = 5 and 7 gives 4.5..7.5, without the origin.
    instancesBounds_ = instances.empty() ? meshBounds : meshBounds.Transformed(instances[0]);
    for (const Mat4& at : instances) instancesBounds_.Encapsulate(meshBounds.Transformed(at));
    return instancesBounds_;
}

void MeshRenderer::SetViewModel(GameObject* root, bool on) {
    if (!root) return;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) r->viewModel = on;
}

}  // namespace rs
