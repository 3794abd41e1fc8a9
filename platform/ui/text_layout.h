#pragma once
// Lays text out in a box on the CPU: UTF-8 decoding (bad bytes show U+FFFD), line breaks at
// '\n', word wrapping (words wider than the box break between characters), vertical
// truncation by whole lines, 9-way alignment and best fit. Headless code measures with it.
// Box coordinates: (0, 0) is the box's bottom-left corner, y up; pens sit on the baseline.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/ui/font.h"

namespace rs {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };   // Overflow: lines run past the box
enum class VerticalWrapMode { Truncate, Overflow };  // Truncate: lines that do not fit are dropped

struct TextSettings {
    float fontSize = 36;  // em size in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;  // times the font's line height
    bool bestFit = false;      // the largest whole size in [minSize, maxSize] that fits the box
    int minSize = 10;
    int maxSize = 40;
    // Never drop characters: when the text does not fit at its size (or at minSize under best
    // fit), the largest smaller whole size that shows all of it is used instead. For labels whose
    // every character matters, such as numbers.
    bool keepEveryCharacter = false;
};

struct LaidGlyph {
    uint32_t codepoint;  // as decoded (U+FFFD for bad bytes)
    Vec2 pen;            // on the baseline
    float advance;
    size_t byte;         // offset of its first byte in the text
};

struct TextLine {
    size_t first = 0, count = 0;  // into TextLayout::glyphs
    float x = 0;                  // where the line starts
    float width = 0;              // without trailing spaces
    float baseline = 0;
};

struct TextLayout {
    float fontSize = 0;  // the size used (differs from the settings under best fit)
    float ascent = 0, descent = 0, lineHeight = 0;
    std::vector<LaidGlyph> glyphs;  // shown glyphs only (spaces included, line breaks not)
    std::vector<TextLine> lines;    // shown lines
    bool truncated = false;         // lines were dropped to fit the box
    Vec2 caret;                     // pen after the last shown glyph
    // Line boxes of the shown lines: from each line's start to its end, from the first line's
    // ascent to the last line's descent.
    Rect bounds;
};

// Lays `text` out in a box of `box` size; a null font gives an empty layout.
TextLayout LayoutText(std::string_view text, const Font* font, const TextSettings& settings, Vec2 box);
// The size `text` needs: one line per '\n' (or wrapped at `wrapWidth` when above 0).
Vec2 MeasureText(std::string_view text, const Font* font, float fontSize, float wrapWidth = 0,
                 float lineSpacing = 1.0f);

}  // namespace rs
