#include "station_ui/guide_pointer.h"

#include <algorithm>
#include <cmath>

#include "core/game_controller.h"
#include "core/guided_play.h"
#include "fuel/car_ai.h"
#include "platform/input/first_person_controller.h"
#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/object/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "progress/pref_keys.h"
#include "shop/customer.h"
#include "station/player_controller_gas.h"
#include "station_ui/ui_manager_gas.h"

namespace {

bool Active(const rs::Ref<rs::GameObject>& g) { return g && g->activeInHierarchy(); }

// The nearest piece of waste still lying about, preferring one in `inView`, or null.
template <class InView>
rs::GameObject* NearestWaste(rs::GameObject* parent, rs::Vec3 from, InView inView) {
    if (!parent || !parent->activeInHierarchy()) return nullptr;
    rs::GameObject* best = nullptr;
    float bestDistance = 0;
    bool bestSeen = false;
    rs::Transform* t = parent->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        rs::GameObject* piece = t->GetChild(i)->gameObject();
        if (!piece->activeSelf()) continue;
        float d = rs::Distance(piece->transform()->position(), from);
        bool seen = inView(piece);
        if (!best || (seen && !bestSeen) || (seen == bestSeen && d < bestDistance))
            best = piece, bestDistance = d, bestSeen = seen;
    }
    return best;
}

// The customer waiting first in line at the till, or null.
rs::GameObject* FirstInLine(GameController* gc) {
    if (gc->onLinePoints.empty() || !gc->onLinePoints.front()) return nullptr;
    rs::Transform* point = gc->onLinePoints.front()->transform();
    for (int i = 0; i < point->childCount(); ++i) {
        auto* c = point->GetChild(i)->gameObject()->GetComponent<Customer>();
        if (c && c->state == State::Wait) return c->gameObject();
    }
    return nullptr;
}

}  // namespace

PlayerControllerGas* GuidePointer::Hands() const {
    GameController* gc = GameController::instace;
    rs::GameObject* player = gc ? gc->_player.get() : nullptr;
    if (!player) return nullptr;
    PlayerControllerGas* hands = hands_.get();
    if (!hands || hands->gameObject() != player) {
        hands = player->GetComponent<PlayerControllerGas>();
        hands_ = hands;
    }
    return hands;
}

rs::Vec3 GuidePointer::MiddleOf(rs::GameObject* g) const {
    rs::Collider* c = middleCollider_.get();
    if (middleOf_.get() != g || !c || !c->gameObject()->activeInHierarchy()) {
        c = g->GetComponentInChildren<rs::Collider>();
        middleOf_ = g;
        middleCollider_ = c;
    }
    if (c && !c->isTrigger) return c->bounds().center();
    return g->transform()->position() + rs::Vec3{0, 1.0f, 0};
}

rs::GameObject* GuidePointer::target() const {
    GameController* gc = GameController::instace;
    UIManagerGas* ui = UIManagerGas::instance;
    if (!gc || !ui) return nullptr;
    // A panel asks for the player's answer first; the counter's view is the till's own.
    for (const rs::Ref<rs::GameObject>* panel : {&ui->morgageNoticePanel, &ui->stationStickerPanel, &ui->wastePanel,
                                                 &ui->monitorPanel, &gc->startGasPanel, &gc->levelUpPanel})
        if (Active(*panel)) return nullptr;
    if (gc->player && gc->player->cameraLock) return nullptr;

    switch (GuidedPlay::CurrentStep()) {
        case GuidedStep::LeasePaper: return leasePaper.get();
        case GuidedStep::WalkToShop:
        case GuidedStep::EnterShop: return gc->_door ? gc->_door->gameObject() : nullptr;
        case GuidedStep::CollectWaste: return WasteTarget();
        case GuidedStep::BuyShelves:
        case GuidedStep::BuyFuel:
        case GuidedStep::BuyStock: return computerScreen.get();
        case GuidedStep::OpenStation: return Active(gc->gasMissionPoint) ? gc->gasMissionPoint.get() : nullptr;
        case GuidedStep::Over: break;
    }
    // The guided play is over; its first car and customer are still led to.
    if (!GuidedPlay::FirstCarServed()) {
        CarAI* car = gc->_currentCar.get();
        if (!car || car->_unhappy || car->gasTook) return nullptr;
        if (!gc->pumpInHand) return gc->_pipe.get();
        if (!gc->pumpInCar && car->pumpPoint) return car->pumpPoint->gameObject();
        return nullptr;
    }
    if (Active(gc->customerOnPlacePoint)) return gc->customerOnPlacePoint.get();
    // At the till, the first customer to serve, until the first sale.
    if (keys::IsDone(keys::FirstCustomer) && !keys::IsDone(keys::customerInstructionPanel))
        if (rs::GameObject* customer = FirstInLine(gc)) return customer;
    // The car wash, once it can be bought: before that its marker only says what it will cost.
    if (Active(gc->carWashMission) && !keys::IsDone(keys::CarWashUnlocked) && gc->level >= 3 && gc->doller >= 300)
        return gc->carWashMission.get();
    return nullptr;
}

