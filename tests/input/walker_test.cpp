/*
 * Drives a first-person walker through simulated frames and checks how it walks, turns, falls,
 * jumps and collides. The fixture builds a floor, a player with a camera as its child and a touch
 * look area; tests then feed keys, mouse motion or a finger into the shared Input state and step
 * frames before reading the transforms back. Input takes effect in the frame after it is fed, so a
 * Frame() or Run() has to stand between feeding and checking. Expected distances rest on a walking
 * speed of about 3.5 m per second.
 */
#include <cmath>
#include <functional>

#include "input_fixture.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/touch_controls.h"
#include "platform/object/camera.h"
#include "platform/physics/collider.h"

using namespace rs;

namespace {
// A 40 m square floor with its top at y = 0, and a player standing on it at the origin,
// facing +Z, with a camera at eye height.
class WalkerTest : public InputTest {
protected:
    FirstPersonController* walker = nullptr;
    Transform* body = nullptr;
    Transform* eye = nullptr;
    // Covers the right half of a 1920 by 1080 screen, so the finger that Run() puts down at (1400,
    // 500) lands inside it.
    LookArea* look = nullptr;

    void SetUp() override {
        InputTest::SetUp();
        // Boxes are placed by their centre: 1 m high and centred at -0.5, the top comes out at y =
        // 0.
        AddBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject* player = NewGameObject("player");
        player->tag = "Player";
        body = player->transform();
        GameObject* cam = NewGameObject("camera", body);
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        eye = cam->transform();
        eye->SetLocalPosition({0, 1.6f, 0});
        walker = player->AddComponent<FirstPersonController>();
        GameObject* ui = NewGameObject("touch");
        look = ui->AddComponent<LookArea>();
        look->area = {960, 0, 960, 1080};
        Frame();  // settle onto the floor
    }
    // The size goes to the collider and the transform only gets the centre, so a test can later
    // resize or move the returned object separately.
    static GameObject* AddBox(const char* name, Vec3 at, Vec3 size) {
        GameObject* g = NewGameObject(name);
        g->transform()->SetPosition(at);
        g->AddComponent<BoxCollider>()->size = size;
        return g;
    }
    // Frames of `seconds`, holding `key` (if any) and dragging the look area by `dragPerFrame`.
    void Run(float seconds, KeyCode key = KeyCode::None, Vec2 dragPerFrame = {}) {
        if (key != KeyCode::None) Input::FeedKey(key, true);
        Vec2 finger{1400, 500};
        // With no drag no finger goes down at all, so the look area stays unpressed and a plain
        // walk cannot turn the view.
        bool dragging = dragPerFrame.x != 0 || dragPerFrame.y != 0;
        if (dragging) Input::FeedPointer(finger.x, finger.y, true, 1);
        // Rounding keeps a quotient that falls just short of a whole number from losing a frame.
        int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (dragging) {
                // The finger moves after the frame, so the first frame sees the bare press and the
                // first movement shows in the second.
                finger += dragPerFrame;
                Input::FeedPointer(finger.x, finger.y, true, 1);
            }
        }
        if (dragging) Input::FeedPointer(finger.x, finger.y, false, 1);
        if (key != KeyCode::None) Input::FeedKey(key, false);
        // One frame more than the time asked for, so that the releases are taken in and nothing
        // stays held for the next Run().
        Frame();
    }
    // Leaves height out, so settling on the ground does not count as walking.
    static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};
}  // namespace

