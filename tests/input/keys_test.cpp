/*
 * Checks how key, mouse button and pointer events turn into held, down and up readings. The tests
 * feed events through Input's static functions, run a frame so that the events take effect, and
 * then read the result. Input's state is shared by the whole process, so the fixture clears it
 * around each test and the table tests clear it again before each case. The last test needs no
 * frames and checks the mapping between key names and codes.
 */
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/input/key_code.h"
#include "platform/log/log.h"

using namespace rs;

namespace {
// One frame's three answers for a key, compared as a whole so that a wrong edge fails even when
// the held state is right.
struct Reading {
    bool held, down, up;
    bool operator==(const Reading&) const = default;
};
// Lets gtest print the flags by name when a comparison fails; it sits in the same namespace as
// Reading so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& o, const Reading& r) {
    return o << "{held " << r.held << ", down " << r.down << ", up " << r.up << "}";
}
Reading ReadF() { return {Input::GetKey(KeyCode::F), Input::GetKeyDown(KeyCode::F), Input::GetKeyUp(KeyCode::F)}; }

// Events fed before each frame ('d' down, 'u' up), and what F reads in each frame.
struct KeyCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<Reading> expect;
};
// The frame of the press already counts as held, while the frame of the release does not.
constexpr Reading kIdle{false, false, false}, kPressed{true, true, false}, kHeld{true, false, false},
    kReleased{false, false, true};
}  // namespace