// The waste step: the container (its marker first) while the bag is in hand, else the piece of
// waste to pick up next.
rs::GameObject* GuidePointer::WasteTarget() const {
    GameController* gc = GameController::instace;
    rs::GameObject* bag = gc->wasteBag.get();
    bool bagInHand = bag && bag->activeInHierarchy() && bag->transform()->parent();
    if (bagInHand) {
        PlayerControllerGas* hands = Hands();
        if (Active(gc->trashMissionPoint)) return gc->trashMissionPoint.get();
        return hands ? hands->trashContainer.get() : nullptr;
    }
    if (bag && bag->activeInHierarchy()) return nullptr;  // thrown: on its way into the container
    rs::Vec3 at = gc->_player ? gc->_player->transform()->position() : rs::Vec3{};
    // One the player already sees is the one to pick up next.
    return NearestWaste(gc->transhParent.get(), at, [this](rs::GameObject* piece) {
        rs::Vec2 p;
        return Project(MiddleOf(piece), p) && InFrame(p);
    });
}

bool GuidePointer::shown() const { return arrow && arrow->gameObject()->activeSelf(); }

GuidePointer::Frame GuidePointer::CurrentFrame() const {
    rs::Canvas* c = canvas.get();
    float scale = c ? c->scaleFactor() : 1.0f;
    Frame f;
    f.scale = scale;
    f.w = static_cast<float>(rs::ScreenSize::width) / scale;
    f.h = static_cast<float>(rs::ScreenSize::height) / scale;
    f.left = insetLeft, f.right = f.w - insetRight, f.bottom = insetBottom, f.top = f.h - insetTop;
    return f;
}

bool GuidePointer::Project(rs::Vec3 world, rs::Vec2& canvasPoint) const {
    rs::Camera* cam = rs::Camera::main();
    if (!cam) return false;
    rs::Vec3 s = cam->WorldToScreenPoint(world);
    float scale = CurrentFrame().scale;
    canvasPoint = {s.x / scale, s.y / scale};
    return s.z > 0;
}

bool GuidePointer::InFrame(rs::Vec2 p) const {
    Frame f = CurrentFrame();
    return p.x >= 0 && p.x <= f.w && p.y >= 0 && p.y <= f.h - kCountersBand;
}

rs::Vec2 GuidePointer::ClearOfControls(rs::Vec2 p) const {
    Frame f = CurrentFrame();
    // The walking stick at the bottom left, the use and jump buttons at the bottom right, the
    // shortcut buttons under the counters at the top left.
    if (p.y < kLowControlsTop && (p.x < kStickRight || p.x > f.w - kButtonsLeft)) p.y = kLowControlsTop;
    if (p.x < kShortcutsRight && p.y > f.h - kShortcutsBottom) p.x = kShortcutsRight;
    return p;
}

bool GuidePointer::Inside(rs::Vec3 p) const {
    // Clear of the walls: the door itself, in the front wall, is reached from outside.
    const float wall = 0.5f;
    return p.x > houseArea.min.x + wall && p.x < houseArea.max.x - wall && p.z > houseArea.min.z + wall &&
           p.z < houseArea.max.z - wall;
}

