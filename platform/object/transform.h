#pragma once
// Position, rotation and scale of a game object, local to its parent and in the world.
// Rotations are quaternions inside; Euler angles (degrees) are offered in and out.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace rs {

class GameObject;

class Transform {
public:
    // Hears of every move of a transform it watches: each time the world matrix goes stale,
    // whether moved itself or through a parent (a transform whose matrix is already stale hears
    // a parent's move only once, until the matrix is worked out again). A watcher keeps a copy
    // of something the pose decides (physics: its colliders' shapes) and knows from this when to
    // look again. It must not add or remove watchers while it is told.
    class Watcher {
    public:
        virtual void TransformMoved() = 0;

    protected:
        ~Watcher() = default;

    private:
        friend class Transform;
        Watcher* nextWatcher_ = nullptr;
    };

    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // World space.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    // World scale, ignoring any shear a rotated parent would add.
    Vec3 lossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);

    // Parent space.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    // Directions of the local axes in the world.
    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    const Mat4& localToWorldMatrix() const { return dirty_ ? Recompute() : world_; }
    // Moved (here or up the parent chain) since the matrix was last worked out.
    bool matrixStale() const { return dirty_; }
    // Moves on whenever localToWorldMatrix() is worked out afresh, so a cache that saw the same
    // number after reading the matrix knows the matrix has not been touched since.
    uint64_t matrixVersion() const { return matrixVersion_; }
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }

    // Moves by `delta` in world space (or along the local axes when `local`).
    void Translate(Vec3 delta, bool local = false);
    // Turns by Euler degrees about the local axes (or the world axes when `world`).
    void Rotate(Vec3 euler, bool world = false);
    // Turns so that forward points at `target`.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());

    // Hierarchy. With `worldPositionStays` the world pose is kept across the change.
    // Parents changed anywhere so far (lets a cache of "who is above whom" know it still holds).
    static inline uint64_t parentChanges = 0;
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by name, or by a path of names separated by '/'; nullptr when none.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();

    // A watcher is told of moves until removed (remove it before either goes away).
    void AddWatcher(Watcher* w);
    void RemoveWatcher(Watcher* w);

private:
    friend class World;
    // Takes this transform off its parent's list of children but keeps its own link up, so the
    // root of a destroyed subtree still answers for its pose until its memory goes.
    void LeaveParent();
    void MarkDirty();
    const Mat4& Recompute() const;  // works the world matrix out afresh
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_;
    mutable bool dirty_ = true;
    mutable uint64_t matrixVersion_ = 0;
    Watcher* watchers_ = nullptr;
};

}  // namespace rs