TEST_F(WalkerTest, LocksDecideWhetherItWalksAndTurns) {
    struct Case {
        const char* name;
        bool movementLock, cameraLock;
        bool moves, turns;
    };
    // The locks are not symmetrical: movementLock stops walking but leaves looking free, while
    // cameraLock stops both.
    const Case cases[] = {
        {"no lock", false, false, true, true},
        {"movementLock", true, false, false, true},
        {"cameraLock", false, true, false, false},
        {"both", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        walker->Teleport({0, 0, 0});
        // Pitch starts at 10 so that an upward drag shows as a smaller value; the frame below
        // applies this pose before a lock can hold it back.
        walker->SetLookAngles(0, 10);
        Frame();
        walker->movementLock = c.movementLock;
        walker->cameraLock = c.cameraLock;
        Vec3 start = body->position();
        Quat startEye = eye->rotation();
        Run(1.0f, KeyCode::W, {4, 2});  // walk forward, drag right and up
        float moved = Flat(start, body->position());
        if (c.moves) {
            // The drag bends the path while it walks, and the straight line measured here is
            // shorter than the path, hence the wide tolerance.
            EXPECT_NEAR(3.5f, moved, 0.4f) << "about walking speed for one second";
        } else {
            EXPECT_EQ(start, body->position());
        }
        if (c.turns) {
            EXPECT_GT(walker->yaw(), 20.0f) << "dragging right turns right";
            EXPECT_LT(walker->pitch(), 10.0f) << "dragging up looks up";
            EXPECT_GT(Angle(startEye, eye->rotation()), 20.0f);
        } else {
            EXPECT_FLOAT_EQ(0.0f, Angle(startEye, eye->rotation()));
        }
        walker->movementLock = walker->cameraLock = false;
    }
}

// A walker standing still does not sweep its capsule again while nothing near it changes;
// whatever does change under or into it must reach it in the next frame, as if it had swept.
TEST_F(WalkerTest, AStandingWalkerNoticesWhatChangesAroundIt) {
    // Each change comes with the movement it must cause. A block centred at 0.75 and made 0.7
    // thick has its top at 0.75 + 0.35 = 1.1, so the walker rises 0.1. The crate's left face lies
    // at the walker's own x, so it is pushed out towards negative x.
    struct {
        const char* what;
        std::function<void(GameObject* ground)> change;
        std::function<void(Vec3 before, Vec3 now)> check;
    } cases[] = {
        {"ground switched off", [](GameObject* g) { g->SetActive(false); },
         [](Vec3 a, Vec3 b) { EXPECT_LT(b.y, a.y - 0.5f); }},
        {"ground lowered", [](GameObject* g) { g->transform()->SetPosition(g->transform()->position() + Vec3{0, -0.2f, 0}); },
         [](Vec3 a, Vec3 b) { EXPECT_NEAR(b.y, a.y - 0.2f, 0.02f); }},
        {"ground made thicker", [](GameObject* g) { g->GetComponent<BoxCollider>()->size = Vec3{2, 0.7f, 2}; },
         [](Vec3 a, Vec3 b) { EXPECT_NEAR(b.y, a.y + 0.1f, 0.02f); }},
        {"ground turned into a trigger", [](GameObject* g) { g->GetComponent<BoxCollider>()->isTrigger = true; },
         [](Vec3 a, Vec3 b) { EXPECT_LT(b.y, a.y - 0.5f); }},
        {"ground moved to a layer the walker ignores", [](GameObject* g) { g->layer = 2; },
         [](Vec3 a, Vec3 b) { EXPECT_LT(b.y, a.y - 0.5f); }},
        {"crate pushed into it", [](GameObject* g) { AddBox("crate", g->transform()->position() + Vec3{0.3f, 1.0f, 0}, {0.6f, 1, 1}); },
         [](Vec3 a, Vec3 b) { EXPECT_LT(b.x, a.x - 0.25f); }},
    };
    float x = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Blocks are 2 m wide and 5 m apart, so what an earlier case left behind is out of reach.
        x += 5;
        // A block of its own on the big floor, its top 1 m high, to stand on.
        GameObject* ground = AddBox("block", {x, 0.75f, 0}, {2, 0.5f, 2});
        walker->Teleport({x, 1.0f, 0});
        Run(1.0f);
        Vec3 before = body->position();
        ASSERT_TRUE(walker->isGrounded());
        Run(0.5f);  // resting: the same place, frame after frame
        // Exact equality on purpose: the walker must be fully at rest before the change, or the
        // check could pass on leftover drift.
        ASSERT_EQ(before, body->position());
        c.change(ground);
        Run(0.5f);
        c.check(before, body->position());
    }
}

TEST_F(WalkerTest, WallStopsItAndItSlidesAlong) {
    AddBox("wall", {0, 1.5f, 3.25f}, {20, 3, 0.5f});  // near face at z = 3
    // Two seconds would carry it about 7 m, well past the wall 3 m away, so the wall is what ends
    // the walk.
    Run(2.0f, KeyCode::W);
    float front = body->position().z + walker->radius;
    EXPECT_LE(front, 3.0f + 1e-3f) << "never into the wall";
    EXPECT_GT(front, 2.8f) << "walked up to it";

    // Pressing diagonally into it slides sideways along it.
    walker->SetLookAngles(45, 0);
    float x = body->position().x;
    Run(1.0f, KeyCode::W);
    EXPECT_LE(body->position().z + walker->radius, 3.0f + 1e-3f);
    // At 45 degrees about 2.5 m of the 3.5 m walked in a second runs along the wall; 1 m is a
    // loose lower bound.
    EXPECT_GT(body->position().x - x, 1.0f);
}

