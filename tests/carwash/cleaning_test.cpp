// When a part counts as clean: the remaining-layer percentage at its edges, the 0.5 s wait,
// one count and one "ding" per part, the flash, and the wipe after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "carwash/game_manager.h"
#include "carwash/object_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/paint/paintable.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/painted_ratio_counter.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/sound_manager.h"

namespace {

constexpr float kDt = 0.02f;

// A part whose texture has exactly `above` of its 10,000 texels with channel A above the
// counter's threshold (white; the rest white with A at 0).
struct PartFixture {
    rs::GameObject* object;
    rs::PaintableTexture* texture;
    ObjectController* part;
};

PartFixture MakePart(rs::Transform* parent = nullptr) {
    rs::BuildScope scope;
    rs::GameObject* g = rs::NewGameObject("Body", parent);
    auto* r = g->AddComponent<rs::MeshRenderer>();
    r->sharedMaterials = {std::make_shared<rs::Material>(), std::make_shared<rs::Material>()};
    g->AddComponent<rs::Paintable>();
    auto* t = g->AddComponent<rs::PaintableTexture>();
    t->width = t->height = 100;
    g->AddComponent<rs::PaintedRatioCounter>();
    return {g, t, g->AddComponent<ObjectController>()};
}

void SetAbove(rs::PaintableTexture* t, int above) {
    const uint8_t on[4] = {255, 255, 255, 255}, off[4] = {255, 255, 255, 0};
    for (uint32_t p = 0; p < 10000; ++p) t->WritePixel(p, static_cast<int>(p) < above ? on : off);
}

class CleaningTest : public ::testing::Test {
protected:
    void SetUp() override {
        rs::Loop::Reset();
        rs::BuildScope scope;
        manager = rs::NewGameObject("GameManager")->AddComponent<GameManager>();
        sounds = rs::NewGameObject("SoundManager")->AddComponent<SoundManager>();
        Sound ding;
        ding.name = "ding";
        auto clip = std::make_shared<rs::AudioClip>();
        clip->name = "ding";
        clip->samples.assign(rs::kAudioSampleRate * 5, 0);  // long enough to see a restart
        ding.clip = clip;
        ding.volume = ding.pitch = 1;
        sounds->sounds.push_back(ding);
    }
    void TearDown() override { rs::Loop::Reset(); }
    // One frame, with the mixer advanced by as much sound as the frame lasted.
    void Frame() {
        rs::Loop::Frame(kDt);
        std::vector<float> out(static_cast<size_t>(rs::kAudioSampleRate * kDt) * 2);
        rs::AudioMixer::Global().Mix(out.data(), static_cast<int>(out.size() / 2));
    }
    void Frames(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) Frame();
    }
    GameManager* manager = nullptr;
    SoundManager* sounds = nullptr;
};

struct Edge {
    const char* name;
    float min, max;
    int above;      // of 10,000 texels
    float current;  // expected percentage
    bool clean;
};
class RemainingLayer : public CleaningTest, public ::testing::WithParamInterface<Edge> {};

TEST_P(RemainingLayer, AtItsEdges) {
    const Edge& e = GetParam();
    PartFixture f = MakePart();
    f.part->min = e.min;
    f.part->max = e.max;
    SetAbove(f.texture, e.above);
    Frames(0.6f);
    if (e.current == 1.5f)
        EXPECT_EQ(f.part->current, 1.5f);
    else
        EXPECT_NEAR(f.part->current, e.current, 1e-3f);
    EXPECT_EQ(manager->currentDone, e.clean ? 1 : 0);
    EXPECT_EQ(f.part->scored, e.clean);
}

