/*
 * Builds the settings dialog, the loan panel with its reminder timer and the car wash dialogs, and
 * wires their controls to the game. BuildSettingsAndLoan is the entry: it makes the dialog canvas,
 * picks the parent for the HUD buttons and the loan panel, then runs the three builders. Finished
 * panels are stored in fields of the game controller and the UI manager, so those can reach them
 * later. The sliders and the on/off pills write PlayerSettings through Saving, while the sound
 * switch reports to the UI manager. Handlers outlive the build, so the lambdas that touch objects
 * hold rs::Ref handles and test them first.
 */
#include "content/station/settings.h"

#include <functional>
#include <string>
#include <vector>

#include "content/build.h"
#include "content/icons.h"
#include "content/interface_icons.h"
#include "content/panel_kit.h"
#include "content/ui_build.h"
#include "core/game_controller.h"
#include "core/loan_timer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "scenes/player_settings.h"
#include "scenes/sound_manager.h"
#include "station_ui/panel_readouts.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
namespace {
using namespace panels;
using rs::Color;
using rs::TextAnchor;
using rs::Vec2;

// Seconds of play between two loan reminders.
constexpr float kLoanReminderSeconds = 900.0f;
// Where the settings panel's links lead.
constexpr const char* kPrivacyAddress = "https://roadside-station.example.org/privacy";
constexpr const char* kMoreGamesAddress = "https://roadside-station.example.org/games";

// Anchored to the HUD's top right corner, so `at` is negative on both axes to move inward. The
// icon ignores raycasts, which leaves the press to the button under it.
rs::Button* HudButton(const std::string& name, rs::Transform* hud, Vec2 at, const rs::SpritePtr& icon) {
    rs::Button* b = UiButton(name, {hud, {1, 1}, at, {104, 104}}, "", {kHud});
    UiImage("Icon", b->transform(), {0.5f, 0.5f}, {0, 0}, {64, 64}, Color::White(), icon)->raycastTarget = false;
    return b;
}

// One row of the settings: a caption on the left, a slider and its value on the right.
rs::Slider* SettingSlider(const std::string& name, rs::Transform* page, float y, const std::string& caption, int value,
                          int lo, int hi, int step, std::function<void(int)> changed) {
    UiLabel(name + "Label", {page, {0.5f, 1}, {-260, y}, {360, 68}}, caption,
            style::Strong.Size(34).Aligned(TextAnchor::MiddleLeft));
    // Made with empty text because show() below writes the number. Across the page the touch area
    // runs from -100 to 320 and this label from 350 to 470, so a drag along the bar stays clear of
    // the number.
    rs::Text* shown = UiLabel(name + "Value", {page, {0.5f, 1}, {410, y}, {120, 68}}, "",
                              style::Body.Size(32).Aligned(TextAnchor::MiddleRight));
    // The whole row's height takes the finger; the bar inside it is thin.
    rs::Image* hit = UiImage(name, page, {0.5f, 1}, {110, y}, {420, 68}, Color(1, 1, 1, 0.001f));
    // The slider sits on the nearly transparent touch image, not on the visible bar, so that
    // image's 420 x 68 area is what receives the drag.
    auto* slider = hit->gameObject()->AddComponent<rs::Slider>();
    slider->targetGraphic = hit;
    slider->minValue = lo;
    slider->maxValue = hi;
    slider->step = step;
    // The bar is 400 wide in a 420 wide touch area, which leaves 10 units at either end where a
    // finger still lands on the slider.
    slider->fill = UiBar(name + "Bar", hit->transform(), {0.5f, 0.5f}, {0, 0}, {400, 22}, kBlue);
    rs::Image* knob = UiImage(name + "Handle", hit->transform(), {0, 0.5f}, {0, 0}, {52, 52}, Color::White(), UiIcons().circle);
    // The knob and its dot must not take raycasts: they lie over the touch image and would
    // otherwise catch the press meant for it.
    knob->raycastTarget = false;
    // A child of the knob, so it travels along when the slider moves its handle.
    UiImage(name + "HandleDot", knob->transform(), {0.5f, 0.5f}, {0, 0}, {28, 28}, kBlue, UiIcons().circle)
        ->raycastTarget = false;
    slider->handle = knob->rectTransform();
    // The listener keeps this handle by value and may run after the label is gone; show() then
    // skips the text.
    rs::Ref<rs::Text> label(shown);
    auto show = [label](int v) {
        if (label) label->SetText(std::to_string(v) + "%");
    };
    // The starting value is set silently and drawn by hand, before the listener exists. Building
    // the panel therefore never calls `changed`, which would write the settings back to storage.
    slider->SetValueWithoutNotify(value);
    show(value);
    slider->onValueChanged.AddListener([show, changed](int v) {
        show(v);
        changed(v);
    });
    return slider;
}

// A switch drawn as a pill whose words say its state.
rs::Toggle* SettingSwitch(const std::string& name, rs::Transform* page, float y, rs::Vec2 size, const std::string& on,
                          const std::string& off, bool value, std::function<void(bool)> changed) {
    rs::Image* track = UiImage(name, page, {0.5f, 1}, {0, y}, size, kBlue, UiIcons().pill);
    auto* toggle = track->gameObject()->AddComponent<rs::Toggle>();
    toggle->targetGraphic = track;
    // The caption is inset by 20 units on the left and right and 10 above and below: a 600 x 90
    // pill gets a 560 x 70 caption.
    rs::Text* caption = UiLabel("Caption", {track->transform(), {0.5f, 0.5f}, {0, 0}, {size.x - 40, size.y - 20}}, "",
                                style::Strong.In(Color::White()));
    rs::Ref<rs::Text> cap(caption);
    rs::Ref<rs::Image> trackRef(track);
    // Words and colour are set together here, for the first drawing and for later changes alike,
    // so the two cannot disagree. Both strings are copied into the lambda because it outlives the
    // caller's arguments.
    auto show = [cap, trackRef, on, off](bool v) {
        if (cap) cap->SetText(v ? on : off);
        if (trackRef) trackRef->color = v ? kBlue : Color::Hex(0x7a828a);
    };
    // Set without notifying and then drawn directly, so that opening the game plays no tap and
    // saves nothing.
    toggle->SetIsOnWithoutNotify(value);
    show(value);
    toggle->onValueChanged.AddListener([show, changed](bool v) {
        PlaySound("tap");
        show(v);
        changed(v);
    });
    return toggle;
}

// Each change of a setting is saved at once and applied.
template <class Change>
std::function<void(int)> Saving(Change change) {
    // Loads the stored settings afresh on every change and alters one field, so a control never
    // writes back old values of the others: moving VOLUME after MOUSE keeps the new mouse speed.
    // Switches use this too; their bool arrives as 0 or 1, which is why their changes test v != 0.
    return [change](int v) {
        PlayerSettings s = PlayerSettings::Load();
        change(s, v);
        s.Save();
    };
}

// `ui` must not be null: the handlers check their handle, but the panel is stored through the bare
// pointer near the end.
void Settings(UIManagerGas* ui, rs::Transform* canvas, rs::Transform* hud) {
    rs::Ref<UIManagerGas> u(ui);
    auto [panel, card] = MakeDialog("SettingsPanel", canvas, {1000, 760}, "Settings");
    UiLabel("PausedNote", {card->transform(), {0.5f, 1}, {0, -125}, {900, 50}}, "The game is paused.",
            style::Body.In(Color(0.11f, 0.15f, 0.19f, 0.6f)));
    // A snapshot that only gives the controls their starting positions; later changes go through
    // Saving, which loads again.
    const PlayerSettings now = PlayerSettings::Load();

    // Four pages behind four tabs, all inside the one card.
    const char* tabNames[] = {"GENERAL", "LOOK", "SCREEN", "CONTROLS"};
    // The three name arrays run in parallel: index i is one tab, its id and its page. A fifth tab
    // needs an entry in each, the loop limits of 4 raised and the tab spacing narrowed.
    const char* tabIds[] = {"SettingsTabGeneral", "SettingsTabLook", "SettingsTabScreen", "SettingsTabControls"};
    const char* pageNames[] = {"SettingsGeneralPage", "SettingsLookPage", "SettingsScreenPage", "SettingsControlsPage"};
    std::vector<rs::Ref<rs::GameObject>> pages;
    std::vector<rs::Ref<rs::Image>> tabs;
    for (int i = 0; i < 4; ++i) {
        rs::GameObject* page = UiFill(pageNames[i], card->transform());
        pages.emplace_back(page);
        // Page 0 starts visible, and the tab loop below paints tab 0 blue to match; the two
        // conditions must change together.
        page->SetActive(i == 0);
    }
    std::vector<rs::Button*> tabButtons;
    for (int i = 0; i < 4; ++i) {
        // Tab centres fall at -345, -115, 115 and 345. With a pitch of 230 and a width of 215
        // there are 15 units between tabs, and the row spans -452.5 to 452.5, inside the dialog's
        // 1000.
        rs::Button* tab = UiButton(
            tabIds[i], {card->transform(), {0.5f, 1}, {-345.0f + 230.0f * static_cast<float>(i), -195}, {215, 76}},
            tabNames[i], {i == 0 ? kBlue : kInk, 30});
        tabs.emplace_back(tab->GetComponent<rs::Image>());
        tabButtons.push_back(tab);
    }
    // Bound once every tab is made: each shows its page and marks itself among all four.
    for (int i = 0; i < 4; ++i) {
        // Both vectors are copied into each handler, so they must be complete by now. Bound inside
        // the loop above, the first tab would know only itself and could never unmark the others.
        Bound(tabButtons[static_cast<size_t>(i)], [pages, tabs, i] {
            PlaySound("tap");
            // One index serves both vectors, so they must have the same length. Pressing the tab
            // already open changes nothing on screen.
            for (size_t k = 0; k < pages.size(); ++k) {
                if (pages[k]) pages[k]->SetActive(static_cast<int>(k) == i);
                if (tabs[k]) tabs[k]->color = static_cast<int>(k) == i ? kBlue : kInk;
            }
        });
    }

    // General: the sound switch (mute) and the volume, the links.
    rs::Transform* general = pages[0]->transform();
    // Built by hand instead of with SettingSwitch because its state goes to OnClickSoundOnOff and
    // not through Saving. Caption and colour start as ON.
    rs::Image* track = UiImage("SoundToggle", general, {0.5f, 1}, {0, -290}, {600, 90}, kBlue, UiIcons().pill);
    auto* toggle = track->gameObject()->AddComponent<rs::Toggle>();
    toggle->targetGraphic = track;
    rs::Text* caption =
        UiLabel("Caption", {track->transform(), {0.5f, 0.5f}, {0, 0}, {560, 74}}, "SOUND: ON", style::Heading.Size(42));
    rs::Ref<rs::Text> cap(caption);
    rs::Ref<rs::Image> trackRef(track);
    toggle->onValueChanged.AddListener([u, cap, trackRef](bool on) {
        if (u) u->OnClickSoundOnOff(on);
        if (cap) cap->SetText(on ? "SOUND: ON" : "SOUND: OFF");
        if (trackRef) trackRef->color = on ? kBlue : Color::Hex(0x7a828a);
    });
    // Volume is a whole percentage from 0 to 100 in steps of 5; the slider's label adds the %
    // sign.
    SettingSlider("VolumeSlider", general, -395, "VOLUME", now.volume, 0, 100, 5,
                  Saving([](PlayerSettings& s, int v) { s.volume = v; }));
    Bound(UiButton("PrivacyLinkButton", {general, {0.5f, 1}, {-230, -490}, {420, 84}}, "PRIVACY",
                   button::Amber.Caption(38)),
          [u] {
              if (u) u->OpenLink(kPrivacyAddress);
          });
    Bound(UiButton("MoreGamesLinkButton", {general, {0.5f, 1}, {230, -490}, {420, 84}}, "MORE GAMES",
                   button::Amber.Caption(38)),
          [u] {
              if (u) u->OpenLink(kMoreGamesAddress);
          });

    // Look: how far each device turns the view, and which way is up.
    rs::Transform* look = pages[1]->transform();
    // The three rows are 72 apart and 68 high, so their touch areas stay 4 units apart and a
    // finger moves one slider at a time. All three share the limits from PlayerSettings.
    SettingSlider("MouseLookSlider", look, -283, "MOUSE", now.lookSpeedMouse, PlayerSettings::kMinLookSpeed,
                  PlayerSettings::kMaxLookSpeed, 5, Saving([](PlayerSettings& s, int v) { s.lookSpeedMouse = v; }));
    SettingSlider("TouchLookSlider", look, -355, "TOUCH", now.lookSpeedTouch, PlayerSettings::kMinLookSpeed,
                  PlayerSettings::kMaxLookSpeed, 5, Saving([](PlayerSettings& s, int v) { s.lookSpeedTouch = v; }));
    SettingSlider("PadLookSlider", look, -427, "GAMEPAD", now.lookSpeedPad, PlayerSettings::kMinLookSpeed,
                  PlayerSettings::kMaxLookSpeed, 5, Saving([](PlayerSettings& s, int v) { s.lookSpeedPad = v; }));
    SettingSwitch("InvertLookToggle", look, -505, {600, 70}, "INVERT LOOK: ON", "INVERT LOOK: OFF", now.invertLook,
                  Saving([](PlayerSettings& s, int v) { s.invertLook = v != 0; }));

    // Screen: fullscreen, and the game's own keyboard.
    rs::Transform* screen = pages[2]->transform();
    SettingSwitch("FullscreenToggle", screen, -290, {600, 90}, "FULLSCREEN: ON", "FULLSCREEN: OFF", now.fullscreen,
                  Saving([](PlayerSettings& s, int v) { s.fullscreen = v != 0; }));
    SettingSwitch("KeyboardToggle", screen, -395, {600, 90}, "KEYBOARD: ALWAYS", "KEYBOARD: AUTO", now.keyboardAlways,
                  Saving([](PlayerSettings& s, int v) { s.keyboardAlways = v != 0; }));
    Message(pages[2].get(), "F11 switches fullscreen too. AUTO shows the on-screen keyboard until a key is typed.",
            {-495, {880, 80}}, style::Words.Size(30));

    // Controls: the keys and the pad's layout.
    rs::Transform* controls = pages[3]->transform();
    UiLabel("KeysTitle", {controls, {0.5f, 1}, {-235, -283}, {430, 44}}, "KEYBOARD AND MOUSE",
            style::Line.Size(30).In(kBlue));
    // Plain text, not read from the input bindings: when a key changes, this list has to be edited
    // too. The same holds for the gamepad list.
    UiLabel("KeysList", {controls, {0.5f, 1}, {-235, -332}, {430, 240}},
            "W A S D  walk\nRight button  look\nF  use\nE  hold fill / SPRAY\nSpace  jump\nF11  fullscreen",
            style::Body.Size(30).Aligned(TextAnchor::UpperLeft));
    UiLabel("PadTitle", {controls, {0.5f, 1}, {235, -283}, {430, 44}}, "GAMEPAD", style::Line.Size(30).In(kBlue));
    UiLabel("PadList", {controls, {0.5f, 1}, {235, -332}, {430, 240}},
            "Left stick  walk\nRight stick  look\nA  use, press\nTrigger  hold fill / SPRAY\nD-pad  move the ring\n"
            "B  close   Start  settings",
            style::Body.Size(30).Aligned(TextAnchor::UpperLeft));

    // Sits on the card, not on a page, so it stays in place whichever tab is open. Closing goes
    // through the UI manager, as opening does, instead of just hiding the panel.
    Bound(UiButton("SettingsCloseButton", {card->transform(), {0.5f, 0}, {0, 50}, {460, 120}}, "BACK TO PLAY",
                   button::Green.Caption(44)),
          TapThenCalls(u, &UIManagerGas::CloseSettings));
    ui->settingsPanel = panel;
    Bound(HudButton("SettingsButton", hud, {-30, -130}, StationInterfaceIcons().gear),
          TapThenCalls(u, &UIManagerGas::OpenSettings));
}

// Not a modal panel: when the bell opens it with its close button disabled, the player can still
// walk, serve and earn until the instalment can be paid. It is part of the main interface, so
// it never stands in the way of earning: every other panel opens over it, and it gives way with
// the main interface to the fuelling panel and to the till's counter.
void Loan(GameController* gc, rs::Transform* hud) {
    rs::Ref<GameController> g(gc);
    // Parented to the HUD, so it disappears whenever the HUD does. Anchor and pivot are both at
    // the top centre: the panel starts 160 units below the top edge and reaches down to 860.
    rs::GameObject* panel = UiRect("LoanPanel", hud, {0.5f, 1}, {0, -160}, {1100, 700}, {0.5f, 1});
    rs::GameObject* card = UiFill("Card", panel->transform());
    card->AddComponent<rs::Image>()->color = kCard;
    card->GetComponent<rs::Image>()->sprite = UiIcons().panel;
    // Sliced drawing keeps the sprite's corners at their own size while the card stretches to 1100
    // x 700.
    card->GetComponent<rs::Image>()->type = rs::ImageType::Sliced;
    panel->SetActive(false);
    UiImage("Bank", card->transform(), {0.5f, 1}, {0, -40}, {110, 110}, kInk, StationInterfaceIcons().bank);
    Title(card, "Station loan", -170, 1000);
    // The sums are literal text here and on the pay button, so they must be kept in step with what
    // PayLoan takes. At $2000 each, $100000 makes 50 instalments.
    Message(card, "An instalment of $2000 is paid toward the $100000 you borrowed for the station.",
            {-250, {960, 100}});
    // The bar and the empty text below it are handed to the controller, since nothing here fills
    // in the repaid amount.
    gc->loanPaidFiller = UiBar("LoanPaidFiller", card->transform(), {0.5f, 1}, {0, -380}, {900, 56}, kGreen);
    gc->loanPaidText =
        UiLabel("LoanPaidText", {card->transform(), {0.5f, 1}, {0, -450}, {900, 56}}, "", style::Strong.Size(36));
    // The two 500 wide buttons are centred at -270 and 270, leaving 40 units between them and 30
    // to each edge of the card.
    Bound(UiButton("PayLoanButton", {card->transform(), {0.5f, 0}, {-270, 50}, {500, 130}}, "PAY $2000",
                   button::Green.Caption(50)),
          TapThenCalls(g, &GameController::PayLoan));
    WhileAdReady(Bound(UiButton("LoanAdButton", {card->transform(), {0.5f, 0}, {270, 50}, {500, 130}}, "WATCH AN AD",
                                button::Blue.Caption(46)),
                       TapThenCalls(g, &GameController::OncLickAdsLoan)));
    // Hides the panel directly, with no call to the controller. The button is kept because the
    // timer needs it as well.
    rs::Button* close = CloseButton("LoanCloseButton", card, [p = rs::Ref<rs::GameObject>(panel)] {
        if (p) p->SetActive(false);
    });
    gc->loanPayemntPanel = panel;

    // The timer has an object of its own, outside the panel: the panel starts inactive and is
    // hidden again on closing, and a component on it would be switched off along with it.
    rs::GameObject* timerObj = rs::NewGameObject("LoanTimer");
    auto* timer = timerObj->AddComponent<LoanTimer>();
    // 900 seconds is 15 minutes between reminders.
    timer->waitTime = kLoanReminderSeconds;
    timer->loanPanel = panel;
    timer->loanPanelClose = close;

    // 120 units left of the settings button; both are 104 wide, so 16 units separate them.
    Bound(HudButton("LoanButton", hud, {-150, -130}, StationInterfaceIcons().bank),
          TapThenCalls(g, &GameController::EnableLoanPaymentPanel));
}

// Each dialog has its own block, so the names `panel` and `card` can be used again. The blocks
// only build and store the dialogs in `ui`; none of them opens one.
void CarWashPanels(GameController* gc, UIManagerGas* ui, rs::Transform* canvas) {
    rs::Ref<GameController> g(gc);
    {
        // What it costs and what comes with it, so that the money the first visit brings is no
        // surprise: the purchase takes $10 (the offer comes from $300 on), the visit adds $1500.
        auto [panel, card] = MakeDialog("CarWashPurchasePanel", canvas, {1000, 600}, "Open a car wash");
        Message(card,
                "Building it costs $10. Every car you wash there pays $150, and your first visit brings $1500 "
                "for the wash tools.",
                {-140, {900, 190}});
        YesNo({panel, card}, {"BuyCarWashButton", kGreen, "BUILD IT"}, Calls(g, &GameController::UnlockCarWash),
              {"CarWashLaterButton", kInk, "LATER"});
        ui->carWashPurchasePanel = panel;
    }
    {
        auto [panel, card] = MakeDialog("CarWashPurchasePanelNoLevel", canvas, {1000, 480}, "Car wash");
        // The level is literal text and has to follow the rule that decides between this dialog
        // and the purchase offer.
        Message(card, "Reach level 3 to build a car wash here.", {-150, {880, 90}});
        Hides(UiButton("CarWashNoLevelOkButton", {card->transform(), {0.5f, 0}, {0, 50}, {320, 110}}, "OK",
                       button::Amber.Caption(46)),
              panel);
        ui->carWashPurchasePanelNoLevel = panel;
    }
    {
        auto [panel, card] = MakeDialog("WashStartCleaningPanel", canvas, {1000, 640}, "Wash this car?");
        // Made without a sprite and stored in the UI manager, so the picture of the car must be
        // set before the dialog is shown.
        ui->washStartImage =
            UiImage("WashStartImage", card->transform(), {0.5f, 0.5f}, {0, 20}, {420, 260}, Color::White());
        // Only forwards the press to the UI manager; the panel is not hidden here, unlike with the
        // close button below.
        Bound(UiButton("WashStartButton", {card->transform(), {0.5f, 0}, {0, 50}, {420, 120}}, "START WASH",
                       button::Green.Caption(46)),
              [u = rs::Ref<UIManagerGas>(ui)] {
                  if (u) u->OnClickStartWash();
              });
        CloseButton("WashStartCloseButton", card, [p = rs::Ref<rs::GameObject>(panel)] {
            if (p) p->SetActive(false);
        });
        ui->washStartCleaningPanel = panel;
    }
    // Without a car wash marker no volume is made. The box is 2 high and centred 1 above the
    // marker, so it reaches from the marker's own height to 2 units over it.
    if (gc->carWashMission)
        Volume("CarWashMissionVolume", "carwashmission", gc->carWashMission->transform(), {0, 1, 0},
               {2.4f, 2.0f, 2.4f});
}

}  // namespace

// Both pointers must be valid, since they are used directly while building.
void BuildSettingsAndLoan(GameController* gc, UIManagerGas* ui) {
    rs::Canvas* canvas = PanelCanvas("SettingsCanvas", 13);
    // Without a main gameplay canvas, the HUD buttons and the loan panel go on the dialog canvas,
    // so they still exist but no longer hide with the main interface.
    rs::Transform* hud = gc->mainGameplayCanvas ? gc->mainGameplayCanvas->transform() : canvas->transform();
    Settings(ui, canvas->transform(), hud);
    Loan(gc, hud);
    CarWashPanels(gc, ui, canvas->transform());
}

}  // namespace content
