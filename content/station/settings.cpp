#include "content/station/settings.h"

#include <string>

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
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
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

rs::Button* HudButton(const std::string& name, rs::Transform* hud, Vec2 at, const rs::SpritePtr& icon) {
    rs::Button* b = UiButton(name, hud, {1, 1}, at, {104, 104}, Color(0.07f, 0.09f, 0.12f, 0.72f), "");
    UiImage("Icon", b->transform(), {0.5f, 0.5f}, {0, 0}, {64, 64}, Color::White(), icon)->raycastTarget = false;
    return b;
}

void Settings(UIManagerGas* ui, rs::Transform* canvas, rs::Transform* hud) {
    rs::Ref<UIManagerGas> u(ui);
    auto [panel, card] = MakeDialog("SettingsPanel", canvas, {1000, 760}, "Settings");
    UiLabel("PausedNote", {card->transform(), {0.5f, 1}, {0, -125}, {900, 50}}, "The game is paused.",
            style::Body.In(Color(0.11f, 0.15f, 0.19f, 0.6f)));
    // The sound switch: one press turns it off, the next on again.
    rs::Image* track =
        UiImage("SoundToggle", card->transform(), {0.5f, 1}, {0, -240}, {600, 120}, kBlue, UiIcons().pill);
    auto* toggle = track->gameObject()->AddComponent<rs::Toggle>();
    toggle->targetGraphic = track;
    rs::Text* caption =
        UiLabel("Caption", {track->transform(), {0.5f, 0.5f}, {0, 0}, {560, 90}}, "SOUND: ON", style::Heading);
    rs::Ref<rs::Text> cap(caption);
    rs::Ref<rs::Image> trackRef(track);
    toggle->onValueChanged.AddListener([u, cap, trackRef](bool on) {
        if (u) u->OnClickSoundOnOff(on);
        if (cap) cap->SetText(on ? "SOUND: ON" : "SOUND: OFF");
        if (trackRef) trackRef->color = on ? kBlue : Color::Hex(0x7a828a);
    });
    Bound(UiButton("PrivacyLinkButton", card->transform(), {0.5f, 1}, {-230, -420}, {420, 110}, kAccent, "PRIVACY", 40),
          [u] {
              if (u) u->OpenLink(kPrivacyAddress);
          });
    Bound(UiButton("MoreGamesLinkButton", card->transform(), {0.5f, 1}, {230, -420}, {420, 110}, kAccent, "MORE GAMES",
                   40),
          [u] {
              if (u) u->OpenLink(kMoreGamesAddress);
          });
    Bound(
        UiButton("SettingsCloseButton", card->transform(), {0.5f, 0}, {0, 50}, {460, 120}, kGreen, "BACK TO PLAY", 44),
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
    rs::GameObject* panel = UiRect("LoanPanel", hud, {0.5f, 1}, {0, -160}, {1100, 700}, {0.5f, 1});
    rs::GameObject* card = UiFill("Card", panel->transform());
    card->AddComponent<rs::Image>()->color = kCard;
    card->GetComponent<rs::Image>()->sprite = UiIcons().panel;
    card->GetComponent<rs::Image>()->type = rs::ImageType::Sliced;
    panel->SetActive(false);
    UiImage("Bank", card->transform(), {0.5f, 1}, {0, -40}, {110, 110}, kInk, StationInterfaceIcons().bank);
    Title(card, "Station loan", -170, 1000);
    Message(card, "An instalment of $2000 is paid toward the $100000 you borrowed for the station.", -250, {960, 100});
    gc->loanPaidFiller = UiBar("LoanPaidFiller", card->transform(), {0.5f, 1}, {0, -380}, {900, 56}, kGreen);
    rs::Text* amount =
        UiLabel("LoanPaidText", {card->transform(), {0.5f, 1}, {0, -450}, {900, 56}}, "", style::Strong.Size(36));
    panel->AddComponent<LoanAmountLabel>()->label = amount;
    Bound(UiButton("PayLoanButton", card->transform(), {0.5f, 0}, {-270, 50}, {500, 130}, kGreen, "PAY $2000", 50),
          TapThenCalls(g, &GameController::PayLoan));
    WhileAdReady(
        Bound(UiButton("LoanAdButton", card->transform(), {0.5f, 0}, {270, 50}, {500, 130}, kBlue, "WATCH AN AD", 46),
              TapThenCalls(g, &GameController::OncLickAdsLoan)));
    rs::Button* close = CloseButton("LoanCloseButton", card, [p = rs::Ref<rs::GameObject>(panel)] {
        if (p) p->SetActive(false);
    });
    gc->loanPayemntPanel = panel;

    rs::GameObject* timerObj = rs::NewGameObject("LoanTimer");
    auto* timer = timerObj->AddComponent<LoanTimer>();
    timer->waitTime = kLoanReminderSeconds;
    timer->loanPanel = panel;
    timer->loanPanelClose = close;

    Bound(HudButton("LoanButton", hud, {-150, -130}, StationInterfaceIcons().bank),
          TapThenCalls(g, &GameController::EnableLoanPaymentPanel));
}

void CarWashPanels(GameController* gc, UIManagerGas* ui, rs::Transform* canvas) {
    rs::Ref<GameController> g(gc);
    {
        auto [panel, card] = MakeDialog("CarWashPurchasePanel", canvas, {1000, 560}, "Open a car wash");
        Message(card, "Build a car wash beside the station and clean your customers' cars for $10.", -150, {880, 110});
        YesNo({panel, card}, {"BuyCarWashButton", kGreen, "BUILD IT"}, Calls(g, &GameController::UnlockCarWash),
              {"CarWashLaterButton", kInk, "LATER"});
        ui->carWashPurchasePanel = panel;
    }
    {
        auto [panel, card] = MakeDialog("CarWashPurchasePanelNoLevel", canvas, {1000, 480}, "Car wash");
        Message(card, "Reach level 3 to build a car wash here.", -150, {880, 90});
        Hides(UiButton("CarWashNoLevelOkButton", card->transform(), {0.5f, 0}, {0, 50}, {320, 110}, kAccent, "OK", 46),
              panel);
        ui->carWashPurchasePanelNoLevel = panel;
    }
    {
        auto [panel, card] = MakeDialog("WashStartCleaningPanel", canvas, {1000, 640}, "Wash this car?");
        ui->washStartImage =
            UiImage("WashStartImage", card->transform(), {0.5f, 0.5f}, {0, 20}, {420, 260}, Color::White());
        Bound(UiButton("WashStartButton", card->transform(), {0.5f, 0}, {0, 50}, {420, 120}, kGreen, "START WASH", 46),
              [u = rs::Ref<UIManagerGas>(ui)] {
                  if (u) u->OnClickStartWash();
              });
        CloseButton("WashStartCloseButton", card, [p = rs::Ref<rs::GameObject>(panel)] {
            if (p) p->SetActive(false);
        });
        ui->washStartCleaningPanel = panel;
    }
    if (gc->carWashMission)
        Volume("CarWashMissionVolume", "carwashmission", gc->carWashMission->transform(), {0, 1, 0},
               {2.4f, 2.0f, 2.4f});
}

}  // namespace

void BuildSettingsAndLoan(GameController* gc, UIManagerGas* ui) {
    rs::Canvas* canvas = PanelCanvas("SettingsCanvas", 13);
    rs::Transform* hud = gc->mainGameplayCanvas ? gc->mainGameplayCanvas->transform() : canvas->transform();
    Settings(ui, canvas->transform(), hud);
    Loan(gc, hud);
    CarWashPanels(gc, ui, canvas->transform());
}

}  // namespace content
