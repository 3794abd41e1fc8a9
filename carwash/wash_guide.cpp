#include "carwash/wash_guide.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "carwash/car_system.h"
#include "carwash/car_system_child.h"
#include "carwash/game_manager.h"
#include "carwash/object_controller.h"
#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/object/camera.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/paint/paint_bake.h"
#include "platform/paint/paintable.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painted_ratio_counter.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {
// A player's pace: square metres of a part's box swept clean a second, and metres walked a second.
constexpr float kSquareMetresASecond = 0.7f, kWalkSpeed = 3.0f;
// Seconds a walk round the car adds, for a part the car hides.
constexpr float kWalkRound = 3.0f;
// Patches are gathered in cubes of this side (metres): about what one sweep covers.
constexpr float kPatchCell = 0.3f;

// The running stage (0 foam, 1 water, 2 dryer) and its layer, or -1 and null.
CarSystemChild* RunningLayer(GameManager* gm, int& stage) {
    stage = -1;
    CarSystem* car = gm ? gm->currentCar.get() : nullptr;
    if (!car || gm->GameOver) return nullptr;
    stage = !gm->firstModeDone ? 0 : !gm->secondModeDone ? 1 : !gm->finalModeDone ? 2 : -1;
    if (stage < 0 || !car->carModes[static_cast<size_t>(stage)]) return nullptr;
    return car->carModes[static_cast<size_t>(stage)]->GetComponent<CarSystemChild>();
}

bool Open(const ObjectController& p) {
    return p.canCheck && !p.scored && !p.done;
}
}  // namespace

float WashGuide::SecondsToFinish(const ObjectController& part, rs::Vec3 from) {
    const auto* paintable = part.GetComponent<rs::Paintable>();
    rs::Bounds b = paintable ? paintable->worldBounds() : rs::Bounds{};
    const rs::Vec3 s = b.max - b.min;
    const float area = 2.0f * (s.x * s.y + s.y * s.z + s.x * s.z);
    const rs::Vec3 nearest{std::clamp(from.x, b.min.x, b.max.x), std::clamp(from.y, b.min.y, b.max.y),
                           std::clamp(from.z, b.min.z, b.max.z)};
    return part.current / 100.0f * area / kSquareMetresASecond + rs::Distance(from, nearest) / kWalkSpeed;
}

bool WashGuide::LeftoverPatch(const ObjectController& part, rs::Vec3 eye, rs::Vec3& point, rs::Vec3& normal) {
    const auto* paintable = part.GetComponent<rs::Paintable>();
    auto* texture = part.GetComponent<rs::PaintableTexture>();
    const auto* counter = part.GetComponent<rs::PaintedRatioCounter>();
    rs::MeshPtr mesh = paintable ? paintable->paintedMesh() : nullptr;
    if (!mesh || !texture) return false;
    // The bake the paint goes through (the same one, so nothing is baked again for this).
    const int seam = paintable->meshOption == rs::PaintMesh::AutoSeamFix ? rs::PaintBake::kSeamFixTexels : 0;
    const rs::PaintBake* bake = texture->BakeFor(mesh, seam);
    if (!bake) return false;
    const std::vector<uint8_t>& pixels = texture->texture()->pixels;
    // A texel is layer where the counter counts it so.
    const float threshold = counter ? counter->threshold : 0.5f;
    const int above = static_cast<int>(std::floor(std::clamp(threshold, 0.0f, 1.0f) * 255.0f));
    struct Cell {
        rs::Vec3 sum{}, normals{};
        int count = 0;
    };
    std::unordered_map<int64_t, Cell> cells;
    const rs::Mat4& world = part.transform()->localToWorldMatrix();
    for (size_t i = 0; i < bake->coveredCount(); ++i) {
        const size_t at = static_cast<size_t>(bake->pixel(i)) * 4 + 3;
        if (at >= pixels.size() || pixels[at] <= above) continue;
        const rs::Vec3 p = world.MultiplyPoint(bake->position(i));
        const int64_t kx = static_cast<int64_t>(std::floor(p.x / kPatchCell)) & 0xFFFFF;
        const int64_t ky = static_cast<int64_t>(std::floor(p.y / kPatchCell)) & 0xFFFFF;
        const int64_t kz = static_cast<int64_t>(std::floor(p.z / kPatchCell)) & 0xFFFFF;
        Cell& c = cells[(kx << 40) | (ky << 20) | kz];
        c.sum = c.sum + p;
        c.normals = c.normals + world.MultiplyVector(bake->normal(i));
        ++c.count;
    }
    // The biggest patch, those turned toward the player first: the one to spray from here.
    const Cell* best = nullptr;
    float bestScore = 0;
    for (const auto& [key, c] : cells) {
        const rs::Vec3 middle = c.sum * (1.0f / static_cast<float>(c.count));
        const rs::Vec3 toEye = (eye - middle).Normalized();
        const float facing = c.normals.Length() > 1e-6f ? std::max(0.0f, rs::Dot(c.normals.Normalized(), toEye)) : 0.0f;
        const float score = static_cast<float>(c.count) * (0.4f + 0.6f * facing);
        if (!best || score > bestScore) best = &c, bestScore = score;
    }
    if (!best) return false;
    // The texel of layer nearest the patch's middle: a point on the part itself (the middle of a
    // patch round a wheel's edge lies inside the wheel).
    const rs::Vec3 middle = best->sum * (1.0f / static_cast<float>(best->count));
    float nearest = -1;
    for (size_t i = 0; i < bake->coveredCount(); ++i) {
        const size_t at = static_cast<size_t>(bake->pixel(i)) * 4 + 3;
        if (at >= pixels.size() || pixels[at] <= above) continue;
        const rs::Vec3 p = world.MultiplyPoint(bake->position(i));
        const float d = (p - middle).SqrLength();
        if (nearest < 0 || d < nearest) nearest = d, point = p;
    }
    normal = best->normals.Length() > 1e-6f ? best->normals.Normalized() : rs::Vec3{0, 1, 0};
    return true;
}

