/*
 * Answers text commands with JSON that describes the running station, for automation. Registration
 * puts the handlers in the command table; each one reads the live objects when its command
 * arrives, keeps nothing between calls and changes nothing in the game. One handler reports the
 * controller's counters, the current car, the instruction and the open panels, the other lists the
 * active items in the world.
 */
#include "content/station/probes.h"

#include <string>

#include "core/game_controller.h"
#include "fuel/car_ai.h"
#include "platform/automation/commands.h"
#include "platform/loop/time.h"
#include "platform/object/object_refs.h"
#include "platform/object/world.h"
#include "platform/ui/text.h"
#include "station/item.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
namespace {

using rs::CommandLine;
using rs::CommandOk;
using rs::JsonObject;

bool NameIsPanel(const std::string& name) {
    auto ends = [&](const char* suffix) {
        std::string s = suffix;
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // name shorter than the suffix. "StartGasPanel" passes, "LevelCard" does not.
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return ends("Panel") || ends("Canvas");
}

// Outside the station it answers only that it is not there.
std::string State(const CommandLine& l) {
    JsonObject o = CommandOk(l.words[0]);
    GameController* gc = GameController::instace;
    if (!gc) return o.Bool("station", false).str();
    // Before the first frame the station has not read its saved progress: zeros would be lies.
    if (!gc->started())
        return rs::CommandError(l.words[0], "the station has not started yet: run a frame first (frames 1)");
    o.Bool("station", true)
        .Int("money", gc->doller)
        .Int("rp", gc->rp)
        .Int("level", gc->level)
        .Int("rpThreshold", gc->expectedRp)
        .Int("reserve", gc->currentReservedGas)
        .Int("capacity", gc->gasTankerSize)
        .Int("cars", gc->_currentCarCount)
        .Int("washCars", gc->_currentCarWashCount)
        .Int("customers", gc->_currentCustomerCount);
    // The key is present in either case, as an object or as null, so a reader need not test for
    // it.
    if (CarAI* car = gc->_currentCar.get())
        o.Raw("currentCar", JsonObject()
                                .Str("name", car->gameObject()->name)
                                .Str("id", rs::InstanceId(car->gameObject()))
                                .Int("order", car->gasAmount)
                                .Num("waited", car->timer)
                                .Bool("gasTaking", car->gasTaking)
                                .str());
    else
        o.Null("currentCar");
    o.Int("gasRequired", gc->gasRequired).Num("gasGoing", gc->gasGoing);
    o.Bool("pumpInHand", gc->pumpInHand).Bool("pumpInCar", gc->pumpInCar);
    std::string instruction;
    UIManagerGas* ui = UIManagerGas::instance;
    // The text is reported even while its object is hidden; this flag tells whether it is on show,
    // and stays false without a UI manager or text.
    bool instructionShown = false;
    if (ui && ui->instructionText) {
        instruction = ui->instructionText->text();
        instructionShown = ui->instructionText->gameObject()->activeInHierarchy();
    }
    o.Str("instruction", instruction).Bool("instructionShown", instructionShown);
    std::string panels;
    // Objects being destroyed can still be in the list, so they are left out. An active child of a
    // hidden parent is left out too, and canvases count as panels here, so "PanelCanvas" appears
    // along with the panels open on it.
    for (auto& g : rs::AllObjects())
        if (g->alive() && !g->destroying() && g->activeInHierarchy() && NameIsPanel(g->name))
            panels += (panels.empty() ? "" : ",") + rs::JsonString(g->name);
    o.Raw("panels", "[" + panels + "]");
    o.Num("time", rs::Time::timeExact);
    return o.str();
}

// Needs no game controller, so unlike State it also answers outside the station, with an empty
// list if no item is active.
std::string Items(const CommandLine& l) {
    std::string list;
    for (auto& o : rs::AllObjects()) {
        if (!o->alive() || o->destroying() || !o->activeInHierarchy()) continue;
        Item* item = o->GetComponent<Item>();
        if (!item) continue;
        list += (list.empty() ? "" : ",") + JsonObject()
                                                .Str("name", o->name)
                                                .Str("id", rs::InstanceId(o.get()))
                                                .Str("path", rs::ObjectPath(o.get()))
                                                .Str("kind", ItemTypeName(item->itemType))
                                                .Raw("position", rs::JsonVec3(o->transform()->position()))
                                                .str();
    }
    return CommandOk(l.words[0]).Raw("items", "[" + list + "]").str();
}

}  // namespace

// The names given here are what a command line must begin with; the handlers repeat that first
// word in their answer. The shop adds its own probes to the same table.
void RegisterStationProbes(rs::CommandTable& commands) {
    commands.Add("state", State);
    commands.Add("items", Items);
    RegisterShopProbes(commands);
}

}  // namespace content
