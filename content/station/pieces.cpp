#include "content/station/pieces.h"

#include <map>
#include <tuple>

#include "content/art.h"
#include "content/build.h"
#include "platform/render/shapes.h"

namespace content {

rs::MeshPtr Box(rs::Vec3 size) {
    static std::map<std::tuple<float, float, float>, rs::MeshPtr> cache;
    auto key = std::make_tuple(size.x, size.y, size.z);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    return cache[key] = rs::MakeBox(size);
}

rs::GameObject* Slab(const std::string& name, rs::Transform* parent, float minX, float maxX, float minZ, float maxZ,
                     float top, float thickness, const rs::MaterialPtr& m) {
    rs::Vec3 size{maxX - minX, thickness, maxZ - minZ};
    rs::Vec3 centre{(minX + maxX) * 0.5f, top - thickness * 0.5f, (minZ + maxZ) * 0.5f};
    rs::GameObject* g = Node(name, parent, centre);
    float tile = m->GetFloat("_Tile");
    AddMesh(g, Box(size), tile > 0 ? Tiled(m, {size.x, size.z}, tile) : m, false);
    return g;
}

void Marker(rs::GameObject* m) {
    const Palette& a = Art();
    StaticScope moving(false);
    AddMesh(Node("Ring", m->transform(), {0, 0.05f, 0}), rs::MakeCylinder(0.9f, 0.04f, 24), a.markerGlow, false);
    AddMesh(Node("Arrow", m->transform(), {0, 2.2f, 0}, {180, 0, 0}), rs::MakeCone(0.35f, 0.7f, 12), a.plasticYellow);
}

}  // namespace content
