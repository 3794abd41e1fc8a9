// Animators: states, bool parameters that trigger transitions, cross-fades that blend poses, and
// parts that settle back when a state leaves them alone.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/render/animator.h"

using namespace rs;

namespace {

// Gives each test a fresh figure with one child part and three states: idle holds the root still,
// walk moves both root and arm, and pick writes only the arm's scale. The world owns the objects,
// so the raw pointers are good only until the reset in TearDown.
class Animators : public ::testing::Test {
protected:
    void SetUp() override {
        Loop::Reset();
        root = NewGameObject("figure");
        arm = NewGameObject("Arm", root->transform());
        arm->transform()->SetLocalPosition({0.3f, 1.4f, 0});
        anim = root->AddComponent<Animator>();
        AnimationClip idle;
        // An empty track path means the animator's own object; "Arm" means the child of that name.
        idle.tracks.push_back({"", AnimProperty::Position, {{0, {0, 0, 0}}, {1, {0, 0, 0}}}});
        AnimationClip walk;
        walk.length = 1;
        walk.tracks.push_back({"", AnimProperty::Position, {{0, {0, 0, 0}}, {1, {0, 0, 2}}}});
        walk.tracks.push_back({"Arm", AnimProperty::Rotation, {{0, {0, 0, 0}}, {0.5f, {40, 0, 0}}, {1, {0, 0, 0}}}});
        // Added first, so this is the state the animator starts in.
        anim->AddState("idle", idle);
        anim->AddState("Standard Walk", walk);
        AnimationClip pick;
        // Sets nothing but the arm's scale, so the root's position and the arm's rotation must
        // find their own way back to rest once walk has faded out.
        pick.procedural = [](float t, AnimationPose& pose) { pose.SetScale("Arm", {1, 1 + t, 1}); };
        anim->AddState("pick", pick);
    }
    void TearDown() override { Loop::Reset(); }
    GameObject *root, *arm;
    Animator* anim;
};

TEST_F(Animators, StartsInTheFirstStateAndPlaysKeyframes) {
    EXPECT_TRUE(anim->IsName("idle"));
    anim->Play("Standard Walk");
    EXPECT_EQ(anim->currentStateName(), "Standard Walk");
    anim->Evaluate(0.25f);
    EXPECT_NEAR(root->transform()->localPosition().z, 0.5f, 1e-4f);
    // 0.25 s is halfway to the 40 degree key at 0.5 s, hence 20.
    EXPECT_NEAR(arm->transform()->localEulerAngles().x, 20, 0.05f);
    anim->Evaluate(1.0f);  // loops: 1.25 s is 0.25 s into the next cycle
    EXPECT_NEAR(root->transform()->localPosition().z, 0.5f, 1e-4f);
}

TEST_F(Animators, BoolParametersTriggerTheirTransitions) {
    anim->AddTransition("idle", "Standard Walk", "walking", true, 0);
    // The empty source name matches while Standard Walk is current, which is what brings the
    // figure back to idle below.
    anim->AddTransition("", "idle", "walking", false, 0);
    EXPECT_FALSE(anim->GetBool("walking"));
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->IsName("idle")) << "no parameter set yet";
    anim->SetBool("walking", true);
    EXPECT_TRUE(anim->GetBool("walking"));
    // The new value is acted on in Evaluate, so a step has to come between SetBool and the check
    // of the state.
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->IsName("Standard Walk"));
    anim->SetBool("walking", false);
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->IsName("idle"));
}

