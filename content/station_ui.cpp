/*
 * Builds the station's interface as four canvases, sorted 0, 1, 10 and 800, and returns pointers
 * to the parts the controllers drive. Three builders fill one StationUi, each its own fields, so
 * none relies on another having run. Small components add the behaviour that belongs to the
 * interface itself: the stick's knob, the level-up sequence and the saved-game notice. Some
 * elements are only made here and get their action from outside; the start button's click, for
 * example, is attached by BuildStationScene. Screens that open on demand are built fully and then
 * hidden.
 */
#include "content/station_ui.h"

#include "content/icons.h"
#include "content/ui_build.h"
#include "core/level_up.h"
#include "fuel/full_button.h"
#include "platform/input/touch_controls.h"
#include "platform/store/player_prefs.h"
#include "platform/store/pref_store.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {
namespace {
using rs::Color;
using rs::TextAnchor;
using rs::Vec2;

const Color kInk = Color::Hex(0x1d2630);
const Color kCard = Color::Hex(0xfdf8ec);
const Color kAccent = Color::Hex(0xf29f05);
const Color kGreen = Color::Hex(0x3fae5a);
const Color kRed = Color::Hex(0xd9473a);
// The alpha of 0.72 lets the world show through the counters; use it for backgrounds that lie over
// the view.
const Color kHud = Color(0.07f, 0.09f, 0.12f, 0.72f);

// Maps an element's rectangle to the screen, for the touch kit's controls.
std::function<rs::Rect()> ScreenArea(rs::GameObject* g) {
    // Returns a function rather than a rectangle, so the area is worked out afresh at each call
    // and follows changes in layout or screen size. An element without a RectTransform gives an
    // empty area.
    rs::Ref<rs::RectTransform> rt(g->GetComponent<rs::RectTransform>());
    return [rt]() -> rs::Rect {
        if (!rt) return {};
        rs::Rect r = rt->WorldRect();
        rs::Canvas* c = rt->canvas();
        if (!c) return r;
        // Converts two opposite corners and subtracts them, so the canvas's scale reaches the size
        // as well as the position. At half scale with no offset, x 100 and width 200 give corners
        // 50 and 150, hence a width of 100.
        Vec2 a = c->CanvasToScreen({r.x, r.y});
        Vec2 b = c->CanvasToScreen({r.x + r.width, r.y + r.height});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    };
}

// Draws the walking stick's knob where the thumb holds it.
class StickKnob : public rs::Component {
public:
    // Both are filled in by MainControls after the component is added; until then LateUpdate does
    // nothing.
    rs::Ref<rs::WalkStick> stick;
    rs::Ref<rs::RectTransform> knob;
    void LateUpdate() override {
        rs::WalkStick* s = stick.get();
        rs::RectTransform* k = knob.get();
        if (!s || !k) return;
        rs::Canvas* c = k->canvas();
        float scale = c ? c->scaleFactor() : 1.0f;
        Vec2 offset = s->knobOffset();
        // The stick's offset is in screen pixels while the anchored position is in canvas units,
        // so it is divided by the scale: 60 pixels at scale 1.5 become 40 units. A scale of zero
        // centres the knob instead of dividing by it.
        k->anchoredPosition = scale > 0 ? Vec2{offset.x / scale, offset.y / scale} : Vec2{};
    }
};

// Plays the level-up panel: pops in, shows the level being left, then the new one.
class LevelUpAnimation : public rs::Component {
public:
    rs::Ref<LevelUp> levelUp;
    rs::Ref<rs::RectTransform> card;
    // Runs each time the panel is switched on, so showing the panel is all a caller has to do to
    // play the sequence.
    void OnEnable() override {
        rs::RectTransform* c = card.get();
        // The card is assigned only after the component has been added, so an enable that comes
        // earlier finds none and must leave quietly.
        if (!c) return;
        // Set directly, before any tween, so the card does not show for a moment at the size left
        // by the previous run.
        c->transform()->SetLocalScale({0.3f, 0.3f, 1});
        rs::Ref<LevelUp> lu = levelUp;
        // Works together with SetTarget at the end of the chain: the sequence is registered under
        // this object, so showing the panel again stops a run still in progress. Without the pair,
        // two sequences would fight over the scale.
        rs::Tweens::Kill(gameObject());
        // The steps run one after another: the card pops in by 0.35 s and FirstTransition is
        // called, it holds for 1.2 s, swells for 0.12 s, and FinalTransition comes at 1.67 s, at
        // the peak of the swell. It is back to normal size at 1.87 s.
        rs::Tweens::NewSequence()
            .Append(rs::Tweens::Scale(c, 1.0f, 0.35f).SetEase(rs::Ease::OutBack))
            .AppendCallback([lu] {
                if (lu) lu->FirstTransition();
            })
            .AppendInterval(1.2f)
            .Append(rs::Tweens::Scale(c, 1.15f, 0.12f))
            .AppendCallback([lu] {
                if (lu) lu->FinalTransition();
            })
            .Append(rs::Tweens::Scale(c, 1.0f, 0.2f))
            .SetTarget(gameObject());
    }
};

// What the saved-game notice has to tell now ("" when nothing).
std::string SaveNoticeMessage(const rs::PrefStore& store) {
    // The first match wins, so the order is a ranking: if several conditions hold at once, only
    // the topmost is told.
    if (!store.SetAsideFile().empty())
        return "Your saved game could not be read. It was kept as " + store.SetAsideFile().filename().string() +
               " and a new game has begun.";
    if (!store.DamageCopy().empty())
        return "Part of your saved game was damaged and could not be read. A copy was kept as " +
               store.DamageCopy().filename().string() + ".";
    // Tested before the general case below, so a newer-format store that also cannot save gets the
    // message that explains why.
    if (store.State() == rs::StoreState::NewerFormat)
        return "This saved game was made by a newer version of Roadside. It is shown but not changed: progress made "
               "now is not kept.";
    // The catch-all. This can become true in the middle of play, when a write fails, which is why
    // the check is repeated every frame.
    if (!store.CanSave()) return "Progress cannot be saved on this device right now: you can play, but nothing is kept.";
    return {};
}

// Tells the player, once per run, when their saved game could not be read or cannot be saved:
// at start, or at the first write that fails. Lives on its always-active layer and shows the
// notice box for a few seconds.
class SaveNotice : public rs::Component {
public:
    rs::Ref<rs::GameObject> box;
    rs::Ref<rs::Text> label;
    void Start() override {
        // Hidden before the check, not after: in the other order a notice shown by Check would
        // vanish at once.
        if (box) box->SetActive(false);
        Check();
    }
    void Update() override { Check(); }

private:
    void Check() {
        // Static, so it is shared by all instances and outlives the scene: coming back to the
        // station does not repeat the notice, and a second, different problem in the same run is
        // not told either.
        static bool told = false;
        // Missing parts do not count as told, so the message can still come once the box and label
        // are set.
        if (told || !box || !label) return;
        const std::string message = SaveNoticeMessage(rs::PlayerPrefs::Current());
        if (message.empty()) return;
        told = true;
        label->SetText(message);
        box->SetActive(true);
        rs::Ref<rs::GameObject> shown = box;
        // Scheduled on this component, whose object stays active, and not on the box. The callback
        // holds its own Ref, so a box that has gone by then is left alone.
        Invoke(
            [shown] {
                if (shown) shown->SetActive(false);
            },
            9.0f);
    }
};

void MainControls(StationUi& ui) {
    const Icons& ic = UiIcons();
    rs::Canvas* canvas = rs::NewCanvas("MainGameplayCanvas", 0);
    ui.mainGameplayCanvas = canvas->gameObject();
    rs::Transform* root = canvas->transform();

    // Money, level and RP, top left.
    rs::Image* money = UiImage("MoneyPill", root, {0, 1}, {210, -34}, {300, 76}, kHud, ic.pill);
    // Switched off for the decorative images here, so that they do not catch presses meant for
    // something beneath them.
    money->raycastTarget = false;
    UiImage("Coin", money->transform(), {0, 0.5f}, {8, 0}, {62, 62}, Color::White(), ic.coin)->raycastTarget = false;
    ui.dollerText = UiLabel("DollerText", money->transform(), {0, 0.5f}, {84, 0}, {200, 60}, "0", 44, Color::White(),
                            TextAnchor::MiddleLeft, true);
    rs::Image* level = UiImage("LevelBadge", root, {0, 1}, {30, -34}, {160, 76}, kAccent, ic.pill);
    level->raycastTarget = false;
    ui.levelText = UiLabel("LevelText", level->transform(), {0.5f, 0.5f}, {0, 0}, {150, 60}, "Lv. 1", 40, kInk,
                           TextAnchor::MiddleCenter, true);
    UiLabel("RpCaption", root, {0, 1}, {30, -124}, {80, 40}, "RP", 30, Color::White(), TextAnchor::MiddleLeft, true);
    // Begins at 80 and is 430 wide, so it ends at 510, level with the right edge of the money pill
    // (210 + 300). Resize the two together.
    ui.rpFiller = UiBar("RpFiller", root, {0, 1}, {80, -122}, {430, 34}, Color::Hex(0x7bd3ff));

    // The fuel reserve, top right.
    rs::Image* reserve = UiImage("ReservePill", root, {1, 1}, {-30, -34}, {420, 76}, kHud, ic.pill);
    reserve->raycastTarget = false;
    UiImage("FuelIcon", reserve->transform(), {0, 0.5f}, {12, 0}, {56, 56}, Color::White(), ic.fuel)->raycastTarget =
        false;
    ui.mainMenuGasFiller = UiBar("MainMenuGasFiller", reserve->transform(), {0, 0.5f}, {80, 0}, {200, 30}, kAccent);
    ui.reserveText = UiLabel("ReserveText", reserve->transform(), {1, 0.5f}, {-18, 0}, {120, 50}, "0L", 34,
                             Color::White(), TextAnchor::MiddleRight, true);

    // The instruction box, top centre.
    rs::Image* box =
        UiImage("InstructionPanel", root, {0.5f, 1}, {0, -40}, {900, 96}, Color(0.99f, 0.97f, 0.9f, 0.94f), ic.panel);
    box->raycastTarget = false;
    UiImage("InstructionStripe", box->transform(), {0, 0.5f}, {0, 0}, {14, 80}, kAccent)->raycastTarget = false;
    ui.instructionPanel = box->gameObject();
    ui.instructionText = UiLabel("InstructionText", box->transform(), {0.5f, 0.5f}, {10, 0}, {840, 84}, "", 38, kInk,
                                 TextAnchor::MiddleCenter, true);
    // Instructions vary in length, so the text may shrink from 38 down to 24 to fit the 840 by 84
    // box.
    ui.instructionText->resizeTextForBestFit = true;
    ui.instructionText->resizeTextMinSize = 24;
    ui.instructionText->resizeTextMaxSize = 38;

    // Walking stick, bottom left; look area over the right part; jump and use, bottom right.
    rs::GameObject* look = UiRect("LookArea", root, {1, 0}, {0, 0}, {1100, 880}, {1, 0});
    auto* lookArea = look->AddComponent<rs::LookArea>();
    lookArea->areaSource = ScreenArea(look);
    rs::Image* stickBase = UiImage("WalkStick", root, {0, 0}, {110, 90}, {300, 300}, Color(1, 1, 1, 0.18f), ic.circle);
    // The touch controls find their touches through areaSource, not through the canvas's raycasts,
    // so their images need not be targets.
    stickBase->raycastTarget = false;
    rs::Image* knob = UiImage("WalkStickKnob", stickBase->transform(), {0.5f, 0.5f}, {0, 0}, {130, 130},
                              Color(1, 1, 1, 0.55f), ic.circle);
    knob->raycastTarget = false;
    auto* stick = stickBase->gameObject()->AddComponent<rs::WalkStick>();
    stick->areaSource = ScreenArea(stickBase->gameObject());
    auto* knobDriver = stickBase->gameObject()->AddComponent<StickKnob>();
    knobDriver->stick = stick;
    knobDriver->knob = knob->gameObject()->GetComponent<rs::RectTransform>();
    rs::Image* jump = UiImage("JumpButton", root, {1, 0}, {-60, 70}, {130, 130}, Color(1, 1, 1, 0.25f), ic.circle);
    jump->raycastTarget = false;
    UiImage("JumpIcon", jump->transform(), {0.5f, 0.5f}, {0, 0}, {70, 70}, Color::White(), ic.arrowUp)->raycastTarget =
        false;
    jump->gameObject()->AddComponent<rs::JumpButton>()->areaSource = ScreenArea(jump->gameObject());
    rs::Image* use =
        UiImage("UseButton", root, {1, 0}, {-230, 170}, {210, 210}, Color(0.96f, 0.62f, 0.05f, 0.92f), ic.circle);
    use->raycastTarget = false;
    UiImage("UseIcon", use->transform(), {0.5f, 0.5f}, {0, 22}, {110, 110}, Color::White(), ic.hand)->raycastTarget =
        false;
    UiLabel("UseCaption", use->transform(), {0.5f, 0.5f}, {0, -58}, {180, 50}, "USE", 38, Color::White(),
            TextAnchor::MiddleCenter, true);
    use->gameObject()->AddComponent<rs::UseButton>()->areaSource = ScreenArea(use->gameObject());
    ui.clickButton = use->gameObject();
    // Starts hidden. BuildStationScene passes this object to the player's hands as clickButton.
    ui.clickButton->SetActive(false);
}

void FuellingPanel(StationUi& ui) {
    const Icons& ic = UiIcons();
    rs::Canvas* canvas = rs::NewCanvas("GasCanvas", 1);
    ui.gasCanvas = canvas->gameObject();
    rs::Transform* root = canvas->transform();
    rs::Image* card =
        UiImage("FuelCard", root, {0.5f, 0}, {0, 40}, {1100, 520}, Color(0.07f, 0.09f, 0.12f, 0.86f), ic.panel);
    card->raycastTarget = false;
    UiLabel("FuelTitle", card->transform(), {0.5f, 1}, {0, -40}, {1000, 60}, "FUEL PUMP", 44, kAccent,
            TextAnchor::MiddleCenter, true);
    // The gauge: the order's needle (red) and the fuel given (white).
    rs::Image* dial = UiImage("Gauge", card->transform(), {0, 0.5f}, {60, -20}, {380, 380}, Color::White(), ic.dial);
    dial->raycastTarget = false;
    // Makes an empty pivot at the dial's centre and a hand raised by half its length, so the
    // hand's lower end sits on the pivot: at length 150 the offset is 75 and it reaches from 0 to
    // 150. Returning the pivot means that turning it sweeps the hand around the dial.
    auto needle = [&](const char* name, Color c, float length) {
        rs::GameObject* pivot = UiRect(name, dial->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
        rs::Image* n = UiImage(std::string(name) + "Hand", pivot->transform(), {0.5f, 0.5f}, {0, length * 0.5f},
                               {22, length}, c, ic.needle);
        n->raycastTarget = false;
        return pivot->transform();
    };
    // The ordered hand is shorter than the current one, 150 against 165, so the tip of the white
    // hand still shows when both point the same way.
    ui.expectedGasPush = needle("ExpectedGasPush", kRed, 150);
    ui.currentGasPush = needle("CurrentGasPush", Color::White(), 165);
    UiImage("GaugeHub", dial->transform(), {0.5f, 0.5f}, {0, 0}, {36, 36}, Color::Hex(0x9aa3ab), ic.circle)
        ->raycastTarget = false;
    ui.dollerText2 = UiLabel("DollerText2", card->transform(), {1, 1}, {-40, -40}, {260, 60}, "0", 40, Color::White(),
                             TextAnchor::MiddleRight, true);
    // Given and ordered.
    UiLabel("GivenCaption", card->transform(), {0, 1}, {480, -120}, {300, 50}, "FUEL GIVEN", 30, Color(1, 1, 1, 0.7f),
            TextAnchor::MiddleLeft, true);
    ui.currentFuelGiveText = UiLabel("CurrentFuelGiveText", card->transform(), {0, 1}, {480, -180}, {300, 80}, "0.00",
                                     64, Color::White(), TextAnchor::MiddleLeft, true);
    UiLabel("OrderedCaption", card->transform(), {0, 1}, {780, -120}, {280, 50}, "ORDERED", 30, Color(1, 1, 1, 0.7f),
            TextAnchor::MiddleLeft, true);
    ui.orderedFuelText = UiLabel("OrderedFuelText", card->transform(), {0, 1}, {780, -180}, {280, 80}, "0.00", 64, kRed,
                                 TextAnchor::MiddleLeft, true);
    // The hold-to-fill button.
    rs::Button* fill = UiButton("FullButton", card->transform(), {0, 0}, {480, 50}, {560, 170}, kGreen, "");
    UiImage("FillIcon", fill->transform(), {0, 0.5f}, {40, 0}, {110, 110}, Color::White(), ic.nozzle)->raycastTarget =
        false;
    UiLabel("FillCaption", fill->transform(), {0, 0.5f}, {170, 14}, {370, 70}, "HOLD TO FILL", 46, Color::White(),
            TextAnchor::MiddleLeft, true);
    rs::Text* counter = UiLabel("GasCounter", fill->transform(), {0, 0.5f}, {170, -40}, {370, 44}, "0.00", 30,
                                Color(1, 1, 1, 0.8f), TextAnchor::MiddleLeft, false);
    auto* fb = fill->gameObject()->AddComponent<FullButton>();
    fb->gasCounter = counter;
    rs::Ref<FullButton> fbr(fb);
    // Uses press and release instead of a click, because filling has to last as long as the button
    // is held. Despite its name, OnClick is called here when the button goes down.
    fill->onDown.AddListener([fbr] {
        if (fbr) fbr->OnClick();
    });
    fill->onUp.AddListener([fbr] {
        if (fbr) fbr->OnRelease();
    });
    ui.fullButton = fb;
    ui.gasCanvas->SetActive(false);
}

void Panels(StationUi& ui) {
    const Icons& ic = UiIcons();
    rs::Canvas* canvas = rs::NewCanvas("PanelCanvas", 10);
    ui.panelCanvas = canvas->gameObject();
    rs::Transform* root = canvas->transform();

    // The saved-game notice, on a layer of its own above every panel (below the scene curtain), so
    // a panel open at start never hides it.
    {
        rs::Canvas* layer = rs::NewCanvas("SaveNoticeLayer", 800);
        rs::Image* box = UiImage("SaveNoticePanel", layer->transform(), {0.5f, 1}, {0, -160}, {1100, 150},
                                 Color(0.55f, 0.12f, 0.1f, 0.92f), ic.panel);
        box->raycastTarget = false;
        rs::Text* text = UiLabel("SaveNoticeText", box->transform(), {0.5f, 0.5f}, {0, 0}, {1040, 134}, "", 32,
                                 Color::White(), TextAnchor::MiddleCenter, true);
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = 20;
        text->resizeTextMaxSize = 32;
        // Placed on the layer and not on the box: the box spends most of its time inactive, and a
        // component on it would get no updates with which to notice a failed write.
        SaveNotice* notice = layer->gameObject()->AddComponent<SaveNotice>();
        notice->box = box->gameObject();
        notice->label = text;
    }
    // Not enough fuel.
    {
        rs::GameObject* panel = rs::NewUiObject("NotHaveEnoughGasPanel", root);
        rs::GameObject* card = UiCard(panel, {900, 480}, kCard);
        UiImage("Icon", card->transform(), {0.5f, 1}, {0, -60}, {120, 120}, Color::White(), ic.fuel);
        UiLabel("Title", card->transform(), {0.5f, 1}, {0, -200}, {820, 70}, "Not enough fuel!", 54, kRed,
                TextAnchor::MiddleCenter, true);
        UiLabel("Message", card->transform(), {0.5f, 1}, {0, -280}, {820, 90},
                "The reserve cannot fill this car. Order fuel on the station computer.", 34, kInk,
                TextAnchor::MiddleCenter);
        rs::Button* ok =
            UiButton("NotEnoughGasOkButton", card->transform(), {0.5f, 0}, {0, 40}, {320, 110}, kAccent, "OK", 46);
        rs::Ref<rs::GameObject> p(panel);
        ok->onClick.AddListener([p] {
            if (p) p->SetActive(false);
        });
        ui.notHaveEnoughGasPanel = panel;
        panel->SetActive(false);
    }
    // Start the fuel service.
    {
        rs::GameObject* panel = rs::NewUiObject("StartGasPanel", root);
        rs::GameObject* card = UiCard(panel, {900, 440}, kCard);
        UiLabel("Title", card->transform(), {0.5f, 1}, {0, -80}, {820, 70}, "Open the station?", 54, kInk,
                TextAnchor::MiddleCenter, true);
        UiLabel("Message", card->transform(), {0.5f, 1}, {0, -170}, {820, 90}, "Cars will start to arrive at the pump.",
                34, kInk, TextAnchor::MiddleCenter);
        // No listener is added here, because opening the station needs the GameController, which
        // is created after the interface.
        ui.startGasButton = UiButton("StartGasStationServiceButton", card->transform(), {0.5f, 0}, {0, 40}, {560, 110},
                                     kGreen, "Start Gas Station Service", 36);
        ui.startGasPanel = panel;
        panel->SetActive(false);
    }
    // Level up.
    {
        rs::GameObject* panel = rs::NewUiObject("LevelUpPanel", root);
        // Fills the whole canvas, so the dark tint added next covers the screen and not just the
        // area behind the card.
        panel->GetComponent<rs::RectTransform>()->Stretch();
        panel->AddComponent<rs::Image>()->color = Color(0, 0, 0, 0.35f);
        rs::Image* card =
            UiImage("LevelCard", panel->transform(), {0.5f, 0.5f}, {0, 0}, {620, 620}, Color::White(), ic.star);
        UiLabel("LevelUpTitle", card->transform(), {0.5f, 0}, {0, -40}, {700, 90}, "LEVEL UP!", 72, Color::White(),
                TextAnchor::MiddleCenter, true);
        rs::Text* number = UiLabel("LevelUpUIText", card->transform(), {0.5f, 0.5f}, {0, -20}, {300, 200}, "1", 150,
                                   Color::Hex(0x8a4b00), TextAnchor::MiddleCenter, true);
        auto* lu = panel->AddComponent<LevelUp>();
        lu->levelUpUIText = number;
        // Sits on the panel itself, so switching the panel on starts it, while only the card is
        // given to it for scaling.
        auto* anim = panel->AddComponent<LevelUpAnimation>();
        anim->levelUp = lu;
        anim->card = card->gameObject()->GetComponent<rs::RectTransform>();
        ui.levelUpPanel = panel;
        ui.levelUp = lu;
        // A child of the panel, not of the card, so the balance stays still while the card pops
        // and swells.
        ui.dollerText3 = UiLabel("DollerText3", panel->transform(), {0.5f, 0}, {0, 80}, {500, 60}, "0", 44,
                                 Color::White(), TextAnchor::MiddleCenter, true);
        panel->SetActive(false);
    }
    // The floating reward: two tags that fly to the counters at the top left.
    {
        // A zero-sized rectangle that serves only as an origin, so the tags inside it are placed
        // relative to a point 260 below the top left corner.
        rs::GameObject* panel = UiRect("FloatingRewardPanel", root, {0, 1}, {0, -260}, {0, 0}, {0.5f, 0.5f});
        // The label comes back through a reference to the pointer, which lets a single call fill
        // both the text field and the rectangle field of the struct.
        auto tag = [&](const char* name, Vec2 at, const rs::SpritePtr& icon, Color bg, rs::Text*& label) {
            rs::Image* img = UiImage(name, panel->transform(), {0.5f, 0.5f}, at, {300, 96}, bg, ic.pill);
            img->raycastTarget = false;
            UiImage("Icon", img->transform(), {0, 0.5f}, {10, 0}, {76, 76}, Color::White(), icon)->raycastTarget =
                false;
            label = UiLabel("Amount", img->transform(), {0, 0.5f}, {100, 0}, {190, 80}, "0", 50, Color::White(),
                            TextAnchor::MiddleLeft, true);
            return img->gameObject()->GetComponent<rs::RectTransform>();
        };
        ui.dollerRewardRect =
            tag("DollerReward", {960, -260}, ic.coin, Color(0.1f, 0.45f, 0.2f, 0.92f), ui.dollerRewardText);
        // 112 below the first tag; with tags 96 high that leaves a gap of 16.
        ui.xpRewardRect = tag("XpReward", {960, -372}, ic.star, Color(0.1f, 0.3f, 0.55f, 0.92f), ui.xpRewardText);
        ui.floatingRewardPanel = panel;
        panel->SetActive(false);
    }
}

}  // namespace

// The struct starts empty and is filled by reference. It carries pointers to objects living in the
// canvases, so it can be returned by value, but the pointers are good only as long as those
// objects exist.
StationUi BuildStationUi() {
    StationUi ui;
    MainControls(ui);
    FuellingPanel(ui);
    Panels(ui);
    return ui;
}

}  // namespace content
