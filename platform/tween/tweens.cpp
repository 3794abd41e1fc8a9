/*
 * Builds animations of transforms, UI rectangles, materials and caller-supplied getter/setter
 * pairs, and stops them by target, by id or all together. Each shortcut comes down to a getter, a
 * setter and an end value, which Start puts into a ValueCore, binds to its target if it has one,
 * and hands to detail::Register. From then on the frame's list drives it, and the returned handle
 * refers to it only weakly. The getters and setters run long after the shortcut has returned, so
 * the ones built here capture checked references, not raw pointers. The kill functions end in a
 * match passed to detail::KillWhere.
 */
#include "platform/tween/tweens.h"

#include <cmath>
#include <utility>

#include "platform/log/log.h"
#include "platform/object/transform_ref.h"
#include "platform/tween/tween_core.h"
#include "platform/ui/rect_transform.h"

namespace rs::Tweens {
namespace {

using detail::Core;
using detail::TweenFactory;
using detail::ValueCore;

// The handle returned has no core behind it, so setters chained onto a refused tween do nothing
// and callers need no check of their own.
Tween Refuse(const char* what, const char* why) {
    LogWarning(std::string("tween: ") + what + " ignored: " + why);
    return Tween();
}

// A new tween, registered with the frame. `bind` attaches its target before it can play.
template <class T, class Bind>
Tween Start(std::function<T()> get, std::function<void(T)> set, T end, float seconds, Bind bind) {
    auto c = std::make_shared<ValueCore<T>>();
    c->get = std::move(get);
    c->set = std::move(set);
    // Stored as given; Startup works out the real end when the tween begins, so a SetRelative
    // chained after this call still counts. From a start of 3, an end of 2 lands on 5 if relative
    // and on 2 if not.
    c->endValue = end;
    // NaN, infinite, zero and negative times all become 0. Render then takes its progress as 1
    // instead of dividing by the duration, so the first step shown is already the end value.
    c->duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    bind(*c);
    detail::Register(c);
    return TweenFactory::MakeTween(c);
}

// Transform properties: the getter and setter run only while the object lives (the core checks
// before each step); the null checks here only keep a stray call harmless.
template <class T>
Tween OnTransform(const char* what, Transform* t, T end, float seconds, T (Transform::*get)() const,
                  void (Transform::*set)(T)) {
    // Must come before the bind function below, which calls t->gameObject(). That function runs
    // inside Start, so it may use the raw pointer; the getter and setter outlive this call and go
    // through the TransformRef.
    if (!t) return Refuse(what, "no transform");
    TransformRef ref(t);
    return Start<T>(
        [ref, get]() -> T {
            Transform* x = ref.get();
            return x ? (x->*get)() : T{};
        },
        [ref, set](T v) {
            if (Transform* x = ref.get()) (x->*set)(v);
        },
        end, seconds, [t](Core& c) { c.BindObject(t->gameObject()); });
}

// Animates y alone by reading the whole position at each step and writing it back with a new y.
// Anything else that moves x or z between steps keeps its effect, which a Vec3 tween would
// overwrite.
Tween AxisY(const char* what, Transform* t, float endY, float seconds, bool local) {
    if (!t) return Refuse(what, "no transform");
    TransformRef ref(t);
    return Start<float>(
        [ref, local]() {
            Transform* x = ref.get();
            return x ? (local ? x->localPosition() : x->position()).y : 0.0f;
        },
        [ref, local](float y) {
            Transform* x = ref.get();
            if (!x) return;
            Vec3 p = local ? x->localPosition() : x->position();
            p.y = y;
            local ? x->SetLocalPosition(p) : x->SetPosition(p);
        },
        endY, seconds, [t](Core& c) { c.BindObject(t->gameObject()); });
}

// The core and both functions hold the material weakly, so a running tween does not keep it alive.
// Locking inside each call keeps it from being freed halfway through a read or write.
template <class T>
Tween OnMaterial(const char* what, const MaterialPtr& m, T end, float seconds, std::function<T(const Material&)> get,
                 std::function<void(Material&, T)> set) {
    if (!m) return Refuse(what, "no material");
    std::weak_ptr<Material> weak = m;
    return Start<T>(
        [weak, get]() {
            auto x = weak.lock();
            return x ? get(*x) : T{};
        },
        [weak, set](T v) {
            if (auto x = weak.lock()) set(*x, v);
        },
        end, seconds, [&m](Core& c) { c.BindMaterial(m); });
}

// Binds no target, so the tween has no object whose loss would end it. Until SetTarget is called
// on the handle, whatever the getter and setter capture must outlive the tween.
template <class T>
Tween Generic(std::function<T()> get, std::function<void(T)> set, T end, float seconds) {
    // Calling an empty std::function throws, and here that would happen in a later frame, far from
    // the mistake, so it is refused up front.
    if (!get || !set) return Refuse("To", "no getter or setter");
    return Start<T>(std::move(get), std::move(set), end, seconds, [](Core&) {});
}

}  // namespace

Tween Move(Transform* t, Vec3 end, float s) {
    return OnTransform<Vec3>("Move", t, end, s, &Transform::position, &Transform::SetPosition);
}
Tween LocalMove(Transform* t, Vec3 end, float s) {
    return OnTransform<Vec3>("LocalMove", t, end, s, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween MoveY(Transform* t, float endY, float s) { return AxisY("MoveY", t, endY, s, false); }
Tween LocalMoveY(Transform* t, float endY, float s) { return AxisY("LocalMoveY", t, endY, s, true); }
Tween Rotate(Transform* t, Quat end, float s) {
    return OnTransform<Quat>("Rotate", t, end, s, &Transform::rotation, &Transform::SetRotation);
}
// The angles become a quaternion before blending, so only the final orientation counts, not the
// number of degrees. From 0, an end of 270 about Y turns 90 the other way, and 360 about Y does
// not turn at all.
Tween Rotate(Transform* t, Vec3 endEuler, float s) { return Rotate(t, Quat::Euler(endEuler), s); }
Tween LocalRotate(Transform* t, Quat end, float s) {
    return OnTransform<Quat>("LocalRotate", t, end, s, &Transform::localRotation, &Transform::SetLocalRotation);
}
Tween LocalRotate(Transform* t, Vec3 endEuler, float s) { return LocalRotate(t, Quat::Euler(endEuler), s); }
Tween Scale(Transform* t, Vec3 end, float s) {
    return OnTransform<Vec3>("Scale", t, end, s, &Transform::localScale, &Transform::SetLocalScale);
}
Tween Scale(Transform* t, float end, float s) { return Scale(t, Vec3{end, end, end}, s); }

// Bound to the RectTransform itself, not to its game object: killing by either one finds it, while
// killing by another component of that object does not.
Tween AnchorPos(RectTransform* r, Vec2 end, float s) {
    if (!r) return Refuse("AnchorPos", "no rect transform");
    Ref<RectTransform> ref(r);
    return Start<Vec2>(
        [ref] {
            RectTransform* x = ref.get();
            return x ? x->anchoredPosition : Vec2{};
        },
        [ref](Vec2 v) {
            if (RectTransform* x = ref.get()) x->anchoredPosition = v;
        },
        end, s, [r](Core& c) { c.BindObject(r); });
}
// Writes the scale of the rectangle's transform but is bound to the RectTransform, so it ends with
// that component.
Tween Scale(RectTransform* r, Vec3 end, float s) {
    if (!r) return Refuse("Scale", "no rect transform");
    Ref<RectTransform> ref(r);
    return Start<Vec3>(
        [ref] {
            RectTransform* x = ref.get();
            return x ? x->transform()->localScale() : Vec3::One();
        },
        [ref](Vec3 v) {
            if (RectTransform* x = ref.get()) x->transform()->SetLocalScale(v);
        },
        end, s, [r](Core& c) { c.BindObject(r); });
}
Tween Scale(RectTransform* r, float end, float s) { return Scale(r, Vec3{end, end, end}, s); }

Tween MaterialColor(const MaterialPtr& m, Color end, float s) {
    return OnMaterial<Color>(
        "MaterialColor", m, end, s, [](const Material& x) { return x.color; },
        [](Material& x, Color v) { x.color = v; });
}
// The name is captured by value in both functions, so the caller's string may go away while the
// tween plays.
Tween MaterialColor(const MaterialPtr& m, const std::string& property, Color end, float s) {
    return OnMaterial<Color>(
        "MaterialColor", m, end, s, [property](const Material& x) { return x.GetColor(property); },
        [property](Material& x, Color v) { x.SetColor(property, v); });
}
Tween MaterialFloat(const MaterialPtr& m, const std::string& property, float end, float s) {
    return OnMaterial<float>(
        "MaterialFloat", m, end, s, [property](const Material& x) { return x.GetFloat(property); },
        [property](Material& x, float v) { x.SetFloat(property, v); });
}

Tween To(std::function<float()> get, std::function<void(float)> set, float end, float s) {
    return Generic<float>(std::move(get), std::move(set), end, s);
}
Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float s) {
    return Generic<Vec2>(std::move(get), std::move(set), end, s);
}
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float s) {
    return Generic<Vec3>(std::move(get), std::move(set), end, s);
}
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float s) {
    return Generic<Color>(std::move(get), std::move(set), end, s);
}

