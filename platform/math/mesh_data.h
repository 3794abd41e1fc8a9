#pragma once
// Triangle mesh data on the CPU, shared by the renderer (drawing) and physics (mesh colliders).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace rs {

struct MeshData {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;   // empty, or one per position
    std::vector<Vec2> uvs;       // empty, or one per position
    std::vector<Color> colors;   // empty, or one per position
    std::vector<uint32_t> indices;  // three per triangle
    // Bumped whenever the data changes, so GPU copies know to re-upload.
    uint64_t version = 1;
    // For meshes only ever drawn (no collider, paint or merge into the static scenery reads
    // them): the renderer frees the data once it has uploaded it, and sets `dataOnGpu`. The data
    // comes back from the GPU copy when the renderer stops (a new one uploads it again). While
    // it is away the mesh looks empty to everything but the renderer that holds it.
    bool releaseOnUpload = false;
    bool dataOnGpu = false;

    size_t triangleCount() const { return indices.size() / 3; }
    void Touch() {
        ++version;
        ++edits;
    }
    // Touches of any mesh so far (a collider keeping many meshes' versions can look only then).
    static inline uint64_t edits = 0;
};

using MeshPtr = std::shared_ptr<MeshData>;

}  // namespace rs
