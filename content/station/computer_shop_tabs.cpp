// The computer's two shop tabs: the decor tab sells the three shelves, the market tab orders
// stock of every product (− and + choose the units, BUY pays for them).
#include <string>

#include "content/icons.h"
#include "content/interface_icons.h"
#include "content/panel_kit.h"
#include "content/station/computer.h"
#include "content/station/products.h"
#include "content/ui_build.h"
#include "core/game_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "shop/scanks_item_button.h"
#include "shop/snacks_item.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
namespace {
using namespace panels;
using rs::Color;
using rs::TextAnchor;

// Builds three offers from the shelf keys. One key gives both the price shown and the shelf
// bought, so the two cannot drift apart. The tutorial hands live in a layer of their own above the
// offers, which lets them be shown or hidden together.
void DecorPage(GameController* gc, UIManagerGas* ui, rs::Transform* page) {
    const Icons& ic = UiIcons();
    const std::string_view shelfKeys[3] = {keys::shelves1, keys::shelves2, keys::shelves3};
    rs::Ref<GameController> g(gc);
    // The guided play points at the first two shelves in turn.
    rs::GameObject* hands = UiRect("ShopTutorialHandsDecor", page, {0, 0}, {0, 0}, {1480, 660}, {0, 0});
    // The layer has the page's size and starts at its lower left corner, so the hands can be
    // placed in page coordinates.
    ui->shopTutorialHandsDecor = hands;
    for (int i = 0; i < 3; ++i) {
        // The offers start at x = 40, 520 and 1000 and are 440 wide, so the last ends at 1440 and
        // leaves 40 free at the right.
        const float x = 40.0f + static_cast<float>(i) * 480.0f;
        rs::Image* box =
            UiImage("ShelfOffer" + std::to_string(i + 1), page, {0, 0.5f}, {x, 0}, {440, 600}, kMuted, ic.panel);
        box->raycastTarget = false;
        rs::Transform* b = box->transform();
        UiImage("Picture", b, {0.5f, 1}, {0, -30}, {200, 200}, Color::White(), StationInterfaceIcons().shelf)
            ->raycastTarget = false;
        UiLabel("Name", {b, {0.5f, 1}, {0, -255}, {400, 60}}, "Shelf " + std::to_string(i + 1), style::Heading);
        UiLabel("Price", {b, {0.5f, 1}, {0, -315}, {400, 56}},
                "$" + std::to_string(GameController::ShelfPrice(shelfKeys[i])),
                style::Heading.Size(44).In(Color::Hex(0xffd23f)));
        std::string name = "BuyShelf" + std::to_string(i + 1) + "Button";
        rs::Button* buy = UiButton(name, {b, {0.5f, 0}, {0, 40}, {340, 120}}, "", button::Green.Caption(46));
        rs::Text* label =
            UiLabel("Caption", {buy->transform(), {0.5f, 0.5f}, {0, 0}, {320, 100}}, "BUY", style::Heading);
        // The handler outlives this function and its local array of keys, so it carries its own
        // copy of the string.
        std::string key(shelfKeys[i]);
        Bound(buy, [g, key] {
            if (g) g->PurchaseShelves(key);
        });
        // Labels are appended in shelf order, so index 0 belongs to the first shelf. The button
        // was made without a caption so that this label is the one text on it.
        gc->shlevesButtonText.emplace_back(label);
        if (i == 2) ui->decorShelve3 = buy->gameObject();
        if (i < 2) {
            // Down onto the button's right part, its tip at the button's top: the caption and
            // the price stay in sight.
            rs::GameObject* hand = Pointer("ShelveHand" + std::to_string(i + 1), hands->transform(), {0, 0},
                                           {x + 345.0f, 252}, PointerDirection::Down);
            (i == 0 ? gc->shelveHand1 : gc->shelveHand2) = hand;
            // For the first shelf the hand stands at x = 385, within the right part of a button
            // that spans 90 to 430. The first hand is left on and the second off, so switching on
            // the parent layer shows the first hand alone.
            hand->SetActive(i == 0);
        }
    }
    hands->transform()->SetAsLastSibling();  // the hands point over the offers
    hands->SetActive(false);
}

// Makes one entry for each product the controller lists, so AllSnackItems has to be filled before
// this runs. The entry's ScanksItemButton receives the product and the two texts, and its methods
// answer the three buttons.
void MarketPage(GameController* gc, UIManagerGas* ui, rs::Transform* page) {
    const Icons& ic = UiIcons();
    for (size_t i = 0; i < gc->AllSnackItems.size(); ++i) {
        SnacksItem* item = gc->AllSnackItems[i].get();
        // An empty slot is skipped but keeps its index, so its cell in the grid stays blank. If
        // slot 0 is empty, no tutorial hand is made.
        if (!item) continue;
        const float x = 20.0f + static_cast<float>(i % 3) * 490.0f;
        // Entries run three to a row. Index 4 gives column 1 and row 1, so x = 510 and y = -340.
        // Two rows end at 640 of the page's 660; a seventh product would start at -660, below the
        // page.
        const float y = -20.0f - static_cast<float>(i / 3) * 320.0f;
        rs::Image* box = UiImage("MarketEntry_" + item->_name, page, {0, 1}, {x, y}, {460, 300}, kMuted, ic.panel);
        box->raycastTarget = false;
        rs::Transform* b = box->transform();
        UiImage("Picture", b, {0, 1}, {20, -20}, {130, 130}, Color::White(), item->itemImageSprite)->raycastTarget =
            false;
        rs::Text* name = UiLabel("Name", {b, {0, 1}, {165, -25}, {280, 56}}, item->itemName, style::Line);
        name->resizeTextForBestFit = true;
        name->resizeTextMinSize = 24;
        name->resizeTextMaxSize = 36;
        UiLabel("Each", {b, {0, 1}, {165, -78}, {280, 44}}, "$" + std::to_string(item->pricePerPiece) + " each",
                style::Note);
        // The stock label is stored on the product, not on the entry, and stays empty until
        // something else writes to it.
        item->stockText =
            UiLabel("InStock", {b, {0, 1}, {165, -122}, {280, 44}}, "", style::Note.Size(28).In(Color::Hex(0x9fe0a8)));
        auto* entry = box->gameObject()->AddComponent<ScanksItemButton>();
        entry->item = item;
        rs::Ref<ScanksItemButton> e(entry);
        rs::Button* minus =
            UiButton("MarketMinus_" + item->_name, {b, {0, 0}, {20, 20}, {90, 90}}, "-", button::Red.Caption(60));
        entry->itemInTotalUnitText = UiLabel("Units", {b, {0, 0}, {115, 20}, {80, 90}}, "1", style::Heading.Size(48));
        rs::Button* plus =
            UiButton("MarketPlus_" + item->_name, {b, {0, 0}, {200, 20}, {90, 90}}, "+", button::Green.Caption(60));
        rs::Button* buy = UiButton("MarketBuy_" + item->_name, {b, {1, 0}, {-20, 20}, {150, 90}}, "", button::Amber);
        UiLabel("Buy", {buy->transform(), {0.5f, 1}, {0, -4}, {140, 34}}, "BUY", style::Heading.Size(26));
        entry->itemInTotalPriceText =
            UiLabel("Caption", {buy->transform(), {0.5f, 0}, {0, 4}, {140, 52}}, "$0", style::Heading.Size(38));
        Bound(minus, [e] {
            if (e) e->UnitChange(false);
        });
        Bound(plus, [e] {
            if (e) e->UnitChange(true);
        });
        Bound(buy, Calls(e, &ScanksItemButton::BuyButton));
        if (i == 0) {
            // Over the buy button's right end, clear of its caption and of the labels to the left.
            rs::GameObject* hand = Pointer("MarketTutorialHand", page, {0, 1}, {x + 422.0f, y - 128.0f});
            // The hand's parent is the page, so its place is worked out from the first entry's
            // corner: 20 + 422 = 442 across and -20 - 128 = -148 down. It stays hidden until the
            // manager shows it.
            hand->SetActive(false);
            ui->marketTotutialHand = hand;
        }
    }
}

}  // namespace

// The pages must already exist; they are filled here but not shown or hidden.
void BuildShopTabs(GameController* gc, UIManagerGas* ui, rs::Transform* decorPage, rs::Transform* marketPage) {
    DecorPage(gc, ui, decorPage);
    MarketPage(gc, ui, marketPage);
}

}  // namespace content
