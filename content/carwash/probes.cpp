/*
 * Answers the automation protocol's car wash query with a flat list of key and value pairs, and
 * gives scripted runs two handles: picking the car and finding the fire button. The command
 * handler pastes the values raw into one JSON object, so a value must already be valid JSON: text
 * goes through JsonString, and lists are joined by hand with commas. CarWashProbe reads live
 * singletons and scene objects without changing them. Outside the car wash it stops early with a
 * short answer. The car number set by CarWashChooseCar lives in CarWashSystem, where the probe
 * reads it back.
 */
#include "content/carwash/probes.h"

#include <cmath>
#include <cstdio>

#include "carwash/car_system_child.h"
#include "carwash/game_manager.h"
#include "carwash/player_controller_car.h"
#include "carwash/spray_nozzle.h"
#include "carwash/ui_manager_car.h"
#include "carwash/wash_guide.h"
#include "carwash/window_panes.h"
#include "core/demo_car.h"
#include "content/carwash/car_meshes.h"
#include "core/game_controller.h"
#include "platform/object/transform.h"
#include "platform/automation/json.h"
#include "platform/object/world.h"
#include "platform/paint/paintable.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace content {
namespace {
// The first unfinished flag decides, so the order of the tests is the order of the stages: with
// firstModeDone set and secondModeDone clear the answer is "water", whatever finalModeDone says.
// The pointer is not tested here; the caller has to rule out null.
const char* Stage(const GameManager* gm) {
    if (!gm->firstModeDone) return "foam";
    if (!gm->secondModeDone) return "water";
    if (!gm->finalModeDone) return "dryer";
    return "finished";
}
}  // namespace

bool CarWashChooseCar(int carNo) {
    // A number out of range is refused before anything is created or written, so a bad request
    // leaves the earlier choice standing.
    if (carNo < 0 || static_cast<size_t>(carNo) >= kWashCarCount) return false;
    // A scripted run may start without the system object, so it is made on demand. The next line
    // goes through instance at once, which relies on it being set by the time AddComponent
    // returns.
    if (!CarWashSystem::instance) rs::NewGameObject("CarWashSystem")->AddComponent<CarWashSystem>();
    CarWashSystem::instance->carNo = carNo;
    return true;
}

