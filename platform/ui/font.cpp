/*
 * Loads TrueType files and turns code points into metrics and baked glyph bitmaps. Metrics come
 * straight from the font tables, scaled by size over units per em, while Bake rasterises a glyph
 * once per size bucket and keeps it. Place finds room for each bitmap on the bucket's last atlas
 * page, growing that page or starting another when it is full. Measuring and baking both go
 * through Drawn, so a substituted character is as wide in layout as the glyph that appears.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/log/log.h"
#include "platform/ui/utf8.h"

// stb_truetype compiled into this file only, with internal linkage, so it cannot clash with
// another copy elsewhere in the program.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace rs {

struct Font::Info {
    stbtt_fontinfo info;
};

namespace {
constexpr int kPageWidth = 512;
constexpr int kFirstPageHeight = 128;
constexpr int kMaxPageHeight = 1024;
constexpr int kPad = 1;  // keeps bilinear sampling from bleeding between glyphs

uint64_t g_growths = 0;

// A default font loaded on demand. `failed` remembers an unsuccessful load until SetDefaultPath
// resets it.
struct DefaultSlot {
    std::string path;
    FontPtr font;
    bool failed = false;
};
DefaultSlot& Slot(FontStyle style) {
    static DefaultSlot normal{Font::kDefaultPath, nullptr, false};
    static DefaultSlot bold{Font::kDefaultBoldPath, nullptr, false};
    return style == FontStyle::Bold ? bold : normal;
}

TexturePtr NewPage(const std::string& name, int h) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = kPageWidth;
    t->height = h;
    t->filter = FilterMode::Bilinear;
    t->wrap = WrapMode::Clamp;
    // Every pixel starts white with zero alpha, so filtering at glyph edges blends only coverage
    // and never darkens the colour.
    t->pixels.assign(static_cast<size_t>(kPageWidth) * h * 4, 255);
    for (size_t i = 3; i < t->pixels.size(); i += 4) t->pixels[i] = 0;
    return t;
}
}  // namespace

// Defined here because destroying the unique_ptr needs the complete Info type, which the header
// only declares.
Font::~Font() = default;

FontPtr Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogError("ui: font file '" + path + "' cannot be opened; text in it will not be drawn");
        return nullptr;
    }
    // Read in one go (byte by byte through a stream iterator this was a good share of the first
    // frame's own work: the two faces are about 1 MB).
    std::vector<unsigned char> data;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        data.resize(static_cast<size_t>(size));
        if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
    }
    FontPtr f(new Font());
    f->name_ = path.substr(path.find_last_of('/') + 1);
    // stb_truetype keeps a pointer into these bytes rather than a copy, so they must be in their
    // final place before stbtt_InitFont and stay unchanged for the font's lifetime.
    f->data_ = std::move(data);
    f->info_ = std::make_unique<Info>();
    // An empty or unreadable file takes the -1 path, so the parser is not given an empty buffer.
    int offset = f->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info_->info, f->data_.data(), offset)) {
        LogError("ui: font file '" + path + "' is not a TrueType font; text in it will not be drawn");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f->info_->info, &f->ascent_, &f->descent_, &f->lineGap_);
    // The scale for a one-pixel em is the reciprocal of the font's units per em.
    float perUnit = stbtt_ScaleForMappingEmToPixels(&f->info_->info, 1.0f);
    f->unitsPerEm_ = perUnit > 0 ? 1.0f / perUnit : 2048.0f;
    return f;
}

FontPtr Font::Default(FontStyle style) {
    DefaultSlot& s = Slot(style);
    if (!s.font && !s.failed) {
        s.font = Load(s.path);
        s.failed = !s.font;  // logged once; asking again would only repeat the error
    }
    return s.font;
}

void Font::SetDefaultPath(FontStyle style, std::string path) {
    DefaultSlot& s = Slot(style);
    s.path = std::move(path);
    // Only the slot's reference is dropped; holders of the old FontPtr keep a working font.
    s.font = nullptr;
    s.failed = false;
}

int Font::GlyphIndex(uint32_t cp) const {
    auto it = glyphIndex_.find(cp);
    // Index 0 means the font lacks the character, and that answer is cached too.
    if (it != glyphIndex_.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&info_->info, static_cast<int>(cp));
    glyphIndex_.emplace(cp, g);
    return g;
}

uint32_t Font::Drawn(uint32_t cp) const {
    if (cp == ' ' || GlyphIndex(cp) != 0) return cp;
    if (GlyphIndex(kReplacementCharacter) != 0) return kReplacementCharacter;
    return '?';
}

float Font::Ascent(float size) const { return ascent_ * size / unitsPerEm_; }
float Font::Descent(float size) const { return descent_ * size / unitsPerEm_; }
// Descent is negative, so subtracting it adds. With 2048 units per em, ascent 1900, descent -480
// and no gap, size 32 gives 2380 * 32 / 2048, about 37.2.
float Font::LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size / unitsPerEm_; }

float Font::Advance(uint32_t cp, float size) const {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info_->info, GlyphIndex(Drawn(cp)), &adv, &lsb);
    return adv * size / unitsPerEm_;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    int k = stbtt_GetGlyphKernAdvance(&info_->info, GlyphIndex(Drawn(left)), GlyphIndex(Drawn(right)));
    return k * size / unitsPerEm_;
}

uint64_t Font::atlasGrowths() { return g_growths; }

int Font::BucketFor(float px) {
    // Coarse steps keep the number of baked sizes small; text is scaled a little to fit.
    int p = static_cast<int>(std::ceil(std::clamp(px, 8.0f, 160.0f)));
    int step = p <= 48 ? 4 : (p <= 96 ? 8 : 16);
    // Rounds up to a multiple of the step: 21.3 becomes 22 and then 24, 50 becomes 56, and 100
    // becomes 112.
    return (p + step - 1) / step * step;
}

// Packs bitmaps left to right on shelves, each as tall as its tallest glyph. Only the last page is
// tried; earlier ones are not revisited. The size check up front guarantees that the growth loop
// ends, since whatever passes it fits an empty page at full height.
bool Font::Place(Bucket& b, int w, int h, int* page, int* x, int* y) {
    if (w + 2 * kPad > kPageWidth || h + 2 * kPad > kMaxPageHeight) return false;
    if (b.pages.empty()) b.pages.push_back({NewPage(name_ + " atlas", kFirstPageHeight)});
    Page* p = &b.pages.back();
    if (p->shelfX + w + kPad > kPageWidth) {  // next shelf
        p->shelfY += p->shelfH + kPad;
        p->shelfX = 0;
        p->shelfH = 0;
    }
    while (p->shelfY + kPad + h + kPad > p->texture->height) {
        Texture& t = *p->texture;
        if (t.height >= kMaxPageHeight) {  // full: start a new page
            b.pages.push_back({NewPage(name_ + " atlas", kFirstPageHeight)});
            // push_back may have moved the pages, so the pointer is taken again before the loop
            // retests the fit.
            p = &b.pages.back();
            continue;
        }
        // Grow upwards: existing glyphs keep their pixel places (rows are bottom-first).
        size_t old = t.pixels.size();
        // The fixed width keeps every old pixel at its offset in the array, but normalised v
        // coordinates halve, which is why the growth is counted.
        t.height *= 2;
        ++g_growths;
        t.pixels.resize(static_cast<size_t>(t.width) * t.height * 4, 255);
        for (size_t i = old + 3; i < t.pixels.size(); i += 4) t.pixels[i] = 0;
        t.Touch();
    }
    *page = static_cast<int>(b.pages.size()) - 1;
    *x = p->shelfX + kPad;
    *y = p->shelfY + kPad;
    p->shelfX += w + kPad;
    p->shelfH = std::max(p->shelfH, h + kPad);
    return true;
}

// Glyphs are stored under the substituted code point, so all characters the font lacks share one
// bitmap. The returned reference survives later bakes, because the maps do not move their elements
// on insertion and nothing here erases them.
const BakedGlyph& Font::Bake(uint32_t cp, int bucket) {
    cp = Drawn(cp);
    Bucket& b = buckets_[bucket];
    auto it = b.glyphs.find(cp);
    if (it != b.glyphs.end()) return it->second;
    BakedGlyph g;
    int glyph = GlyphIndex(cp);
    float scale = stbtt_ScaleForMappingEmToPixels(&info_->info, static_cast<float>(bucket));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    int page = 0, px = 0, py = 0;
    // A glyph with no pixels, or one too big for a page, is still cached with a null page, so it
    // is not tried again.
    if (w > 0 && h > 0 && Place(b, w, h, &page, &px, &py)) {
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&info_->info, bitmap.data(), w, h, w, scale, scale, glyph);
        Texture& t = *b.pages[static_cast<size_t>(page)].texture;
        for (int r = 0; r < h; ++r) {
            // With h = 10 and py = 5, bitmap row 0 lands in texture row 14 and row 9 in row 5.
            int ty = py + h - 1 - r;  // bitmap rows run top-down, texture rows bottom-up
            for (int c = 0; c < w; ++c)
                t.pixels[(static_cast<size_t>(ty) * t.width + px + c) * 4 + 3] = bitmap[static_cast<size_t>(r) * w + c];
        }
        t.Touch();
        g.page = b.pages[static_cast<size_t>(page)].texture;
        g.x = px;
        g.y = py;
        g.w = w;
        g.h = h;
        // stb's box has y pointing down, so the bottom edge is -y1: y0 = -20 and y1 = 4 give a box
        // from -4 to 20 around the baseline.
        g.box = {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(w), static_cast<float>(h)};
    }
    return b.glyphs.emplace(cp, g).first->second;
}

std::vector<TexturePtr> Font::Pages(int bucket) const {
    std::vector<TexturePtr> out;
    auto it = buckets_.find(bucket);
    if (it != buckets_.end())
        for (const Page& p : it->second.pages) out.push_back(p.texture);
    return out;
}

}  // namespace rs
