#pragma once
// TrueType fonts through stb_truetype. Metrics are read on the CPU, so layout and measurement
// work headless; glyph bitmaps are baked on demand, per pixel-size bucket, into atlas pages
// (white RGBA textures whose alpha is the coverage) that the renderer uploads like any texture.
//
// The game's fonts are DejaVu Sans and DejaVu Sans Bold from the system (Debian
// fonts-dejavu-core). When a font file is missing or broken, an error is logged once and the
// font is null: text then measures as empty and draws nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"  // Rect

namespace rs {

enum class FontStyle { Normal, Bold };

// One glyph bitmap in an atlas page.
struct BakedGlyph {
    TexturePtr page;   // null for glyphs with no pixels (spaces)
    int x = 0, y = 0;  // bottom-left pixel in the page
    int w = 0, h = 0;
    Rect box;          // bitmap relative to the pen on the baseline, in bucket pixels, y up
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // A font from a .ttf file, or null (error logged) when it cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The game's font for `style`, loaded on first use; null (error logged once) when missing.
    static std::shared_ptr<Font> Default(FontStyle style = FontStyle::Normal);
    // Points the default of `style` at another file (tests); forgets the loaded one.
    static void SetDefaultPath(FontStyle style, std::string path);

    const std::string& name() const { return name_; }

    // Metrics for text of em size `size` (any unit: the result is in the same unit).
    float Ascent(float size) const;   // above the baseline, positive
    float Descent(float size) const;  // below the baseline, negative
    float LineHeight(float size) const;  // baseline to baseline
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;
    // The code point actually drawn: `codepoint`, or U+FFFD (else '?') when the font lacks it.
    uint32_t Drawn(uint32_t codepoint) const;

    // The glyph of `codepoint` baked at `bucket` pixels per em (see BucketFor).
    const BakedGlyph& Bake(uint32_t codepoint, int bucket);
    // The bucket used for text that shows `pixels` pixels per em on screen.
    static int BucketFor(float pixels);
    // Counts every time an atlas page grew (which moves the texture coordinates of the glyphs
    // already in it): a frame that saw it change lays its text out again.
    static uint64_t atlasGrowths();
    // Atlas pages of one bucket (tests, statistics).
    std::vector<TexturePtr> Pages(int bucket) const;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font() = default;
    int GlyphIndex(uint32_t codepoint) const;
    struct Page {
        TexturePtr texture;
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    struct Bucket {
        std::vector<Page> pages;
        std::unordered_map<uint32_t, BakedGlyph> glyphs;
    };
    bool Place(Bucket& b, int w, int h, int* page, int* x, int* y);

    std::string name_;
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    float unitsPerEm_ = 1;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::unordered_map<uint32_t, int> glyphIndex_;
    std::map<int, Bucket> buckets_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace rs
