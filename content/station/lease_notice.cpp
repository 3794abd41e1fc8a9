/*
 * Builds the dialogs for signing the loan, naming the station and choosing picture quality, plus
 * the name text on the shop sign. BuildLeaseNotice runs the builders in turn: the dialogs share
 * one canvas, while the sign gets its own in the world. Each builder stores in UIManagerGas the
 * objects it will need later, and the buttons call back into that same manager. Station naming
 * therefore meets there: the input field and the sign's text are both reached through its fields.
 */
#include "content/station/lease_notice.h"

#include <string>

#include "content/build.h"
#include "content/icons.h"
#include "content/interface_icons.h"
#include "content/panel_kit.h"
#include "content/station/layout.h"
#include "content/ui_build.h"
#include "core/game_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"
#include "station_ui/panel_readouts.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
namespace {
using namespace panels;
using rs::Color;
using rs::TextAnchor;
using rs::Vec2;

void MortgageNotice(UIManagerGas* ui, rs::Transform* canvas) {
    auto [panel, card] = MakeDialog("MortgageNoticePanel", canvas, {1180, 900}, {}, Color::Hex(0xfbf3dc));
    // The button callbacks outlive this function, so they hold a Ref instead of the raw pointer.
    rs::Ref<UIManagerGas> u(ui);
    // The page with the agree button; the card itself is the paper behind it.
    rs::GameObject* page = UiFill("MortgageNoticePage", card->transform());
    Title(page, "MORTGAGE NOTICE", -50, 1000, kInk);
    UiImage("Rule", page->transform(), {0.5f, 1}, {0, -130}, {980, 4}, Color(0.11f, 0.15f, 0.19f, 0.5f))
        ->raycastTarget = false;
    // The loan and instalment sums are literal text here, so a change to the amounts charged has
    // to be repeated in this wording.
    Message(page,
            "Valley Savings Bank lends you $100000 to take over this roadside station.\n\n"
            "You pay the loan back in instalments of $2000. When an instalment is due, a bell rings and the "
            "loan panel opens; pay it from the money your station earns.\n\n"
            "The station comes as it is: the gate is shut and the shop needs cleaning.",
            {-170, {1000, 460}}, style::Words.Size(36));
    rs::Button* agree = UiButton("AgreeMortgageButton", {page->transform(), {0.5f, 0}, {0, 50}, {520, 130}},
                                 "SIGN AND AGREE", button::Green.Caption(44));
    Bound(agree, TapThenCalls(u, &UIManagerGas::AgreeMorgage));
    // The mark sits at nearly the same bottom-centre spot as the agree button, so showing both at
    // once would draw one over the other.
    rs::Text* signedMark =
        UiLabel("SignedMark", {page->transform(), {0.5f, 0}, {0, 70}, {700, 90}}, "Signed", style::Title.In(kBlue));
    signedMark->fontStyle = rs::FontStyle::Bold;
    // The close button hangs on the card, not on the page, so it stays when the page alone is
    // hidden. The init-capture copies a Ref to the panel, which the callback tests before use.
    CloseButton("MortgageNoticeCloseButton", card, [p = rs::Ref<rs::GameObject>(panel)] {
        if (p) p->SetActive(false);
    });
    // Placed on the panel so that deactivating the page does not deactivate this component with
    // it.
    auto* signedNotice = panel->AddComponent<SignedNotice>();
    signedNotice->page = page;
    signedNotice->agree = agree->gameObject();
    signedNotice->signedMark = signedMark->gameObject();
    ui->morgageNoticePanel = panel;
    ui->morgageNoticePanelChild = page;
}

void Naming(UIManagerGas* ui, rs::Transform* canvas) {
    const InterfaceIcons& ii = StationInterfaceIcons();
    auto [panel, card] = MakeDialog("StationStickerPanel", canvas, {1240, 880});
    rs::Ref<UIManagerGas> u(ui);
    Title(card, "Name your station", -50, 1100);
    // The name field.
    rs::Image* fieldBox = UiImage("StationNameField", card->transform(), {0.5f, 1}, {0, -170}, {1000, 120},
                                  Color::White(), UiIcons().panel);
    auto* field = fieldBox->gameObject()->AddComponent<rs::InputField>();
    field->targetGraphic = fieldBox;
    rs::Text* typed = UiLabel("Text", {fieldBox->transform(), {0.5f, 0.5f}, {0, 0}, {940, 100}}, "",
                              style::Strong.Size(48).Aligned(TextAnchor::MiddleLeft));
    // Overflow keeps a long name on one line instead of wrapping it out of the box; the mask added
    // to the box below cuts off whatever runs past its edges.
    typed->horizontalOverflow = rs::HorizontalWrapMode::Overflow;
    rs::Text* hint = UiLabel("Placeholder", {fieldBox->transform(), {0.5f, 0.5f}, {0, 0}, {940, 100}},
                             "Press here and type a name", style::Note.Size(44).In(Color(0.11f, 0.15f, 0.19f, 0.45f)));
    fieldBox->gameObject()->AddComponent<rs::RectMask2D>();
    fieldBox->gameObject()->AddComponent<FieldTail>()->text = typed;
    field->textComponent = typed;
    field->placeholder = hint;
    field->characterLimit = 0;  // any name, any length; the sign shrinks and clips it
    ui->display = field;

    // The logos.
    UiLabel("LogoCaption", {card->transform(), {0.5f, 1}, {0, -330}, {1000, 60}}, "Pick a logo", style::Strong);
    for (int i = 0; i < 4; ++i) {
        // Centres fall at -405, -135, 135 and 405, which leaves 50 units between buttons 220 wide.
        // Another logo needs a new start value, minus half of (count - 1) * 270, to keep the row
        // centred, and an entry in the logos table.
        float x = -405.0f + static_cast<float>(i) * 270.0f;
        rs::Button* logo =
            UiButton("LogoButton" + std::to_string(i), {card->transform(), {0.5f, 1}, {x, -410}, {220, 220}}, "",
                     {Color(0.93f, 0.9f, 0.82f, 1)});
        UiImage("Logo", logo->transform(), {0.5f, 0.5f}, {0, 0}, {180, 180}, Color::White(), ii.logos[i])
            ->raycastTarget = false;
        rs::Image* tick = UiImage("LogoTick" + std::to_string(i), logo->transform(), {1, 1}, {10, 10}, {80, 80}, kGreen,
                                  UiIcons().circle);
        tick->raycastTarget = false;
        UiImage("Mark", tick->transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}, Color::White(), ii.tick)->raycastTarget =
            false;
        tick->gameObject()->SetActive(false);
        // Ticks are appended in loop order, so on a list that starts empty, entry i belongs to the
        // logo whose button passes i to OnClickLogos. Keep the two in step.
        ui->allLogoTicks.emplace_back(tick->gameObject());
        // The index is captured by value because the loop variable is gone by the time the button
        // is pressed.
        Bound(logo, [u, i] {
            if (u) u->OnClickLogos(i);
        });
    }
    rs::Button* done = UiButton("NamingDoneButton", {card->transform(), {0.5f, 0}, {0, 50}, {560, 130}},
                                "OPEN MY STATION", button::Green.Caption(44));
    Bound(done, TapThenCalls(u, &UIManagerGas::DoneNaming));
    ui->stationStickerPanel = panel;
}

