// The draw states' one-line form: what the renderer lists reads back as the same state, and a
// line that is not one is refused with its reason, never half read.
#include <gtest/gtest.h>

#include "platform/render/draw_state.h"

using namespace rs;

namespace {

// Builds a state from its parts. Units not listed keep the default texture kind, which the written
// line leaves out; each unit number must be a valid index into textures.
DrawState State(DrawProgram p, DrawTarget t, DrawBlend b, DrawDepth d, std::initializer_list<std::pair<int, TextureKind>> units = {}) {
    DrawState s{p, t, b, d, {}};
    for (auto& [u, k] : units) s.textures[static_cast<size_t>(u)] = k;
    return s;
}

const TextureKind kWhite{TextureKind::White};
// 256 is a power of two and the last argument asks for repeat, so this is written
// trilinear/repeat/pot/pot.
const TextureKind kTiles = KindOfTexture(256, 256, TextureKind::Trilinear, true);
const TextureKind kPicture = KindOfTexture(1280, 720, TextureKind::Bilinear, false);
// The sides differ in kind, 64 being a power of two and 100 not, so a width and height swapped in
// writing or reading would show as npot/pot.
const TextureKind kTall = KindOfTexture(64, 100, TextureKind::Point, false);

}  // namespace

TEST(DrawStates, EveryStateReadsBackFromTheLineItIsWrittenAs) {
    struct Case {
        DrawState state;
        const char* line;
    };
    const Case cases[] = {
        {State(DrawProgram::Depth, DrawTarget::Shadow, DrawBlend::Opaque, DrawDepth::TestWrite),
         "depth shadow opaque test-write"},
        {State(DrawProgram::Mesh, DrawTarget::Scene, DrawBlend::Opaque, DrawDepth::TestWrite, {{0, kTiles}, {2, kWhite}}),
         "mesh scene opaque test-write t0=trilinear/repeat/pot/pot t2=white"},
        {State(DrawProgram::Mesh, DrawTarget::Scene, DrawBlend::Alpha, DrawDepth::Test, {{0, kTall}}),
         "mesh scene alpha test t0=point/clamp/pot/npot"},
        {State(DrawProgram::Particle, DrawTarget::Scene, DrawBlend::Additive, DrawDepth::Test, {{0, kWhite}}),
         "particle scene additive test t0=white"},
        {State(DrawProgram::Composite, DrawTarget::Frame, DrawBlend::Opaque, DrawDepth::Off, {{0, kPicture}}),
         "composite frame opaque off t0=bilinear/clamp/npot/npot"},
        {State(DrawProgram::Ui, DrawTarget::Frame, DrawBlend::Alpha, DrawDepth::Off,
               {{0, kPicture}, {1, kWhite}, {2, kTiles}, {3, kTall}}),
         "ui frame alpha off t0=bilinear/clamp/npot/npot t1=white t2=trilinear/repeat/pot/pot t3=point/clamp/pot/npot"},
        {State(DrawProgram::Sky, DrawTarget::Scene, DrawBlend::Opaque, DrawDepth::Test), "sky scene opaque test"},
    };
    // Both directions are held to the fixed text in the table rather than to each other, so a
    // mistake made alike in writing and reading can't cancel out.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDrawState(c.state), c.line);
        std::string why;
        std::optional<DrawState> back = ParseDrawState(c.line, why);
        // This has to stop the test on failure, since the next check dereferences the result.
        ASSERT_TRUE(back) << c.line << ": " << why;
        EXPECT_TRUE(*back == c.state) << c.line;
    }
    // Units may come in any order and with more space between the words.
    std::string why;
    std::optional<DrawState> s = ParseDrawState("mesh  scene opaque test-write t2=white t0=trilinear/repeat/pot/pot", why);
    ASSERT_TRUE(s) << why;
    // Compares with the second row of the table by its index, so that row must stay in place when
    // rows are added.
    EXPECT_TRUE(*s == cases[1].state);
}

