#pragma once
// Colliders: the shapes physics sees, as components. Each shape is given in the object's local
// space and placed by the object's world transform (position, rotation and lossy scale), so it
// follows its object, parent moves included. What colliders meet and which events that sends
// is described in physics.h.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "platform/math/math.h"
#include "platform/math/mesh_data.h"
#include "platform/object/camera.h"
#include "platform/object/component.h"
#include "platform/object/transform.h"
#include "platform/physics/collider_grid.h"
#include "platform/physics/shapes.h"

namespace rs {

class Rigidbody;
struct RaycastHit;

// A field a collider's shape depends on. It reads as the plain value; assigning it tells the
// colliders that a field changed somewhere, so a collider whose object has not moved since its
// last look knows its shape is still good without comparing its fields one by one.
// Assignments to any collider's shape fields so far.
inline uint64_t shapeFieldEdits = 0;

template <class T>
class ShapeField {
public:
    ShapeField(const T& v = T{}) : v_(v) {}  // NOLINT: reads and is given as the plain value
    ShapeField(const ShapeField&) = default;
    // Copied from another collider's field: an assignment all the same.
    ShapeField& operator=(const ShapeField& o) { return *this = o.v_; }
    ShapeField& operator=(const T& v) {
        v_ = v;
        ++shapeFieldEdits;
        return *this;
    }
    operator const T&() const { return v_; }
    // A mesh field tests as its pointer does.
    explicit operator bool() const
        requires(!std::is_same_v<T, bool>)
    {
        return static_cast<bool>(v_);
    }
    const T& get() const { return v_; }
    const T* operator->() const { return &v_; }

private:
    T v_;
};

class Collider : public Component, private Transform::Watcher {
public:
    // A volume that reports what enters, stays in and leaves it, and never blocks anything.
    ShapeField<bool> isTrigger = false;
    // Where the shape sits in the object's local space (scaled with the object).
    ShapeField<Vec3> center{};
    // Sliding resistance (0 ice .. 1 rubber) and bounce (0 dead .. 1 full, roughly: a fast body
    // turns round as it reaches the surface); each pair uses the average of its two colliders.
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The enabled Rigidbody on this object or the nearest ancestor with one, or null: the body
    // that moves this collider and that hears its contacts too.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as the object stands now.
    Bounds bounds() const;
    // The point of the shape nearest `position` (the position itself when inside).
    Vec3 ClosestPoint(Vec3 position) const;
    // A ray against this collider alone (its layer and trigger flag are not looked at).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The shape in world space, rebuilt whenever the transform, the layer or a field above has
    // changed (the shape fields tell when they are assigned).
    const WorldShape& worldShape() const;
    // The shape as it would be with the object at `position` and `rotation` (scale kept).
    WorldShape ShapeAt(Vec3 position, Quat rotation) const;
    // Enabled, on an active object, and known to the physics world.
    bool registered() const { return slot_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Builds the world shape from the object's matrix `m`, rotation and lossy scale.
    virtual WorldShape Build(const Mat4& m, Quat rotation, Vec3 scale) const = 0;
    // Every field the shape depends on: after a shape field was assigned somewhere, the list
    // tells whether it was one of this collider's and whether its value changed.
    struct FieldList {
        std::array<uint32_t, 16> bits;  // only the first `count` are set
        int count = 0;
        void Add(float f) {
            if (count < 16) bits[static_cast<size_t>(count++)] = std::bit_cast<uint32_t>(f);
        }
        void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
        void Add(uint64_t u) {
            if (count > 14) return;
            bits[static_cast<size_t>(count++)] = static_cast<uint32_t>(u);
            bits[static_cast<size_t>(count++)] = static_cast<uint32_t>(u >> 32);
        }
        bool operator==(const FieldList& o) const {
            if (count != o.count) return false;
            // A plain loop: the lists are a handful of words, too short to pay for a memcmp call.
            for (int i = 0; i < count; ++i)
                if (bits[static_cast<size_t>(i)] != o.bits[static_cast<size_t>(i)]) return false;
            return true;
        }
    };
    virtual void Fields(FieldList& out) const = 0;
    // A mesh whose contents the shape was built from, and its version then (edits to a mesh
    // are not assignments: they are told by its version). Set by Fields.
    mutable const MeshData* mesh_ = nullptr;
    mutable uint64_t meshVersion_ = 0;

private:
    friend class PhysicsWorld;
    friend class ColliderGrid;
    // Its transform moved: the shape may be out of date (see PhysicsWorld::RefreshPending).
    void TransformMoved() override;
    bool Refresh() const {  // true if the shape was rebuilt
        return !Fresh() && Rebuild();
    }
    // The common case, in a few comparisons: nothing moved, no shape field was assigned
    // anywhere, the layer and the mesh are as they were.
    bool Fresh() const;
    bool Rebuild() const;  // compares what Fresh could not vouch for; true if rebuilt

    mutable WorldShape shape_;
    mutable Mat4 matrix_;
    mutable uint64_t matrixVersion_ = ~0ull;  // of the transform when matrix_ was last compared
    mutable FieldList fields_{};
    mutable uint64_t fieldEdits_ = ~0ull;  // ShapeFieldEdits() when fields_ was last compared
    mutable int layer_ = 0;                // the object's layer then

    mutable bool built_ = false;
    mutable uint64_t version_ = 0;  // bumped on every rebuild
    // Bookkeeping of the physics world.
    int slot_ = -1;
    uint32_t serial_ = 0;
    uint64_t stepVersion_ = 0;
    bool changed_ = false;  // its stamp moved in the last step (it is in the world's stepChanged_)
    bool noted_ = false;  // in the world's list of colliders whose stamp moved since the last step
    Bounds stepBounds_{};  // its box at the end of the last step that saw it changed
    mutable bool valid_ = false;
    bool warned_ = false;
    bool bodyUnknown_ = true;  // joined since the bodies were last looked for
    Rigidbody* body_ = nullptr;
    int pendingAt_ = -1;  // place in the world's list of colliders that may need a refresh
    // Where the grid keeps it: cells, or the wide list.
    bool inCells_ = false;
    ColliderGrid::Range cells_{};
    int wideAt_ = -1;
    uint32_t gridMark_ = 0;  // the grid's last gathering that took it
};

// A box of `size`, centred on `center`, turned with the object.
class BoxCollider : public Collider {
public:
    ShapeField<Vec3> size{Vec3{1, 1, 1}};

protected:
    WorldShape Build(const Mat4& m, Quat rotation, Vec3 scale) const override;
    void Fields(FieldList& out) const override;
};

// A ball; its radius grows with the largest of the object's three scale factors.
class SphereCollider : public Collider {
public:
    ShapeField<float> radius = 0.5f;

protected:
    WorldShape Build(const Mat4& m, Quat rotation, Vec3 scale) const override;
    void Fields(FieldList& out) const override;
};

// A cylinder with round ends along the object's local Y axis; `height` is end to end (caps
// included; a height below twice the radius makes it a ball). The radius scales with the
// larger of X and Z, the height with Y.
class CapsuleCollider : public Collider {
public:
    ShapeField<float> radius = 0.5f;
    ShapeField<float> height = 2.0f;

protected:
    WorldShape Build(const Mat4& m, Quat rotation, Vec3 scale) const override;
    void Fields(FieldList& out) const override;
};

// The triangles of a mesh, as a surface (a shape deep inside a closed mesh does not touch it).
// Ray casts report the hit triangle and its interpolated texture coordinate. Good for static
// and kinematic things (car parts, floors); two meshes never collide with each other. After
// editing the mesh data, call its Touch() so the collider notices.
class MeshCollider : public Collider {
public:
    ShapeField<MeshPtr> sharedMesh;

protected:
    WorldShape Build(const Mat4& m, Quat rotation, Vec3 scale) const override;
    void Fields(FieldList& out) const override;

private:
    mutable uint64_t boundsVersion_ = 0;
    mutable const MeshData* boundsMesh_ = nullptr;
    mutable Bounds localBounds_{};
};

inline bool Collider::Fresh() const {
    const GameObject* g = gameObject();
    const Transform* t = g->transform();
    return built_ && !t->matrixStale() && t->matrixVersion() == matrixVersion_ && shapeFieldEdits == fieldEdits_ &&
           g->layer == layer_ && (!mesh_ || mesh_->version == meshVersion_);
}

}  // namespace rs