ObjectController* WashGuide::ChooseTarget(rs::Vec3 from) {
    GameManager* gm = GameManager::instance;
    int stage = -1;
    CarSystemChild* layer = RunningLayer(gm, stage);
    if (!layer || gm->currentDone >= gm->totalDoneNeed) return nullptr;
    ObjectController* kept = target_.get();
    bool keptOpen = false;
    ObjectController* best = nullptr;
    float bestCost = 0, keptCost = 0;
    for (const rs::Ref<ObjectController>& r : layer->objectControllers) {
        ObjectController* p = r.get();
        if (!p || !Open(*p)) continue;
        float cost = SecondsToFinish(*p, from);
        // A part the car stands in front of is a walk round it away, however near it is.
        const auto* paintable = p->GetComponent<rs::Paintable>();
        const rs::Vec3 middle = paintable ? paintable->worldBounds().center() : p->transform()->position();
        rs::RaycastHit hit;
        if (rs::Physics::Raycast(from, middle - from, hit, rs::Distance(from, middle), sightMask,
                                 rs::QueryTriggerInteraction::Ignore) &&
            hit.collider && hit.collider->gameObject() != p->gameObject())
            cost += kWalkRound;
        if (p == kept) keptOpen = true, keptCost = cost;
        if (!best || cost < bestCost) best = p, bestCost = cost;
    }
    // A part begun is finished first: leading the player to and fro between two parts of about
    // the same work would help nobody.
    if (keptOpen && kept->current < 99.0f && bestCost > keptCost * 0.6f - 1.0f) return kept;
    return best;
}

void WashGuide::Glow(ObjectController* part, int stage) {
    rs::MaterialPtr layer = part ? part->dirtMaterial : nullptr;
    if (glowing_ && glowing_ != layer) glowing_->SetColor("_EmissionColor", rs::Color::Black());
    glowing_ = layer;
    if (!layer || stage < 0) return;
    // A slow breath, so that it reads as "this one" rather than as the flash of a clean part.
    const float breath = 0.16f + 0.12f * std::sin(clock_ * 4.0f);
    const rs::Color c = stageColors[stage];
    layer->SetColor("_EmissionColor", rs::Color(c.r * breath, c.g * breath, c.b * breath, 1));
}

