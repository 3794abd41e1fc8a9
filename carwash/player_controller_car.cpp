/*
 * Casts the aim ray from _mainRayPoint each frame and turns what it meets into the spray bubble,
 * the aim text, the hand hint and the use key's action. Update clears the aimed part, places the
 * bubble with a longer ray of its own, settles which side of the car the player is on, and only
 * then casts the 15-unit ray, as the readout names wheels by that side. A car part can start the
 * wash and the monitor opens the shop. GameManager and UIManagerCar are looked up on every use, as
 * either may be absent.
 */
#include "carwash/player_controller_car.h"

#include <cmath>

#include "carwash/car_system.h"
#include "carwash/car_system_child.h"
#include "carwash/game_manager.h"
#include "carwash/spray_nozzle.h"
#include "carwash/ui_manager_car.h"
#include "carwash/window_panes.h"
#include "platform/input/input.h"
#include "platform/paint/paintable.h"
#include "platform/object/show.h"
#include "platform/object/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/text.h"
#include "scenes/sound_manager.h"

namespace {
constexpr int kUseKey = 102;  // the virtual use key F

using rs::Show;

// Climbs from the given object, itself included, to the nearest CarSystemChild; null means the
// object belongs to no layer.
CarSystemChild* ModeOf(rs::GameObject* g) {
    for (rs::Transform* t = g->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<CarSystemChild>()) return c;
    return nullptr;
}
}  // namespace

std::string PlayerControllerCar::PartTitle(const std::string& name, View view) {
    if (name == "Body") return "Body";
    if (name == "Glass") return "Windows";
    const bool front = name == "FrontLeft" || name == "FrontRight";
    if (!front && name != "BackLeft" && name != "BackRight") return name;
    const bool carsLeft = name == "FrontLeft" || name == "BackLeft";
    // FrontLeft seen from the right side compares true with false, so it is the far side;
    // BackRight from there compares false with false and is this side.
    const bool near = carsLeft == (view == View::LeftSide);
    const char* where = near ? "this side" : "far side";
    return std::string(front ? "Front wheel, " : "Back wheel, ") + where;
}

PlayerControllerCar::View PlayerControllerCar::ViewFrom(float toLeft, float toRight, View last) {
    // In front of the car or behind it both sides are about as near: the last side holds until
    // one is nearer by a step.
    constexpr float kStep = 0.3f;
    // With 2.0 and 2.2 neither test passes and the last side stays; with 2.0 and 2.4 the left one
    // wins, as 2.3 < 2.4.
    if (toLeft + kStep < toRight) return View::LeftSide;
    if (toRight + kStep < toLeft) return View::RightSide;
    return last;
}

void PlayerControllerCar::Bubble() {
    GameManager* gm = GameManager::instance;
    UIManagerCar* ui = UIManagerCar::instance;
    GunProperties* gun = gm ? gm->currentGunInHand.get() : nullptr;
    if (!gun || !ui || !ui->washerRunning || !gun->bubble || !_mainRayPoint) return;
    // A tool put away at a stage's end stays the one in hand until the next is taken, with the
    // fire button perhaps still held: it makes no bubble.
    if (!gun->gameObject()->activeInHierarchy()) return;
    rs::RaycastHit hit;
    // This ray reaches 60 against Update's 15, so the bubble can stand on a car too far off for
    // the readout or hint.
    if (!rs::Physics::Raycast(_mainRayPoint->position(), _mainRayPoint->forward(), hit, kBubbleReach, layerMask) ||
        !hit.collider)
        return;  // nothing hit: the bubble keeps its state
    rs::ParticleSystem* bubble = gun->bubble.get();
    if (hit.collider->gameObject()->tag == "Car") {
        bubble->transform()->SetPosition(hit.point + hit.normal * 0.05f);
        if (!bubble->gameObject()->activeSelf()) bubble->gameObject()->SetActive(true);
        if (!bubble->isPlaying()) bubble->Play();
    } else {
        bubble->Stop();
        bubble->gameObject()->SetActive(false);
    }
}

float PlayerControllerCar::SprayReach() const {
    GameManager* gm = GameManager::instance;
    GunProperties* gun = gm ? gm->currentGunInHand.get() : nullptr;
    if (!gun || !gun->gameObject()->activeInHierarchy()) return 0;  // nothing in hand
    UIManagerCar* ui = UIManagerCar::instance;
    // A negative sprayNo counts as the first spray; one past the end finds no particle system and
    // gives 0.
    const size_t no = ui && ui->sprayNo >= 0 ? static_cast<size_t>(ui->sprayNo) : 0;
    rs::ParticleSystem* ps = no < gun->waterParticles.size() ? gun->waterParticles[no].get() : nullptr;
    const auto* nozzle = ps ? ps->GetComponent<SprayNozzle>() : nullptr;
    return nozzle ? nozzle->range : 0;
}

