#pragma once
// Helpers that lay out interface elements in reference pixels (1920x1080).
#include <string>

#include "content/styles.h"
#include "platform/math/math.h"
#include "platform/render/sprite.h"
#include "platform/ui/text_layout.h"

namespace rs {
class GameObject;
class Transform;
class Image;
class Text;
class Button;
class RectTransform;
}  // namespace rs

namespace content {

// An element anchored at `anchor` of its parent (0..1 each way), its pivot there too unless
// given, at `position` from the anchor, of `size`.
rs::GameObject* UiRect(const std::string& name, rs::Transform* parent, rs::Vec2 anchor, rs::Vec2 position,
                       rs::Vec2 size, rs::Vec2 pivot = {-1, -1});
// Fills the parent with margins.
rs::GameObject* UiFill(const std::string& name, rs::Transform* parent, float margin = 0);
rs::Image* UiImage(const std::string& name, rs::Transform* parent, rs::Vec2 anchor, rs::Vec2 position, rs::Vec2 size,
                   rs::Color color, const rs::SpritePtr& sprite = nullptr);
// Where an element goes: in `parent`, anchored at `anchor` of it (0..1 each way, its pivot there
// too), at `position` from the anchor, of `size`.
struct Place {
    rs::Transform* parent;
    rs::Vec2 anchor, position, size;
};
// A label in one of the scale's styles (content/styles.h); it shrinks rather than drop
// characters (keepEveryCharacter).
rs::Text* UiLabel(const std::string& name, const Place& at, const std::string& text, const TextStyle& style);
// A rounded button at `at` with a caption (none when empty); returns the Button (its object
// carries the image).
rs::Button* UiButton(const std::string& name, const Place& at, const std::string& caption, const ButtonStyle& look);
// Lets keyboard key `key` hold `button` as a finger would, and shows the key's name on a small
// key cap on the button's top-right corner, so a player with a mouse can aim while holding it.
// When the pad is in hand the cap shows the pad's trigger (RT) instead.
void UiKeyHold(rs::Button* button, int key, const std::string& keyName);
// A pad glyph (a dark round cap with `letter` in `ink`) on `target`'s top-right corner, shown
// only while the pad is the device used last.
void UiPadPrompt(rs::Transform* target, const std::string& letter, rs::Color ink);
// A horizontal bar: a dark track with a coloured fill image (returned).
rs::Image* UiBar(const std::string& name, rs::Transform* parent, rs::Vec2 anchor, rs::Vec2 position, rs::Vec2 size,
                 rs::Color fill);
// A centred modal panel: dimmed backdrop, card with a title and a message; returns the card.
rs::GameObject* UiCard(rs::GameObject* panel, rs::Vec2 size, rs::Color color);

}  // namespace content
