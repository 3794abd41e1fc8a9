// The panels over the game: the saved-game notice, not enough fuel, opening the station, level
// up, and the floating reward that flies to the counters.
#include <string>

#include "content/icons.h"
#include "content/panel_kit.h"
#include "content/station/station_parts.h"
#include "content/ui_build.h"
#include "core/game_controller.h"
#include "core/level_up.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/sound_manager.h"
#include "station_ui/level_up_animation.h"
#include "station_ui/save_notice.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
using namespace panels;
using rs::Color;
using rs::TextAnchor;
using rs::Vec2;

namespace {

// On a layer of its own above every panel (below the scene curtain), so a panel open at start
// never hides it.
void SaveNoticePanel() {
    const Icons& ic = UiIcons();
    rs::Canvas* layer = rs::NewCanvas("SaveNoticeLayer", 800);
    rs::Transform* root = layer->transform();
    rs::Image* box =
        UiImage("SaveNoticePanel", root, {0.5f, 1}, {0, -160}, {1100, 150}, Color(0.55f, 0.12f, 0.1f, 0.92f), ic.panel);
    box->raycastTarget = false;
    rs::Text* text =
        UiLabel("SaveNoticeText", {box->transform(), {0.5f, 0.5f}, {0, 0}, {1040, 134}}, "", style::Heading.Size(32));
    // The words arrive later through notice->label, so the font shrinks from 32 towards 20 to fit
    // them into the label, which stays 30 units inside the box at each side.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 20;
    text->resizeTextMaxSize = 32;
    // The component sits on the layer, not on the box it is given, so hiding the box does not
    // deactivate the component as well.
    SaveNotice* notice = layer->gameObject()->AddComponent<SaveNotice>();
    notice->box = box->gameObject();
    notice->label = text;
}

void NotEnoughGasPanel(rs::Transform* root, StationControllers& c) {
    const Icons& ic = UiIcons();
    rs::GameObject* panel = rs::NewUiObject("NotHaveEnoughGasPanel", root);
    // Top to bottom: icon, title, two lines of message, and the button clear of them.
    rs::GameObject* card = UiCard(panel, {900, 520}, kCard);
    UiImage("Icon", card->transform(), {0.5f, 1}, {0, -36}, {120, 120}, Color::White(), ic.fuel);
    UiLabel("Title", {card->transform(), {0.5f, 1}, {0, -166}, {820, 70}}, "Not enough fuel!",
            style::Title.Size(54).In(kRed));
    // Counted down the 520 tall card, the title ends at 236 and this message at 346. The button
    // stands 40 above the bottom and is 110 tall, so it begins at 370 and 24 units stay free.
    UiLabel("Message", {card->transform(), {0.5f, 1}, {0, -246}, {820, 100}},
            "The reserve cannot fill this car. Order fuel on the station computer.", style::Body);
    rs::Button* ok = UiButton("NotEnoughGasOkButton", {card->transform(), {0.5f, 0}, {0, 40}, {320, 110}}, "OK",
                              button::Amber.Caption(46));
    // The listener outlives this function, so it keeps a Ref and tests it on each press instead of
    // holding the bare pointer.
    rs::Ref<rs::GameObject> p(panel);
    ok->onClick.AddListener([p] {
        if (p) p->SetActive(false);
    });
    c.ui->notHaveEnoughGasPanel = panel;
    panel->SetActive(false);
}

void StartGasPanel(rs::Transform* root, StationControllers& c) {
    rs::GameObject* panel = rs::NewUiObject("StartGasPanel", root);
    rs::GameObject* card = UiCard(panel, {900, 440}, kCard);
    UiLabel("Title", {card->transform(), {0.5f, 1}, {0, -80}, {820, 70}}, "Open the station?", style::Title.Size(54));
    UiLabel("Message", {card->transform(), {0.5f, 1}, {0, -170}, {820, 90}}, "Cars will start to arrive at the pump.",
            style::Body);
    rs::Button* start = UiButton("StartGasStationServiceButton", {card->transform(), {0.5f, 0}, {0, 40}, {560, 110}},
                                 "Start Gas Station Service", button::Green.Caption(36));
    rs::Ref<GameController> gcr(c.gc);
    rs::Ref<rs::GameObject> startPanel(panel);
    start->onClick.AddListener([gcr, startPanel] {
        PlaySound("tap");
        // The panel closes before the service starts, and the two refs are tested apart, so a
        // panel that is gone does not keep the station from opening.
        if (startPanel) startPanel->SetActive(false);
        if (gcr) gcr->StartGasStationService();
    });
    c.gc->startGasPanel = panel;
    panel->SetActive(false);
}

void LevelUpPanel(rs::Transform* root, StationControllers& c) {
    const Icons& ic = UiIcons();
    rs::GameObject* panel = rs::NewUiObject("LevelUpPanel", root);
    panel->GetComponent<rs::RectTransform>()->Stretch();
    panel->AddComponent<rs::Image>()->color = Color(0, 0, 0, 0.35f);
    rs::Image* card =
        UiImage("LevelCard", panel->transform(), {0.5f, 0.5f}, {0, 0}, {620, 620}, Color::White(), ic.starLarge);
    UiLabel("LevelUpTitle", {card->transform(), {0.5f, 0}, {0, -40}, {700, 90}}, "LEVEL UP!", style::Display);
    rs::Text* number = UiLabel("LevelUpUIText", {card->transform(), {0.5f, 0.5f}, {0, -20}, {300, 200}}, "1",
                               style::Display.Size(150).In(Color::Hex(0x8a4b00)));
    // Both components sit on the panel, so they are inactive while it is hidden. The number label
    // is a child of the star and follows it when the star's rect is moved or scaled.
    auto* lu = panel->AddComponent<LevelUp>();
    lu->levelUpUIText = number;
    auto* anim = panel->AddComponent<LevelUpAnimation>();
    anim->levelUp = lu;
    anim->card = card->gameObject()->GetComponent<rs::RectTransform>();
    c.gc->levelUpPanel = panel;
    // The money after the level's reward, with a coin to say what the number is.
    UiImage("Coin", panel->transform(), {0.5f, 0}, {-150, 80}, {60, 60}, Color::White(), ic.coin)->raycastTarget =
        false;
    // This label is centred at 80 and 380 wide, so it runs from -110 to 270; the coin, centred at
    // -150 and 60 wide, ends at -120, which leaves 10 units between them.
    c.gc->dollerText3 =
        UiLabel("DollarText3", {panel->transform(), {0.5f, 0}, {80, 80}, {380, 60}}, "0", style::Line.Size(44));
    panel->SetActive(false);
}

// Two tags that fly to the counters at the top left.
void FloatingRewardPanel(rs::Transform* root, StationControllers& c) {
    const Icons& ic = UiIcons();
    // A point of no size, 260 below the top left corner, from which the tags are placed: the
    // dollar tag at {480, -260} is centred 520 below the top.
    rs::GameObject* panel = UiRect("FloatingRewardPanel", root, {0, 1}, {0, -260}, {0, 0}, {0.5f, 0.5f});
    // Makes one tag and gives back two things: its rect is returned, and its amount label is
    // written through `label` into the UI manager's field.
    auto tag = [&](const char* name, Vec2 at, const rs::SpritePtr& icon, Color bg, rs::Ref<rs::Text>& label) {
        rs::Image* img = UiImage(name, panel->transform(), {0.5f, 0.5f}, at, {300, 96}, bg, ic.pill);
        img->raycastTarget = false;
        UiImage("Icon", img->transform(), {0, 0.5f}, {10, 0}, {76, 76}, Color::White(), icon)->raycastTarget = false;
        label = UiLabel("Amount", {img->transform(), {0, 0.5f}, {100, 0}, {190, 80}}, "0", style::Line.Size(50));
        return img->gameObject()->GetComponent<rs::RectTransform>();
    };
    // They start left of the level-up star (620 wide at the centre) and fly up-left from there,
    // so they never cover its number.
    c.ui->dollerRewardRect =
        tag("DollarReward", {480, -260}, ic.coin, Color(0.1f, 0.45f, 0.2f, 0.92f), c.ui->dollerRewardText);
    // This tag sits 112 below the first and is 96 tall, leaving a gap of 16. Both end 630 from the
    // left edge, and the star begins 310 left of the middle, so they start clear of it on a canvas
    // at least 1880 wide.
    c.ui->xpRewardRect = tag("XpReward", {480, -372}, ic.star, Color(0.1f, 0.3f, 0.55f, 0.92f), c.ui->xpRewardText);
    c.ui->floatingRewardPanel = panel;
    panel->SetActive(false);
}

}  // namespace

// c.gc and c.ui must be set before this call, since the builders store their panels in them. Later
// panels draw over earlier ones on the shared canvas, so the reward tags, made last, show above
// the level-up shade.
void BuildPanels(StationControllers& c) {
    rs::Canvas* canvas = rs::NewCanvas("PanelCanvas", 10);
    rs::Transform* root = canvas->transform();
    SaveNoticePanel();
    NotEnoughGasPanel(root, c);
    StartGasPanel(root, c);
    LevelUpPanel(root, c);
    FloatingRewardPanel(root, c);
}

}  // namespace content