TEST_F(Animators, CrossFadeBlendsAndPartsSettleBackToRest) {
    anim->Play("Standard Walk");
    anim->Evaluate(0.5f);  // arm at 40 degrees, root at z = 1
    anim->CrossFade("pick", 0.2f);
    EXPECT_TRUE(anim->IsName("pick")) << "the name changes as the fade starts";
    EXPECT_TRUE(anim->inTransition());
    anim->Evaluate(0.1f);  // halfway: walk's pose (0.6 s in) and pick's pose weigh the same
    EXPECT_NEAR(root->transform()->localPosition().z, 0.6f, 1e-3f) << "halfway from walk's 1.2 to rest 0";
    // pick is 0.1 s in and asks for 1.1; at half weight against the rest scale of 1 that gives
    // 1.05.
    EXPECT_NEAR(arm->transform()->localScale().y, 1.05f, 1e-3f);
    // 0.25 s in total is past the 0.2 s fade, so pick alone counts now and its own time gives the
    // scale of 1.25.
    anim->Evaluate(0.15f);
    EXPECT_FALSE(anim->inTransition());
    EXPECT_NEAR(root->transform()->localPosition().z, 0.0f, 1e-4f);
    EXPECT_NEAR(arm->transform()->localEulerAngles().x, 0.0f, 0.05f);
    EXPECT_NEAR(arm->transform()->localPosition().y, 1.4f, 1e-5f) << "untouched properties keep their values";
    EXPECT_NEAR(arm->transform()->localScale().y, 1.25f, 1e-3f);
}

TEST_F(Animators, UnknownStatesAreIgnoredAndTheLoopDrivesIt) {
    anim->CrossFade("dance", 0.1f);
    EXPECT_TRUE(anim->IsName("idle"));
    anim->Play("Standard Walk");
    Loop::Run(15, 1.0f / 60);
    // 15 frames make 0.25 s. One frame moves the root by about 0.033, more than the tolerance, so
    // a lost or doubled frame would show.
    EXPECT_NEAR(root->transform()->localPosition().z, 0.5f, 0.01f);
    root->SetActive(false);
    Loop::Run(15, 1.0f / 60);
    EXPECT_NEAR(anim->stateTime(), 0.25f, 1e-3f) << "a hidden animator does not advance";
}

// Parts are looked up once: a pose names them by path or by number alike, a value set again
// keeps its place, and a part made anew under the same path after the old one went is found.
TEST_F(Animators, PartsAreBoundOnceAndFoundAgainWhenRemade) {
    AnimationPose pose;
    const AnimPart armPart{"Arm"};
    pose.SetPosition("Arm", {1, 0, 0});
    pose.SetScale(armPart, {2, 2, 2});
    pose.SetPosition(armPart, {3, 0, 0});
    ASSERT_EQ(2u, pose.entries().size());
    EXPECT_EQ(AnimProperty::Position, pose.entries()[0].property) << "set again in place";
    EXPECT_EQ(3.0f, pose.Find("Arm", AnimProperty::Position)->value.x);
    EXPECT_EQ(pose.Find(armPart.number(), AnimProperty::Scale), pose.Find("Arm", AnimProperty::Scale));
    EXPECT_EQ(nullptr, pose.Find("Arm", AnimProperty::Rotation));
    EXPECT_EQ("Arm", armPart.path());
    pose.Clear();
    EXPECT_EQ(nullptr, pose.Find(armPart.number(), AnimProperty::Position));

    anim->Play("pick");
    anim->Evaluate(0.5f);
    EXPECT_NEAR(arm->transform()->localScale().y, 1.5f, 1e-4f);
    Destroy(arm);
    Loop::Frame(0.0f);
    anim->Evaluate(0.1f);  // no arm: nothing to move
    GameObject* again = NewGameObject("Arm", root->transform());
    anim->Evaluate(0.1f);
    EXPECT_NEAR(again->transform()->localScale().y, 1.7f, 1e-4f);
}

