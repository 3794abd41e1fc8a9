/*
 * Keeps the pose tree: the local position, rotation and scale are what is stored, and the world
 * matrix is a cache worked out when it is next read. World setters turn their value into parent
 * space and go through the local setters, which mark this transform and its subtree stale and tell
 * the watchers. A clean transform has clean ancestors, and the marking relies on that to stop
 * early.
 */
#include "platform/object/transform.h"

#include <algorithm>
#include <cstring>

#include "platform/object/game_object.h"

namespace rs {

void Transform::MarkDirty() {
    if (dirty_) {
        // Children of a dirty transform are dirty already, unless one was re-parented since;
        // SetParent marks the moved subtree itself, so stopping here is safe.
        return;
    }
    // Set before the watchers are told, so one that reads the matrix inside TransformMoved gets
    // the new pose and not the cached one.
    dirty_ = true;
    for (Watcher* w = watchers_; w; w = w->nextWatcher_) w->TransformMoved();
    for (Transform* c : children_) c->MarkDirty();
}

// The link lives in the watcher itself, so a watcher can be in one list at a time and must not be
// added twice.
void Transform::AddWatcher(Watcher* w) {
    w->nextWatcher_ = watchers_;
    watchers_ = w;
}

void Transform::RemoveWatcher(Watcher* w) {
    for (Watcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
        if (*at == w) {
            *at = w->nextWatcher_;
            w->nextWatcher_ = nullptr;
            return;
        }
}

const Mat4& Transform::Recompute() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    // Reading the parent's matrix first brings the whole chain above up to date, which keeps a
    // clean child from sitting under a stale parent.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
    ++matrixVersion_;
    return world_;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    const Mat4& m = localToWorldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quat q) {
    // Solves parent * local = q. With the parent and q both turned 90 degrees about Y, the local
    // rotation becomes the identity.
    SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized());
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

namespace {
// Bit for bit: a value set again exactly as it was moves nothing (and -0 is not 0 here).
bool Same(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// By this test q and -q differ, although they turn the same way.
bool Same(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void Transform::SetLocalPosition(Vec3 p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    // Cleared so that MarkDirty does not stop at its early return. Two moves without a matrix read
    // between them thus reach this transform's own watchers twice.
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    if (Same(q, localRotation_)) return;
    localRotation_ = q;
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

void Transform::Translate(Vec3 delta, bool local) {
    SetPosition(position() + (local ? rotation() * delta : delta));
}

void Transform::Rotate(Vec3 euler, bool world) {
    Quat r = Quat::Euler(euler);
    // On the left, r turns about the world axes; on the right, about the object's own.
    if (world)
        SetRotation(r * rotation());
    else
        SetLocalRotation((localRotation_ * r).Normalized());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    if (d.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::LeaveParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world pose is read before the link changes, because these getters go through parent_.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    ++parentChanges;
    if (parent_) parent_->children_.push_back(this);
    // The local values have not changed but the parent has, so the setters below could return
    // early; the subtree is marked here whatever they do.
    dirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 gives a local 3. Under a parent scale of
        // about 0 the 6 is kept, which avoids dividing by zero.
        auto safe = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    }
    owner_->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name == head) {
            if (slash == std::string_view::npos) return c;
            // When siblings share a name, a failed search under one goes on to the next.
            if (Transform* t = c->Find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself; a null `other` gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

}  // namespace rs
