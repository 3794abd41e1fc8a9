// UTF-8 decoding, text layout (wrapping, truncation, alignment, best fit), glyph baking and
// the missing-font fallback.
#include <fstream>

#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/utf8.h"
#include "tests/ui/ui_fixture.h"

using namespace rs;

TEST(Utf8, DecodesAndReplacesBadBytes) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> cps;
        const char* note;
    };
    // Bad input is replaced byte by byte and decoding goes on at the very next byte: E2 82 x gives
    // two replacements and keeps the x.
    const uint32_t R = kReplacementCharacter;
    for (const Case& c : std::vector<Case>{
             {"aé€😀", {'a', 0xE9, 0x20AC, 0x1F600}, "one to four bytes"},
             {"\xC3", {R}, "cut off"},
             {"\x80x", {R, 'x'}, "stray continuation byte"},
             {"\xC0\xAF", {R, R}, "overlong slash"},
             {"\xED\xA0\x80", {R, R, R}, "surrogate"},
             {"\xF4\x90\x80\x80", {R, R, R, R}, "past U+10FFFF"},
             {"\xE2\x82x", {R, R, 'x'}, "broken in the middle"},
             {"\xFF", {R}, "never valid"},
         }) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.cps) << c.note;
        // Counting has to agree with decoding on broken input too, or lengths and positions would
        // drift apart.
        EXPECT_EQ(CountCodepoints(c.bytes), c.cps.size()) << c.note;
    }
    // The literals are split because a hex escape takes every hex digit after it, and an unbroken
    // "\xFFb" would swallow the b.
    EXPECT_EQ(SanitizeUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    // Counts characters, not bytes: these three take 1 + 2 + 3 = 6 bytes.
    EXPECT_EQ(FirstCodepoints("né€x", 3), "né€");
}

TEST(Utf8, PopBackRemovesWholeCharacters) {
    std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3";  // a é € 😀 and a cut-off byte
    std::vector<std::string> steps;
    while (PopBackCodepoint(s)) steps.push_back(s);
    // The lengths run 11, 10, 6, 3, 1, 0. The cut-off byte goes by itself without harming the
    // emoji before it. The empty string is recorded because the pop that produced it succeeded;
    // the next one returns false and ends the loop.
    EXPECT_EQ(steps, (std::vector<std::string>{"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC",
                                               "a\xC3\xA9", "a", ""}));
}

// Adds the default font to the UI fixture. Skipping in SetUp keeps the test body from running, so
// the tests can use font without a null check.
class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        font = Font::Default();
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed (Debian fonts-dejavu-core)";
    }
    FontPtr font;
};

TEST_F(TextTest, LongLabelWrapsByWordsAndStaysInside) {
    Canvas* c = NewCanvas("C");
    GameObject* g = Element("Label", c->gameObject(), {600, 500}, {420, 260});
    auto* t = g->AddComponent<Text>();
    t->fontSize = 32;
    // Accents, a euro sign, an emoji the font lacks, a bad byte and a word longer than the box.
    const std::string longWord = "Supercalifragilisticexpialidocious-and-then-some";
    t->SetText("Café crème à l'été, prix 12 € \xF0\x9F\xAB\xA0 \xFF bad byte, " + longWord +
               " et encore des mots pour déborder la boîte, puis d'autres mots encore, "
               "et la fin que personne ne verra jamais ici");
    const TextLayout& l = t->layout();
    ASSERT_GT(l.lines.size(), 2u);
    EXPECT_TRUE(l.truncated);  // more lines than the box holds: the rest is dropped
    // The half unit allows for rounding in the line heights.
    EXPECT_LE(l.bounds.height, 260.5f);
    // Line positions count from the box's lower left corner with y upwards. The descent is
    // negative, so baseline + descent is the lowest point of a line.
    for (const TextLine& line : l.lines) {
        EXPECT_GE(line.x, -0.01f);
        EXPECT_LE(line.x + line.width, 420.01f);
        EXPECT_LE(line.baseline + l.ascent, 260.01f);
        EXPECT_GE(line.baseline + l.descent, -0.51f);
    }
    // Words are not cut at line ends, except the one too long for any line.
    const std::string& text = t->text();
    size_t wordAt = text.find(longWord);
    int cutsInLongWord = 0;
    // Starts at the second line, because the first has no character before it to look at.
    for (size_t i = 1; i < l.lines.size(); ++i) {
        // The line gives the index of its first glyph, and the glyph gives its byte offset in the
        // text, so text[at - 1] is the byte just before the break.
        size_t at = l.glyphs[l.lines[i].first].byte;
        // Strictly greater, since a line that begins with the long word has not cut it.
        bool inLongWord = at > wordAt && at < wordAt + longWord.size();
        cutsInLongWord += inLongWord;
        EXPECT_TRUE(text[at - 1] == ' ' || inLongWord) << "line " << i << " starts mid-word";
    }
    // The word is wider than 420, so it must be split at least once. This also shows that the
    // truncated layout got as far as that word.
    EXPECT_GE(cutsInLongWord, 1);
    // The emoji the font lacks and the bad byte draw as the replacement glyph.
    EXPECT_EQ(font->Drawn(0x1FAE0), kReplacementCharacter);
    bool sawReplacement = false;
    for (auto& gl : l.glyphs) sawReplacement |= gl.codepoint == kReplacementCharacter;
    EXPECT_TRUE(sawReplacement);

    // Drawn: every glyph quad is clipped to the label's rectangle.
    UiDrawList list;
    Ui::BuildDrawList(list);
    ASSERT_FALSE(list.items.empty());
    // WorldRect is in canvas units and the clip in screen pixels; they can be compared directly
    // because the scale is 1 at this window size.
    Rect box = g->GetComponent<RectTransform>()->WorldRect();
    for (auto& it : list.items) {
        ASSERT_TRUE(it.clipped);
        EXPECT_NEAR(it.clip.x, box.x, 0.01f);
        EXPECT_NEAR(it.clip.width, box.width, 0.01f);
        EXPECT_NEAR(it.clip.y, box.y, 0.01f);
        EXPECT_NEAR(it.clip.height, box.height, 0.01f);
        EXPECT_TRUE(it.texture != nullptr);
    }
}