bool GuidePointer::Hidden(rs::Vec3 eye, rs::Vec3 point, rs::GameObject* goal) const {
    rs::Vec3 to = point - eye;
    float distance = to.Length();
    if (distance < 0.5f) return false;
    rs::RaycastHit hit;
    if (!rs::Physics::Raycast(eye, to, hit, distance - 0.3f, sightMask, rs::QueryTriggerInteraction::Ignore))
        return false;
    rs::Transform* t = hit.collider ? hit.collider->transform() : nullptr;
    return !t || !(t->IsChildOf(goal->transform()) || goal->transform()->IsChildOf(t));
}

void GuidePointer::LateUpdate() {
    rs::RectTransform* rt = arrow.get();
    if (!rt) return;
    rs::GameObject* goal = target();
    rs::Camera* cam = rs::Camera::main();
    viaDoor_ = false;
    if (!goal || !cam || !canvas) {
        rt->gameObject()->SetActive(false);
        return;
    }
    // Looked at: the arrow has done its work (from close by, the place's middle can be off the
    // screen while the place fills the view).
    PlayerControllerGas* hands = Hands();
    rs::GameObject* aimed = hands ? hands->aimed() : nullptr;
    if (aimed && (aimed == goal || aimed->transform()->IsChildOf(goal->transform()))) {
        rt->gameObject()->SetActive(false);
        return;
    }
    const rs::Vec3 eye = cam->transform()->position();
    const Frame f = CurrentFrame();
    rs::Vec3 middle = MiddleOf(goal);
    bool hasHouse = houseArea.size().x > 0;
    viaDoor_ = hasHouse && Inside(eye) != Inside(middle);
    if (viaDoor_) middle = doorway;
    rs::Vec3 s = cam->WorldToScreenPoint(middle);
    rs::Vec2 p{s.x / f.scale, s.y / f.scale};
    const rs::Vec2 mid{f.w * 0.5f, f.h * 0.5f};
    bob_ += rs::Time::unscaledDeltaTime;
    const float nudge = 12.0f * std::sin(bob_ * 6.0f);
    // In view means on the screen below the counters and the instruction line: a place behind
    // them is as good as out of sight.
    if (s.z > 0 && InFrame(p)) {
        if (!viaDoor_ && !Hidden(eye, middle, goal)) {
            rt->gameObject()->SetActive(false);  // in sight: the place speaks for itself
            return;
        }
        // In the view's direction but behind a wall, or the doorway on the way to it: the arrow
        // stands over the spot, pointing down at it.
        rt->SetAnchors({0, 0});
        rt->anchoredPosition = {std::clamp(p.x, f.left, f.right), std::clamp(p.y + 90.0f + nudge, f.bottom, f.top)};
        rt->transform()->SetLocalEulerAngles({0, 0, 0});
        rt->gameObject()->SetActive(true);
        return;
    }
    // From the middle of the view toward the place; a place behind the player projects
    // mirrored, so its direction is turned round (and leans down when straight behind, so the
    // arrow does not sit on the instruction line).
    rs::Vec2 d{p.x - mid.x, p.y - mid.y};
    if (s.z <= 0) {
        d = {-d.x, -d.y};
        if (std::fabs(d.x) < f.w * 0.1f) d.y = -std::fabs(d.y) - f.h;
    }
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-3f) d = {0, -1}, len = 1;
    d = {d.x / len, d.y / len};
    // The farthest point along d that stays inside the frame.
    float tx = d.x > 0 ? (f.right - mid.x) / d.x : d.x < 0 ? (f.left - mid.x) / d.x : 1e9f;
    float ty = d.y > 0 ? (f.top - mid.y) / d.y : d.y < 0 ? (f.bottom - mid.y) / d.y : 1e9f;
    float t = std::max(0.0f, std::min(tx, ty)) - 12.0f + nudge;  // a to-and-fro catches the eye
    rt->SetAnchors({0, 0});
    rt->anchoredPosition = ClearOfControls({mid.x + d.x * t, mid.y + d.y * t});
    // The picture points down (0, -1); turn it onto d.
    float degrees = std::atan2(d.y, d.x) * 180.0f / rs::kPi + 90.0f;
    rt->transform()->SetLocalEulerAngles({0, 0, degrees});
    rt->gameObject()->SetActive(true);
}