TEST_F(WalkerTest, FallsOntoTheFloorWithGravity) {
    walker->Teleport({0, 3, 0});
    Frame();
    EXPECT_FALSE(walker->isGrounded());
    Run(0.3f);
    float y = body->position().y;
    EXPECT_LT(y, 2.8f) << "falling";
    EXPECT_GT(y, 0.5f);
    Run(1.5f);
    EXPECT_NEAR(0.0f, body->position().y, 0.05f);
    EXPECT_TRUE(walker->isGrounded());
    // Landing must also clear the falling speed, not just stop the body.
    EXPECT_NEAR(0.0f, walker->velocity().y, 1e-3f);
}

TEST_F(WalkerTest, JumpsAndLandsAgain) {
    Input::FeedKey(KeyCode::Space, true);
    Frame();
    // Let go after a single frame, so the height reached comes from one short press.
    Input::FeedKey(KeyCode::Space, false);
    float top = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        top = std::max(top, body->position().y);
    }
    EXPECT_GT(top, 0.3f);
    Run(1.0f);
    EXPECT_NEAR(0.0f, body->position().y, 0.05f);
    EXPECT_TRUE(walker->isGrounded());
}

TEST_F(WalkerTest, FootstepsEveryFewMetresOnTheGround) {
    int steps = 0;
    walker->footstepDistance = 1.5f;
    walker->onFootstep = [&] { ++steps; };
    Run(1.0f);
    EXPECT_EQ(0, steps) << "standing still";
    Run(2.0f, KeyCode::W);  // about 7 m
    // 7 m at 1.5 m a step is 4.67, and an unfinished step does not count, which gives 4.
    EXPECT_EQ(4, steps);
}

TEST_F(WalkerTest, MouseLooksWithTheRightButtonAndPitchStopsAtTheLimit) {
    Input::FeedMouseMotion(100, 0);
    Frame();
    EXPECT_FLOAT_EQ(0.0f, walker->yaw()) << "no button, no capture: the mouse only points";
    // The button is never released, so the motions fed below all turn the view.
    Input::FeedMouseButton(1, true);
    Input::FeedMouseMotion(500, 0);
    Frame();
    EXPECT_NEAR(90.0f, walker->yaw(), 1e-3f) << "1,000 pixels of mouse are a half turn";
    Input::FeedMouseMotion(500, 0);
    Frame();
    // Half a turn may be reported as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(180.0f, std::fabs(walker->yaw()), 1e-3f);
    Input::FeedMouseMotion(-1000, 0);
    Frame();
    EXPECT_NEAR(0.0f, walker->yaw(), 1e-3f);
    for (int i = 0; i < 20; ++i) {
        Input::FeedMouseMotion(0, 500);
        Frame();
    }
    // Looking up is negative pitch. The motion fed goes far past the limit, and the value must
    // stop there rather than wrap round.
    EXPECT_FLOAT_EQ(-80.0f, walker->pitch());
    // Angle() gives a size without a sign, so a pitch of -80 reads as 80.
    EXPECT_NEAR(80.0f, Angle(Quat::Identity(), eye->localRotation()), 1e-2f);
}

TEST_F(WalkerTest, LookAtAimsTheCameraAtAPoint) {
    // One target level with the eye, one below it and one above and straight behind, so both yaw
    // and pitch are put to use.
    const Vec3 targets[] = {{3, 1.6f, 3}, {-2, 0.5f, 1}, {0, 2.5f, -4}};
    for (Vec3 t : targets) {
        walker->LookAt(t);
        Vec3 want = (t - eye->position()).Normalized();
        // A dot product of 0.9999 allows about 0.8 degrees of error. No frame runs after LookAt(),
        // so the camera has to be turned by the call itself.
        EXPECT_GT(Dot(want, eye->forward()), 0.9999f) << t.x << "," << t.y << "," << t.z;
    }
}

TEST_F(WalkerTest, TakesTheViewBackWhereTheCameraLockLeftIt) {
    walker->cameraLock = true;
    Frame();
    // The till view poses body and camera while the lock is on.
    body->SetRotation(Quat::Euler(0, 90, 0));
    eye->SetLocalPosition({0.5f, 1.2f, 0.3f});
    eye->SetLocalRotation(Quat::Euler(45, 0, 0));
    // W is held to show that cameraLock also keeps walking input from disturbing the pose.
    Run(0.5f, KeyCode::W);
    EXPECT_NEAR(90.0f, body->eulerAngles().y, 1e-3f) << "nothing overrides the pose while locked";
    walker->cameraLock = false;
    Frame();
    // The angles are taken from the posed transforms, 90 from the body and 45 from the eye, not
    // from the zero angles held before the lock; the eye's shifted position is dropped.
    EXPECT_NEAR(90.0f, walker->yaw(), 1e-3f);
    EXPECT_NEAR(45.0f, walker->pitch(), 1e-3f);
    EXPECT_EQ(Vec3(0, 1.6f, 0), eye->localPosition()) << "camera back at the head";
}
