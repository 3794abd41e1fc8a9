#include "content/carwash/carwash_ui.h"

#include "carwash/game_manager.h"
#include "carwash/gun_stats.h"
#include "carwash/hud_readouts.h"
#include "carwash/parts_list.h"
#include "carwash/player_controller_car.h"
#include "carwash/ui_manager_car.h"
#include "carwash/wash_guide.h"
#include "content/carwash/carwash_scene.h"
#include "content/carwash/tool_icons.h"
#include "content/icons.h"
#include "content/interface_icons.h"
#include "content/panel_kit.h"
#include "content/ui_build.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/key_code.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"

namespace content {
namespace {
using namespace panels;
using rs::Color;
using rs::TextAnchor;
using rs::Vec2;

const Color kFoam = Color::Hex(0xf2b705), kWater = Color::Hex(0x2f9fd8), kDry = Color::Hex(0xd9473a);
const char* const kKindTitle[3] = {"FOAM", "WATER", "DRYER"};
// From each side edge to the instruction banner: the button column at the right is 470 wide
// (the money box at the left is narrower), and a little air.
constexpr float kColumnClearance = 490;
// The money box, from the top left corner.
constexpr Vec2 kMoneyBoxAt{30, -30}, kMoneyBoxSize{330, 90};

// An instruction's words across their banner, shrunk to fit a long one.
rs::Text* InstructionLabel(const std::string& name, rs::Transform* banner) {
    rs::Text* text = UiLabel(name, {banner, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "", style::Heading.Size(42));
    text->gameObject()->GetComponent<rs::RectTransform>()->Stretch(30, 5, 30, 5);
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 24;
    text->resizeTextMaxSize = 42;
    return text;
}

rs::Button* White(rs::Button* b, Color text = kInk) {
    if (auto* img = b->gameObject()->GetComponent<rs::Image>()) img->color = Color::White();
    if (auto* t = b->gameObject()->GetComponentInChildren<rs::Text>()) t->color = text;
    return b;
}

// The parts of the running stage down the left edge, under the money and the shop button and
// clear of the walking stick: what is left on each, so a player sees where to spray next.
PartsList* PartsChips(rs::Transform* root) {
    const Icons& ic = UiIcons();
    constexpr float kTop = -265, kWidth = 450, kHeight = 52, kStep = 58;
    rs::GameObject* list = UiRect("PartsList", root, {0, 1}, {30, kTop}, {kWidth, 50 + 6 * kStep});
    // On the always-shown root: the list itself is hidden between stages.
    auto* parts = root->gameObject()->AddComponent<PartsList>();
    parts->list = list;
    parts->stageColors[0] = kFoam;
    parts->stageColors[1] = kWater;
    parts->stageColors[2] = kDry;
    parts->heading = UiLabel("PartsHeading", {list->transform(), {0, 1}, {8, 0}, {kWidth, 44}}, "",
                             style::Line.Size(30));
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        rs::Image* back = UiImage("PartChip" + n, list->transform(), {0, 1}, {0, -50 - kStep * static_cast<float>(i)},
                                  {kWidth, kHeight}, parts->idle, ic.pill);
        back->raycastTarget = false;
        // The layer left, as a bar along the chip's foot.
        rs::Image* fill = UiImage("PartLeft", back->transform(), {0, 0}, {18, 6}, {kWidth - 36, 6}, kFoam);
        fill->type = rs::ImageType::Filled;
        fill->fillMethod = rs::FillMethod::Horizontal;
        fill->raycastTarget = false;
        rs::Text* title = UiLabel("PartTitle", {back->transform(), {0, 0.5f}, {22, 2}, {290, 44}}, "",
                                  style::Line.Size(28).Bold());
        title->resizeTextForBestFit = true;
        title->resizeTextMinSize = 20;
        title->resizeTextMaxSize = 28;
        rs::Text* amount = UiLabel("PartAmount", {back->transform(), {1, 0.5f}, {-18, 2}, {116, 44}}, "",
                                   style::Line.Size(28).Bold().Aligned(TextAnchor::MiddleRight));
        parts->chips.push_back({back, fill, title, amount});
    }
    list->SetActive(false);
    return parts;
}

// The way to what is left of the stage: a ring over the patch to spray, an arrow when it is out
// of sight. Under the other HUD controls, which are made after it.
void WashGuideMarks(rs::Transform* root, PlayerControllerCar* player) {
    const Icons& ic = UiIcons();
    rs::Image* ring = UiImage("WashGuideRing", root, {0, 0}, {0, 0}, {150, 150}, Color::White(), ic.ring);
    ring->raycastTarget = false;
    ring->gameObject()->SetActive(false);
    rs::Image* arrow = UiImage("WashGuideArrow", root, {0, 0}, {0, 0}, {96, 128}, Color::White(),
                               StationInterfaceIcons().pointer);
    arrow->raycastTarget = false;
    arrow->gameObject()->SetActive(false);
    auto* guide = root->gameObject()->AddComponent<WashGuide>();
    guide->canvas = root->gameObject()->GetComponent<rs::Canvas>();
    guide->ring = ring->rectTransform();
    guide->arrow = arrow->rectTransform();
    guide->stageColors[0] = kFoam;
    guide->stageColors[1] = kWater;
    guide->stageColors[2] = kDry;
    if (player) {
        guide->eye = player->_mainRayPoint;
        guide->sightMask = player->layerMask;
    }
}

// Returns the label that names the part the aim rests on (hidden until then).
rs::Text* Hud(UIManagerCar* ui, GameManager* gm, rs::Transform* root, PlayerControllerCar* player) {
    const Icons& ic = UiIcons();
    ui->dollerText = MoneyBox("MoneyBox", root, {0, 1}, kMoneyBoxAt, kMoneyBoxSize, 46);
    {
        // The first visit's gift, under the money and clear of the instruction banner.
        rs::Image* gift = UiImage("GiftNotice", root, {0, 1}, {30, -210}, {640, 80}, kGreen, ic.pill);
        gift->raycastTarget = false;
        ui->giftText = UiLabel("GiftText", {gift->transform(), {0.5f, 0.5f}, {0, 0}, {600, 70}}, "",
                               style::Heading.Size(36));
        ui->giftText->resizeTextForBestFit = true;
        ui->giftText->resizeTextMinSize = 24;
        ui->giftText->resizeTextMaxSize = 36;
        ui->giftNotice = gift->gameObject();
        gift->gameObject()->SetActive(false);
    }
    // The stage's progress: how many of the parts it needs are clean.
    rs::Image* bar = UiBar("ProgressBar", root, {0.5f, 1}, {0, -50}, {640, 40}, kGreen);
    bar->gameObject()->name = "ProgressFiller";
    gm->progressFiller = bar;
    bar->SetFillAmount(0);
    UiLabel("ProgressCaption", {bar->transform()->parent(), {0.5f, 1}, {0, 26}, {640, 40}}, "CLEAN PARTS",
            style::Heading.Size(28));
    // The instruction banner under the bar keeps clear of the money at the left and of the button
    // column at the right on every window shape: it spans the width between them.
    rs::Image* panel = UiImage("InstructionPanel", root, {0.5f, 1}, {0, -120}, {0, 90}, kHud, ic.pill);
    panel->raycastTarget = false;
    {
        auto* rt = panel->gameObject()->GetComponent<rs::RectTransform>();
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {-2 * kColumnClearance, 90};
    }
    ui->instructionPanel = panel->gameObject();
    ui->instructionText = InstructionLabel("InstructionText", panel->transform());
    panel->gameObject()->SetActive(false);
    // What the aim rests on, on a dark box of its own width (made first: drawn under it).
    rs::Image* readoutBack = UiImage("AimReadoutBack", root, {0.5f, 0.5f}, {0, -90}, {300, 64}, kHud, ic.pill);
    readoutBack->raycastTarget = false;
    readoutBack->gameObject()->SetActive(false);
    rs::Text* readout = UiLabel("AimReadout", {root, {0.5f, 0.5f}, {0, -90}, {900, 160}}, "", style::Heading.Size(38));
    readout->gameObject()->SetActive(false);
    if (player) {
        player->aimReadout = readout;
        player->aimReadoutBack = readoutBack->rectTransform();
    }
    UiImage("Crosshair", root, {0.5f, 0.5f}, {0, 0}, {18, 18}, Color(1, 1, 1, 0.8f), ic.circle)->raycastTarget = false;
    PartsChips(root)->player = player;
    WashGuideMarks(root, player);

    Bound(UiButton("PauseButton", {root, {1, 1}, {-70, -70}, {100, 100}}, "II", button::Ink.Caption(44)),
          TapThenCalls(ui, &UIManagerCar::OnClickPause));
    // The shop under the money it spends: at the right it stood over the wash buttons' column,
    // which on wide, short windows reaches up to the top.
    rs::Button* inv = Bound(UiButton("InventoryButton", {root, {0, 1}, {30, -140}, {220, 100}}, "SHOP", button::Blue),
                            Calls(ui, &UIManagerCar::OnClickInventoryButton));
    ui->inventoryButton = inv->gameObject();
    inv->gameObject()->SetActive(false);
    Bound(UiButton("EyeButton", {root, {1, 1}, {-70, -190}, {100, 100}}, "?", button::Amber.Caption(48)),
          Calls(ui, &UIManagerCar::OnClickEyeButton));

    // Walking stick bottom left, look area on the right, the use button (the hint) bottom right.
    ui->grabHand = TouchControls(root, {.useName = "GrabHand"});

    // The wash buttons in a column at the right edge above the use button, the tool button at the
    // top, then the spray controls shown once a tool is taken, the fire button under the thumb.
    rs::GameObject* wash = UiRect("CarWashButtons", root, {1, 0}, {0, 0}, {10, 10}, {1, 0});
    ui->carWashButtons = wash;
    White(Bound(
        UiButton("ToolButton", {wash->transform(), {1, 0}, {-230, 770}, {240, 110}}, "TOOLS", button::Ink.Caption(42)),
        Calls(ui, &UIManagerCar::OnClickToolSelectionPanel)));
    rs::Button* start = Bound(UiButton("StartCleaningButton", {root, {1, 0}, {-230, 770}, {240, 110}}, "START WASH",
                                       button::Green.Caption(36)),
                              Calls(ui, &UIManagerCar::OnClickStartCleaning));
    start->gameObject()->SetActive(false);
    auto* offer = root->gameObject()->AddComponent<StartCleaningOffer>();
    offer->gm = gm;
    offer->washButtons = wash;
    offer->button = start->gameObject();
    rs::GameObject* spray = UiRect("SprayControls", wash->transform(), {1, 0}, {0, 0}, {10, 10}, {1, 0});
    rs::Button* fire = UiButton("FireButton", {spray->transform(), {1, 0}, {-230, 410}, {230, 230}}, "", button::White);
    fire->gameObject()->GetComponent<rs::Image>()->sprite = ic.circle;
    rs::Image* fireIcon =
        UiImage("FireIcon", fire->transform(), {0.5f, 0.5f}, {0, 18}, {150, 150}, Color::White(), WashToolKindIcon(0));
    fireIcon->raycastTarget = false;
    UiLabel("FireCaption", {fire->transform(), {0.5f, 0.5f}, {0, -80}, {200, 50}}, "SPRAY", style::Strong.Size(36));
    ui->fireButtonImage = fireIcon;
    // The kind's own picture once a tool is taken (in its colours, so untinted).
    ui->foamFireSprite = WashToolKindIcon(0);
    ui->waterfireSprite = WashToolKindIcon(1);
    ui->dryerFireSprite = WashToolKindIcon(2);
    fire->onDown.AddListener(Calls(ui, &UIManagerCar::OnClickEnableSpray));
    fire->onUp.AddListener(Calls(ui, &UIManagerCar::OnClickDisableSpray));
    // With a mouse, E holds the spray while the right button aims (F is the use key).
    UiKeyHold(fire, rs::ToInt(rs::KeyCode::E), "E");
    Bound(UiButton("SprayPatternButton", {spray->transform(), {1, 0}, {-230, 660}, {230, 90}}, "JET / FAN",
                   button::Ink.Caption(34)),
          Calls(ui, &UIManagerCar::ChangeSpray));
    spray->SetActive(false);
    wash->SetActive(false);

    // Tool selection: one icon per kind, the selected model's.
    auto [tools, card] = MakeDialog("ToolSelectionPanel", root, {1200, 520});
    ui->toolSelectionPanel = tools;
    Title(card, "Take a tool", -40, 1100);
    CloseButton("ToolSelectionCloseButton", card, [p = rs::Ref(tools)] {
        if (p) p->SetActive(false);
    });
    std::vector<rs::Ref<rs::GameObject>>* lists[3] = {&gm->foamTools, &gm->waterTools, &gm->dryerTools};
    const Color kinds[3] = {kFoam, kWater, kDry};
    for (int k = 0; k < 3; ++k)
        for (int n = 0; n < 4; ++n) {
            const char* prefix[3] = {"FoamTool", "WaterTool", "DryerTool"};
            rs::Button* b =
                UiButton(prefix[k] + std::to_string(n + 1),
                         {card->transform(), {0.5f, 0.5f}, {static_cast<float>(k - 1) * 370, -50}, {330, 300}}, "",
                         button::White);
            UiImage("Stripe", b->transform(), {0.5f, 1}, {0, -20}, {290, 18}, kinds[k], ic.pill)->raycastTarget = false;
            UiImage("Picture", b->transform(), {0.5f, 0.5f}, {0, 38}, {170, 170}, Color::White(), WashToolIcon(k, n))
                ->raycastTarget = false;
            UiLabel("Kind", {b->transform(), {0.5f, 0}, {0, 62}, {300, 50}}, kKindTitle[k],
                    style::Heading.In(kInk).Size(40));
            UiLabel("Model", {b->transform(), {0.5f, 0}, {0, 22}, {300, 40}}, WashTool(k, n).title,
                    style::Body.Size(28));
            Bound(b, [g = rs::Ref(gm), k] {
                if (g) g->ChangeGun(k);
            });
            lists[k]->push_back(b->gameObject());
            b->gameObject()->SetActive(n == 0);
        }
    return readout;
}

// One entry of the shop.
GunStats* Entry(rs::Transform* section, int kind, int n, UIManagerCar* ui) {
    const Icons& ic = UiIcons();
    const WashToolInfo& info = WashTool(kind, n);
    rs::Button* b = UiButton(
        info.name, {section, {0.5f, 0.5f}, {(static_cast<float>(n) - 1.5f) * 390, -30}, {360, 460}}, "", button::White);
    b->gameObject()->GetComponent<rs::Image>()->sprite = ic.panel;
    const Color kinds[3] = {kFoam, kWater, kDry};
    // The tool's picture: the spray gun on a disc of its kind's colour, its model number on a badge.
    rs::Image* picture = UiImage("Picture", b->transform(), {0.5f, 1}, {0, -30}, {200, 200},
                                 Lerp(kinds[kind], Color::White(), 0.72f), ic.circle);
    picture->raycastTarget = false;
    UiImage("Tool", picture->transform(), {0.5f, 0.5f}, {0, 0}, {196, 196}, Color::White(), WashToolIcon(kind, n))
        ->raycastTarget = false;
    rs::Image* badge = UiImage("Badge", picture->transform(), {1, 1}, {18, 8}, {58, 58}, kInk, ic.circle);
    badge->raycastTarget = false;
    UiLabel("Level", {badge->transform(), {0.5f, 0.5f}, {0, 0}, {58, 58}}, std::to_string(n + 1),
            style::Heading.Size(34));
    UiLabel("Name", {b->transform(), {0.5f, 1}, {0, -240}, {340, 60}}, info.title, style::Strong.Size(36));
    auto* stats = b->gameObject()->AddComponent<GunStats>();
    stats->_guntype = static_cast<GunType>(kind);
    stats->_name = info.name;
    stats->gunPrice = info.price;
    stats->gunNo = n;
    stats->_image = b->gameObject()->GetComponent<rs::Image>();
    stats->selectSprite = ic.panel;
    stats->deselectSprite = ic.panel;
    rs::GameObject* buy = UiRect("Buy", b->transform(), {0.5f, 0}, {0, 40}, {320, 120}, {0.5f, 0});
    stats->gunpriceText =
        UiLabel("Price", {buy->transform(), {0.5f, 1}, {0, -5}, {320, 60}}, "", style::Heading.Size(44).In(kGreen));
    UiLabel("BuyCaption", {buy->transform(), {0.5f, 0}, {0, 5}, {320, 50}}, "BUY", style::Strong.Size(38));
    stats->buyText = buy;
    stats->selectText =
        UiLabel("SelectCaption", {b->transform(), {0.5f, 0}, {0, 60}, {320, 60}}, "SELECT", style::Strong.In(kBlue))
            ->gameObject();
    stats->selectedText =
        UiLabel("SelectedCaption", {b->transform(), {0.5f, 0}, {0, 60}, {320, 60}}, "IN USE", style::Strong.In(kGreen))
            ->gameObject();
    Bound(b, TapThenCalls(stats, &GunStats::OnClickButton));
    std::vector<rs::Ref<rs::Button>>* lists[3] = {&ui->foamGuns, &ui->waterGuns, &ui->dryerGuns};
    lists[kind]->push_back(b);
    return stats;
}

void Shop(UIManagerCar* ui, rs::Transform* root) {
    const Icons& ic = UiIcons();
    rs::GameObject* shop = rs::NewUiObject("MonitorShopPanel", root);
    shop->GetComponent<rs::RectTransform>()->Stretch();
    shop->AddComponent<rs::Image>()->color = kScreen;
    ui->monitorShopPanel = shop;
    rs::Transform* s = shop->transform();
    UiLabel("ShopTitle", {s, {0.5f, 1}, {0, -60}, {1000, 80}}, "WASH TOOLS", style::Title.In(kAccent));
    ui->shopDollerText = UiLabel("ShopMoney", {s, {0, 1}, {60, -60}, {400, 80}}, "", style::Line.Size(50));
    rs::Button* close =
        Bound(UiButton("ShopCloseButton", {s, {1, 1}, {-80, -70}, {120, 100}}, "X", button::Red.Caption(50)),
              TapThenCalls(ui, &UIManagerCar::TestMonitorButton));
    {
        rs::Image* box = UiImage("ShopInstruction", s, {0.5f, 0}, {0, 40}, {1300, 90}, kHud, ic.pill);
        box->raycastTarget = false;
        ui->shopInstructionText = InstructionLabel("ShopInstructionText", box->transform());
        ui->shopInstructionBox = box->gameObject();
        box->gameObject()->SetActive(false);
    }
    rs::GameObject* equip = UiRect("EquipmentPanel", s, {0.5f, 0.5f}, {0, -40}, {1700, 860});
    ui->equiptmentPanel = equip;
    const char* sectionNames[3] = {"FoamSection", "WaterSection", "DryerSection"};
    const char* buttonNames[3] = {"FoamSectionButton", "WaterSectionButton", "DryerSectionButton"};
    std::vector<GunStats*> kinds[3];
    for (int k = 0; k < 3; ++k) {
        rs::Button* sb =
            Bound(UiButton(buttonNames[k], {equip->transform(), {0.5f, 1}, {(k - 1) * 330.0f, -50}, {300, 90}},
                           kKindTitle[k], button::Ink),
                  [u = rs::Ref(ui), k] {
                      PlaySound("tap");
                      if (u) u->OpenMonitorGunPanels(k);
                  });
        ui->monitorSmallButtons.push_back(sb);
        ui->sectionButtonColor = kInk;
        rs::GameObject* section = UiRect(sectionNames[k], equip->transform(), {0.5f, 0.5f}, {0, -60}, {1700, 640});
        ui->allEquiptmentPanels.push_back(section);
        for (int n = 0; n < 4; ++n) kinds[k].push_back(Entry(section->transform(), k, n, ui));
        section->SetActive(false);
    }
    for (auto& list : kinds)
        for (GunStats* a : list)
            for (GunStats* b : list)
                if (a != b) a->relatedGuns.push_back(b);
    rs::Button* next = Bound(UiButton("NextSectionButton", {equip->transform(), {1, 1}, {-60, -50}, {110, 90}}, ">",
                                      button::Amber.Caption(50)),
                             TapThenCalls(ui, &UIManagerCar::OnClickNextEquipt));
    ui->otherShopButtons = {close, next};
    for (int k = 0; k < 3; ++k)
        ui->toolTitles.insert(ui->toolTitles.end(), {WashTool(k, 0).title, WashTool(k, 1).title, WashTool(k, 2).title,
                                                     WashTool(k, 3).title});

    // Confirmations and the not-enough-cash panel, over the shop.
    {
        auto [panel, card] = MakeDialog("GunPurchasePanel", s, {1000, 520}, "Buy this tool?");
        ui->purchaseCaption = Message(card, "", {-150, {880, 110}});
        YesNo({panel, card}, {"ConfirmPurchaseButton", kGreen, "BUY"}, Calls(ui, &UIManagerCar::OnClickProceedPurchase),
              {"CancelPurchaseButton", kInk, "NOT NOW"});
        ui->gunPurchasePanel = panel;
    }
    {
        auto [panel, card] = MakeDialog("GunSelectPanel", s, {1000, 520}, "Use this tool?");
        ui->selectCaption = Message(card, "", {-150, {880, 110}});
        YesNo({panel, card}, {"ConfirmSelectButton", kBlue, "USE IT"}, Calls(ui, &UIManagerCar::OnClickSelectGun),
              {"CancelSelectButton", kInk, "NOT NOW"});
        ui->gunSelectPanel = panel;
    }
    {
        auto [panel, card] = MakeDialog("NotEnoughCashPanel", s, {1000, 600}, "Not enough cash");
        Message(card, "Watch a short video and get $100.", {-150, {880, 100}});
        // Both pressable whether or not an ad is ready: with none, the first closes the panel and
        // pays nothing, the second does nothing at all.
        Bound(UiButton("Get100Button", {card->transform(), {0.5f, 0}, {-230, 60}, {420, 120}}, "WATCH: $100",
                       button::Green.Caption(42)),
              Calls(ui, &UIManagerCar::OnClickGet100Doller));
        Bound(UiButton("GetAdsButton", {card->transform(), {0.5f, 0}, {230, 60}, {420, 120}}, "FREE CASH",
                       button::Amber.Caption(42)),
              Calls(ui, &UIManagerCar::GetAds500));
        CloseButton("NotEnoughCashCloseButton", card, [p = rs::Ref(panel)] {
            if (p) p->SetActive(false);
        });
        ui->notENoughCashPanel = panel;
    }
    shop->SetActive(false);

}

// The guided visit ends at the computer with the bay behind the player: the car that comes in
// is turned into view, so that the first thing seen is what to wash.
void FaceTheCar(GameManager* gm) {
    CarSystem* car = gm->currentCar.get();
    rs::GameObject* player = gm->playerController.get();
    auto* walker = player ? player->GetComponent<rs::FirstPersonController>() : nullptr;
    if (!car || !walker) return;
    walker->LookAt(car->transform()->position() + rs::Vec3{0, 0.6f, 0});
}

void Panels(UIManagerCar* ui, GameManager* gm, rs::Transform* root) {
    const Icons& ic = UiIcons();
    {
        auto [panel, card] = MakeDialog("AllSetPanel", root, {1000, 560}, "All set!");
        Message(card, "You have a foam gun, a water gun and a dryer. Your first car is on its way into the bay.",
                {-150, {880, 160}});
        Bound(UiButton("AllSetButton", {card->transform(), {0.5f, 0}, {0, 50}, {420, 120}}, "BRING IT IN",
                       button::Green.Caption(44)),
              [p = rs::Ref(panel), g = rs::Ref(gm)] {
                  PlaySound("tap");
                  if (p) p->SetActive(false);
                  if (!g) return;
                  g->SpawnCar();
                  FaceTheCar(g.get());
              });
        ui->allSetPanel = panel;
    }
    {
        auto [panel, card] = MakeDialog("CarWashCompletePanel", root, {1000, 720}, "Car washed!");
        ui->washedCarImage =
            UiImage("WashedCarImage", card->transform(), {0.5f, 0.5f}, {0, 40}, {420, 260}, Color::White());
        ui->washRewardText = UiLabel("WashReward", {card->transform(), {0.5f, 0}, {0, 200}, {900, 70}}, "+$150",
                                     style::Title.Size(56).In(kGreen));
        Bound(UiButton("WashCompleteButton", {card->transform(), {0.5f, 0}, {0, 50}, {520, 120}}, "BACK TO THE STATION",
                       button::Blue.Caption(42)),
              TapThenCalls(ui, &UIManagerCar::OnClickWashComplete));
        ui->carWashCompletePanel = panel;
    }
    {
        rs::GameObject* panel = rs::NewUiObject("FloatingRewardPanel", root);
        panel->GetComponent<rs::RectTransform>()->Stretch();
        // The two numbers start beside the washed car's picture and fly into the coin of the money
        // box at the top left, shrinking, and vanish there (over the coin, not the digits). The
        // flight's end is a fixed anchored place, so each number hangs from a point of its own,
        // set so that that place is the coin (a little lower for the points); the box keeps to
        // the top left corner, so the points do.
        const Vec2 flightEnd{302, 196};
        // (The box sets its coin about half its height in from its left end.)
        const Vec2 moneyLands{kMoneyBoxAt.x + kMoneyBoxSize.y * 0.5f, kMoneyBoxAt.y - kMoneyBoxSize.y * 0.5f};
        const Vec2 xpLands = moneyLands + Vec2{0, -25};
        const Vec2 moneyStarts{1320, -450}, xpStarts{1320, -550};  // right of the picture at 1920x1080
        rs::Transform* moneyFrom =
            UiRect("DollarRewardFlight", panel->transform(), {0, 1}, moneyLands - flightEnd, {0, 0})->transform();
        rs::Transform* xpFrom =
            UiRect("XpRewardFlight", panel->transform(), {0, 1}, xpLands - flightEnd, {0, 0})->transform();
        rs::Text* m =
            UiLabel("DollarReward", {moneyFrom, {0.5f, 0.5f}, moneyStarts - (moneyLands - flightEnd), {300, 90}}, "0",
                    style::Display.In(kGreen));
        UiImage("Coin", m->transform(), {0.5f, 0.5f}, {-112, 0}, {64, 64}, Color::White(), ic.coin)->raycastTarget =
            false;
        rs::Text* x = UiLabel("XpReward", {xpFrom, {0.5f, 0.5f}, xpStarts - (xpLands - flightEnd), {300, 90}}, "0",
                              style::Display.In(kAccent));
        UiLabel("XpCaption", {x->transform(), {0.5f, 0.5f}, {100, -6}, {80, 50}}, "RP",
                style::Strong.In(kAccent).Aligned(TextAnchor::MiddleLeft));
        ui->dollerRewardText = m;
        ui->xpRewardText = x;
        ui->dollerRewardRect = m->gameObject()->GetComponent<rs::RectTransform>();
        ui->xpRewardRect = x->gameObject()->GetComponent<rs::RectTransform>();
        ui->floatingRewardPanel = panel;
        panel->SetActive(false);
    }
    {
        // The ? button's card: the steps of where the visit stands.
        auto [panel, card] = MakeDialog("HelpPanel", root, {1240, 720});
        ui->helpTitle = Title(card, "", -40, 1100);
        ui->helpText = UiLabel("HelpSteps", {card->transform(), {0.5f, 1}, {0, -140}, {1120, 420}}, "",
                               style::Body.Size(36).Aligned(TextAnchor::UpperLeft));
        ui->helpText->resizeTextForBestFit = true;
        ui->helpText->resizeTextMaxSize = 36;
        ui->helpText->resizeTextMinSize = 24;
        ui->helpText->lineSpacing = 1.15f;
        Hides(UiButton("HelpDoneButton", {card->transform(), {0.5f, 0}, {0, 40}, {420, 110}}, "GOT IT",
                       button::Blue.Caption(44)),
              panel);
        CloseButton("HelpCloseButton", card, [p = rs::Ref(panel)] {
            if (p) p->SetActive(false);
        });
        ui->helpPanel = panel;
        const WashHelp& help = CarWashHelp();
        for (int i = 0; i < UIManagerCar::kHelpSteps; ++i) {
            ui->helpTitles[i] = help.titles[i];
            ui->helpSteps[i] = help.steps[i];
        }
    }
    {
        auto [panel, card] = MakeDialog("PausePanel", root, {900, 560}, "Paused");
        Bound(UiButton("SoundOnButton", {card->transform(), {0.5f, 0.5f}, {-200, 0}, {340, 110}}, "SOUND ON",
                       button::Green),
              [u = rs::Ref(ui)] {
                  if (u) u->OnClickSoundOnOff(true);
              });
        Bound(UiButton("SoundOffButton", {card->transform(), {0.5f, 0.5f}, {200, 0}, {340, 110}}, "SOUND OFF",
                       button::Ink),
              [u = rs::Ref(ui)] {
                  if (u) u->OnClickSoundOnOff(false);
              });
        Hides(UiButton("ResumeButton", {card->transform(), {0.5f, 0}, {0, 50}, {420, 120}}, "RESUME",
                       button::Blue.Caption(46)),
              panel);
        ui->pausePanel = panel;
    }
}

}  // namespace

const WashHelp& CarWashHelp() {
    static const WashHelp help{
        {"First, the tools", "Start the wash", "Stage 1 of 3: foam", "Stage 2 of 3: water", "Stage 3 of 3: dry",
         "Washed!"},
        {"1. Walk to the computer by the entrance: the footprints lead there.\n"
         "2. Look at its screen and press F (or USE) to open the tool shop.\n"
         "3. Buy and use one foam gun, one water gun and one dryer.\n"
         "4. Press BRING IT IN, and the car comes into the bay.",
         "1. Look at the car and press F (or USE), or press START WASH.\n"
         "2. Three stages follow: foam the grime, rinse the foam off, dry the drops.\n"
         "3. Each stage is over once any 3 of the car's 6 parts are clean.",
         "1. Press TOOLS and take the FOAM gun.\n"
         "2. Aim at the car and hold SPRAY (with a mouse: hold E, aim with the right button): the foam covers the "
         "grime.\n"
         "3. Sweep each part until the list at the left says CLEAN.\n"
         "4. For the wheels, walk to the car's side and aim low.\n"
         "5. Any 3 clean parts finish the stage.",
         "1. Press TOOLS and take the WATER gun.\n"
         "2. Aim at the car and hold SPRAY (with a mouse: hold E, aim with the right button): the water rinses the "
         "foam off.\n"
         "3. Sweep each part until the list at the left says CLEAN.\n"
         "4. For the wheels, walk to the car's side and aim low.\n"
         "5. Any 3 clean parts finish the stage.",
         "1. Press TOOLS and take the DRYER.\n"
         "2. Aim at the car and hold SPRAY (with a mouse: hold E, aim with the right button): the air blows the "
         "drops away.\n"
         "3. Sweep each part until the list at the left says CLEAN.\n"
         "4. Any 3 clean parts finish the wash and pay $150.",
         "The car is clean. Press BACK TO THE STATION: the washed car drives off there."}};
    return help;
}

rs::GameObject* BuildCarWashUi(UIManagerCar* ui, GameManager* gm, PlayerControllerCar* player) {
    rs::Canvas* hud = rs::NewCanvas("CarWashCanvas", 0);
    rs::Text* readout = Hud(ui, gm, hud->transform(), player);
    rs::Canvas* shop = PanelCanvas("ShopCanvas", 10);
    Shop(ui, shop->transform());
    rs::Canvas* panels = PanelCanvas("CarWashPanelsCanvas", 12);
    Panels(ui, gm, panels->transform());
    // The readout starts hidden, where a look-up by name would not find it.
    return readout->gameObject();
}

}  // namespace content
