#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine_services.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/object/world.h"

// Every test starts from an empty world; the helpers build a small yard to walk on.
class NavTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    std::vector<std::string> logged;

    void SetUp() override {
        rs::Loop::Reset();
        rs::InstallEngineServices();
        rs::SetLogSink([this](rs::LogLevel, std::string_view m) { logged.emplace_back(m); });
    }
    void TearDown() override {
        rs::Loop::Reset();
        rs::SetLogSink({});
    }

    // A box-shaped source whose top (walkable) or body (obstacle) is at `center` ± size/2.
    static rs::NavMeshSource* Box(rs::Vec3 center, rs::Vec3 size, bool walkable, const char* name = "box") {
        rs::GameObject* g = rs::NewGameObject(name);
        g->transform()->SetPosition(center);
        auto* s = g->AddComponent<rs::NavMeshSource>();
        s->size = size;
        s->walkable = walkable;
        return s;
    }
    // A flat floor of `w` × `d` metres whose surface is at y = 0, centred on `at`.
    static rs::NavMeshSource* Floor(float w, float d, rs::Vec3 at = {}) {
        return Box(at + rs::Vec3{0, -0.1f, 0}, {w, 0.2f, d}, true, "floor");
    }
    static rs::NavMeshAgent* Agent(rs::Vec3 at, float radius = 0.5f, const char* name = "agent") {
        rs::GameObject* g = rs::NewGameObject(name);
        g->transform()->SetPosition(at);
        auto* a = g->AddComponent<rs::NavMeshAgent>();
        a->radius = radius;
        return a;
    }
    // Runs frames until `done` holds or `seconds` of game time pass; true if it held.
    static bool RunUntil(const std::function<bool()>& done, float seconds,
                         const std::function<void()>& eachFrame = {}) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            rs::Loop::Frame(kDt);
            if (eachFrame) eachFrame();
            if (done()) return true;
        }
        return false;
    }
    // The arrival test the game's cars and customers use.
    static bool Arrived(const rs::NavMeshAgent* a) {
        return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance &&
               (!a->hasPath() || a->velocity().SqrLength() == 0.0f);
    }
    static float Flat(rs::Vec3 a, rs::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};
