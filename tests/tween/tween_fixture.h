#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine_services.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"
#include "platform/tween/tweens.h"

// Every test starts from an empty world, no animations and the clocks at zero; warnings the
// package logs are kept for the test to read.
class TweenTest : public ::testing::Test {
protected:
    std::vector<std::string> warnings;
    void SetUp() override {
        rs::Loop::Reset();
        rs::InstallEngineServices();
        rs::SetLogSink([this](rs::LogLevel level, std::string_view m) {
            if (level >= rs::LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        rs::Loop::Reset();
        rs::SetLogSink({});
    }
    // Frames of 0.1 s: every tenth of a second is a frame boundary, so samples are exact.
    static constexpr float kDt = 0.1f;
    static void Run(int frames, float dt = kDt) { rs::Loop::Run(frames, dt); }
    static rs::Transform* NewObject(const std::string& name, rs::Vec3 at = {}) {
        rs::GameObject* g = rs::NewGameObject(name);
        g->transform()->SetPosition(at);
        return g->transform();
    }
};

// The value of a float property, for tweens driven through Tweens::To.
struct Probe {
    float value = 0;
    int updates = 0;
    rs::Tween To(float end, float seconds) {
        return rs::Tweens::To([this] { return value; }, [this](float v) { value = v; ++updates; }, end, seconds);
    }
};
