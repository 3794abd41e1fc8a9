/*
 * Builds the station's interface out of a few nested helpers. UiRect places an object and UiImage
 * puts a picture on it; labels, buttons, bars and cards are assembled from those two, so a change
 * to UiRect's anchor or pivot rule moves nearly everything built here. Each helper returns the
 * part its caller goes on to change, except the two hint builders, which hand their cap and label
 * to a DevicePrompt that switches them by input device.
 */
#include "content/ui_build.h"

#include "content/icons.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/device_prompt.h"
#include "platform/ui/image.h"
#include "platform/ui/key_hold.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {

// With no pivot given the anchor serves as pivot, so the element hangs by the same corner it is
// anchored to: anchor {1, 1} and position {-20, -20} put its top-right corner 20 pixels in from
// the parent's. Only the sign of pivot.x is tested, so a real pivot needs x of 0 or more.
rs::GameObject* UiRect(const std::string& name, rs::Transform* parent, rs::Vec2 anchor, rs::Vec2 position,
                       rs::Vec2 size, rs::Vec2 pivot) {
    rs::GameObject* g = rs::NewUiObject(name, parent);
    auto* rt = g->GetComponent<rs::RectTransform>();
    rt->SetAnchors(anchor);
    rt->pivot = pivot.x < 0 ? anchor : pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return g;
}

rs::GameObject* UiFill(const std::string& name, rs::Transform* parent, float margin) {
    rs::GameObject* g = rs::NewUiObject(name, parent);
    g->GetComponent<rs::RectTransform>()->Stretch(margin, margin, margin, margin);
    return g;
}

rs::Image* UiImage(const std::string& name, rs::Transform* parent, rs::Vec2 anchor, rs::Vec2 position, rs::Vec2 size,
                   rs::Color color, const rs::SpritePtr& sprite) {
    rs::GameObject* g = UiRect(name, parent, anchor, position, size);
    auto* img = g->AddComponent<rs::Image>();
    img->color = color;
    img->sprite = sprite;
    // A sprite with slice borders is stretched between them, which keeps round corners round at
    // any size; other sprites keep the image's default type.
    if (sprite && sprite->sliced()) img->type = rs::ImageType::Sliced;
    return img;
}

rs::Text* UiLabel(const std::string& name, const Place& at, const std::string& text, const TextStyle& style) {
    rs::GameObject* g = UiRect(name, at.parent, at.anchor, at.position, at.size);
    auto* t = g->AddComponent<rs::Text>();
    t->SetText(text);
    t->fontSize = style.size;
    t->color = style.color;
    t->alignment = style.align;
    t->fontStyle = style.bold ? rs::FontStyle::Bold : rs::FontStyle::Normal;
    // Money, levels and litres grow past any box drawn for them; showing "123456" for 1234567
    // is worse than a smaller size.
    t->keepEveryCharacter = true;
    return t;
}

rs::Button* UiButton(const std::string& name, const Place& at, const std::string& caption, const ButtonStyle& look) {
    rs::Image* img = UiImage(name, at.parent, at.anchor, at.position, at.size, look.color, UiIcons().pill);
    auto* b = img->gameObject()->AddComponent<rs::Button>();
    // The button tints this image to show its state, so it must be the one on the button's own
    // object.
    b->targetGraphic = img;
    if (!caption.empty())
        UiLabel(name + "Label", {img->transform(), {0.5f, 0.5f}, {0, 0}, at.size}, caption,
                style::Heading.Size(look.captionSize));
    return b;
}

void UiKeyHold(rs::Button* button, int key, const std::string& keyName) {
    button->gameObject()->AddComponent<rs::KeyHold>()->key = key;
    // Astride the corner, clear of the button's own caption.
    rs::Image* cap = UiImage(button->gameObject()->name + "KeyHint", button->transform(), {1, 1}, {-8, -8}, {60, 60},
                             rs::Color(0.98f, 0.98f, 0.96f, 0.97f), UiIcons().panel);
    // UiImage left the pivot at the top-right corner. Moving it to the middle makes the position
    // mean the cap's centre: 60 wide and centred 8 inside the edge, the cap reaches 38 in and 22
    // out.
    cap->rectTransform()->pivot = {0.5f, 0.5f};
    // The cap and its text let presses through, so a press on the hint still reaches the button
    // beneath.
    cap->raycastTarget = false;
    rs::Text* text = UiLabel(button->gameObject()->name + "KeyHintText", {cap->transform(), {0.5f, 0.5f}, {0, 0}, {52, 52}},
                             keyName, style::Strong.Size(36));
    text->raycastTarget = false;
    // With the pad in hand the cap shows its trigger instead.
    auto* prompt = cap->gameObject()->AddComponent<rs::DevicePrompt>();
    prompt->cap = cap;
    prompt->label = text;
    // The keyboard look is copied from what was just built, so the prompt can restore it after
    // showing the pad's.
    prompt->keyText = keyName;
    prompt->keySprite = UiIcons().panel;
    prompt->keyColor = cap->color;
    prompt->keyInk = text->color;
    prompt->padText = "RT";
    prompt->padSprite = UiIcons().padTrigger;
    prompt->padInk = rs::Color::White();
}

void UiPadPrompt(rs::Transform* target, const std::string& letter, rs::Color ink) {
    rs::Image* cap = UiImage(target->gameObject()->name + "PadHint", target, {1, 1}, {-20, -20}, {72, 72},
                             rs::Color::White(), UiIcons().padButton);
    cap->rectTransform()->pivot = {0.5f, 0.5f};
    cap->raycastTarget = false;
    rs::Text* text = UiLabel(target->gameObject()->name + "PadHintText", {cap->transform(), {0.5f, 0.5f}, {0, 2}, {60, 60}},
                             letter, style::Strong.Size(40));
    text->color = ink;
    text->raycastTarget = false;
    // The prompt sits on the target and not on the cap, because the cap starts switched off and
    // something still active has to switch it on.
    auto* prompt = target->gameObject()->AddComponent<rs::DevicePrompt>();
    prompt->cap = cap;
    prompt->label = text;
    prompt->padText = letter;
    prompt->padSprite = UiIcons().padButton;
    prompt->padInk = ink;
    cap->gameObject()->SetActive(false);
}

rs::Image* UiBar(const std::string& name, rs::Transform* parent, rs::Vec2 anchor, rs::Vec2 position, rs::Vec2 size,
                 rs::Color fill) {
    rs::Image* track =
        UiImage(name, parent, anchor, position, size, rs::Color(0.08f, 0.1f, 0.13f, 0.75f), UiIcons().pill);
    rs::GameObject* f = UiFill(name + "Fill", track->transform(), 6);
    auto* img = f->AddComponent<rs::Image>();
    img->color = fill;
    img->type = rs::ImageType::Filled;
    img->fillMethod = rs::FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->SetFillAmount(0);
    img->raycastTarget = false;
    track->raycastTarget = false;
    return img;
}

// The panel is stretched over its parent and must not carry an image yet, as the backdrop is added
// to it. The card comes back empty for the caller to fill.
rs::GameObject* UiCard(rs::GameObject* panel, rs::Vec2 size, rs::Color color) {
    panel->GetComponent<rs::RectTransform>()->Stretch();
    auto* dim = panel->AddComponent<rs::Image>();
    dim->color = rs::Color(0, 0, 0, 0.45f);
    rs::Image* card = UiImage("Card", panel->transform(), {0.5f, 0.5f}, {0, 0}, size, color, UiIcons().panel);
    return card->gameObject();
}

}  // namespace content
