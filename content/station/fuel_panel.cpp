// The fuelling panel shown while the nozzle is in a car: the gauge with the order's needle and
// the fuel given, the counts, and the hold-to-fill button.
#include <string>

#include "content/icons.h"
#include "content/panel_kit.h"
#include "content/station/station_parts.h"
#include "content/ui_build.h"
#include "core/game_controller.h"
#include "fuel/full_button.h"
#include "platform/input/key_code.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "station/player_controller_gas.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
using namespace panels;
using rs::Color;
using rs::TextAnchor;

void BuildFuelPanel(StationControllers& c) {
    const Icons& ic = UiIcons();
    rs::Canvas* canvas = rs::NewCanvas("GasCanvas", 1);
    c.gc->gasCanvas = canvas->gameObject();
    rs::Transform* root = canvas->transform();
    rs::Image* card =
        UiImage("FuelCard", root, {0.5f, 0}, {0, 40}, {1100, 520}, Color(0.07f, 0.09f, 0.12f, 0.86f), ic.panel);
    card->raycastTarget = false;
    UiLabel("FuelTitle", {card->transform(), {0.5f, 1}, {0, -40}, {1000, 60}}, "FUEL PUMP",
            style::Heading.Size(44).In(kAccent));
    // The gauge: the order's needle (red) and the fuel given (white).
    rs::Image* dial = UiImage("Gauge", card->transform(), {0, 0.5f}, {60, -20}, {380, 380}, Color::White(), ic.dial);
    dial->raycastTarget = false;
    auto needle = [&](const char* name, Color colour, float length) {
        rs::GameObject* pivot = UiRect(name, dial->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
        rs::Image* n = UiImage(std::string(name) + "Hand", pivot->transform(), {0.5f, 0.5f}, {0, length * 0.5f},
                               {22, length}, colour, ic.needle);
        n->raycastTarget = false;
        return pivot->transform();
    };
    c.ui->expectedGasPush = needle("ExpectedGasPush", kRed, 150);
    c.ui->currentGasPush = needle("CurrentGasPush", Color::White(), 165);
    UiImage("GaugeHub", dial->transform(), {0.5f, 0.5f}, {0, 0}, {36, 36}, Color::Hex(0x9aa3ab), ic.circle)
        ->raycastTarget = false;
    // The player's money, top right, behind a coin.
    UiImage("Coin", card->transform(), {1, 1}, {-256, -40}, {56, 56}, Color::White(), ic.coin)->raycastTarget = false;
    c.gc->dollerText2 =
        UiLabel("DollarText2", {card->transform(), {1, 1}, {-40, -40}, {204, 60}}, "0", style::Line.Size(40));
    // Given and ordered.
    UiLabel("GivenCaption", {card->transform(), {0, 1}, {480, -120}, {300, 50}}, "FUEL GIVEN", style::Note.Bold());
    // A gap before ORDERED: a long hold shrinks the figure inside its box rather than running on.
    c.ui->currentFuelGiveText = UiLabel("CurrentFuelGiveText", {card->transform(), {0, 1}, {480, -180}, {276, 80}},
                                        "0.00", style::Line.Size(64));
    UiLabel("OrderedCaption", {card->transform(), {0, 1}, {780, -120}, {280, 50}}, "ORDERED", style::Note.Bold());
    c.ui->orderedFuelText = UiLabel("OrderedFuelText", {card->transform(), {0, 1}, {780, -180}, {280, 80}}, "0.00",
                                    style::Line.Size(64).In(kRed));
    // The hold-to-fill button.
    rs::Button* fill = UiButton("FullButton", {card->transform(), {0, 0}, {480, 50}, {560, 170}}, "", button::Green);
    UiImage("FillIcon", fill->transform(), {0, 0.5f}, {40, 0}, {110, 110}, Color::White(), ic.nozzle)->raycastTarget =
        false;
    UiLabel("FillCaption", {fill->transform(), {0, 0.5f}, {170, 14}, {370, 70}}, "HOLD TO FILL",
            style::Heading.Aligned(TextAnchor::MiddleLeft));
    rs::Text* counter = UiLabel("GasCounter", {fill->transform(), {0, 0.5f}, {170, -40}, {370, 44}}, "0.00",
                                style::Note.In(Color(1, 1, 1, 0.8f)));
    auto* fb = fill->gameObject()->AddComponent<FullButton>();
    fb->gasCounter = counter;
    rs::Ref<FullButton> fbr(fb);
    fill->onDown.AddListener(Calls(fbr, &FullButton::OnClick));
    fill->onUp.AddListener(Calls(fbr, &FullButton::OnRelease));
    // With a keyboard, E holds it too (F is the use key, Space jumps).
    UiKeyHold(fill, rs::ToInt(rs::KeyCode::E), "E");
    c.hands->fullButton = fb;
    canvas->gameObject()->SetActive(false);
}

}  // namespace content
