#pragma once
#include <gtest/gtest.h>

#include "platform/engine/engine_services.h"
#include "platform/input/input.h"
#include "platform/loop/loop.h"
#include "platform/loop/settings.h"
#include "platform/object/world.h"

// Every test starts from an empty world, no input held and no pointer blocker.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        rs::InstallEngineServices();
        rs::Input::SetPointerBlocker({});
        rs::Input::cursorLocked = false;
        rs::ScreenSize::width = 1920;
        rs::ScreenSize::height = 1080;
        rs::Loop::Reset();
    }
    static void Frame() { rs::Loop::Frame(kDt); }
    static constexpr float kDt = 1.0f / 60.0f;
};
