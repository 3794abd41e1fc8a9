/*
 * Turns a source's mesh, or a box when it has none, into world-space triangles appended to the
 * caller's lists, and flags the shared registry whenever a source comes or goes.
 */
#include "platform/nav/nav_mesh_source.h"

#include "platform/nav/nav_world.h"
#include "platform/object/transform.h"

namespace rs {

void NavMeshSource::CollectTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Mat4& m = transform()->localToWorldMatrix();
    // The lists may already hold other vertices, so each index is shifted past them.
    const int base = static_cast<int>(vertices.size());
    // A mesh that is set replaces the box even if it yields no triangles.
    if (mesh) {
        const size_t n = mesh->positions.size();
        for (const Vec3& p : mesh->positions) vertices.push_back(m.MultiplyPoint(p));
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;  // a broken triangle adds nothing
            indices.insert(indices.end(), {base + static_cast<int>(a), base + static_cast<int>(b),
                                           base + static_cast<int>(c)});
        }
        return;
    }
    // Winding does not matter: the build judges faces by how level they are, not which way
    // they face.
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: 5 (binary 101) gives +x, -y, +z. Adding center before the
        // transform keeps it in local space.
        Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        vertices.push_back(m.MultiplyPoint(center + corner));
    }
    // Corners run around each face, so the first row splits into 0, 1, 3 and 0, 3, 2.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : kFaces)
        indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
}

void NavMeshSource::OnEnable() {
    nav::Install();
    nav::Reg().sourcesChanged = true;
}

void NavMeshSource::OnDisable() { nav::Reg().sourcesChanged = true; }

}  // namespace rs