// Poses are mostly zero angles; turning by +0 degrees is left out of the Euler product, which must
// still give the very bits the full product gives (a -0 turn is not the identity's bits).
// Turns are worked out again only for angles that changed: whatever a part's angles do from frame
// to frame (hold, move, come back, flip the sign of a zero), the pose holds the turn of the
// angles it was given last, and the part turns to the blend of its rest with exactly that.
TEST_F(Animators, RepeatedAnglesGiveTheTurnsOfTheAnglesGivenLast) {
    const float nz = -0.0f;
    const std::vector<std::vector<Vec3>> frames = {
        {{10, 20, 30}, {0, 0, 0}, {5, 0, 0}},
        {{10, 20, 30}, {0, 0, 0}, {6, 0, 0}},
        {{10, 20, 30}, {nz, 0, 0}, {5, 0, 0}},
        {{10, 20, 31}, {0, 0, 0}, {5, 0, 0}},
        {{10, 20, 30}, {0, 0, 0}, {5, 0, 0}},
        {{10, 20, 30}, {0, 0, 0}, {5, 0, 0}},
    };
    const char* parts[] = {"Arm", "Leg", "Head"};
    GameObject* leg = NewGameObject("Leg", root->transform());
    leg->transform()->SetLocalEulerAngles({0, 0, 12});  // a rest turn to blend from
    NewGameObject("Head", root->transform());
    size_t frame = 0;
    AnimationClip still;
    still.procedural = [&](float, AnimationPose& p) {
        for (size_t i = 0; i < std::size(parts); ++i) p.SetEuler(parts[i], frames[frame][i]);
    };
    anim->AddState("still", still);
    anim->Play("still");
    std::vector<Quat> rest;
    for (const char* part : parts) rest.push_back(root->transform()->Find(part)->localRotation());
    AnimationPose pose;
    for (frame = 0; frame < frames.size(); ++frame) {
        Loop::Frame(1.0f / 60.0f);
        for (size_t i = 0; i < std::size(parts); ++i) {
            SCOPED_TRACE(std::string(parts[i]) + " in frame " + std::to_string(frame));
            const Quat want = Quat::Euler(frames[frame][i]);
            pose.SetEuler(parts[i], frames[frame][i]);
            EXPECT_EQ(0, std::memcmp(&want, &pose.Find(parts[i], AnimProperty::Rotation)->rotation, sizeof want));
            const Quat turned = Slerp(rest[i], want, 1.0f), got = root->transform()->Find(parts[i])->localRotation();
            EXPECT_EQ(0, std::memcmp(&turned, &got, sizeof got));
        }
    }
}

TEST(EulerTurns, ZeroAnglesGiveTheBitsOfTheFullProduct) {
    const float z = 0.0f, nz = -0.0f;
    const Vec3 cases[] = {{z, z, z},     {nz, z, z},    {z, nz, nz},  {-30, z, z},    {26, z, -5},
                          {z, 14, z},    {4, 5, z},     {-3, -4, nz}, {z, z, 90},     {1e-30f, z, z},
                          {-82, -10, 4}, {z, 180, z},   {nz, nz, nz}, {720, z, -360}, {z, z, 1e-7f}};
    for (Vec3 d : cases) {
        Quat full = (Quat::AngleAxis(d.y, {0, 1, 0}) * Quat::AngleAxis(d.x, {1, 0, 0}) * Quat::AngleAxis(d.z, {0, 0, 1}))
                        .Normalized();
        Quat got = Quat::Euler(d);
        EXPECT_EQ(0, std::memcmp(&full, &got, sizeof got)) << d.x << " " << d.y << " " << d.z;
    }
}

TEST(EulerTurns, EveryAngleGivesTheBitsOfTheFullProduct) {
    for (float a = -725.0f; a < 725.0f; a += 3.7f) {
        const Vec3 d{a, -0.61f * a + 1.0f, 0.37f * a};
        Quat full = (Quat::AngleAxis(d.y, {0, 1, 0}) * Quat::AngleAxis(d.x, {1, 0, 0}) * Quat::AngleAxis(d.z, {0, 0, 1}))
                        .Normalized();
        Quat got = Quat::Euler(d);
        ASSERT_EQ(0, std::memcmp(&full, &got, sizeof got)) << d.x << " " << d.y << " " << d.z;
    }
}

}  // namespace