const Edge kEdges[] = {
    {"RatioAboveMaxReads100", 0.2f, 0.6f, 10000, 100.0f, false},
    {"RatioBelowMinReads0", 0.5f, 1.0f, 3000, 0.0f, true},
    {"Exactly1Point5IsNotClean", 0.0f, 1.0f, 150, 1.5f, false},
    {"OnePoint49IsClean", 0.0f, 1.0f, 149, 1.49f, true},
    {"DefaultsPoint4859IsNotClean", 0.478f, 1.0f, 4859, 1.5134f, false},
    {"DefaultsPoint4858IsClean", 0.478f, 1.0f, 4858, 1.4943f, true},
};
INSTANTIATE_TEST_SUITE_P(Edges, RemainingLayer, ::testing::ValuesIn(kEdges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CleaningTest, CleanPartCountsOnceDingsOnceAndIsWipedAfterItsFlash) {
    PartFixture f = MakePart();
    SetAbove(f.texture, 0);  // the layer is already gone: only the wait holds the count back
    const Sound* ding = sounds->Find("ding");
    auto red = [&] { return f.texture->texture()->pixels[0]; };  // 255 until the wipe

    Frames(0.46f);
    EXPECT_EQ(manager->currentDone, 0) << "counted before the part's 0.5 s wait was over";
    EXPECT_FALSE(ding->source->isPlaying());

    Frames(0.1f);
    ASSERT_EQ(manager->currentDone, 1);
    EXPECT_TRUE(f.part->scored);
    EXPECT_TRUE(f.part->isBaseGlowing);
    ASSERT_TRUE(ding->source->isPlaying());

    // The flash: 0.6 s to white and 0.6 s back. The part stays clean all along and keeps asking
    // for the glow, which neither counts it again nor restarts the flash or the sound.
    double last = ding->source->time();
    bool wentWhite = false;
    for (int i = 0; i < 55; ++i) {
        Frame();
        EXPECT_EQ(manager->currentDone, 1);
        EXPECT_GT(ding->source->time(), last) << "\"ding\" restarted at frame " << i;
        last = ding->source->time();
        wentWhite |= f.part->_materials->GetColor("_EmissionColor").r > 0.9f;
        ASSERT_EQ(red(), 255) << "wiped before the flash ended, frame " << i;
        EXPECT_FALSE(f.part->done);
    }
    EXPECT_TRUE(wentWhite);
    Frames(0.1f);
    EXPECT_TRUE(f.part->done);
    EXPECT_FALSE(f.part->canCheck);
    EXPECT_FALSE(f.part->isBaseGlowing);
    EXPECT_EQ(red(), 0) << "the wipe clears to transparent black";
    EXPECT_EQ(f.part->_materials->GetColor("_EmissionColor").r, 0.0f);

    // Done is final: the layer coming back changes nothing.
    SetAbove(f.texture, 10000);
    Frames(1.0f);
    EXPECT_EQ(manager->currentDone, 1);
    EXPECT_FALSE(ding->source->isPlaying() && ding->source->time() < 0.5);
}

TEST_F(CleaningTest, PartOfAHiddenLayerCountsTheFrameItsLayerIsShown) {
    rs::GameObject* mode = rs::NewGameObject("Foamed");
    PartFixture f = MakePart(mode->transform());
    Frames(1.0f);  // its start routine has run; the layer is still there
    EXPECT_EQ(manager->currentDone, 0);
    mode->SetActive(false);
    SetAbove(f.texture, 0);
    Frames(0.5f);
    EXPECT_EQ(manager->currentDone, 0) << "a hidden layer does not check";
    mode->SetActive(true);
    Frame();
    EXPECT_EQ(manager->currentDone, 1);
}

struct Pulse {
    const char* name;
    void (ObjectController::*glow)();
    float seconds;  // 0.6 s per one-way loop
};
class HighlightGlow : public CleaningTest, public ::testing::WithParamInterface<Pulse> {};

TEST_P(HighlightGlow, PulsesTheLayerYellowAndEndsDark) {
    const Pulse& p = GetParam();
    PartFixture f = MakePart();
    Frame();  // materials fetched
    (f.part->*p.glow)();
    Frames(0.6f);
    rs::Color peak = f.part->dirtMaterial->GetColor("_Emission");
    EXPECT_NEAR(peak.r, 1.0f, 0.05f);
    EXPECT_NEAR(peak.g, 0.92156863f, 0.05f);
    EXPECT_LT(peak.b, 0.1f);
    Frames(p.seconds - 0.6f - 0.1f);
    EXPECT_GT(f.part->dirtMaterial->GetColor("_Emission").r, 0.05f) << "ended early";
    Frames(0.2f);
    EXPECT_EQ(f.part->dirtMaterial->GetColor("_Emission").r, 0.0f);
    EXPECT_EQ(f.part->_materials->GetColor("_EmissionColor").r, 0.0f) << "the clean flash is another material";
}

const Pulse kPulses[] = {{"FirstGlow", &ObjectController::FirstGlow, 2.4f},
                         {"EyeGlow", &ObjectController::EyeGlow, 7.2f}};
INSTANTIATE_TEST_SUITE_P(Glows, HighlightGlow, ::testing::ValuesIn(kPulses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
