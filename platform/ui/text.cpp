/*
 * Turns a string and its settings into glyph quads. PopulateMesh and layout() both go through
 * LayoutIn, which lays the text out again only when the font, box, text or settings differ from
 * those of the cached layout. EmitTextGlyphs then draws that layout from baked glyph pages.
 */
#include "platform/ui/text.h"

#include "platform/ui/ui_mesh.h"

namespace rs {

Font* Text::resolvedFont() const {
    if (font) return font.get();
    return Font::Default(fontStyle).get();
}

TextSettings Text::settings() const {
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    s.keepEveryCharacter = keepEveryCharacter;
    return s;
}

namespace {
// Decides whether the cached layout is still good, so a new field of TextSettings must be compared
// here too, or changing it would leave the old layout on show.
bool Same(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit &&
           a.minSize == b.minSize && a.maxSize == b.maxSize && a.keepEveryCharacter == b.keepEveryCharacter;
}
}  // namespace

// The reference points into the cache, so a later call with another box or text overwrites what it
// shows.
const TextLayout& Text::LayoutIn(Vec2 box) {
    const Font* f = resolvedFont();
    TextSettings s = settings();
    if (cache_.font != f || !(cache_.box == box) || cache_.text != text_ || !Same(cache_.settings, s)) {
        cache_.layout = LayoutText(text_, f, s, box);
        cache_.font = f;
        cache_.box = box;
        cache_.text = text_;
        cache_.settings = s;
    }
    return cache_.layout;
}

const TextLayout& Text::layout() {
    Rect r = ResolveFrame(gameObject()).rect;
    return LayoutIn({r.width, r.height});
}

// A wrap width of 0 turns wrapping off, leaving breaks only at '\n'.
float Text::preferredWidth() const { return MeasureText(text_, resolvedFont(), static_cast<float>(fontSize), 0, lineSpacing).x; }

float Text::preferredHeight() const {
    Rect r = ResolveFrame(gameObject()).rect;
    return MeasureText(text_, resolvedFont(), static_cast<float>(fontSize), r.width, lineSpacing).y;
}

void EmitTextGlyphs(UiMeshBuilder& mesh, Font& font, const TextLayout& l, Vec2 origin, Color color) {
    if (l.glyphs.empty() || l.fontSize <= 0) return;
    // Glyphs are baked at a pixel size but placed in canvas units, and k converts between them:
    // for a font size of 36 and a bucket of 72, k is 0.5 and a baked box 40 wide is drawn 20 wide.
    int bucket = Font::BucketFor(l.fontSize * mesh.PixelScale());
    float k = l.fontSize / static_cast<float>(bucket);
    for (const LaidGlyph& g : l.glyphs) {
        if (g.codepoint == ' ') continue;
        const BakedGlyph& b = font.Bake(g.codepoint, bucket);
        if (!b.page) continue;
        Rect q{origin.x + g.pen.x + b.box.x * k, origin.y + g.pen.y + b.box.y * k, b.box.width * k, b.box.height * k};
        // The glyph's place on the page is divided by the page size to give texture coordinates as
        // fractions.
        float W = static_cast<float>(b.page->width), H = static_cast<float>(b.page->height);
        mesh.Quad(q, {b.x / W, b.y / H, b.w / W, b.h / H}, color, b.page);
    }
}

void Text::PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) {
    Font* f = resolvedFont();
    if (!f || text_.empty()) return;
    EmitTextGlyphs(mesh, *f, LayoutIn({rect.width, rect.height}), {rect.x, rect.y}, drawColor());
}

}  // namespace rs
