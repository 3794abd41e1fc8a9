/*
 * Builds the pressable computer prop in the world, then a canvas with the monitor dialog, the cash
 * panel laid over it, and two shortcuts on the main screen. The widgets made here are handed to
 * UIManagerGas and GameController through their fields, and presses travel back through handlers
 * that hold a checked reference to the manager. Tabs, tab sprites and pages are matched by
 * position alone, so they have to be added in the same order: decor, fuel, market. The monitor
 * panel is stored before its close button is made, because that button takes its reference from
 * the stored field.
 */
#include "content/station/computer.h"

#include <string>

#include "content/art.h"
#include "content/build.h"
#include "content/icons.h"
#include "content/interface_icons.h"
#include "content/panel_kit.h"
#include "content/pictures.h"
#include "content/ui_build.h"
#include "core/game_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/raster.h"
#include "platform/render/shapes.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/sound_manager.h"
#include "station/item.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
namespace {
using namespace panels;
using rs::Color;
using rs::TextAnchor;
using rs::Vec2;
using rs::Vec3;

// What the monitor shows from the shop: the computer's panel in small, its tabs along the top
// (the decor tab chosen) over the three shelf offers with their prices and buy buttons.
rs::MaterialPtr MonitorPicture() {
    // The changes below go to a clone, so the name, colour and texture do not reach the shared
    // screenOn material.
    auto m = Art().screenOn->Clone();
    m->name = "screen-panel";
    m->color = Color::White();
    if (!PicturesDrawn()) return m;  // nothing is looked at headless
    auto t = std::make_shared<rs::Texture>(264, 200, kScreen);
    rs::Raster r(*t);
    // Rows count from the bottom: y = 0 is the picture's foot.
    const Color white = Color::White(), outline(1, 1, 1, 0.55f), card(0.2f, 0.26f, 0.33f, 1);
    for (int i = 0; i < 3; ++i) {
        // The tabs start at x = 10, 76 and 142 and are 60 wide, which leaves 6 between them; the
        // last ends at 202, clear of the close mark.
        rs::Rect tab{10.0f + i * 66.0f, 164, 60, 26};
        if (i == 0) {
            r.FillRoundedRect(tab, 6, kBlue);
        } else {
            r.StrokeRoundedRect(tab, 6, 2, outline);
        }
        // A tiny shelf, drop and basket beside each tab's (unreadable) caption.
        float x = tab.x + 8, y = tab.y + 6;
        if (i == 0) {
            r.FillRect({x, y, 3, 14}, white);
            r.FillRect({x + 11, y, 3, 14}, white);
            for (int k = 0; k < 3; ++k) r.FillRect({x, y + k * 6.0f, 14, 2}, white);
        } else if (i == 1) {
            r.FillCircle({x + 7, y + 5}, 5, Color::Hex(0xf2a51c));
            // The drop is a circle reaching up to y + 10 with a triangle based at y + 7, so the
            // two overlap and no notch shows where they meet.
            r.FillPolygon({{x + 2.5f, y + 7}, {x + 11.5f, y + 7}, {x + 7, y + 15}}, Color::Hex(0xf2a51c));
        } else {
            r.FillPolygon({{x, y + 10}, {x + 14, y + 10}, {x + 12, y}, {x + 2, y}}, white);
        }
        r.FillRect({x + 20, y + 5, 26, 4}, Color(1, 1, 1, 0.8f));
    }
    r.FillCircle({248, 177}, 7, Color(1, 1, 1, 0.8f));  // the close mark
    for (int i = 0; i < 3; ++i) {
        // The cards start at x = 12, 94 and 176 and are 76 wide, so the last ends at 252 and
        // leaves the same margin of 12 on the right of the 264-wide picture.
        float x = 12.0f + i * 82.0f;
        r.FillRoundedRect({x, 12, 76, 140}, 8, card);
        // The shelf's picture, its name and price, its green buy button.
        float sx = x + 24, sy = 92;
        r.FillRect({sx, sy, 4, 40}, white);
        r.FillRect({sx + 24, sy, 4, 40}, white);
        // The boards are 28 wide to cover both uprights (24 + 4); the top one spans 36 to 39 and
        // stays within their height of 40.
        for (int k = 0; k < 4; ++k) r.FillRect({sx, sy + k * 12.0f, 28, 3}, white);
        r.FillRect({x + 18, 72, 40, 6}, white);
        r.FillRect({x + 24, 58, 28, 7}, Color::Hex(0xffd23f));
        r.FillRoundedRect({x + 8, 20, 60, 26}, 7, i == 2 ? Color::Hex(0x245a3a) : kGreen);
        r.FillRect({x + 26, 30, 24, 5}, white);
    }
    m->texture = t;
    return m;
}

// The computer on the shop counter: its body and the screen the player presses.
void ComputerInShop() {
    // The body and the screen are separate objects, each with its own box and item type, so a hit
    // on one can be told from a hit on the other. The screen is a child of the body and turns with
    // it.
    rs::GameObject* pc = Node("StationComputer", nullptr, {9.2f, 1.0f, 10.7f}, {0, 200, 0});
    pc->layer = kLayerInteract;
    AddBox(pc, {0.3f, 0.12f, 0.3f}, {0, 0.06f, 0});
    pc->AddComponent<Item>(ItemType::COMPUTER);
    rs::GameObject* screen = Node("ComputerScreen", pc->transform(), {0, 0.3f, 0});
    screen->layer = kLayerInteract;
    AddBox(screen, {0.7f, 0.55f, 0.15f});
    screen->AddComponent<Item>(ItemType::MONITOR);
    // A lit frame around the screen, so it reads as something to press.
    StaticScope moving(false);
    // The picture measures 0.66 by 0.5 against the press box's 0.7 by 0.55, so a press at the
    // picture's very edge still meets the box.
    AddMesh(Node("ScreenGlow", screen->transform(), {0, 0, 0.035f}), rs::MakeBox({0.66f, 0.5f, 0.01f}),
            MonitorPicture(), false);
    // Where one stands to use it, before the counter.
    Node("ComputerPlace", nullptr, {9.0f, 0, 8.9f}, {0, 0, 0});
}

// Makes one tab and appends its image to shopButtons. The tab's place in that list comes from the
// order of the calls, so Monitor has to call this in tab order. The button's own caption is empty
// because the icon and the label are placed on it separately.
rs::Button* TabButton(const std::string& name, rs::Transform* parent, float x, const std::string& caption,
                      const rs::SpritePtr& icon, UIManagerGas* ui) {
    rs::Button* b = UiButton(name, {parent, {0, 1}, {x, -30}, {330, 104}}, "", button::White);
    auto* img = b->GetComponent<rs::Image>();
    img->sprite = StationInterfaceIcons().tabDeselected;
    img->color = kBlue;
    // The icon is no raycast target, so a press on it reaches the button underneath.
    UiImage("Icon", b->transform(), {0, 0.5f}, {28, 0}, {64, 64}, Color::White(), icon)->raycastTarget = false;
    UiLabel("Caption", {b->transform(), {0, 0.5f}, {108, 0}, {210, 70}}, caption, style::Line.Size(42));
    ui->shopButtons.emplace_back(img);
    return b;
}

// The pages share one rectangle at the card's foot, so they lie on top of each other and no more
// than one should be shown at a time. Each starts hidden. The width of 1480 leaves 40 on both
// sides of the 1560-wide card.
rs::GameObject* Page(const std::string& name, rs::Transform* card) {
    rs::GameObject* page = UiRect(name, card, {0.5f, 0}, {0, 40}, {1480, 660}, {0.5f, 0});
    page->SetActive(false);
    return page;
}

// Lays out the reserve on the left and the order on the right. The live reserve text and its bar
// go to the controller, while the capacity label and the order's widgets go to the interface
// manager. The boxes take 560 and 860 of the page's 1480, which leaves 20 at both edges and 20
// between them.
void FuelPage(GameController* gc, UIManagerGas* ui, rs::Transform* page) {
    const Icons& ic = UiIcons();
    rs::Ref<UIManagerGas> u(ui);
    // The reserve, left.
    rs::Image* box = UiImage("ReserveBox", page, {0, 0.5f}, {20, 0}, {560, 600}, kMuted, ic.panel);
    box->raycastTarget = false;
    UiImage("FuelIcon", box->transform(), {0.5f, 1}, {0, -40}, {150, 150}, Color::White(), ic.fuel)->raycastTarget =
        false;
    UiLabel("ReserveCaption", {box->transform(), {0.5f, 1}, {0, -210}, {500, 56}}, "IN THE RESERVE",
            style::Strong.Size(38).In(Color(1, 1, 1, 0.75f)));
    rs::Text* litres = UiLabel("MonitorReserveText", {box->transform(), {0.5f, 1}, {0, -280}, {520, 90}}, "0L",
                               style::Title.In(Color::White()));
    // The figure changes length as the reserve does, so the font may shrink from 60 down to 36 to
    // stay inside the box.
    litres->resizeTextForBestFit = true;
    litres->resizeTextMinSize = 36;
    litres->resizeTextMaxSize = 60;
    gc->monitorReserveText = litres;
    // The bar fills toward the capacity written at its end.
    gc->monitorGasFiller = UiBar("MonitorGasFiller", box->transform(), {0.5f, 1}, {-70, -400}, {340, 54}, kAccent);
    // The bar spans -240 to 100 about the box's centre and this label 115 to 245, so a wider bar
    // would run into the capacity.
    ui->tankSizeText =
        UiLabel("TankSizeText", {box->transform(), {0.5f, 1}, {180, -400}, {130, 54}}, "300L", style::Line);
    ui->tankSizeText->resizeTextForBestFit = true;
    ui->tankSizeText->resizeTextMinSize = 20;
    ui->tankSizeText->resizeTextMaxSize = 36;
    UiLabel("TankerNote", {box->transform(), {0.5f, 0}, {0, 40}, {500, 100}},
            "A tanker brings every order and fills the reserve.", style::Note.Aligned(TextAnchor::MiddleCenter));

    // The order, right.
    rs::Image* order = UiImage("OrderBox", page, {1, 0.5f}, {-20, 0}, {860, 600}, kMuted, ic.panel);
    order->raycastTarget = false;
    rs::Transform* o = order->transform();
    // The price per litre is plain text in this caption and is not read from the code that charges
    // for the order, so a change of price has to be made here too.
    UiLabel("OrderCaption", {o, {0.5f, 1}, {0, -40}, {800, 60}}, "ORDER FUEL  ($1.50 a litre)",
            style::Strong.In(Color(1, 1, 1, 0.8f)));
    rs::Button* minus =
        UiButton("DecreaseGasButton", {o, {0.5f, 1}, {-260, -130}, {150, 150}}, "-", button::Red.Caption(90));
    rs::Button* plus =
        UiButton("IncreaseGasButton", {o, {0.5f, 1}, {260, -130}, {150, 150}}, "+", button::Green.Caption(90));
    // The handler captures the reference u, not the raw ui pointer, and tests it at each press;
    // with an empty reference the press does nothing.
    Bound(minus, [u] {
        if (u) u->OnClickPurchaseGasAmountButton(false);
    });
    Bound(plus, [u] {
        if (u) u->OnClickPurchaseGasAmountButton(true);
    });
    ui->decreaseGasButton = minus;
    ui->increaseGasButotn = plus;
    ui->gasAmountPurchaseText =
        UiLabel("GasAmountPurchaseText", {o, {0.5f, 1}, {0, -135}, {300, 130}}, "0", style::Display.Size(96));
    UiLabel("LitresCaption", {o, {0.5f, 1}, {0, -268}, {300, 50}}, "litres",
            style::Body.Size(36).In(Color(1, 1, 1, 0.7f)));
    ui->gasAmountPriceText = UiLabel("GasAmountPriceText", {o, {0.5f, 1}, {0, -340}, {760, 70}}, "Total Price: 0",
                                     style::Heading.Size(50).In(Color::Hex(0xffd23f)));
    rs::Button* buy =
        UiButton("BuyFuelButton", {o, {0.5f, 0}, {0, 50}, {480, 130}}, "BUY FUEL", button::Green.Caption(52));
    Bound(buy, Calls(u, &UIManagerGas::OnClickRefillButton));
    // The buy button ends 240 right of the centre; the hand stands at 320 and points left at it.
    // It is hidden here and handed to the manager.
    rs::GameObject* hand = Pointer("GasTutorialHand", o, {0.5f, 0}, {320, 115}, PointerDirection::Left);
    hand->SetActive(false);
    ui->gasTotutialHand = hand;
}

// Fills the dialog in a fixed order: panel, tabs, close button, pages, then the pages' contents.
// Index 0 is decor, 1 fuel and 2 market in the captions, names, icons, sprites and pages alike, so
// a new tab needs an entry in each of them.
void Monitor(GameController* gc, UIManagerGas* ui, rs::Transform* canvas) {
    const InterfaceIcons& ii = StationInterfaceIcons();
    auto [panel, card] = MakeDialog("MonitorPanel", canvas, {1560, 900}, {}, kScreen);
    ui->monitorPanel = panel;
    rs::Ref<UIManagerGas> u(ui);
    rs::Text* title = UiLabel("MonitorTitle", {card->transform(), {1, 1}, {-140, -40}, {330, 90}}, "STATION COMPUTER",
                              style::Note.In(Color(1, 1, 1, 0.6f)).Aligned(TextAnchor::MiddleRight).Bold());
    // The third tab ends at 1060 and the title begins at 1090 (1560 - 140 - 330), so the text
    // shrinks to fit its box instead of spreading toward the tabs.
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 20;
    title->resizeTextMaxSize = 30;
    const char* captions[3] = {"DECOR", "FUEL", "MARKET"};
    const char* names[3] = {"DecorTab", "FuelTab", "MarketTab"};
    const rs::SpritePtr icons[3] = {ii.shelf, UiIcons().fuel, ii.basket};
    for (int i = 0; i < 3; ++i) {
        rs::Button* tab =
            TabButton(names[i], card->transform(), 30.0f + static_cast<float>(i) * 350.0f, captions[i], icons[i], ui);
        // The index is captured by value, so each tab keeps its own number after the loop has
        // moved on.
        Bound(tab, [u, i] {
            if (u) u->OnClickComputerButtons(i);
        });
        ui->selectedShopSprites.push_back(ii.tabSelected);
        ui->deselectedShopSprites.push_back(ii.tabDeselected);
    }
    // The close button taps once and hides the computer.
    rs::Button* back = CloseButton("MonitorBackButton", card, [p = rs::Ref<rs::GameObject>(ui->monitorPanel.get())] {
        // The handler holds the panel itself, so closing does not go through UIManagerGas.
        if (p) p->SetActive(false);
    });
    ui->shopBackButton = back->gameObject();

    rs::GameObject* decor = Page("DecorPage", card->transform());
    rs::GameObject* fuel = Page("FuelPage", card->transform());
    rs::GameObject* market = Page("MarketPage", card->transform());
    // The position in this list has to equal the index that the tab handlers pass to
    // OnClickComputerButtons.
    ui->shopPanels = {decor, fuel, market};
    FuelPage(gc, ui, fuel->transform());
    BuildShopTabs(gc, ui, decor->transform(), market->transform());
}

// OK just hides the panel, while the other button goes through UIManagerGas. The OK button spans
// -380 to -60 and the ad button 10 to 390, both inside the card's half width of 450.
void NotEnoughCash(UIManagerGas* ui, rs::Transform* canvas) {
    // Coin, title and message stacked above the buttons' row, clear of it.
    auto [panel, card] = MakeDialog("NotHaveEnoughCashPanel", canvas, {900, 500});
    UiImage("Coin", card->transform(), {0.5f, 1}, {0, -36}, {120, 120}, Color::White(), UiIcons().coin);
    Title(card, "Not enough money!", -164, 820, kRed);
    Message(card, "Serve more cars and customers, then try again.", {-248, {800, 90}});
    Hides(UiButton("NotEnoughCashOkButton", {card->transform(), {0.5f, 0}, {-220, 40}, {320, 110}}, "OK",
                   button::Amber.Caption(46)),
          panel);
    rs::Ref<UIManagerGas> u(ui);
    // Pressable whether or not an ad is ready: with none, the press closes the panel and pays
    // nothing.
    Bound(UiButton("Get100DollarButton", {card->transform(), {0.5f, 0}, {200, 40}, {380, 110}}, "+$100 FOR AN AD",
                   button::Blue.Caption(36)),
          Calls(u, &UIManagerGas::OnClickGet100Doller));
    ui->notHaveEnoughCashPanel = panel;
}

// Two buttons of the main screen that open the monitor on the fuel or the market tab.
void Shortcuts(GameController* gc, UIManagerGas* ui) {
    // Without a main screen canvas the shortcuts are left out; the computer and its panels are
    // already built by then.
    if (!gc->mainGameplayCanvas) return;
    rs::Transform* hud = gc->mainGameplayCanvas->transform();
    rs::Ref<UIManagerGas> u(ui);
    // The two buttons are 88 high at 0 and -104, so they end at 192 within the group's 200, with
    // 16 between them.
    rs::GameObject* group = UiRect("MainMenuShortcuts", hud, {0, 1}, {30, -180}, {240, 200});
    rs::Button* fuel = UiButton("MainMenuFuelButton", {group->transform(), {0, 1}, {0, 0}, {240, 88}}, "",
                                {kHud, 34});
    UiImage("Icon", fuel->transform(), {0, 0.5f}, {14, 0}, {60, 60}, Color::White(), UiIcons().fuel)->raycastTarget =
        false;
    UiLabel("Caption", {fuel->transform(), {0, 0.5f}, {84, 0}, {150, 60}}, "FUEL", style::Line);
    Bound(fuel, Calls(u, &UIManagerGas::MainMenuFuelButton));
    rs::Button* market = UiButton("MainMenuMarketButton", {group->transform(), {0, 1}, {0, -104}, {240, 88}}, "",
                                  {kHud, 34});
    UiImage("Icon", market->transform(), {0, 0.5f}, {14, 0}, {60, 60}, Color::White(), StationInterfaceIcons().basket)
        ->raycastTarget = false;
    UiLabel("Caption", {market->transform(), {0, 0.5f}, {84, 0}, {150, 60}}, "MARKET", style::Line);
    Bound(market, Calls(u, &UIManagerGas::MainMenuMarketButton));
    // Shown from the start: during the guided first play a press only taps (the computer is
    // reached in the shop then, step by step).
}

}  // namespace

// Both pointers are used without a check and must not be null. Call it once for a given manager:
// the tab lists are appended to, so a second call would put new tabs at indices 3 to 5, while
// their handlers still pass 0 to 2.
void BuildComputer(GameController* gc, UIManagerGas* ui) {
    ComputerInShop();
    rs::Canvas* canvas = PanelCanvas("ComputerCanvas", 12);
    Monitor(gc, ui, canvas->transform());
    // It shares the monitor's canvas and is made after it, so as the later sibling it is drawn
    // over an open monitor.
    NotEnoughCash(ui, canvas->transform());
    Shortcuts(gc, ui);
}

}  // namespace content