TEST(DrawStates, ALineThatIsNoStateIsRefusedWithItsReason) {
    struct Case {
        const char* line;
        const char* reason;  // a part of the reason given
    };
    // The rows go wrong one word at a time, from the program to the target, blend, depth and
    // texture units. Units run from t0 to t3, so t4 is refused. White stands alone without wrap or
    // sides, while a filter name needs all of its wrap, width and height: trilinear/repeat/pot is
    // one part short.
    const Case cases[] = {
        {"", "needs a program"},
        {"mesh scene opaque", "needs a program"},
        {"lamp scene opaque test", "'lamp'"},
        {"mesh hall opaque test", "'hall'"},
        {"mesh scene glass test", "'glass'"},
        {"mesh scene opaque sometimes", "'sometimes'"},
        {"mesh scene opaque test t4=white", "'t4=white'"},
        {"mesh scene opaque test t0=pink", "'t0=pink'"},
        {"mesh scene opaque test t0=unused", "'t0=unused'"},
        {"mesh scene opaque test t0=white/repeat/pot/pot", "'t0=white/repeat/pot/pot'"},
        {"mesh scene opaque test t0=trilinear/repeat/pot", "'t0=trilinear/repeat/pot'"},
        {"mesh scene opaque test t0=trilinear/mirror/pot/pot", "'t0=trilinear/mirror/pot/pot'"},
        {"mesh scene opaque test t0=trilinear/repeat/pot/odd", "'t0=trilinear/repeat/pot/odd'"},
        {"mesh scene opaque test t0=", "'t0='"},
        {"mesh scene opaque test white", "'white'"},
        {"mesh scene opaque test t0=white t0=white", "unit 0 is named twice"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(ParseDrawState(c.line, why)) << c.line;
        // Only a piece of the reason is looked for, usually the offending word in its quotes, so
        // the rest of the wording can change freely.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.line << " gave: " << why;
    }
}

TEST(DrawStates, AListSkipsBlankLinesAndCommentsAndNamesTheLinesItCannotRead) {
    std::vector<std::string> errors;
    // Blank and comment lines still count towards the line numbers, which start at 1: the glass
    // line is the fourth and the cut-off composite the sixth. The text also covers a comment after
    // a state, a carriage return that must not stick to the word test, and a last line without a
    // newline.
    std::vector<DrawState> states = ParseDrawStates(
        "# the station\n"
        "\n"
        "  depth shadow opaque test-write   # its shadow map\n"
        "mesh scene glass test\n"
        "sky scene opaque test\r\n"
        "composite frame",
        &errors);
    // The counts are asserted first because the checks below index into the lists.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(FormatDrawState(states[0]), "depth shadow opaque test-write");
    EXPECT_EQ(FormatDrawState(states[1]), "sky scene opaque test");
    ASSERT_EQ(errors.size(), 2u);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the message begins with its line number.
    EXPECT_EQ(errors[0].rfind("line 4: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("line 6: ", 0), 0u) << errors[1];
    EXPECT_TRUE(ParseDrawStates("").empty());
}

TEST(DrawStates, ATextureIsAPowerOfTwoSideBySide) {
    struct Case {
        int w, h;
        bool potW, potH;
    };
    // Each side is judged by itself: 512 is a power of two but 96 = 64 + 32 is not, and 3x64 has
    // them the other way round. 1 counts, being 2 to the 0. 0 does not, though the common bit test
    // n & (n - 1) == 0 would accept it.
    const Case cases[] = {{1, 1, true, true}, {1024, 1024, true, true}, {1280, 720, false, false},
                          {512, 96, true, false}, {3, 64, false, true}, {0, 0, false, false}};
    for (const Case& c : cases) {
        TextureKind k = KindOfTexture(c.w, c.h, TextureKind::Bilinear, false);
        EXPECT_EQ(k.powerOfTwoWidth, c.potW) << c.w << "x" << c.h;
        EXPECT_EQ(k.powerOfTwoHeight, c.potH) << c.w << "x" << c.h;
    }
}
