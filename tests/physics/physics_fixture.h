#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine_services.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

// Every test starts from an empty world, default physics settings and clocks at zero. Frames
// are one physics step long, so "frame" and "step" count the same.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rs::Loop::Reset();
        rs::Physics::ResetSettings();
        rs::InstallEngineServices();
    }
    void TearDown() override {
        rs::Loop::Reset();
        rs::Physics::ResetSettings();
    }
    static constexpr float kStep = 0.02f;
    void Steps(int n) { rs::Loop::Run(n, kStep); }

    static rs::GameObject* Box(const std::string& name, rs::Vec3 pos, rs::Vec3 size, bool trigger = false) {
        rs::GameObject* g = rs::NewGameObject(name);
        g->transform()->SetPosition(pos);
        auto* c = g->AddComponent<rs::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return g;
    }
    static rs::GameObject* Ball(const std::string& name, rs::Vec3 pos, float radius, bool trigger = false) {
        rs::GameObject* g = rs::NewGameObject(name);
        g->transform()->SetPosition(pos);
        auto* c = g->AddComponent<rs::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return g;
    }
};

// Writes the physics events it hears as "<who> <event> <other object's name>".
class EventLog : public rs::Component {
public:
    EventLog(std::vector<std::string>* lines, std::string who) : lines_(lines), who_(std::move(who)) {}
    void OnTriggerEnter(rs::Collider* o) override { Add("enter", o); }
    void OnTriggerStay(rs::Collider* o) override { Add("stay", o); }
    void OnTriggerExit(rs::Collider* o) override { Add("exit", o); }
    void OnCollisionEnter(const rs::Collision& c) override {
        lastCollision = c;
        Add("hit", c.collider);
    }
    rs::Collision lastCollision;
    // Runs after the line is written (a handler that acts on the event).
    std::function<void(const std::string& event, rs::Collider* other)> then;

private:
    void Add(const char* what, rs::Collider* o) {
        lines_->push_back(who_ + " " + what + " " + (o ? o->gameObject()->name : "?"));
        if (then) then(what, o);
    }
    std::vector<std::string>* lines_;
    std::string who_;
};

// Calls a function from its Update, so tests can act inside a frame the way game code does.
class Script : public rs::Component {
public:
    std::function<void()> update;
    void Update() override {
        if (update) update();
    }
};

inline int Count(const std::vector<std::string>& lines, const std::string& s) {
    int n = 0;
    for (auto& l : lines) n += (l == s);
    return n;
}
inline int IndexOf(const std::vector<std::string>& lines, const std::string& s) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == s) return static_cast<int>(i);
    return -1;
}
