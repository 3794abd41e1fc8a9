/*
 * Checks which mouse callbacks an object in the scene receives when the pointer is pressed over
 * it. A recorder on the crate writes each callback into the journal, and the tests feed pointer
 * events, run frames and compare the lines. The object under the press keeps the pointer until
 * release, hearing one drag for each later frame in which it is held, wherever the pointer has
 * moved. Presses that miss, or that a control claims, send it nothing for the whole gesture.
 */
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/input/touch_controls.h"
#include "platform/object/camera.h"
#include "platform/physics/collider.h"

using namespace rs;

namespace {
struct Journal {
    std::vector<std::string> lines;
};
class MouseRecorder : public Component {
public:
    // The journal is borrowed and must outlive the component. The fixture owns it here.
    explicit MouseRecorder(Journal* j) : j_(j) {}
    void OnMouseDown() override { j_->lines.push_back("down"); }
    void OnMouseDrag() override { j_->lines.push_back("drag"); }
    void OnMouseUp() override { j_->lines.push_back("up"); }

private:
    Journal* j_;
};
using Lines = std::vector<std::string>;

// A camera at the origin looking along +Z at a crate 5 m ahead (in the middle of the screen).
class PointerOverObjectsTest : public InputTest {
protected:
    Journal j;
    GameObject* crate = nullptr;
    // The middle of the 1920 by 1080 screen that the base fixture sets. Screen y grows upwards, so
    // the larger y of kSky lies above it.
    const Vec2 kCentre{960, 540};
    const Vec2 kSky{960, 1000};  // above the crate: nothing there

    void SetUp() override {
        // Must come first: it resets the world and would otherwise remove the objects made below.
        InputTest::SetUp();
        GameObject* cam = NewGameObject("camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        crate = NewGameObject("crate");
        crate->transform()->SetPosition({0, 0, 5});
        // Gives the pointer something to hit. Without a collider the crate could not be found
        // under the press.
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<MouseRecorder>(&j);
    }
    void Press(Vec2 at) { Input::FeedPointer(at.x, at.y, true); }
    void Release(Vec2 at) { Input::FeedPointer(at.x, at.y, false); }
};
}  // namespace

TEST_F(PointerOverObjectsTest, PressDragReleaseReachTheObjectUnderThePress) {
    Press(kCentre);
    Frame();
    EXPECT_EQ(Lines{"down"}, j.lines);
    Press(kSky);  // dragged off the crate: the drag stays with it
    Frame();
    // The pointer has not moved since the last frame, yet a drag is still expected, as it is sent
    // while held and not on motion.
    Frame();
    EXPECT_EQ((Lines{"down", "drag", "drag"}), j.lines);
    Release(kSky);
    Frame();
    // The second frame shows that the release is reported once only.
    Frame();
    EXPECT_EQ((Lines{"down", "drag", "drag", "up"}), j.lines);
}

TEST_F(PointerOverObjectsTest, TapInsideOneFrameGivesDownThenUp) {
    Press(kCentre);
    // Both events are fed before one frame, so the release waits and "up" comes a frame after
    // "down".
    Release(kCentre);
    Frame();
    EXPECT_EQ(Lines{"down"}, j.lines);
    Frame();
    EXPECT_EQ((Lines{"down", "up"}), j.lines);
}

TEST_F(PointerOverObjectsTest, PressesThatMissOrLandOnControlsReachNothing) {
    struct Case {
        const char* name;
        Vec2 at;
        bool blocker;
        bool useButtonThere;
    };
    const Case cases[] = {
        {"empty sky", kSky, false, false},
        {"interface control over the crate", kCentre, true, false},
        {"use button over the crate", kCentre, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::SetPointerBlocker([&](Vec2) { return c.blocker; });
        GameObject* ui = nullptr;
        if (c.useButtonThere) {
            ui = NewGameObject("ui");
            // Covers x from 900 to 1020 and y from 500 to 580, so the centre of the screen lies
            // inside it.
            ui->AddComponent<UseButton>()->area = {900, 500, 120, 80};
        }
        j.lines.clear();
        Press(c.at);
        Frame();
        // Moves while held, since a press that was refused must not turn into a drag on the crate
        // later.
        Press(c.at + Vec2{5, 0});
        Frame();
        Release(c.at);
        Frame();
        EXPECT_EQ(Lines{}, j.lines);
        // Removed at once, so the button cannot claim presses in what follows.
        if (ui) DestroyImmediate(ui);
    }
    // The stored function refers to the local cases, so it is cleared before they go out of scope.
    Input::SetPointerBlocker({});
    Press(kCentre);
    Frame();
    EXPECT_EQ(Lines{"down"}, j.lines) << "without the blocker the crate hears the press";
}

TEST_F(PointerOverObjectsTest, DisabledOrDestroyedObjectsHearNothingMore) {
    Press(kCentre);
    Frame();
    // Trace of the frames: "down" first, nothing while disabled, one "drag" once enabled again,
    // then nothing in the frame after Destroy nor on release.
    crate->GetComponent<MouseRecorder>()->SetEnabled(false);
    Frame();
    crate->GetComponent<MouseRecorder>()->SetEnabled(true);
    Frame();
    Destroy(crate);
    Frame();
    Release(kCentre);
    Frame();
    EXPECT_EQ((Lines{"down", "drag"}), j.lines) << "a drag only while enabled, nothing once destroyed";
}
