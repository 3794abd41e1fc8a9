#pragma once
// Leads the player to what is left of the running stage. Of the parts the stage still needs, the
// target is the one quickest to finish from where the player stands (the layer left on it and
// the walk to it; a part already begun stays the target unless another is much quicker). Its
// biggest patch of layer still left is marked: a ring over it while it is in view, an arrow over
// it pointing down while the car stands between, an arrow at the screen's edge pointing the way
// while it is out of view. The layer left on the target glows softly in the stage's colour, so
// that the last specks on a wheel stand out. Finding those specks, not spraying, is what took a
// newcomer's time.
#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/transform_ref.h"
#include "platform/render/material.h"

namespace rs {
class Canvas;
class RectTransform;
}  // namespace rs
class ObjectController;

class WashGuide : public rs::Component {
public:
    rs::Ref<rs::Canvas> canvas;        // the HUD's
    rs::Ref<rs::RectTransform> arrow;  // drawn pointing down, anchored bottom-left
    rs::Ref<rs::RectTransform> ring;   // anchored bottom-left
    rs::TransformRef eye;              // the view's origin
    rs::Color stageColors[3] = {rs::Color::White(), rs::Color::White(), rs::Color::White()};
    // Canvas units kept free at each edge: the parts list at the left, the wash buttons at the
    // right, the money and the instruction at the top, the stick at the bottom.
    float insetLeft = 520, insetRight = 520, insetTop = 250, insetBottom = 150;
    int sightMask = ~0;

    void LateUpdate() override;
    void OnDisable() override;

    // The part the player is led to now (null: none, between stages or with the stage clean).
    ObjectController* target() const { return target_.get(); }
    // The marked patch's middle, when one is marked.
    bool spot(rs::Vec3& at) const {
        at = spot_;
        return haveSpot_;
    }
    bool arrowShown() const;
    bool ringShown() const;

    // About how long finishing `part` takes from `from`: its layer left over a pace of spraying
    // by its size, and the walk to it.
    static float SecondsToFinish(const ObjectController& part, rs::Vec3 from);
    // The middle of the biggest patch of layer still on `part`, in the world, with the way that
    // patch faces (patches turned toward `eye` count for more); false when nothing is left.
    static bool LeftoverPatch(const ObjectController& part, rs::Vec3 eye, rs::Vec3& point, rs::Vec3& normal);

private:
    static constexpr float kRescan = 0.2f;  // seconds between looks at the target's texels
    ObjectController* ChooseTarget(rs::Vec3 from);
    void Glow(ObjectController* part, int stage);
    void Hide();
    rs::Ref<ObjectController> target_;
    rs::MaterialPtr glowing_;
    float sinceScan_ = kRescan, clock_ = 0;
    bool haveSpot_ = false;
    rs::Vec3 spot_{}, spotNormal_{};
};