void Quality(UIManagerGas* ui, rs::Transform* canvas) {
    auto [panel, card] = MakeDialog("QualityPanel", canvas, {1300, 760});
    rs::Ref<UIManagerGas> u(ui);
    Title(card, "Picture quality", -50, 1200);
    Message(card, "Choose how finely the station is drawn. A faster picture suits older devices.", {-140, {1100, 100}},
            style::Words.Size(36));
    // The position in these arrays is the number handed to SetQuality: FAST is 0, BALANCED 1, FINE
    // 2. Reordering the captions without the notes and the levels behind them would mislabel the
    // choices.
    const char* captions[3] = {"FAST", "BALANCED", "FINE"};
    const char* notes[3] = {"no shadows", "soft shadows", "sharpest"};
    for (int i = 0; i < 3; ++i) {
        float x = -400.0f + static_cast<float>(i) * 400.0f;
        rs::Button* b = UiButton("QualityButton" + std::to_string(i),
                                 {card->transform(), {0.5f, 0.5f}, {x, -20}, {340, 200}}, "", button::Blue);
        UiLabel("Caption", {b->transform(), {0.5f, 0.5f}, {0, 26}, {320, 70}}, captions[i], style::Heading);
        UiLabel("Note", {b->transform(), {0.5f, 0.5f}, {0, -40}, {320, 50}}, notes[i],
                style::Body.Size(32).In(Color(1, 1, 1, 0.8f)));
        Bound(b, [u, i] {
            if (u) u->SetQuality(i);
        });
        ui->qualityButtons.emplace_back(b->gameObject());
    }
    rs::Button* done = UiButton("QualityDoneButton", {card->transform(), {0.5f, 0}, {0, 50}, {420, 120}}, "DONE",
                                button::Green.Caption(48));
    Hides(done, panel);
    // DONE starts hidden and is handed to the manager, through which it can be shown later.
    done->gameObject()->SetActive(false);
    ui->qualityButtonDone = done->gameObject();
    ui->qualityPanel = panel;
}

// The station's name across the shop sign, on a canvas in the world: any name is shrunk to fit
// and what still does not fit is cut off inside the sign.
void Sign(UIManagerGas* ui) {
    namespace L = layout;
    // With no parent, these are world coordinates, chosen to match the ShopSign board built with
    // the house. The board's front face is at kHouseMinZ - 0.425, so -0.44 puts the text 0.015 m
    // before it; moving the board means moving this too.
    rs::GameObject* holder = Node("StationNameSign", nullptr, {2.0f, L::kWallHeight + 0.75f, L::kHouseMinZ - 0.44f});
    rs::GameObject* canvasObj = rs::NewUiObject("StationNameDisplay", holder->transform());
    auto* canvas = canvasObj->AddComponent<rs::Canvas>();
    canvas->renderMode = rs::RenderMode::WorldSpace;
    canvasObj->GetComponent<rs::RectTransform>()->sizeDelta = {560, 70};
    // One canvas unit becomes a centimetre, so 560 by 70 units cover 5.6 by 0.7 m, inside the 6.0
    // by 0.9 m board. The text's lower edge lies 0.4 m above the wall top, just clear of the
    // stripe, which ends at 0.39 m.
    canvasObj->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    rs::Text* name = UiLabel("GasStationNameText", {canvasObj->transform(), {0.5f, 0.5f}, {0, 0}, {560, 70}},
                             "ROADSIDE", style::Display.Size(70));
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 18;
    name->resizeTextMaxSize = 70;
    name->keepEveryCharacter = false;  // a name longer than the board is clipped at a size still read from the road
    ui->gasStationNameText = name;
}

}  // namespace

// The manager must not be null, as the builders write to it unchecked. Call this once per manager:
// a second call would append further ticks and quality buttons to its lists and shift the new ones
// away from their indices.
void BuildLeaseNotice(GameController*, UIManagerGas* ui) {
    rs::Canvas* canvas = PanelCanvas("IdentityCanvas", 14);
    MortgageNotice(ui, canvas->transform());
    Naming(ui, canvas->transform());
    Quality(ui, canvas->transform());
    Sign(ui);
}

}  // namespace content
