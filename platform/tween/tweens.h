#pragma once
// Shortcuts that make value animations of common properties, and the controls that stop them.
// Each shortcut starts a Tween at once (see tween.h for when it plays) from the property's
// value at its start to `end` over `seconds`, with Ease::OutQuad unless SetEase says otherwise.
// The package installs its frame hook itself, on the first animation made (or Install()).
//
// Targets: transform shortcuts belong to the transform's game object, RectTransform shortcuts
// to the RectTransform, material shortcuts to the material (held weakly: a material nobody else
// holds any more ends the animation quietly). A null target logs a warning and returns an
// inactive handle. Tweens::To animates anything through a getter and a setter; give it a target
// with SetTarget(component) so it stops when that component's object goes.
#include <functional>
#include <string>
#include <string_view>

#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/tween/tween.h"

namespace rs {

class Transform;
class RectTransform;

namespace Tweens {

// World position, local position, and one axis of either (the other axes stay free to change).
Tween Move(Transform* t, Vec3 end, float seconds);
Tween LocalMove(Transform* t, Vec3 end, float seconds);
Tween MoveY(Transform* t, float endY, float seconds);
Tween LocalMoveY(Transform* t, float endY, float seconds);
// World or local rotation to Euler degrees (Z, X, then Y) or a quaternion, the shortest way.
Tween Rotate(Transform* t, Vec3 endEuler, float seconds);
Tween Rotate(Transform* t, Quat end, float seconds);
Tween LocalRotate(Transform* t, Vec3 endEuler, float seconds);
Tween LocalRotate(Transform* t, Quat end, float seconds);
// Local scale; a float scales all three axes alike.
Tween Scale(Transform* t, Vec3 end, float seconds);
Tween Scale(Transform* t, float end, float seconds);

// A user-interface rectangle's anchored position, and its scale (its transform's localScale).
Tween AnchorPos(RectTransform* r, Vec2 end, float seconds);
Tween Scale(RectTransform* r, Vec3 end, float seconds);
Tween Scale(RectTransform* r, float end, float seconds);

// A material's base colour, one of its named colour properties ("_EmissionColor"), or one of
// its named float properties.
Tween MaterialColor(const MaterialPtr& m, Color end, float seconds);
Tween MaterialColor(const MaterialPtr& m, const std::string& property, Color end, float seconds);
Tween MaterialFloat(const MaterialPtr& m, const std::string& property, float end, float seconds);

// Anything: `get` is read once when the tween starts, `set` is called every frame it plays.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float seconds);
Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float seconds);
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float seconds);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float seconds);

// An empty sequence. Add its steps right away: it starts at the next Animation phase.
Sequence NewSequence();

// Kill the running animations of a target, returning how many were stopped; with `complete`
// each first jumps to its end and calls its OnComplete. A game object's own animations and its
// components' are found; a component's only its own. Tweens inside sequences are killed one by
// one (the sequence plays on); a sequence given the target with SetTarget is killed whole.
int Kill(Object* target, bool complete = false);
int Kill(Transform* target, bool complete = false);
int Kill(const Material* target, bool complete = false);
int Kill(const MaterialPtr& target, bool complete = false);
// Animations tagged with SetId(id).
int Kill(std::string_view id, bool complete = false);
// Every running animation.
int KillAll(bool complete = false);
// Top-level animations playing or waiting (tweens inside sequences are not counted).
int PlayingCount();
// Adds the frame hook at Slot::Tweens (the first animation made does it too). Idempotent.
void Install();

}  // namespace Tweens
}  // namespace rs
