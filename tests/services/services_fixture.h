#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/services/ad_client.h"
#include "platform/services/main_thread.h"

// A loop with the executor installed; frames leave the worker threads a moment to answer, as a
// real frame would.
class ServicesTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    void SetUp() override {
        rs::Loop::Reset();
        rs::InstallEngineServices();
        rs::AdClient::SetMode(rs::AdMode::House);
        rs::AdClient::SetPresenter(nullptr);
    }
    void TearDown() override {
        rs::AdClient::SetPresenter(nullptr);
        rs::AdClient::SetMode(rs::AdMode::House);
        rs::Loop::Reset();
    }
    void Frame() {
        rs::Loop::Frame(kDt);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    // Runs frames until `done` or `seconds` of game time; true when `done` held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Starts the ad client in its current mode and runs frames until it says it has started, up
    // to `seconds`; true when it did.
    bool StartClient(double seconds) {
        auto started = std::make_shared<std::atomic<bool>>(false);
        rs::AdClient::Initialize([started] { *started = true; });
        return RunUntil([started] { return started->load(); }, seconds);
    }
};
