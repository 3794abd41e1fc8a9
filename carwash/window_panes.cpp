#include "carwash/window_panes.h"

#include <algorithm>
#include <cmath>

#include "carwash/car_system_child.h"
#include "carwash/object_controller.h"
#include "platform/loop/time.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/paint/paint_bake.h"
#include "platform/paint/paintable.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painted_ratio_counter.h"

namespace {
// Percent of the glass another pane must have over the one named for the words to change.
constexpr float kSwitchMargin = 1.0f;

CarSystemChild* LayerOf(rs::GameObject* g) {
    for (rs::Transform* t = g->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<CarSystemChild>()) return c;
    return nullptr;
}

rs::Vec3 Level(rs::Vec3 v) {
    v.y = 0;
    return v.Length() > 1e-6f ? v.Normalized() : rs::Vec3{};
}
}  // namespace

std::string WindowPanes::Name(Pane pane, PlayerControllerCar::View view) {
    if (pane == CarsLeftSide || pane == CarsRightSide) return ShortName(pane, view) + " windows";
    return ShortName(pane, view);
}

std::string WindowPanes::ShortName(Pane pane, PlayerControllerCar::View view) {
    switch (pane) {
        case Windscreen: return "windscreen";
        case RearWindow: return "rear window";
        case CarsLeftSide:
        case CarsRightSide: {
            // As the wheels are: the car's own sides read mirrored from its front.
            const bool near = (pane == CarsLeftSide) == (view == PlayerControllerCar::View::LeftSide);
            return near ? "this side" : "far side";
        }
        default: return "";
    }
}

WindowPanes::Pane WindowPanes::Facing(rs::Vec3 normal, rs::Vec3 forward, rs::Vec3 toLeft) {
    const float along = rs::Dot(normal, forward), across = rs::Dot(normal, toLeft);
    // The windscreen and the rear window lean back and face mostly up; the side windows face out.
    if (std::fabs(across) > std::fabs(along)) return across > 0 ? CarsLeftSide : CarsRightSide;
    return along >= 0 ? Windscreen : RearWindow;
}

void WindowPanes::Count() {
    const auto* part = GetComponent<ObjectController>();
    const auto* paintable = GetComponent<rs::Paintable>();
    auto* texture = GetComponent<rs::PaintableTexture>();
    const auto* counter = GetComponent<rs::PaintedRatioCounter>();
    CarSystemChild* layer = LayerOf(gameObject());
    rs::MeshPtr mesh = paintable ? paintable->paintedMesh() : nullptr;
    if (!part || !mesh || !texture || !texture->texture() || !layer) return;
    // The car's front and its own left, from where its wheels stand: whatever way it was built.
    rs::Vec3 front{}, back{}, carsLeft{}, carsRight{};
    int wheels = 0;
    for (const rs::Ref<ObjectController>& r : layer->objectControllers) {
        const ObjectController* p = r.get();
        const auto* pp = p ? p->GetComponent<rs::Paintable>() : nullptr;
        if (!pp) continue;
        const std::string& n = p->gameObject()->name;
        const rs::Vec3 at = pp->worldBounds().center();
        const bool isFront = n == "FrontLeft" || n == "FrontRight", isBack = n == "BackLeft" || n == "BackRight";
        if (!isFront && !isBack) continue;
        (isFront ? front : back) = (isFront ? front : back) + at;
        (n == "FrontLeft" || n == "BackLeft" ? carsLeft : carsRight) =
            (n == "FrontLeft" || n == "BackLeft" ? carsLeft : carsRight) + at;
        ++wheels;
    }
    if (wheels != 4) return;
    const rs::Vec3 forward = Level(front - back), toLeft = Level(carsLeft - carsRight);
    const int seam = paintable->meshOption == rs::PaintMesh::AutoSeamFix ? rs::PaintBake::kSeamFixTexels : 0;
    const rs::PaintBake* bake = texture->BakeFor(mesh, seam);
    if (!bake || bake->coveredCount() == 0) return;
    const std::vector<uint8_t>& pixels = texture->texture()->pixels;
    // A texel is layer where the part's counter counts it so.
    const float threshold = counter ? counter->threshold : 0.5f;
    const int above = static_cast<int>(std::floor(std::clamp(threshold, 0.0f, 1.0f) * 255.0f));
    const rs::Mat4& world = transform()->localToWorldMatrix();
    size_t layerLeft[kPanes] = {};
    for (size_t i = 0; i < bake->coveredCount(); ++i) {
        const size_t at = static_cast<size_t>(bake->pixel(i)) * 4 + 3;
        if (at >= pixels.size() || pixels[at] <= above) continue;
        const rs::Vec3 n = world.MultiplyVector(bake->normal(i));
        ++layerLeft[Facing(n.Length() > 1e-6f ? n.Normalized() : n, forward, toLeft)];
    }
    const float all = static_cast<float>(bake->coveredCount());
    for (int p = 0; p < kPanes; ++p) left[p] = 100.0f * static_cast<float>(layerLeft[p]) / all;
    counted = true;
    // Named once begun, until it counts.
    const bool open = part->canCheck && !part->scored && !part->done && std::ceil(part->current) < 100;
    if (!open) {
        named_ = kPanes;
        return;
    }
    const Pane most = static_cast<Pane>(std::max_element(left, left + kPanes) - left);
    if (named_ == kPanes || left[most] > left[named_] + kSwitchMargin || left[named_] <= 0) named_ = most;
}

void WindowPanes::Update() {
    // Counted only while the part is being worked on: a layer still to come, or gone, has nothing
    // to point to.
    const auto* part = GetComponent<ObjectController>();
    if (!part || !part->canCheck || part->scored || part->done) {
        named_ = kPanes;
        return;
    }
    sinceCount_ += rs::Time::deltaTime;
    if (sinceCount_ < kRescan) return;
    sinceCount_ = 0;
    Count();
}
