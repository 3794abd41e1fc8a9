/*
 * Keeps each collider's world-space shape in step with its object and answers queries against it.
 * Queries go through worldShape(), which rebuilds only when needed: Rebuild() gathers the inputs
 * through the subclass's Fields(), compares them with the last ones and calls Build() when they
 * differ. A subclass must therefore list in Fields() whatever its Build() reads beyond the
 * transform and `center`. Enabling and disabling a collider adds it to the physics world and
 * removes it.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace rs {
namespace {
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

bool Collider::Rebuild() const {
    const GameObject* g = gameObject();
    const Transform* t = g->transform();
    const uint64_t edits = shapeFieldEdits;
    const Mat4& m = t->localToWorldMatrix();
    FieldList f;
    f.Add(center);
    f.Add(isTrigger ? 1.0f : 0.0f);
    f.Add(static_cast<float>(g->layer));
    Fields(f);
    // Most colliders stand still: an unchanged matrix version spares comparing the matrix.
    bool sameMatrix = t->matrixVersion() == matrixVersion_ || std::memcmp(m.m, matrix_.m, sizeof m.m) == 0;
    // Stored even when no rebuild follows, so that after an assignment to some other collider's
    // field Fresh() passes again on the next look. The old version has to be compared before this
    // line.
    matrixVersion_ = t->matrixVersion();
    fieldEdits_ = edits;
    layer_ = g->layer;
    // The trigger flag and layer are in the list too, so changing either bumps version_ though the
    // geometry stays the same.
    if (built_ && sameMatrix && f == fields_) return false;
    matrix_ = m;
    fields_ = f;
    shape_ = Build(m, transform()->rotation(), transform()->lossyScale());
    built_ = true;
    ++version_;
    valid_ = shape_.bounds.finite();
    if (slot_ >= 0) PhysicsWorld::Get().Rebuilt(slot_);
    return true;
}

const WorldShape& Collider::worldShape() const {
    Refresh();
    return shape_;
}

// Built anew for the given pose; the cached shape_ and version_ are left alone.
WorldShape Collider::ShapeAt(Vec3 position, Quat rotation) const {
    Vec3 scale = transform()->lossyScale();
    return Build(Mat4::TRS(position, rotation, scale), rotation, scale);
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::FindBody(this); }

Bounds Collider::bounds() const { return worldShape().bounds; }

Vec3 Collider::ClosestPoint(Vec3 position) const { return rs::ClosestPoint(worldShape(), position); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float len = ray.direction.Length();
    // The negated test refuses a NaN length along with a zero one. Dividing by `len` below keeps
    // distances in world units however long the direction is.
    if (!(len > 1e-12f) || std::isnan(maxDistance) || maxDistance < 0) return false;
    ShapeRayHit h;
    if (!RayShape(worldShape(), ray.origin, ray.direction / len, maxDistance, h)) return false;
    hit = {};
    hit.collider = const_cast<Collider*>(this);
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.textureCoord = h.uv;
    hit.barycentricCoordinate = h.barycentric;
    hit.triangleIndex = h.triangle;
    return true;
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(this); }
void Collider::OnDisable() { PhysicsWorld::Get().Remove(this); }

// ---- shapes ----

WorldShape BoxCollider::Build(const Mat4& m, Quat rotation, Vec3 scale) const {
    return MakeBox(m.MultiplyPoint(center), rotation, Scale(size, scale) * 0.5f);
}
void BoxCollider::Fields(FieldList& out) const { out.Add(size); }

WorldShape SphereCollider::Build(const Mat4& m, Quat, Vec3 scale) const {
    float s = std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    return MakeSphere(m.MultiplyPoint(center), radius * s);
}
void SphereCollider::Fields(FieldList& out) const { out.Add(radius); }

WorldShape CapsuleCollider::Build(const Mat4& m, Quat rotation, Vec3 scale) const {
    float r = std::fabs(radius) * MaxAbs(scale.x, scale.z);
    float h = std::fabs(height * scale.y);
    // Half the straight part: height 2 and radius 0.5 at scale 1 give 0.5, while an X scale of 3
    // makes the radius 1.5 and the clamp gives 0, a ball.
    float half = std::max(h * 0.5f - r, 0.0f);
    Vec3 c = m.MultiplyPoint(center);
    Vec3 up = rotation * Vec3::Up() * half;
    return MakeCapsule(c - up, c + up, r);
}
void CapsuleCollider::Fields(FieldList& out) const {
    out.Add(radius);
    out.Add(height);
}

WorldShape MeshCollider::Build(const Mat4& m, Quat, Vec3) const {
    const MeshData* mesh = sharedMesh->get();
    Mat4 placed = m * Mat4::Translate(center);
    if (!mesh || mesh->indices.size() < 3) {
        // Nothing to touch: a point that no test reports.
        WorldShape s = MakeMesh(nullptr, placed, Bounds{});
        return s;
    }
    // These bounds depend on the mesh contents alone, so a collider that merely moves reuses them.
    if (mesh != boundsMesh_ || mesh->version != boundsVersion_) {
        localBounds_ = MeshLocalBounds(*mesh);
        boundsMesh_ = mesh;
        boundsVersion_ = mesh->version;
    }
    return MakeMesh(mesh, placed, localBounds_);
}
void MeshCollider::Fields(FieldList& out) const {
    const MeshData* mesh = sharedMesh->get();
    out.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(mesh)));
    out.Add(static_cast<uint64_t>(mesh ? mesh->version : 0));
    // Kept for Fresh(), since editing a mesh in place does not raise shapeFieldEdits.
    mesh_ = mesh;
    meshVersion_ = mesh ? mesh->version : 0;
}

}  // namespace rs