// A key changes state at most once per frame and the surplus events wait. With "d", "ud", "", "u",
// frame 2 takes just the release, frame 3 takes the waiting press though nothing new was fed, and
// frame 4 releases.
TEST_F(InputTest, UseKeyReadsPressedHeldReleasedFrameByFrame) {
    const KeyCase cases[] = {
        {"press, hold, release", {"d", "", "u", ""}, {kPressed, kHeld, kReleased, kIdle}},
        {"tap inside one frame", {"du", "", ""}, {kPressed, kReleased, kIdle}},
        {"release and press again inside one frame", {"d", "ud", "", "u"}, {kPressed, kReleased, kPressed, kReleased}},
        {"two taps inside one frame", {"dudu", "", "", "", ""}, {kPressed, kReleased, kPressed, kReleased, kIdle}},
        {"auto-repeat of a held key", {"d", "d", "dd", "u"}, {kPressed, kHeld, kHeld, kReleased}},
        {"release without press", {"u", ""}, {kIdle, kIdle}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        // The loop indexes both lists by frame, so a length mismatch must end the test before it
        // reads past the end of expect.
        ASSERT_EQ(c.before.size(), c.expect.size());
        for (size_t f = 0; f < c.before.size(); ++f) {
            for (char e : c.before[f]) Input::FeedKey(KeyCode::F, e == 'd');
            Frame();
            EXPECT_EQ(c.expect[f], ReadF()) << "frame " << f + 1;
        }
    }
}

// Whether anything is held, for whatever must not cut into an action: a key counts from the frame
// it reads pressed to the frame it reads released, however many keys overlap; a press dropped
// while a card had the screen never counts, and a reset lets go of everything.
TEST_F(InputTest, AnyKeyHeldCountsFromItsPressToItsRelease) {
    // The order of the last two cases matters: one ends with G still held, and the next feeds
    // nothing, so it passes only if Clear dropped that key.
    struct Case {
        const char* name;
        bool modal;
        // Per frame: keys pressed ('F', 'G') and released ('f', 'g') before it; '*' lets all go.
        std::vector<std::string> before;
        std::vector<bool> held;
    } cases[] = {
        {"one key", false, {"F", "", "f", ""}, {true, true, false, false}},
        {"two keys overlapping", false, {"F", "G", "f", "", "g", ""}, {true, true, true, true, false, false}},
        {"a tap inside one frame", false, {"Ff", "", ""}, {true, false, false}},
        {"pressed while a card is up", true, {"F", "", "f", ""}, {false, false, false, false}},
        {"all let go at once", false, {"FG", "", "*", ""}, {true, true, false, false}},
        {"left held for the reset", false, {"G", ""}, {true, true}},
        {"after the reset", false, {"", ""}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Input::SetModal(c.modal);
        ASSERT_EQ(c.before.size(), c.held.size());
        for (size_t f = 0; f < c.before.size(); ++f) {
            for (char e : c.before[f]) {
                // The letter picks the key and its case picks press or release, so 'g' releases G.
                if (e == '*') Input::ReleaseAll();
                else Input::FeedKey(e == 'F' || e == 'f' ? KeyCode::F : KeyCode::G, e == 'F' || e == 'G');
            }
            Frame();
            EXPECT_EQ(c.held[f], Input::anyHeld()) << "frame " << f + 1;
        }
        // Clear does not call SetModal itself, so the flag is put back here before the next case
        // or test.
        Input::SetModal(false);
    }
}

TEST_F(InputTest, KeyReadsTheSameThroughoutTheFrameItChanged) {
    // Events fed during a frame wait for the next one: Update sees a stable answer.
    Input::FeedKey(102, true);
    Frame();
    // This release is fed after the frame ran, so the reads below still show the press; the up
    // edge comes with the next frame.
    Input::FeedKey(102, false);
    EXPECT_TRUE(Input::GetKeyDown(102));
    EXPECT_TRUE(Input::GetKey(102));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(102));
}

// Holds are tracked per source: the touch release gives no up edge while the host still holds F,
// and the edge comes when the last source lets go.
TEST_F(InputTest, KeyIsHeldWhileAnySourceHoldsIt) {
    Input::FeedKey(KeyCode::F, true, KeySource::Host);
    Input::FeedKey(KeyCode::F, true, KeySource::Touch);
    Frame();
    Input::FeedKey(KeyCode::F, false, KeySource::Touch);
    Frame();
    EXPECT_EQ(kHeld, ReadF()) << "the keyboard still holds it";
    Input::FeedKey(KeyCode::F, false, KeySource::Host);
    Frame();
    EXPECT_EQ(kReleased, ReadF());
}

TEST_F(InputTest, BadKeyCodesAreRefusedWithAWarning) {
    std::vector<std::string> lines;
    SetLogSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    Input::FeedKey(-1, true);
    Input::FeedKey(kKeyCodeCount, true);
    Input::FeedMouseButton(7, true);
    Frame();
    // The sink captures a local vector by reference, so it is removed before that vector goes
    // away. The three lines expected below are one for each refused feed.
    SetLogSink({});
    EXPECT_FALSE(Input::GetKey(-1));
    EXPECT_FALSE(Input::GetKeyDown(kKeyCodeCount));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_EQ(3u, lines.size());
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    Input::FeedKey(KeyCode::W, true);
    Input::FeedMouseButton(1, true);
    Input::FeedPointer(10, 10, true);
    Frame();
    Input::ReleaseAll();
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // The pointer press fed above reads as mouse button 0.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

// Unlike ReleaseAll, a reset leaves no up edge: F reads idle, not released, and the queued press
// of Space is dropped too.
TEST_F(InputTest, ResetForgetsHeldAndPendingInput) {
    Input::FeedKey(KeyCode::F, true);
    Frame();
    Input::FeedKey(KeyCode::F, false);
    Input::FeedKey(KeyCode::Space, true);
    Loop::Reset();
    Frame();
    EXPECT_EQ(kIdle, ReadF());
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST(KeyCodeTest, NamesAndCodes) {
    EXPECT_EQ(102, ToInt(KeyCode::F));
    EXPECT_EQ(102, KeyCodeFromName("F"));
    EXPECT_EQ(102, KeyCodeFromName("f"));
    EXPECT_EQ(ToInt(KeyCode::Space), KeyCodeFromName("space"));
    EXPECT_EQ(ToInt(KeyCode::F3), KeyCodeFromName("F3"));
    EXPECT_EQ(ToInt(KeyCode::F11), KeyCodeFromName("f11"));
    EXPECT_EQ(ToInt(KeyCode::Escape), KeyCodeFromName("Escape"));
    EXPECT_EQ('7', KeyCodeFromName("7"));
    // An unknown or empty name gives an empty result, while in the other direction a code without
    // a name comes back as its number, as 500 does below.
    EXPECT_FALSE(KeyCodeFromName("F13"));
    EXPECT_FALSE(KeyCodeFromName("nonsense"));
    EXPECT_FALSE(KeyCodeFromName(""));
    EXPECT_EQ("F", KeyCodeName(102));
    EXPECT_EQ("F11", KeyCodeName(ToInt(KeyCode::F11)));
    EXPECT_EQ("Space", KeyCodeName(32));
    EXPECT_EQ("500", KeyCodeName(500));
}
