#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/loop/routine.h"
#include "platform/loop/scene.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"

// Writes every hook it receives into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    bool Has(const std::string& s) const {
        for (auto& l : lines)
            if (l == s) return true;
        return false;
    }
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += (l == s);
        return n;
    }
};

// Every test starts from an empty world with the clocks at zero.
class EngineTest : public ::testing::Test {
protected:
    Journal j;  // outlives the world's teardown, so OnDestroy may still write to it
    void SetUp() override {
        rs::Loop::Reset();
        rs::InstallEngineServices();
    }
    void TearDown() override { rs::Loop::Reset(); }
    static constexpr float kDt = 1.0f / 60.0f;
};

class Recorder : public rs::Component {
public:
    Recorder(Journal* j, std::string id) : j_(j), id_(std::move(id)) {}
    void Awake() override { j_->Add(id_ + ".Awake"); }
    void OnEnable() override { j_->Add(id_ + ".OnEnable"); }
    void Start() override { j_->Add(id_ + ".Start"); }
    void Update() override { j_->Add(id_ + ".Update"); }
    void OnDisable() override { j_->Add(id_ + ".OnDisable"); }
    void OnDestroy() override { j_->Add(id_ + ".OnDestroy"); }

private:
    Journal* j_;
    std::string id_;
};
