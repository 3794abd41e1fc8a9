/*
 * Adds a text command that lets a script watch the shop and act in it. The bare form walks the
 * live object list and the game controller and answers with one JSON object; the longer forms find
 * a shelf or product by its key, call the game's own purchase methods, then read the resulting
 * values back. The helpers return ready-made JSON text, which is why the caller inserts it with
 * Raw. Everything hangs on the controller instance, so it is checked before any form runs.
 */
#include "content/station/probes.h"

#include <string>
#include <vector>

#include "core/game_controller.h"
#include "platform/automation/commands.h"
#include "platform/input/first_person_controller.h"
#include "platform/object/camera.h"
#include "platform/object/object_refs.h"
#include "platform/object/world.h"
#include "platform/store/player_prefs.h"
#include "shop/checkout.h"
#include "shop/customer.h"
#include "shop/food_container.h"
#include "shop/scanks_item_button.h"
#include "shop/snacks_item.h"

namespace content {
namespace {

using rs::JsonObject;
using rs::JsonString;

std::string Error(const std::string& message) { return rs::CommandError("shop", message); }

// The first item with this `_name` wins, and null means no match. The pointer is borrowed from the
// controller's list, so use it within the command and don't keep it.
SnacksItem* ProductByKey(GameController* gc, const std::string& key) {
    for (auto& item : gc->AllSnackItems)
        if (item && item->_name == key) return item.get();
    return nullptr;
}

std::string CustomersJson(GameController* gc) {
    std::string list;
    for (auto& o : rs::AllObjects()) {
        // The same three checks open the counter's search: an object that is dead, being destroyed
        // or inactive is left out of the report.
        if (!o->alive() || o->destroying() || !o->activeInHierarchy()) continue;
        Customer* c = o->GetComponent<Customer>();
        if (!c) continue;
        // `inLine` only tells whether the object has a parent, whatever that parent is, and
        // `index` is reported either way. `wants` is an empty string while no purchase item is
        // set.
        JsonObject j;
        j.Str("name", o->name)
            .Str("id", rs::InstanceId(o.get()))
            .Str("state", StateName(c->state))
            .Int("index", c->currentStandingIndex)
            .Bool("inLine", o->transform()->parent() != nullptr)
            .Num("waited", c->_waitTimer)
            .Num("barTimer", c->waitTimerForUi)
            .Bool("barShown", c->waitTimerUI && c->waitTimerUI->activeInHierarchy())
            .Bool("unHappy", c->unHappy)
            .Str("wants", c->purchaseItem ? c->purchaseItem->_name : "")
            .Raw("position", rs::JsonVec3(o->transform()->position()))
            .Bool("current", gc->_currentCustomer.get() == c);
        list += (list.empty() ? "" : ",") + j.str();
    }
    return "[" + list + "]";
}

// Reports only the first active product found, even if several exist. Without a main camera the
// name, position and scanned flag still come back, but the screen points are absent.
std::string CounterJson() {
    for (auto& o : rs::AllObjects()) {
        if (!o->alive() || o->destroying() || !o->activeInHierarchy()) continue;
        Snacks* s = o->GetComponent<Snacks>();
        if (!s) continue;
        JsonObject j;
        j.Str("name", o->name).Str("id", rs::InstanceId(o.get())).Raw("position", rs::JsonVec3(o->transform()->position())).Bool("scanned", s->readyForBasket);
        if (rs::Camera* cam = rs::Camera::main()) {
            j.Raw("screen", rs::JsonVec3(cam->WorldToScreenPoint(o->transform()->position())));
            // Where to drag it: the scanner's and the basket's middles on the screen.
            for (auto& v : rs::AllObjects()) {
                if (!v->alive() || !v->activeInHierarchy()) continue;
                if (v->GetComponent<Scanner>())
                    j.Raw("scannerScreen", rs::JsonVec3(cam->WorldToScreenPoint(v->transform()->position())));
                if (v->GetComponent<Basket>())
                    j.Raw("basketScreen", rs::JsonVec3(cam->WorldToScreenPoint(v->transform()->position())));
            }
        }
        return j.str();
    }
    // This is the JSON literal, inserted unquoted by the caller, so an empty counter still gives a
    // valid reply.
    return "null";
}

// Null entries are skipped in all three lists. Counts are keyed by the same `_name` that `shop
// order` takes as KEY.
std::string StockJson(GameController* gc) {
    JsonObject stock;
    for (auto& item : gc->AllSnackItems)
        if (item) stock.Int(item->_name, item->currentAmount);
    std::string available, missing;
    for (auto& item : gc->availableSnackItems)
        if (item) available += (available.empty() ? "" : ",") + JsonString(item->_name);
    for (auto& item : gc->notAvailableSnackItems)
        if (item) missing += (missing.empty() ? "" : ",") + JsonString(item->_name);
    return JsonObject()
        .Raw("counts", stock.str())
        .Raw("available", "[" + available + "]")
        .Raw("notAvailable", "[" + missing + "]")
        .str();
}

// `shop` — customers, the product on the counter, stock and shelves;
// `shop shelf KEY` — buys a shelf as its purchase button does;
// `shop order KEY plus|minus|buy` — the market entry of the product with that stock key.
std::string Shop(const rs::CommandLine& l) {
    // The command word counts too: `shop` is 1 word, `shop shelf KEY` 3 and `shop order KEY buy`
    // 4.
    const std::vector<std::string>& w = l.words;
    GameController* gc = GameController::instace;
    if (!gc) return Error("there is no station in this scene");
    JsonObject ok = rs::CommandOk("shop");
    if (w.size() == 1) {
        std::string shelves;
        // A null container is written as false rather than skipped, so positions match
        // `foodContainers`: open, null, open gives true,false,true.
        for (auto& f : gc->foodContainers)
            shelves += std::string(shelves.empty() ? "" : ",") + (f && f->unlocked ? "true" : "false");
        return ok.Raw("customers", CustomersJson(gc))
            .Int("count", gc->_currentCustomerCount)
            .Raw("counter", CounterJson())
            .Raw("stock", StockJson(gc))
            .Raw("shelves", "[" + shelves + "]")
            .Bool("canServe", gc->canServeCustomer)
            .Bool("cameraLock", gc->player && gc->player->cameraLock)
            .str();
    }
    if (w[1] == "shelf" && w.size() == 3) {
        // Only the three shelves have buttons: another key would just be written to the save.
        if (GameController::ShelfPrice(w[2]) == 0)
            return Error("no shelf with the store key '" + w[2] + "' (shelves1, shelves2 or shelves3)");
        // No result is checked here; read `owned` and `money` in the reply to see what the call
        // changed.
        gc->PurchaseShelves(w[2]);
        return ok.Str("shelf", w[2]).Int("owned", rs::PlayerPrefs::GetInt(w[2])).Int("money", gc->doller).str();
    }
    if (w[1] == "order" && w.size() == 4) {
        SnacksItem* item = ProductByKey(gc, w[2]);
        if (!item) return Error("no product with the stock key '" + w[2] + "'");
        ScanksItemButton* entry = nullptr;
        // Inactive objects are accepted here, unlike in the reports, so an entry is found even
        // while it is hidden. The loop doesn't stop at a match, so the last one is used.
        for (auto& o : rs::AllObjects())
            if (auto* e = o->alive() ? o->GetComponent<ScanksItemButton>() : nullptr; e && e->item.get() == item)
                entry = e;
        if (!entry) return Error("the product '" + w[2] + "' has no market entry");
        if (w[3] == "plus")
            entry->UnitChange(true);
        else if (w[3] == "minus")
            entry->UnitChange(false);
        else if (w[3] == "buy")
            entry->BuyButton();
        else
            return Error("usage: shop order KEY plus|minus|buy");
        // These values are read after the action. An ok reply means the entry's method was called;
        // compare `stock` and `money` with earlier values to see its effect.
        return ok.Str("product", w[2])
            .Int("units", entry->unitCounter)
            .Int("price", entry->inTotalPrice)
            .Int("stock", item->currentAmount)
            .Int("money", gc->doller)
            .str();
    }
    // Reached by an unknown second word and by a wrong word count, such as `shop shelf` without a
    // key.
    return Error("usage: shop | shop shelf KEY | shop order KEY plus|minus|buy");
}

}  // namespace

// The handler has internal linkage, so other files can reach it only through this registration.
void RegisterShopProbes(rs::CommandTable& commands) { commands.Add("shop", Shop); }

}  // namespace content