ProbeFields CarWashProbe() {
    ProbeFields f;
    GameManager* gm = GameManager::instance;
    UIManagerCar* ui = UIManagerCar::instance;
    // Tells a script whether the car wash is running, and so whether to expect the fields added
    // after the early return.
    f.emplace_back("carWash", rs::JsonBool(gm != nullptr));
    if (CarWashSystem* w = CarWashSystem::instance) {
        f.emplace_back("carNo", std::to_string(w->carNo));
        f.emplace_back("carWashDone", rs::JsonBool(w->carWashDone));
    }
    // The station's wash customers.
    std::string cars;
    // Customers are gathered before the test for a game manager, so they are reported while the
    // car wash is not running too. Objects on their way out or hidden are passed over.
    for (auto& o : rs::AllObjects()) {
        if (!o->alive() || o->destroying() || !o->activeInHierarchy()) continue;
        DemoCar* d = o->GetComponent<DemoCar>();
        if (!d) continue;
        rs::Vec3 p = o->transform()->position();
        // The comma goes in front of an entry unless it is the first, so two cars give {..},{..}
        // with no trailing comma, and no cars give an empty list.
        cars += (cars.empty() ? "" : ",") + std::string("{\"name\":") + rs::JsonString(o->name) + ",\"carNo\":" +
                std::to_string(d->carNo) + ",\"clickable\":" + rs::JsonBool(d->clickable) + ",\"cleaned\":" + rs::JsonBool(d->cleaned) +
                ",\"dirtShown\":" + rs::JsonBool(d->dirtObject && d->dirtObject->activeSelf()) + ",\"position\":[" + rs::JsonNumber(p.x) +
                "," + rs::JsonNumber(p.y) + "," + rs::JsonNumber(p.z) + "]}";
    }
    f.emplace_back("washCustomers", "[" + cars + "]");
    std::string panels;
    for (auto& o : rs::AllObjects()) {
        const std::string& n = o->name;
        // The length test must come before the comparison: for a name shorter than five
        // characters, size minus five would wrap round to a huge position and compare would throw.
        // "ShopPanel" matches, "PanelTitle" does not.
        if (!o->alive() || o->destroying() || !o->activeInHierarchy() || n.size() < 5 ||
            n.compare(n.size() - 5, 5, "Panel") != 0)
            continue;
        panels += (panels.empty() ? "" : ",") + rs::JsonString(n);
    }
    f.emplace_back("panels", "[" + panels + "]");
    // Everything below reads through gm, so without one the answer ends here, with the fields
    // gathered so far.
    if (!gm) return f;
    f.emplace_back("stage", rs::JsonString(Stage(gm)));
    f.emplace_back("gameOver", rs::JsonBool(gm->GameOver));
    f.emplace_back("currentDone", std::to_string(gm->currentDone));
    f.emplace_back("totalDoneNeed", std::to_string(gm->totalDoneNeed));
    f.emplace_back("timer", rs::JsonNumber(gm->timer));
    f.emplace_back("progress", rs::JsonNumber(gm->progressFiller ? gm->progressFiller->fillAmount() : 0));
    f.emplace_back("gunInHand", std::to_string(gm->currentGunInHandNo));
    f.emplace_back("gunModel", rs::JsonString(gm->currentGunInHand ? gm->currentGunInHand->gameObject()->name : ""));
    f.emplace_back("gunShown", rs::JsonBool(gm->currentGunInHand && gm->currentGunInHand->gameObject()->activeInHierarchy()));
    f.emplace_back("guns", "[" + std::to_string(gm->currentFoamGunNo) + "," + std::to_string(gm->currentWaterGunNo) +
                               "," + std::to_string(gm->currentDryerGunNo) + "]");
    // Summed over the nozzles active in the scene, so a tool that is put away adds nothing even if
    // its last count was not zero.
    int hits = 0;
    for (auto& o : rs::AllObjects())
        if (o->alive() && o->activeInHierarchy())
            if (auto* n = o->GetComponent<SprayNozzle>()) hits += n->lastHits;
    f.emplace_back("sprayHits", std::to_string(hits));
    // Without the UI manager these fields are left out altogether, not sent as null.
    if (ui) {
        f.emplace_back("washerRunning", rs::JsonBool(ui->washerRunning));
        f.emplace_back("sprayNo", std::to_string(ui->sprayNo));
        f.emplace_back("money", std::to_string(ui->_doller));
        f.emplace_back("moneyText", rs::JsonString(ui->dollerText ? ui->dollerText->text() : ""));
        // Text left over in a closed panel is not reported: unless the panel is really visible the
        // instruction is an empty string.
        bool shown = ui->instructionPanel && ui->instructionPanel->activeInHierarchy();
        f.emplace_back("instruction", rs::JsonString(shown && ui->instructionText ? ui->instructionText->text() : ""));
        std::string sections;
        // Tests the section's own switch, not its parents', so a section left on is listed even
        // while the shop around it is closed.
        for (auto& sec : ui->allEquiptmentPanels)
            if (sec && sec->activeSelf()) sections += (sections.empty() ? "" : ",") + rs::JsonString(sec->name);
        f.emplace_back("shopSections", "[" + sections + "]");
        std::string entries;
        for (auto* list : {&ui->foamGuns, &ui->waterGuns, &ui->dryerGuns})
            for (auto& b : *list) {
                GunStats* g = b ? b->gameObject()->GetComponent<GunStats>() : nullptr;
                if (!g) continue;
                // "selected" is the tool's state and "shownSelected" is what its label displays;
                // sending both lets a script notice when the two disagree.
                entries += (entries.empty() ? "" : ",") + std::string("{\"name\":") + rs::JsonString(g->_name) +
                           ",\"kind\":" + std::to_string(static_cast<int>(g->_guntype)) +
                           ",\"owned\":" + rs::JsonBool(g->unLocked) + ",\"selected\":" + rs::JsonBool(g->selected) +
                           ",\"shownSelected\":" + rs::JsonBool(g->selectedText && g->selectedText->activeSelf()) +
                           ",\"pressable\":" + rs::JsonBool(b->interactable) + "}";
            }
        f.emplace_back("shopEntries", "[" + entries + "]");
    }
    if (PlayerControllerCar* pc = rs::FindObjectOfType<PlayerControllerCar>()) {
        ObjectController* aimed = pc->aimedPart();
        f.emplace_back("aimed", rs::JsonString(aimed ? aimed->gameObject()->name : ""));
        bool on = pc->aimReadout && pc->aimReadout->gameObject()->activeInHierarchy();
        f.emplace_back("readout", rs::JsonString(on ? pc->aimReadout->text() : ""));
        // The shown layer's glass, pane by pane: percent of the glass's texels still layer.
        std::string panes;
        for (auto& o : rs::AllObjects()) {
            auto* wp = o->alive() && o->activeInHierarchy() ? o->GetComponent<WindowPanes>() : nullptr;
            // Panes not yet counted are skipped, so a script gets null instead of figures that
            // mean nothing yet. The text below is replaced, not added to: if several layers
            // qualify, the last one visited is reported.
            if (!wp || !wp->counted) continue;
            panes = "{\"windscreen\":" + rs::JsonNumber(wp->left[WindowPanes::Windscreen]) +
                    ",\"rearWindow\":" + rs::JsonNumber(wp->left[WindowPanes::RearWindow]) +
                    ",\"carsLeft\":" + rs::JsonNumber(wp->left[WindowPanes::CarsLeftSide]) +
                    ",\"carsRight\":" + rs::JsonNumber(wp->left[WindowPanes::CarsRightSide]) + "}";
        }
        f.emplace_back("panes", panes.empty() ? "null" : panes);
    }
    if (WashGuide* guide = rs::FindObjectOfType<WashGuide>()) {
        ObjectController* t = guide->target();
        rs::Vec3 at;
        // The position is used only when spot returns true; otherwise the field is null, never a
        // made-up point.
        const bool marked = guide->spot(at);
        f.emplace_back("guide", "{\"target\":" + rs::JsonString(t ? t->gameObject()->name : "") +
                                    ",\"spot\":" + (marked ? rs::JsonVec3(at) : std::string("null")) +
                                    ",\"ring\":" + rs::JsonBool(guide->ringShown()) +
                                    ",\"arrow\":" + rs::JsonBool(guide->arrowShown()) + "}");
    }
    std::string modes;
    if (CarSystem* car = gm->currentCar.get()) {
        f.emplace_back("car", rs::JsonString(car->gameObject()->name));
        // Hidden layers are listed too, told apart by "shown". The order is that of carModes:
        // dirty, foamed, wet. A layer without a CarSystemChild still appears, with no parts and
        // cleanStarted false.
        for (int m = 0; m < 3; ++m) {
            rs::GameObject* mode = car->carModes[static_cast<size_t>(m)].get();
            if (!mode) continue;
            auto* child = mode->GetComponent<CarSystemChild>();
            std::string parts;
            if (child)
                for (auto& p : child->objectControllers) {
                    if (!p) continue;
                    parts += (parts.empty() ? "" : ",") + std::string("{\"name\":") + rs::JsonString(p->gameObject()->name) +
                             ",\"current\":" + rs::JsonNumber(p->current) + ",\"percentage\":" + rs::JsonNumber(p->percentage) +
                             ",\"scored\":" + rs::JsonBool(p->scored) + ",\"done\":" + rs::JsonBool(p->done) +
                             ",\"paintable\":" + rs::JsonBool(p->paintable && p->paintable->enabled()) + "}";
                }
            modes += (modes.empty() ? "" : ",") + std::string("{\"shown\":") + rs::JsonBool(mode->activeSelf()) +
                     ",\"cleanStarted\":" + rs::JsonBool(child && child->cleanStarted) + ",\"parts\":[" + parts + "]}";
        }
    } else {
        f.emplace_back("car", "null");
    }
    f.emplace_back("modes", "[" + modes + "]");
    return f;
}

// The reason is written only on failure, so a caller should read it only after getting null.
rs::GameObject* CarWashFireButton(std::string& why) {
    rs::GameObject* fire = rs::FindByName("FireButton");
    if (!fire) why = "the fire button is not shown (take a tool first)";
    return fire;
}

}  // namespace content