TEST_F(TextTest, NineWayAlignment) {
    TextSettings st;
    st.fontSize = 40;
    const Vec2 box{500, 300};
    float w = MeasureText("Lv. 3", font.get(), 40).x;
    float asc = font->Ascent(40), desc = font->Descent(40);
    struct Case {
        TextAnchor anchor;
        float x, baseline;
    };
    // The middle rows centre the block from ascent to descent. With an ascent of 38 and a descent
    // of -9 it is 47 high, its top lies at (300 + 47) / 2 = 173.5 and the baseline at 135.5. In
    // the lower rows the baseline is raised by 9, so the descent rests on the box's edge.
    for (const Case& c : std::vector<Case>{
             {TextAnchor::UpperLeft, 0, 300 - asc},
             {TextAnchor::UpperCenter, (500 - w) / 2, 300 - asc},
             {TextAnchor::UpperRight, 500 - w, 300 - asc},
             {TextAnchor::MiddleLeft, 0, (300 + asc - desc) / 2 - asc},
             {TextAnchor::MiddleCenter, (500 - w) / 2, (300 + asc - desc) / 2 - asc},
             {TextAnchor::MiddleRight, 500 - w, (300 + asc - desc) / 2 - asc},
             {TextAnchor::LowerLeft, 0, -desc},
             {TextAnchor::LowerCenter, (500 - w) / 2, -desc},
             {TextAnchor::LowerRight, 500 - w, -desc},
         }) {
        st.alignment = c.anchor;
        TextLayout l = LayoutText("Lv. 3", font.get(), st, box);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_NEAR(l.lines[0].x, c.x, 0.01f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(l.lines[0].baseline, c.baseline, 0.01f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextTest, MeasuringAndBestFit) {
    EXPECT_EQ(MeasureText("", font.get(), 30).x, 0.0f);
    float ab = MeasureText("AV", font.get(), 30).x;
    // The pair's kerning belongs to the width; adding up the advances alone would give a different
    // result.
    EXPECT_NEAR(ab, font->Advance('A', 30) + font->Kerning('A', 'V', 30) + font->Advance('V', 30), 1e-3f);
    Vec2 two = MeasureText("one\ntwo", font.get(), 30);
    // Two lines are one line step plus the first line's ascent and the last line's descent, not
    // twice the line height.
    EXPECT_NEAR(two.y, font->LineHeight(30) + font->Ascent(30) - font->Descent(30), 1e-3f);
    // Widths grow in proportion to the size, so measuring must not round to the sizes at which
    // glyphs are baked.
    EXPECT_NEAR(MeasureText("Sixty", font.get(), 60).x, 2 * MeasureText("Sixty", font.get(), 30).x, 1e-3f);

    TextSettings st;
    st.bestFit = true;
    st.minSize = 10;
    st.maxSize = 80;
    // With wrapping off the text stays on one line, so shrinking is the only way to fit the width.
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayout l = LayoutText("Total Price: $450", font.get(), st, {300, 100});
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_LE(l.lines[0].width, 300.0f);
    // Holds only while the width is the limit. With a taller font or a lower maxSize the search
    // could stop earlier and one size more would still fit.
    EXPECT_GT(MeasureText("Total Price: $450", font.get(), l.fontSize + 1).x, 300.0f);  // the largest that fits
}

// A number a little too wide for its one-line box: wrapping splits it between digits (or at the
// space of "Lv. 100") and truncation drops the second line. Kept whole, it shrinks instead.
TEST_F(TextTest, KeptCharactersShrinkInsteadOfDropping) {
    struct Case {
        std::string text;
        bool bestFit;
        const char* note;
    };
    for (const Case& c : std::vector<Case>{{"1234567", false, "digits split by wrapping"},
                                           {"Lv. 100", false, "split at the space"},
                                           {"-2147483648", true, "best fit bottoming out at its smallest size"},
                                           {"100000L", true, "best fit bottoming out at its smallest size"}}) {
        SCOPED_TRACE(c.note);
        TextSettings st;
        st.fontSize = 44;
        st.bestFit = c.bestFit;
        st.minSize = 40;
        st.maxSize = 44;
        st.alignment = TextAnchor::MiddleLeft;
        float need = MeasureText(c.text, font.get(), 44).x;
        // At 60 percent of the width needed, only about 0.6 * 44 = 26 would fit, well under
        // minSize. The height of 60 has room for one line but not for a second.
        Vec2 box{need * 0.6f, 60};
        TextLayout dropped = LayoutText(c.text, font.get(), st, box);
        // Bytes and glyphs can be compared because the texts are plain ASCII, and the space counts
        // as a glyph too.
        EXPECT_LT(dropped.glyphs.size(), c.text.size()) << "the fault this guards against";

        st.keepEveryCharacter = true;
        TextLayout l = LayoutText(c.text, font.get(), st, box);
        ASSERT_EQ(l.glyphs.size(), c.text.size()) << c.text;
        EXPECT_FALSE(l.truncated);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_LE(l.lines[0].width, box.x + 0.01f);
        // The size found, near 26, lies below minSize 40: keeping every character outranks the
        // lower limit of best fit.
        EXPECT_GT(MeasureText(c.text, font.get(), l.fontSize + 1).x, box.x) << "the largest size that fits";
    }
    // Text that fits keeps its size.
    TextSettings st;
    st.fontSize = 44;
    st.keepEveryCharacter = true;
    // The box has room to spare, so this also shows that the text is never enlarged to fill it.
    EXPECT_EQ(LayoutText("12", font.get(), st, {400, 60}).fontSize, 44.0f);
}

TEST_F(TextTest, GlyphsAreBakedIntoAnAtlasOnce) {
    int bucket = Font::BucketFor(36);
    EXPECT_EQ(bucket, 36);
    // Sizes between two buckets go up to the larger one, so a baked glyph is scaled down rather
    // than blown up.
    EXPECT_EQ(Font::BucketFor(37), 40);
    const BakedGlyph& g = font->Bake(0xE9, bucket);  // é
    ASSERT_TRUE(g.page);
    EXPECT_GT(g.w, 0);
    // The glyph's box is measured from the baseline upwards, so its top edge can be compared with
    // the ascent.
    EXPECT_GT(g.box.y + g.box.height, font->Ascent(36) * 0.6f);  // the accent reaches high
    int covered = 0;
    for (int y = g.y; y < g.y + g.h; ++y)
        for (int x = g.x; x < g.x + g.w; ++x) covered += g.page->pixels[(static_cast<size_t>(y) * g.page->width + x) * 4 + 3] > 128;
    // Counts pixels whose alpha, the fourth byte, is over half. Asking for an eighth of the box
    // proves that the shape was written and not just the space reserved.
    EXPECT_GT(covered, g.w * g.h / 8);
    uint64_t version = g.page->version;
    font->Bake(0xE9, bucket);
    // The version changes with the page's contents, so an equal number means the second call found
    // the glyph already there.
    EXPECT_EQ(g.page->version, version);
    // A thousand different glyphs spill into more pages instead of failing.
    for (uint32_t cp = 0x100; cp < 0x500; ++cp) font->Bake(cp, 96);
    EXPECT_GE(font->Pages(96).size(), 2u);
}

TEST_F(UiTest, MissingFontLogsAndDrawsNothing) {
    std::vector<std::string> errors;
    SetLogSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    // Only the bold path is changed, so the regular font that other tests load is left alone.
    Font::SetDefaultPath(FontStyle::Bold, "/nonexistent/font.ttf");
    Canvas* c = NewCanvas("C");
    auto* t = Element("Label", c->gameObject(), {500, 500}, {300, 100})->AddComponent<Text>();
    t->fontStyle = FontStyle::Bold;
    t->SetText("Lv. 1");
    UiDrawList list;
    Ui::BuildDrawList(list);
    // Built twice on purpose: the failed load must be remembered, or each build would log the
    // error again.
    Ui::BuildDrawList(list);
    EXPECT_TRUE(list.items.empty());
    EXPECT_TRUE(t->layout().glyphs.empty());
    EXPECT_EQ(t->preferredWidth(), 0.0f);
    ASSERT_EQ(errors.size(), 1u);  // said once, not every frame
    EXPECT_NE(errors[0].find("/nonexistent/font.ttf"), std::string::npos);
    // The path is shared by the whole process, so it is put back for the tests that follow.
    Font::SetDefaultPath(FontStyle::Bold, Font::kDefaultBoldPath);

    // A file that is not a font is refused the same way.
    std::string junk = std::string(getenv("RS_TEST_TMP") ? getenv("RS_TEST_TMP") : "/tmp") + "/not_a_font.ttf";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(junk) << "hello";
    EXPECT_EQ(Font::Load(junk), nullptr);
    // Counts on from the one error above, so the junk file must add exactly one.
    EXPECT_EQ(errors.size(), 2u);
}
