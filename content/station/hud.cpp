// The main controls and counters: money, level and RP at the top left, the fuel reserve at the
// top right, the instruction box at the top centre, the walking stick, look area, jump and use
// buttons.
#include <functional>

#include "content/build.h"
#include "content/icons.h"
#include "content/interface_icons.h"
#include "content/panel_kit.h"
#include "content/station/layout.h"
#include "content/station/station_parts.h"
#include "content/ui_build.h"
#include "core/game_controller.h"
#include "platform/object/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "station/player_controller_gas.h"
#include "station_ui/guide_pointer.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
using namespace panels;
using rs::Color;
using rs::TextAnchor;
using rs::Vec2;

void BuildHud(StationControllers& c) {
    const Icons& ic = UiIcons();
    rs::Canvas* canvas = rs::NewCanvas("MainGameplayCanvas", 0);
    c.gc->mainGameplayCanvas = canvas->gameObject();
    c.gc->mainCanvas = canvas->gameObject();
    rs::Transform* root = canvas->transform();

    // Money, level and RP, top left.
    c.gc->dollerText = MoneyBox("MoneyPill", root, {0, 1}, {210, -34}, {300, 76}, 44);
    rs::Image* level = UiImage("LevelBadge", root, {0, 1}, {30, -34}, {160, 76}, kAccent, ic.pill);
    level->raycastTarget = false;
    c.gc->levelText =
        UiLabel("LevelText", {level->transform(), {0.5f, 0.5f}, {0, 0}, {150, 60}}, "Lv. 1", style::Strong);
    UiLabel("RpCaption", {root, {0, 1}, {30, -124}, {80, 40}}, "RP", style::Line.Size(30));
    c.gc->rpFiller = UiBar("RpFiller", root, {0, 1}, {80, -122}, {430, 34}, Color::Hex(0x7bd3ff));

    // The fuel reserve, top right.
    rs::Image* reserve = UiImage("ReservePill", root, {1, 1}, {-30, -34}, {420, 76}, kHud, ic.pill);
    reserve->raycastTarget = false;
    UiImage("FuelIcon", reserve->transform(), {0, 0.5f}, {12, 0}, {56, 56}, Color::White(), ic.fuel)->raycastTarget =
        false;
    c.gc->mainMenuGasFiller = UiBar("MainMenuGasFiller", reserve->transform(), {0, 0.5f}, {80, 0}, {200, 30}, kAccent);
    c.ui->currentReservedGasText = UiLabel("ReserveText", {reserve->transform(), {1, 0.5f}, {-18, 0}, {120, 50}}, "0L",
                                           style::Line.Size(34).Aligned(TextAnchor::MiddleRight));

    // A small dot where the use key aims, with a dark rim so it shows on the sky and on white walls.
    UiImage("CrosshairRim", root, {0.5f, 0.5f}, {0, 0}, {24, 24}, Color(0, 0, 0, 0.45f), ic.circle)->raycastTarget =
        false;
    UiImage("Crosshair", root, {0.5f, 0.5f}, {0, 0}, {14, 14}, Color(1, 1, 1, 0.9f), ic.circle)->raycastTarget = false;

    // The instruction box, top centre.
    rs::Image* box =
        UiImage("InstructionPanel", root, {0.5f, 1}, {0, -40}, {900, 96}, Color(0.99f, 0.97f, 0.9f, 0.94f), ic.panel);
    box->raycastTarget = false;
    UiImage("InstructionStripe", box->transform(), {0, 0.5f}, {0, 0}, {14, 80}, kAccent)->raycastTarget = false;
    c.gc->instructionPanel = box->gameObject();
    rs::Text* instruction =
        UiLabel("InstructionText", {box->transform(), {0.5f, 0.5f}, {10, 0}, {840, 84}}, "", style::Strong.Size(38));
    instruction->resizeTextForBestFit = true;
    instruction->resizeTextMinSize = 24;
    instruction->resizeTextMaxSize = 38;
    c.ui->instructionText = instruction;

    // Walking stick, bottom left; look area over the right part; jump and use, bottom right.
    c.hands->clickButton = TouchControls(root, {.knob = true, .jump = true});
}

void BuildGuidePointer(StationControllers& c) {
    if (!c.gc->mainGameplayCanvas) return;
    rs::Transform* root = c.gc->mainGameplayCanvas->transform();
    rs::Image* arrow = UiImage("GuidePointerArrow", root, {0, 0}, {0, 0}, {108, 144}, Color::White(),
                               StationInterfaceIcons().pointer);
    arrow->raycastTarget = false;
    arrow->gameObject()->SetActive(false);
    auto* pointer = c.gc->mainGameplayCanvas->AddComponent<GuidePointer>();
    pointer->arrow = arrow->gameObject()->GetComponent<rs::RectTransform>();
    pointer->canvas = c.gc->mainGameplayCanvas->GetComponent<rs::Canvas>();
    pointer->leasePaper = rs::FindByName("LeasePaper");
    pointer->computerScreen = rs::FindByName("ComputerScreen");
    pointer->sightMask = (1 << kLayerDefault) | (1 << kLayerInteract);
    namespace L = layout;
    pointer->houseArea = {{L::kHouseMinX, 0, L::kHouseMinZ}, {L::kHouseMaxX, L::kWallHeight, L::kHouseMaxZ}};
    pointer->doorway = {L::kDoorX + L::kDoorWidth * 0.5f, 1.2f, L::kHouseMinZ};
}

}  // namespace content
