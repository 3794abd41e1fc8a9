// The spray tools' pictures: every kind and model draws a picture of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/carwash/tool_icons.h"
#include "platform/render/texture.h"

namespace {

// The pixels a sprite covers in its atlas, row by row.
std::vector<rs::Color> Pixels(const rs::Sprite& s) {
    const rs::Texture& t = *s.texture;
    // The uv corner is a fraction of the atlas, so multiplying by its size gives texels. Rounding
    // matters because the float product can land just under a whole number: 127.9999 cut down
    // would start the picture at 127, one texel early.
    const int x0 = static_cast<int>(std::lround(s.uv.x * t.width)), y0 = static_cast<int>(std::lround(s.uv.y * t.height));
    std::vector<rs::Color> out;
    for (int y = y0; y < y0 + static_cast<int>(s.size.y); ++y)
        for (int x = x0; x < x0 + static_cast<int>(s.size.x); ++x) out.push_back(t.GetPixel(x, y));
    return out;
}

TEST(WashToolIcons, EveryKindAndModelHasAPictureOfItsOwn) {
    std::vector<std::vector<rs::Color>> pictures;
    std::vector<std::string> names;
    for (int kind = 0; kind < 3; ++kind)
        for (int n = 0; n < 4; ++n) {
            const rs::SpritePtr& s = content::WashToolIcon(kind, n);
            ASSERT_NE(s, nullptr);
            ASSERT_NE(s->texture, nullptr);
            pictures.push_back(Pixels(*s));
            names.push_back(s->name);
        }
    for (size_t a = 0; a < pictures.size(); ++a) {
        size_t drawn = 0;
        for (const rs::Color& c : pictures[a]) drawn += c.a > 0.5f;
        // More than a tenth of the texels must be over half opaque; a picture of 4096 texels needs
        // at least 410.
        EXPECT_GT(drawn, pictures[a].size() / 10) << names[a] << " is nearly empty";
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            // The loop below indexes both pictures with one counter, so a size mismatch has to
            // stop the test here.
            ASSERT_EQ(pictures[a].size(), pictures[b].size());
            size_t differ = 0;
            for (size_t i = 0; i < pictures[a].size(); ++i) {
                const rs::Color &p = pictures[a][i], &q = pictures[b][i];
                // The comparison binds before +=, so each texel adds 0 or 1. Differences of 0.1 in
                // red, green and blue sum to 0.3 and count.
                differ += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) + std::fabs(p.a - q.a) > 0.2f;
            }
            EXPECT_GT(differ, pictures[a].size() / 100) << names[a] << " and " << names[b] << " look the same";
        }
    }
    // Out-of-range numbers fall back to the nearest picture.
    EXPECT_EQ(content::WashToolIcon(-1, 9), content::WashToolIcon(0, 3));
    EXPECT_EQ(content::WashToolIcon(7, -2), content::WashToolIcon(2, 0));
}

}  // namespace
