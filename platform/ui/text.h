#pragma once
// A label: UTF-8 text in its rectangle, laid out by platform/ui/text_layout.h (wrapping by
// words, whole-line truncation, 9-way alignment, optional best fit). With the default overflow
// modes nothing is drawn outside the rectangle. Bad bytes show as U+FFFD, characters the font
// lacks (emoji) as the font's replacement glyph. Labels do not catch presses unless
// raycastTarget is set, so a caption never blocks the world or a control beside it.
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace rs {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    FontPtr font;  // null: the game's font of fontStyle
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 36;  // canvas units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // Shrink rather than drop characters (see TextSettings::keepEveryCharacter).
    bool keepEveryCharacter = false;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // The font drawn with (null when it could not be loaded).
    Font* resolvedFont() const;
    TextSettings settings() const;
    // The layout in the current rectangle, box coordinates (rect's bottom-left at 0, 0).
    const TextLayout& layout();
    // What the text needs: unwrapped width, and height when wrapped at the current width.
    float preferredWidth() const;
    float preferredHeight() const;

    void PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) override;

private:
    const TextLayout& LayoutIn(Vec2 box);
    std::string text_;
    struct Cache {
        std::string text;
        const Font* font = nullptr;
        TextSettings settings;
        Vec2 box{-1, -1};
        TextLayout layout;
    } cache_;
};

// Emits the glyphs of `layout` with its box's bottom-left corner at `origin` (own space),
// baked at the size the builder's scale shows them.
void EmitTextGlyphs(UiMeshBuilder& mesh, Font& font, const TextLayout& layout, Vec2 origin, Color color);

}  // namespace rs
