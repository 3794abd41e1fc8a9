#pragma once
// The interface's palette, its scale of text styles and its button pills, for every scene's panels. A label names
// the style it is (a card's title, a line on the HUD, a figure) and adjusts it only where its
// panel needs to (`Size`, `In`, `Aligned`, `Bold`, `Plain`), so what a label looks like reads at
// a glance and a change of the scale is one line here.
#include "platform/math/math.h"
#include "platform/ui/text_layout.h"

namespace content {

namespace panels {
inline const rs::Color kInk = rs::Color::Hex(0x1d2630);
inline const rs::Color kCard = rs::Color::Hex(0xfdf8ec);
inline const rs::Color kAccent = rs::Color::Hex(0xf29f05);
inline const rs::Color kGreen = rs::Color::Hex(0x3fae5a);
inline const rs::Color kRed = rs::Color::Hex(0xd9473a);
inline const rs::Color kBlue = rs::Color::Hex(0x2f7dc0);
inline const rs::Color kScreen = rs::Color::Hex(0x16212c);
inline const rs::Color kMuted = rs::Color(0.11f, 0.15f, 0.19f, 0.7f);
inline const rs::Color kHud = rs::Color(0.07f, 0.09f, 0.12f, 0.72f);  // the HUD's see-through boxes
inline const rs::Color kFaint = rs::Color(1, 1, 1, 0.7f);             // white text that stays back
}  // namespace panels

// A label's size (reference pixels), colour, alignment in its box and weight.
struct TextStyle {
    int size;
    rs::Color color;
    rs::TextAnchor align = rs::TextAnchor::MiddleCenter;
    bool bold = true;

    TextStyle Size(int s) const { return {s, color, align, bold}; }
    TextStyle In(rs::Color c) const { return {size, c, align, bold}; }
    TextStyle Aligned(rs::TextAnchor a) const { return {size, color, a, bold}; }
    TextStyle Bold() const { return {size, color, align, true}; }
    TextStyle Plain() const { return {size, color, align, false}; }
};

namespace style {
inline const TextStyle Display{72, rs::Color::White()};                              // a big figure
inline const TextStyle Title{60, panels::kInk};                                      // a card's title
inline const TextStyle Heading{46, rs::Color::White()};                              // a name on a box
inline const TextStyle Strong{40, panels::kInk};                                     // a value on a card
inline const TextStyle Line{36, rs::Color::White(), rs::TextAnchor::MiddleLeft};     // a HUD or list line
inline const TextStyle Body{34, panels::kInk, rs::TextAnchor::MiddleCenter, false};  // a card's words
inline const TextStyle Note{30, panels::kFaint, rs::TextAnchor::MiddleLeft, false};  // a faint remark
inline const TextStyle Words{34, panels::kInk, rs::TextAnchor::UpperCenter, false};  // a dialog's message
}  // namespace style

// A button's look: the colour of its pill and the size of its caption (a white Heading).
struct ButtonStyle {
    rs::Color color;
    int captionSize = 40;

    ButtonStyle Caption(int size) const { return {color, size}; }
};

// The pills by colour; what each colour means is the panel's to say (a green button is the one
// the panel is for more often than not, but not always).
namespace button {
inline const ButtonStyle Green{panels::kGreen};
inline const ButtonStyle Red{panels::kRed};
inline const ButtonStyle Blue{panels::kBlue};
inline const ButtonStyle Amber{panels::kAccent};
inline const ButtonStyle Ink{panels::kInk};
inline const ButtonStyle White{rs::Color::White()};  // under a picture that fills it
}  // namespace button

}  // namespace content