void WashGuide::Hide() {
    if (arrow && arrow->gameObject()->activeSelf()) arrow->gameObject()->SetActive(false);
    if (ring && ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(false);
}

void WashGuide::OnDisable() {
    Glow(nullptr, -1);
    Hide();
}

bool WashGuide::arrowShown() const {
    return arrow && arrow->gameObject()->activeSelf();
}
bool WashGuide::ringShown() const {
    return ring && ring->gameObject()->activeSelf();
}

void WashGuide::LateUpdate() {
    clock_ += rs::Time::deltaTime;
    rs::Camera* cam = rs::Camera::main();
    rs::Transform* from = eye ? eye.get() : (cam ? cam->transform() : nullptr);
    int stage = -1;
    RunningLayer(GameManager::instance, stage);
    ObjectController* goal = from ? ChooseTarget(from->position()) : nullptr;
    if (goal != target_.get()) {
        target_ = goal;
        sinceScan_ = kRescan;  // a new target: look at it at once
        haveSpot_ = false;
    }
    Glow(goal, stage);
    if (!goal || !cam) {
        haveSpot_ = false;
        Hide();
        return;
    }
    sinceScan_ += rs::Time::deltaTime;
    if (sinceScan_ >= kRescan) {
        sinceScan_ = 0;
        haveSpot_ = LeftoverPatch(*goal, from->position(), spot_, spotNormal_);
    }
    if (!haveSpot_) {
        Hide();
        return;
    }
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const float w = static_cast<float>(rs::ScreenSize::width) / scale, h = static_cast<float>(rs::ScreenSize::height) / scale;
    const float left = insetLeft, right = std::max(left, w - insetRight), bottom = insetBottom,
                top = std::max(bottom, h - insetTop);
    const rs::Vec3 s = cam->WorldToScreenPoint(spot_);
    const rs::Vec2 p{s.x / scale, s.y / scale};
    const bool ahead = s.z > 0;
    const bool inView = ahead && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h;
    const float bob = 10.0f * std::sin(clock_ * 6.0f);
    if (inView) {
        // In view, but is it this side of the car? Something else met first stands between.
        const rs::Vec3 o = from->position(), to = spot_ - o;
        const float distance = to.Length();
        rs::RaycastHit hit;
        bool hidden = false;
        if (distance > 0.3f &&
            rs::Physics::Raycast(o, to, hit, distance - 0.15f, sightMask, rs::QueryTriggerInteraction::Ignore))
            hidden = hit.collider && hit.collider->gameObject() != goal->gameObject();
        if (!hidden) {
            if (ring) {
                ring->SetAnchors({0, 0});
                ring->anchoredPosition = p;
                const float pulse = 1.0f + 0.12f * std::sin(clock_ * 6.0f);
                ring->transform()->SetLocalScale({pulse, pulse, 1});
                if (!ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(true);
            }
            if (arrow && arrow->gameObject()->activeSelf()) arrow->gameObject()->SetActive(false);
            return;
        }
        // Behind the car: an arrow over the place, pointing down at it, says "round there".
        if (ring && ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(false);
        if (!arrow) return;
        arrow->SetAnchors({0, 0});
        // Over the place itself: kept off the screen's edges only, not off the controls, as
        // an arrow pulled aside to the free frame would point at the wrong place.
        arrow->anchoredPosition = {std::clamp(p.x, 60.0f, std::max(60.0f, w - 60.0f)),
                                   std::clamp(p.y + 110.0f + bob, 80.0f, std::max(80.0f, h - 80.0f))};
        arrow->transform()->SetLocalEulerAngles({0, 0, 0});
        if (!arrow->gameObject()->activeSelf()) arrow->gameObject()->SetActive(true);
        return;
    }
    if (ring && ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(false);
    if (!arrow) return;
    // Out of view: from the middle of the view toward it, at the frame's edge. A place behind
    // the player projects mirrored, so its direction is turned round.
    const rs::Vec2 mid{w * 0.5f, h * 0.5f};
    rs::Vec2 d{p.x - mid.x, p.y - mid.y};
    if (!ahead) {
        d = {-d.x, -d.y};
        if (std::fabs(d.x) < w * 0.1f) d.x = d.x < 0 ? -w : w;  // straight behind: turn either way
    }
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-3f) d = {0, -1}, len = 1;
    d = {d.x / len, d.y / len};
    const float tx = d.x > 0 ? (right - mid.x) / d.x : d.x < 0 ? (left - mid.x) / d.x : 1e9f;
    const float ty = d.y > 0 ? (top - mid.y) / d.y : d.y < 0 ? (bottom - mid.y) / d.y : 1e9f;
    const float t = std::max(0.0f, std::min(tx, ty) - 12.0f + bob);
    arrow->SetAnchors({0, 0});
    arrow->anchoredPosition = {mid.x + d.x * t, mid.y + d.y * t};
    // The picture points down (0, -1); turn it onto d.
    arrow->transform()->SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 180.0f / rs::kPi + 90.0f});
    if (!arrow->gameObject()->activeSelf()) arrow->gameObject()->SetActive(true);
}
