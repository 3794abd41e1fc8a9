/*
 * Redraws the part chips and the heading each frame from the controller's stage flags and the
 * parts of the matching layer. LateUpdate picks the layer, hides the list when there is none or
 * GameOver is set, then compares each label with what it last wrote before setting it. Amounts are
 * compared as number codes, so no string is built for an unchanged one; colours and bars are set
 * every frame.
 */
#include "carwash/parts_list.h"

#include <algorithm>
#include <cmath>

#include "carwash/car_system_child.h"
#include "carwash/game_manager.h"
#include "carwash/window_panes.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// Clean is tested first because a wiped part has canCheck off again and would otherwise read as
// waiting.
int PartsList::AmountCode(const ObjectController& part) {
    if (part.scored || part.done) return kClean;
    if (!part.canCheck) return kWaiting;
    // 0.2 left gives 1 and 67.3 gives 68.
    return static_cast<int>(std::ceil(part.current));
}

std::string PartsList::Amount(const ObjectController& part) {
    const int code = AmountCode(part);
    if (code == kClean) return "CLEAN";
    if (code == kWaiting) return "\xE2\x80\xA6";
    return std::to_string(code) + " %";
}

std::string PartsList::Heading(int done, int need) {
    int left = need - done;
    if (left <= 0) return "STAGE CLEAN!";
    return std::to_string(left) + (left == 1 ? " MORE PART" : " MORE PARTS") + " TO CLEAN";
}

std::string PartsList::Title(const ObjectController& part, PlayerControllerCar::View from) {
    std::string title = PlayerControllerCar::PartTitle(part.gameObject()->name, from);
    const auto* panes = part.GetComponent<WindowPanes>();
    if (!panes || panes->mostLeft() == WindowPanes::kPanes || part.scored || part.done) return title;
    return title + ": " + WindowPanes::ShortName(panes->mostLeft(), from);
}

void PartsList::LateUpdate() {
    GameManager* gm = GameManager::instance;
    CarSystem* car = gm ? gm->currentCar.get() : nullptr;
    // The first stage not done picks the layer; -1, with no controller or all stages done, hides
    // the list.
    const int stage = !gm ? -1 : !gm->firstModeDone ? 0 : !gm->secondModeDone ? 1 : !gm->finalModeDone ? 2 : -1;
    CarSystemChild* mode = nullptr;
    if (car && stage >= 0 && car->carModes[static_cast<size_t>(stage)])
        mode = car->carModes[static_cast<size_t>(stage)]->GetComponent<CarSystemChild>();
    const bool shown = mode && !gm->GameOver;
    if (list && list->activeSelf() != shown) list->SetActive(shown);
    if (!shown) return;
    const int left = gm->totalDoneNeed - gm->currentDone;
    if (heading && left != headingLeft_) {
        heading->SetText(Heading(gm->currentDone, gm->totalDoneNeed));
        headingLeft_ = left;
    }
    // The wheels are named as the player sees them: walking round the car renames them.
    const PlayerControllerCar::View from = player ? player->view() : PlayerControllerCar::View::LeftSide;
    // Compares with the layer and side of the previous drawing, so both must be stored after this
    // test and not before.
    const bool retitle = titled_.get() != mode->gameObject() || from != titledFrom_;
    titled_ = rs::Ref<rs::GameObject>(mode->gameObject());
    titledFrom_ = from;
    const ObjectController* target = player ? player->aimedPart() : nullptr;
    for (size_t i = 0; i < chips.size(); ++i) {
        Chip& c = chips[i];
        const ObjectController* part =
            i < mode->objectControllers.size() ? mode->objectControllers[i].get() : nullptr;
        if (!part) continue;
        const auto* panes = part->GetComponent<WindowPanes>();
        // The fullest pane can change as the glass is sprayed, so its title is built every frame.
        if (c.title && (retitle || panes)) {
            std::string title = Title(*part, from);
            if (title != c.title->text()) c.title->SetText(std::move(title));
        }
        if (const int code = AmountCode(*part); c.amount && code != c.shown) {
            c.amount->SetText(Amount(*part));
            c.shown = code;
        }
        const bool isClean = part->scored || part->done;
        // Clean wins over aimed, so a finished part stays ticked off under the aim.
        if (c.back) c.back->color = isClean ? clean : part == target ? aimed : idle;
        if (c.fill) {
            c.fill->color = stageColors[stage];
            c.fill->SetFillAmount(isClean || !part->canCheck ? 0.0f : std::clamp(part->current / 100.0f, 0.0f, 1.0f));
        }
    }
}
