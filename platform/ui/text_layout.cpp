/*
 * Lays text out in stages: Items decodes it into measured characters, BreakLines cuts these into
 * ranges, and LayoutAt drops lines that do not fit, aligns the rest and places the glyphs.
 * LayoutText picks the font size, running LayoutAt again for each size it tries, while MeasureText
 * runs it once with no height limit. Ranges index the item list, not the bytes of the text; each
 * item keeps its byte offset for that.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>

#include "platform/ui/utf8.h"

namespace rs {
namespace {
constexpr float kEps = 0.01f;
// Lines whose box pokes out by less than this still count as fitting (rounding in layouts
// authored to the pixel).
constexpr float kFitSlack = 0.5f;

// One decoded character; adv also holds the kerning towards the next character on the same line.
struct Item {
    uint32_t cp;
    float adv;
    size_t byte;
    bool space;
    bool newline;
};

std::vector<Item> Items(std::string_view text, const Font& font, float size) {
    std::vector<Item> items;
    items.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t at = pos;
        uint32_t cp = DecodeUtf8(text, pos);
        if (cp == '\t') cp = ' ';
        if (cp == '\n') {
            items.push_back({cp, 0, at, false, true});
            continue;
        }
        if (cp < 0x20 || cp == 0x7F) continue;  // other control characters draw nothing
        items.push_back({cp, font.Advance(cp, size), at, cp == ' ' || cp == 0x3000, false});
    }
    // Kerning is added to the left character's advance, so later steps only sum advances. Pairs
    // across a '\n' are skipped, and writing i + 1 on the left keeps an empty list from wrapping
    // below zero.
    for (size_t i = 0; i + 1 < items.size(); ++i)
        if (!items[i].newline && !items[i + 1].newline) items[i].adv += font.Kerning(items[i].cp, items[i + 1].cp, size);
    return items;
}

struct Range {
    size_t begin, end;
};

// Ranges are half-open and leave out the '\n' itself. The last range is always added, so empty
// text gives one empty line and "a\n" gives two lines.
std::vector<Range> BreakLines(const std::vector<Item>& items, bool wrap, float width) {
    std::vector<Range> lines;
    size_t start = 0;
    float x = 0;
    bool haveSpace = false;
    size_t lastSpace = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.newline) {
            lines.push_back({start, i});
            start = i + 1;
            x = 0;
            haveSpace = false;
            continue;
        }
        // With characters 10 wide and a width of 50, "abc def" reaches 50 at 'd', which still
        // fits; 'e' would make 60, so the line ends after the space and 'd' moves down with x at
        // 10. Spaces never cause a break, and i > start keeps at least one character on a line,
        // however narrow the box.
        if (wrap && !it.space && i > start && x + it.adv > width + kEps) {
            if (haveSpace) {  // break after the last space: the word moves down whole
                lines.push_back({start, lastSpace + 1});
                start = lastSpace + 1;
                x = 0;
                // The part of the word already passed now opens the new line, so its width is
                // summed again.
                for (size_t k = start; k < i; ++k) x += items[k].adv;
                haveSpace = false;
                if (i > start && x + it.adv > width + kEps) {  // the word alone is too wide
                    lines.push_back({start, i});
                    start = i;
                    x = 0;
                }
            } else {  // one word wider than the box: break between characters
                lines.push_back({start, i});
                start = i;
                x = 0;
            }
        }
        x += it.adv;
        if (it.space) {
            haveSpace = true;
            lastSpace = i;
        }
    }
    lines.push_back({start, items.size()});
    return lines;
}

// Trailing spaces are left out, so the space kept at a wrap does not shift centred or
// right-aligned lines.
float LineWidth(const std::vector<Item>& items, Range r) {
    size_t end = r.end;
    while (end > r.begin && items[end - 1].space) --end;
    float w = 0;
    for (size_t k = r.begin; k < end; ++k) w += items[k].adv;
    return w;
}

// Descent is subtracted, being negative below the baseline: 3 lines of height 40 with ascent 30
// and descent -10 take 2 * 40 + 40 = 120. Line spacing thus counts only between lines.
float BlockHeight(size_t lines, float lineHeight, float ascent, float descent) {
    return lines == 0 ? 0.0f : (static_cast<float>(lines) - 1) * lineHeight + (ascent - descent);
}

TextLayout LayoutAt(std::string_view text, const Font& font, const TextSettings& st, float size, Vec2 box) {
    TextLayout out;
    out.fontSize = size;
    out.ascent = font.Ascent(size);
    out.descent = font.Descent(size);
    out.lineHeight = font.LineHeight(size) * st.lineSpacing;
    std::vector<Item> items = Items(text, font, size);
    std::vector<Range> ranges = BreakLines(items, st.horizontalOverflow == HorizontalWrapMode::Wrap, box.x);

    size_t shown = ranges.size();
    if (st.verticalOverflow == VerticalWrapMode::Truncate) {
        while (shown > 0 && BlockHeight(shown, out.lineHeight, out.ascent, out.descent) > box.y + kFitSlack) --shown;
        out.truncated = shown < ranges.size();
    }
    float block = BlockHeight(shown, out.lineHeight, out.ascent, out.descent);
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, which gives row
    // 1 and column 2.
    int row = static_cast<int>(st.alignment) / 3, col = static_cast<int>(st.alignment) % 3;
    // The y of the first line's top edge. A block of 40 centred in a box of 100 starts at 70,
    // leaving 30 above and 30 below.
    float top = row == 0 ? box.y : (row == 1 ? (box.y + block) / 2 : block);

    float minX = 0, maxX = 0;
    for (size_t l = 0; l < shown; ++l) {
        TextLine line;
        line.width = LineWidth(items, ranges[l]);
        line.x = col == 0 ? 0 : (col == 1 ? (box.x - line.width) / 2 : box.x - line.width);
        line.baseline = top - out.ascent - static_cast<float>(l) * out.lineHeight;
        line.first = out.glyphs.size();
        float x = line.x;
        for (size_t k = ranges[l].begin; k < ranges[l].end; ++k) {
            out.glyphs.push_back({items[k].cp, {x, line.baseline}, items[k].adv, items[k].byte});
            x += items[k].adv;
        }
        line.count = out.glyphs.size() - line.first;
        // Trailing spaces do count here, unlike in the line's width, so the caret moves on when a
        // space is typed.
        out.caret = {x, line.baseline};
        minX = l == 0 ? line.x : std::min(minX, line.x);
        maxX = l == 0 ? line.x + line.width : std::max(maxX, line.x + line.width);
        out.lines.push_back(line);
    }
    // With every line dropped the caret still goes where the alignment would start a line.
    if (shown == 0) out.caret = {col == 0 ? 0 : (col == 1 ? box.x / 2 : box.x), top - out.ascent};
    out.bounds = {minX, top - block, maxX - minX, block};
    return out;
}

// Checks the width even when lines may overflow, so best fit shrinks long unwrapped lines too.
bool Fits(const TextLayout& l, Vec2 box) {
    if (l.truncated) return false;
    if (l.bounds.height > box.y + kFitSlack) return false;
    for (const TextLine& line : l.lines)  // wrapping cannot narrow a single too-wide character
        if (line.width > box.x + kEps) return false;
    return true;
}
}  // namespace

namespace {
// The largest whole size in [lo, hi] at which the text fits, or lo when none does.
int LargestFitting(std::string_view text, const Font& font, const TextSettings& st, Vec2 box, int lo, int hi) {
    int best = lo;
    // A binary search, which takes it that a text fitting at one size also fits at smaller ones.
    // From 10 to 40 it tries 25 first, then 33 if that fits or 17 if not.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (Fits(LayoutAt(text, font, st, static_cast<float>(mid), box), box)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}
}  // namespace

TextLayout LayoutText(std::string_view text, const Font* font, const TextSettings& st, Vec2 box) {
    if (!font) return {};
    TextLayout out;
    if (!st.bestFit) {
        out = LayoutAt(text, *font, st, std::max(st.fontSize, 0.0f), box);
    } else {
        // Keeps 1 <= lo <= hi even for swapped limits: minSize 40 with maxSize 10 gives 10 for
        // both.
        int lo = std::max(1, std::min(st.minSize, st.maxSize)), hi = std::max(lo, st.maxSize);
        out = LayoutAt(text, *font, st, static_cast<float>(LargestFitting(text, *font, st, box, lo, hi)), box);
    }
    if (!st.keepEveryCharacter || Fits(out, box) || out.fontSize <= 1) return out;
    // Wrapping splits a number too wide for its box between digits and truncation then drops
    // the rest; a smaller size shows it whole.
    int below = static_cast<int>(out.fontSize);
    // Only sizes strictly below the failed one are tried: 36 gives 35, while 36.5 gives 36.
    if (static_cast<float>(below) >= out.fontSize) --below;
    // The search goes down to 1, below minSize; if even 1 does not fit, the layout at 1 is
    // returned and may still be truncated.
    return LayoutAt(text, *font, st, static_cast<float>(LargestFitting(text, *font, st, box, 1, std::max(1, below))), box);
}

Vec2 MeasureText(std::string_view text, const Font* font, float fontSize, float wrapWidth, float lineSpacing) {
    if (!font) return {0, 0};
    TextSettings st;
    st.fontSize = fontSize;
    st.lineSpacing = lineSpacing;
    st.horizontalOverflow = wrapWidth > 0 ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    // The box height of 0 does no harm, because vertical overflow turns truncation off.
    TextLayout l = LayoutAt(text, *font, st, fontSize, {wrapWidth, 0});
    float w = 0;
    for (const TextLine& line : l.lines) w = std::max(w, line.width);
    return {w, l.bounds.height};
}

}  // namespace rs