void PlayerControllerCar::Readout(ObjectController* part, float distance) {
    if (!aimReadout) return;
    rs::RectTransform* back = aimReadoutBack.get();
    if (!part || part->done) {
        aimReadout->gameObject()->SetActive(false);
        if (back) back->gameObject()->SetActive(false);
        return;
    }
    // Counted, it flashes for a moment before it is wiped: it says so rather than "1 %".
    const std::string left = part->scored ? "CLEAN" : std::to_string(static_cast<int>(std::ceil(part->current))) + " %";
    const float reach = SprayReach();
    // A reach of 0 means no tool or nozzle to measure with, so no advice is given rather than
    // calling every part too far.
    const bool tooFar = reach > 0 && distance > reach && !part->scored;
    // The glass counts as one part over every pane: it says which pane holds the most of it.
    const auto* panes = part->scored ? nullptr : part->GetComponent<WindowPanes>();
    const WindowPanes::Pane most = panes ? panes->mostLeft() : WindowPanes::kPanes;
    const std::string where = most == WindowPanes::kPanes ? "" : "\nmost left: " + WindowPanes::Name(most, view_);
    const std::string text = PartTitle(part->gameObject()->name, view_) + " \xE2\x80\x94 " + left + where +
                             (tooFar ? "\nstep closer to spray" : "");
    // The second test sizes the box again whenever it comes back from hidden, even if the words
    // are the same.
    if (text != aimReadout->text() || (back && !back->gameObject()->activeSelf())) {
        aimReadout->SetText(text);
        const int lines = 1 + (where.empty() ? 0 : 1) + (tooFar ? 1 : 0);
        if (back) back->sizeDelta = {aimReadout->preferredWidth() + 56.0f, 16.0f + 48.0f * static_cast<float>(lines)};
    }
    aimReadout->gameObject()->SetActive(true);
    if (back) back->gameObject()->SetActive(true);
}

void PlayerControllerCar::Update() {
    // Cleared before anything can return, so aimedPart() never holds over a part from an earlier
    // frame.
    aimedPart_ = nullptr;
    Bubble();
    if (!_mainRayPoint) return;
    if (GameManager* gm = GameManager::instance; gm && gm->currentCar) {
        // The dirty layer's wheels stand where every layer's do.
        auto* layer = gm->currentCar->carModes[0] ? gm->currentCar->carModes[0]->GetComponent<CarSystemChild>() : nullptr;
        const rs::Vec3 eye = _mainRayPoint->position();
        float toLeft = 0, toRight = 0;
        for (size_t i = 0; layer && i < layer->objectControllers.size(); ++i) {
            ObjectController* p = layer->objectControllers[i].get();
            if (!p) continue;
            const std::string& n = p->gameObject()->name;
            const auto* paintable = p->GetComponent<rs::Paintable>();
            const rs::Vec3 middle = paintable ? paintable->worldBounds().center() : p->transform()->position();
            const float d = rs::Distance(eye, middle);
            // Half of each distance adds up to the mean of a side's two wheels: 3.0 and 5.0 give
            // 4.0.
            if (n == "FrontLeft" || n == "BackLeft") toLeft += d * 0.5f;
            if (n == "FrontRight" || n == "BackRight") toRight += d * 0.5f;
        }
        // A side with no wheel found leaves its sum at 0, which would pass for nearest, so the
        // view is kept.
        if (toLeft > 0 && toRight > 0) view_ = ViewFrom(toLeft, toRight, view_);
    }
    UIManagerCar* ui = UIManagerCar::instance;
    rs::RaycastHit hit;
    if (!rs::Physics::Raycast(_mainRayPoint->position(), _mainRayPoint->forward(), hit, kReach, layerMask) ||
        !hit.collider) {
        Readout(nullptr);
        return;  // the hint keeps its state
    }
    rs::GameObject* g = hit.collider->gameObject();
    bool pressed = rs::Input::GetKeyDown(kUseKey);
    if (g->tag == "Car") {
        CarSystemChild* mode = ModeOf(g);
        ObjectController* part = g->GetComponent<ObjectController>();
        // May be null for a car object without the component; the part is also recorded while
        // GameOver hides the readout.
        aimedPart_ = part;
        GameManager* gm = GameManager::instance;
        Readout(gm && !gm->GameOver ? part : nullptr, hit.distance);
        if (!mode) return;
        // Once the wash has begun the use key does nothing on this layer, so aiming here cannot
        // start it again.
        if (mode->cleanStarted) {
            if (ui) Show(ui->grabHand, false);
            return;
        }
        if (ui) Show(ui->grabHand, true);
        if (!pressed) return;
        PlaySound("tap");
        if (ui) {
            ui->HideInstructionPanel();
            ui->StartCleaning();
        }
        // The car is two levels above the part.
        rs::Transform* carT = g->transform()->parent() ? g->transform()->parent()->parent() : nullptr;
        CarSystem* car = carT ? carT->gameObject()->GetComponent<CarSystem>() : nullptr;
        // Every layer is marked, not just the one hit, so a later stage's layer does not offer the
        // start again.
        if (car)
            for (auto& m : car->carModes)
                if (m)
                    if (auto* c = m->GetComponent<CarSystemChild>()) c->cleanStarted = true;
        return;
    }
    Readout(nullptr);
    if (g->tag == "Monitor") {
        if (ui) Show(ui->grabHand, true);
        if (pressed && ui) ui->OpenMonitor();
        return;
    }
    if (ui) Show(ui->grabHand, false);
}
