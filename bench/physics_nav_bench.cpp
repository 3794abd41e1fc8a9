// The physics step on a station-sized scene of 200 colliders: 150 pieces of static scenery
// (floor, walls, shelves, pumps, posts), 30 trigger volumes (guided-play markers, pump area,
// serve zone, end line), and 20 moving things — 15 cars and customers moved by code each frame
// (kinematic bodies with trigger volumes, as nav agents move them) and 5 waste bags that are
// dropped again whenever they come to rest. Also the two queries the player runs every frame:
// the aim ray and the walker's capsule move, and the watch that lets a standing player skip both
// while nothing near it changes (cars driving elsewhere). (nav_bench.cpp runs the same kind of
// yard with navigation agents on top.)
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/loop/loop.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

using namespace rs;

namespace {

GameObject* Solid(Vec3 center, Vec3 size, bool trigger = false) {
    GameObject* g = NewGameObject(trigger ? "volume" : "scenery");
    g->transform()->SetPosition(center);
    auto* c = g->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return g;
}

struct Yard {
    std::vector<Rigidbody*> movers;
    std::vector<Rigidbody*> bags;
    int colliders = 0;
};

Yard BuildYard() {
    Yard y;
    Solid({0, -0.5f, 0}, {80, 1, 60});
    int n = 1;
    // The shop: walls and three rows of shelves.
    Solid({20, 1.5f, 10}, {20, 3, 0.3f});
    Solid({20, 1.5f, 24}, {20, 3, 0.3f});
    Solid({30, 1.5f, 17}, {0.3f, 3, 14});
    Solid({10, 1.5f, 20}, {0.3f, 3, 8});
    n += 4;
    for (int i = 0; i < 3; ++i, ++n) Solid({16.0f + 4.0f * i, 0.8f, 19}, {1, 1.6f, 5});
    for (int i = 0; i < 3; ++i, ++n) Solid({-20.0f + 12.0f * i, 0.5f, -10}, {2, 1, 6});  // pump islands
    // Posts, bins and signs in a grid over the yard, to 150 static colliders.
    for (int i = 0; n < 150; ++i, ++n)
        Solid({-36.0f + 5.0f * static_cast<float>(i % 15), 0.5f, -26.0f + 5.5f * static_cast<float>(i / 15)},
              {0.6f, 1, 0.6f});
    // Trigger volumes here and there.
    for (int i = 0; i < 30; ++i, ++n)
        Solid({-35.0f + 2.4f * static_cast<float>(i), 1, static_cast<float>((i * 7) % 40) - 20.0f}, {3, 2, 3}, true);
    // Cars and customers: a kinematic body with a trigger volume each, driven round in circles.
    for (int i = 0; i < 15; ++i, ++n) {
        GameObject* g = Solid({0, 0.8f, 0}, {2, 1.5f, 4.5f}, true);
        g->tag = "Car";
        auto* rb = g->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        y.movers.push_back(rb);
    }
    // Waste bags.
    for (int i = 0; i < 5; ++i, ++n) {
        GameObject* g = Solid({-5.0f + 2.5f * i, 3, 5}, {0.3f, 0.3f, 0.3f});
        g->tag = "trash";
        y.bags.push_back(g->AddComponent<Rigidbody>());
    }
    y.colliders = n;
    return y;
}

// One frame of game code: the movers go on round their circles; a bag at rest is thrown again.
void Drive(Yard& y, float t) {
    for (size_t i = 0; i < y.movers.size(); ++i) {
        float a = t * 0.3f + static_cast<float>(i) * 0.42f, r = 8.0f + static_cast<float>(i);
        y.movers[i]->MovePosition({std::cos(a) * r, 0.8f, std::sin(a) * r * 0.8f});
    }
    for (Rigidbody* b : y.bags)
        if (b->IsSleeping()) b->velocity = {0.5f, 4, 0};
}

void BM_PhysicsStep200Colliders(benchmark::State& state) {
    Loop::Reset();
    Physics::autoSimulation = false;  // stepped by hand below, one step per iteration
    Yard y = BuildYard();
    float t = 0;
    for (int i = 0; i < 100; ++i, t += 0.02f) {  // settle: pairs found, bags landed once
        Drive(y, t);
        Physics::Simulate(0.02f);
    }
    for (auto _ : state) {
        Drive(y, t);
        Physics::Simulate(0.02f);
        t += 0.02f;
    }
    state.counters["colliders"] = y.colliders;
    Physics::autoSimulation = true;
    Loop::Reset();
}
BENCHMARK(BM_PhysicsStep200Colliders)->Unit(benchmark::kMicrosecond);

void BM_AimRaycast5m(benchmark::State& state) {
    Loop::Reset();
    BuildYard();
    RaycastHit hit;
    int i = 0;
    for (auto _ : state) {
        float a = static_cast<float>(i++ % 360) * kDeg2Rad;
        benchmark::DoNotOptimize(Physics::Raycast({15, 1.6f, 17}, {std::cos(a), -0.1f, std::sin(a)}, hit, 5.0f));
    }
    Loop::Reset();
}
BENCHMARK(BM_AimRaycast5m);

void BM_WalkerMoveCapsule(benchmark::State& state) {
    Loop::Reset();
    BuildYard();
    CapsuleMoveSettings s;
    Vec3 c{14, 0.92f, 17};
    int i = 0;
    for (auto _ : state) {
        // A frame's walk between the shelves, into them half of the time, with gravity.
        float a = static_cast<float>(i++ % 360) * kDeg2Rad;
        auto r = Physics::MoveCapsule(c, {std::cos(a) * 0.05f, -0.02f, std::sin(a) * 0.05f}, s);
        benchmark::DoNotOptimize(r);
        c = r.position;
    }
    Loop::Reset();
}
BENCHMARK(BM_WalkerMoveCapsule);

// A standing player's two watches (the walker's and the aim's) asked again each frame while
// the cars drive round elsewhere in the yard (0 or all 15 of them; moving them and rebuilding
// their shapes is counted too): the cost of learning that nothing near changed.
void BM_WatchWhileCarsDriveElsewhere(benchmark::State& state) {
    Loop::Reset();
    Yard y = BuildYard();
    Physics::autoSimulation = false;
    ColliderWatch walker, aim;
    const Bounds feet{{13.2f, 0, 16.2f}, {14.8f, 1.9f, 17.8f}};
    const Bounds ray = Bounds::Around({14, 1.6f, 17}, {14, 1.1f, 12}).Expanded(1e-3f);
    float t = 0;
    for (auto _ : state) {
        // The cars move far from the player (their circles are round the yard's middle).
        for (size_t i = 0; i < static_cast<size_t>(state.range(0)); ++i) {
            float a = t + static_cast<float>(i);
            y.movers[i]->transform()->SetPosition({-20 + 6 * std::cos(a), 0.8f, -15 + 6 * std::sin(a)});
        }
        benchmark::DoNotOptimize(walker.Unchanged(feet));
        benchmark::DoNotOptimize(aim.Unchanged(ray));
        t += 0.02f;
    }
    Physics::autoSimulation = true;
    Loop::Reset();
}
BENCHMARK(BM_WatchWhileCarsDriveElsewhere)->ArgName("cars")->Arg(0)->Arg(15);

}  // namespace

BENCHMARK_MAIN();