// Registered while still empty. Its length is read from the core as steps are added, so they count
// as long as they arrive before it starts.
Sequence NewSequence() {
    auto c = std::make_shared<detail::SequenceCore>();
    detail::Register(c);
    return TweenFactory::MakeSequence(c);
}

int Kill(Object* target, bool complete) {
    if (!target) return 0;
    return detail::KillWhere([target](const Core& c) { return c.TargetIs(target); }, complete);
}
// Transform shortcuts are bound to the game object, so the kill is aimed there. It therefore also
// stops animations bound to that object's components, such as an AnchorPos on its RectTransform.
int Kill(Transform* target, bool complete) { return target ? Kill(target->gameObject(), complete) : 0; }
// Compares addresses, so a copy with the same contents is not matched.
int Kill(const Material* target, bool complete) {
    if (!target) return 0;
    return detail::KillWhere([target](const Core& c) { return c.MaterialIs(target); }, complete);
}
int Kill(const MaterialPtr& target, bool complete) { return Kill(target.get(), complete); }
// Untagged animations have an empty id. Without the emptiness check, killing by an empty string
// would stop every one of them.
int Kill(std::string_view id, bool complete) {
    return detail::KillWhere([id](const Core& c) { return !c.id.empty() && c.id == id; }, complete);
}
void Install() { detail::Install(); }

int KillAll(bool complete) {
    return detail::KillWhere([](const Core&) { return true; }, complete);
}
int PlayingCount() { return detail::PlayingCount(); }

}  // namespace rs::Tweens
