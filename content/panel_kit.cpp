/*
 * Assembles panels, dialogs, a money counter and on-screen touch controls out of smaller element
 * builders, each function hanging new objects under the parent it is given. Dialogs are layered:
 * MakeDialog rests on Modal, and YesNo then fills the card. Presses go through Bound, which adds
 * the listener, while Hides and CloseButton wrap the handler with the tap sound first. Handlers
 * and area functions run long after the builder has returned, so those that need a panel or
 * element hold an rs::Ref and test it before use.
 */
#include "content/panel_kit.h"

#include <cmath>

#include "ads/ad_ready_button.h"
#include "content/icons.h"
#include "content/interface_icons.h"
#include "platform/input/touch_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/stick_knob.h"
#include "platform/ui/text.h"
#include "scenes/bob.h"
#include "scenes/sound_manager.h"

namespace content::panels {

// The button starts unpressable and the AdReadyButton on its own object is handed the pointer, so
// nobody can press it before that component has had its say.
rs::Button* WhileAdReady(rs::Button* button) {
    button->gameObject()->AddComponent<AdReadyButton>()->button = button;
    button->interactable = false;
    return button;
}

void PlayTap() {
    PlaySound("tap");
}

rs::Canvas* PanelCanvas(const std::string& name, int sortingOrder) {
    return rs::NewCanvas(name, sortingOrder);
}

rs::GameObject* Modal(const std::string& name, rs::Transform* canvas, rs::Vec2 size, rs::Color card) {
    rs::GameObject* panel = rs::NewUiObject(name, canvas);
    // The card is a child of the panel, so hiding the panel hides both. Callers show the dialog by
    // activating the panel; activating the card alone leaves it unseen.
    rs::GameObject* c = UiCard(panel, size, card);
    panel->SetActive(false);
    return c;
}

Dialog MakeDialog(const std::string& name, rs::Transform* canvas, rs::Vec2 size, const std::string& title,
                  rs::Color card) {
    rs::GameObject* c = Modal(name, canvas, size, card);
    // The offset counts from the card's top edge, so down is negative. A card 900 wide gets a
    // title 800 wide; an empty title adds no label at all.
    if (!title.empty()) Title(c, title, -50, size.x - 100);
    return {c->transform()->parent()->gameObject(), c};
}

// The yes button only runs onYes: it neither closes the dialog nor plays a sound, so onYes has to
// do both if they are wanted. The offsets lie 460 apart and each button is 420 wide, which leaves
// a gap of 40 and a row 880 wide; a narrower card would let the buttons stick out.
void YesNo(const Dialog& dialog, const Answer& yes, std::function<void()> onYes, const Answer& no) {
    rs::Transform* card = dialog.card->transform();
    Bound(UiButton(yes.name, {card, {0.5f, 0}, {-230, 50}, {420, 120}}, yes.caption, {yes.color, 46}),
          std::move(onYes));
    Hides(UiButton(no.name, {card, {0.5f, 0}, {230, 50}, {420, 120}}, no.caption, {no.color, 46}), dialog.panel);
}

rs::Button* Bound(rs::Button* button, std::function<void()> onClick) {
    button->onClick.AddListener(std::move(onClick));
    return button;
}

rs::Button* Hides(rs::Button* button, rs::GameObject* panel) {
    // The panel may be destroyed before the button is pressed. The press then still sounds but
    // touches nothing.
    rs::Ref<rs::GameObject> p(panel);
    return Bound(button, [p] {
        PlaySound("tap");
        if (p) p->SetActive(false);
    });
}

rs::Button* CloseButton(const std::string& name, rs::GameObject* card, std::function<void()> onClick) {
    rs::Button* b = UiButton(name, {card->transform(), {1, 1}, {-24, -24}, {96, 96}}, "", button::Ink);
    // The X takes no raycasts, so a press on it reaches the button underneath.
    UiImage("X", b->transform(), {0.5f, 0.5f}, {0, 0}, {48, 48}, rs::Color::White(), StationInterfaceIcons().close)
        ->raycastTarget = false;
    return Bound(b, [fn = std::move(onClick)] {
        PlaySound("tap");
        // An empty onClick is allowed; the press then only makes the tap sound.
        if (fn) fn();
    });
}

rs::Text* MoneyBox(const std::string& name, rs::Transform* parent, rs::Vec2 anchor, rs::Vec2 position, rs::Vec2 size,
                   int fontSize) {
    const Icons& ic = UiIcons();
    rs::Image* box = UiImage(name, parent, anchor, position, size, kHud, ic.pill);
    box->raycastTarget = false;
    // The coin fills the pill's height less 14. For a box of 260 by 64 the coin is 50, the number
    // starts at 8 + 50 + 14 = 72 and has 260 - 72 - 16 = 172 of width. The box must be wider than
    // its height plus 24, or no room is left for the number.
    const float inset = 8, coin = size.y - 14, gap = 14;
    UiImage("Coin", box->transform(), {0, 0.5f}, {inset, 0}, {coin, coin}, rs::Color::White(), ic.coin)->raycastTarget =
        false;
    const float left = inset + coin + gap;
    return UiLabel("DollarText", {box->transform(), {0, 0.5f}, {left, 0}, {size.x - left - 16, size.y - 16}}, "0",
                   style::Line.Size(fontSize));
}

rs::Text* Title(rs::GameObject* card, const std::string& text, float y, float width, rs::Color color) {
    return UiLabel("Title", {card->transform(), {0.5f, 1}, {0, y}, {width, 76}}, text, style::Title.Size(56).In(color));
}

rs::Text* Message(rs::GameObject* card, const std::string& text, const OnCard& at, const TextStyle& look) {
    rs::Text* t = UiLabel("Message", {card->transform(), {0.5f, 1}, {0, at.y}, at.size}, text, look);
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = look.size;
    // Multiplied before dividing: a size of 40 gives a minimum of 26, whereas 2 / 3 on its own
    // would be integer zero.
    t->resizeTextMinSize = look.size * 2 / 3;
    return t;
}

rs::GameObject* Pointer(const std::string& name, rs::Transform* parent, rs::Vec2 anchor, rs::Vec2 position,
                        PointerDirection direction) {
    rs::Image* img =
        UiImage(name, parent, anchor, position, {72, 96}, rs::Color::White(), StationInterfaceIcons().pointer);
    img->raycastTarget = false;
    // Placed and turned about its middle.
    img->GetComponent<rs::RectTransform>()->pivot = {0.5f, 0.5f};
    auto* bob = img->gameObject()->AddComponent<Bob>();
    // The picture points down, so a turn of -90 degrees makes it point left. The bobbing axis is
    // turned to match, to keep the motion along the arrow.
    if (direction == PointerDirection::Left) {
        img->transform()->SetLocalEulerAngles({0, 0, -90});
        bob->axis = {1, 0};
    }
    return img->gameObject();
}

// The returned function measures anew on every call and may outlive the element: it then gives an
// empty rectangle. Both corners are converted, not just the origin, so the size is scaled too.
// With a canvas at half scale and no offset, a 300 by 300 element at (100, 200) becomes 150 by 150
// at (50, 100).
std::function<rs::Rect()> ScreenArea(rs::GameObject* g) {
    rs::Ref<rs::RectTransform> rt(g->GetComponent<rs::RectTransform>());
    return [rt]() -> rs::Rect {
        if (!rt) return {};
        rs::Rect r = rt->WorldRect();
        rs::Canvas* c = rt->canvas();
        if (!c) return r;
        rs::Vec2 a = c->CanvasToScreen({r.x, r.y});
        rs::Vec2 b = c->CanvasToScreen({r.x + r.width, r.y + r.height});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    };
}

rs::GameObject* TouchControls(rs::Transform* root, const TouchControlsSpec& spec) {
    const Icons& ic = UiIcons();
    rs::GameObject* look = UiRect("LookArea", root, {1, 0}, {0, 0}, {1100, 880}, {1, 0});
    // The touch components find their presses through areaSource, which is why the pictures below
    // are taken out of raycasting.
    look->AddComponent<rs::LookArea>()->areaSource = ScreenArea(look);
    rs::Image* stickBase =
        UiImage("WalkStick", root, {0, 0}, {110, 90}, {300, 300}, rs::Color(1, 1, 1, 0.18f), ic.circle);
    stickBase->raycastTarget = false;
    rs::Image* knob = nullptr;
    if (spec.knob) {
        knob = UiImage("WalkStickKnob", stickBase->transform(), {0.5f, 0.5f}, {0, 0}, {130, 130},
                       rs::Color(1, 1, 1, 0.55f), ic.circle);
        knob->raycastTarget = false;
    }
    auto* stick = stickBase->gameObject()->AddComponent<rs::WalkStick>();
    stick->areaSource = ScreenArea(stickBase->gameObject());
    // The driver sits on the stick's base and needs both the stick it reads and the knob it moves,
    // so it is added only when a knob was made.
    if (knob) {
        auto* knobDriver = stickBase->gameObject()->AddComponent<rs::StickKnob>();
        knobDriver->stick = stick;
        knobDriver->knob = knob->gameObject()->GetComponent<rs::RectTransform>();
    }
    if (spec.jump) {
        rs::Image* jump =
            UiImage("JumpButton", root, {1, 0}, {-60, 70}, {130, 130}, rs::Color(1, 1, 1, 0.25f), ic.circle);
        jump->raycastTarget = false;
        UiImage("JumpIcon", jump->transform(), {0.5f, 0.5f}, {0, 0}, {70, 70}, rs::Color::White(), ic.arrowUp)
            ->raycastTarget = false;
        jump->gameObject()->AddComponent<rs::JumpButton>()->areaSource = ScreenArea(jump->gameObject());
    }
    rs::Image* use =
        UiImage(spec.useName, root, {1, 0}, {-230, 170}, {210, 210}, rs::Color(0.96f, 0.62f, 0.05f, 0.92f), ic.circle);
    use->raycastTarget = false;
    UiImage("UseIcon", use->transform(), {0.5f, 0.5f}, {0, 22}, {110, 110}, rs::Color::White(), ic.hand)
        ->raycastTarget = false;
    UiLabel("UseCaption", {use->transform(), {0.5f, 0.5f}, {0, -58}, {180, 50}}, "USE", style::Heading.Size(38));
    UiPadPrompt(use->transform(), "A", rs::Color::Hex(0x63d471));
    use->gameObject()->AddComponent<rs::UseButton>()->areaSource = ScreenArea(use->gameObject());
    // Hidden only once its children and component are in place; the caller switches the returned
    // object on and off.
    use->gameObject()->SetActive(false);
    return use->gameObject();
}

}  // namespace content::panels
