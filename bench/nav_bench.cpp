// Navigation on a station-sized yard: 80 × 60 m of forecourt with pump islands, a shop with
// shelves and a few kerbs. One frame moves 50 agents that keep picking new destinations; the
// full frame adds 200 colliders (150 pieces of scenery, a trigger volume on every agent).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/loop/loop.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_world.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

using namespace rs;

namespace {

void Box(Vec3 center, Vec3 size, bool walkable) {
    GameObject* g = NewGameObject(walkable ? "ground" : "obstacle");
    g->transform()->SetPosition(center);
    auto* s = g->AddComponent<NavMeshSource>();
    s->size = size;
    s->walkable = walkable;
}

void BuildStation() {
    Box({0, -0.1f, 0}, {80, 0.2f, 60}, true);
    for (int i = 0; i < 3; ++i) Box({-20.0f + 12.0f * i, 0.5f, -10}, {2, 1, 6}, false);  // pump islands
    // The shop: four walls with a door gap, and shelves inside.
    Box({20, 1.5f, 10}, {20, 3, 0.3f}, false);
    Box({20, 1.5f, 24}, {20, 3, 0.3f}, false);
    Box({30, 1.5f, 17}, {0.3f, 3, 14}, false);
    Box({10, 1.5f, 20}, {0.3f, 3, 8}, false);  // the gap from z 10 to 16 is the door
    for (int i = 0; i < 3; ++i) Box({16.0f + 4.0f * i, 0.8f, 19}, {1, 1.6f, 5}, false);
    Box({-30, 0.1f, 20}, {12, 0.2f, 0.4f}, false);  // kerbs
    Box({0, 0.1f, 25}, {0.4f, 0.2f, 8}, false);
}

Vec3 RandomPoint(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-38, 38), z(-28, 28);
    return {x(rng), 0, z(rng)};
}

// Sends its agent somewhere new each time it arrives, so the crowd never settles.
class Wanderer : public Component {
public:
    std::mt19937* rng = nullptr;
    void Update() override {
        auto* a = GetComponent<NavMeshAgent>();
        if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance + 0.1f) a->SetDestination(RandomPoint(*rng));
    }
};

void Populate(int agents, std::mt19937& rng) {
    for (int i = 0; i < agents; ++i) {
        GameObject* g = NewGameObject("walker");
        g->transform()->SetPosition(RandomPoint(rng));
        auto* a = g->AddComponent<NavMeshAgent>();
        a->radius = i % 5 == 0 ? 1.2f : 0.4f;  // a few cars among the people
        a->speed = i % 5 == 0 ? 6.0f : 2.0f;
        a->SetDestination(RandomPoint(rng));
        g->AddComponent<Wanderer>()->rng = &rng;
    }
}

void BM_NavFrame50Agents(benchmark::State& state) {
    Loop::Reset();
    std::mt19937 rng(7);
    BuildStation();
    NavMesh::Build();
    Populate(50, rng);
    Loop::Run(120, 1.0f / 60.0f);  // paths planned, crowd spread out
    for (auto _ : state) Loop::Frame(1.0f / 60.0f);
    state.counters["polygons"] = NavMesh::polygonCount();
    Loop::Reset();
}
BENCHMARK(BM_NavFrame50Agents)->Unit(benchmark::kMicrosecond);

// A queue at the pumps: twelve agents that have arrived and stand side by side, as cars waiting
// their turn do. Nothing moves, so the crowd's updates can be left out (argument 1) or all run
// (argument 0).
void BM_NavFrameStandingQueue(benchmark::State& state) {
    Loop::Reset();
    nav::CrowdRest::enabled = state.range(0) != 0;
    BuildStation();
    NavMesh::Build();
    std::vector<NavMeshAgent*> queue;
    for (int i = 0; i < 12; ++i) {
        GameObject* g = NewGameObject("car");
        g->transform()->SetPosition({-30.0f + 3.0f * static_cast<float>(i), 0, -20});
        auto* a = g->AddComponent<NavMeshAgent>();
        a->radius = 1.2f;
        a->SetDestination({-30.0f + 3.0f * static_cast<float>(i), 0, -16});
        queue.push_back(a);
    }
    Loop::Run(300, 1.0f / 60.0f);  // all there
    for (auto _ : state) Loop::Frame(1.0f / 60.0f);
    int standing = 0;
    for (NavMeshAgent* a : queue) standing += a->velocity().SqrLength() == 0.0f;
    state.counters["standing"] = standing;
    nav::CrowdRest::enabled = true;
    Loop::Reset();
}
BENCHMARK(BM_NavFrameStandingQueue)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Scenery colliders in a grid over the yard (posts, bins, signs, shelves, walls).
void AddScenery(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* g = NewGameObject("scenery");
        g->transform()->SetPosition({-36.0f + 5.0f * static_cast<float>(i % 15), 0.5f, -26.0f + 5.5f * static_cast<float>(i / 15)});
        g->AddComponent<BoxCollider>()->size = {0.6f, 1, 0.6f};
    }
}

void BM_PhysicsAndNavFrame(benchmark::State& state) {
    Loop::Reset();
    std::mt19937 rng(7);
    BuildStation();
    NavMesh::Build();
    Populate(50, rng);
    for (NavMeshAgent* a : FindObjectsOfType<NavMeshAgent>()) {
        auto* trigger = a->gameObject()->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {a->radius * 2, 1.5f, a->radius * 3};
    }
    AddScenery(150);
    Loop::Run(120, 1.0f / 60.0f);
    for (auto _ : state) Loop::Frame(1.0f / 60.0f);
    state.counters["colliders"] = static_cast<double>(FindObjectsOfType<Collider>().size());
    state.counters["agents"] = static_cast<double>(FindObjectsOfType<NavMeshAgent>().size());
    Loop::Reset();
}
BENCHMARK(BM_PhysicsAndNavFrame)->Unit(benchmark::kMicrosecond);

void BM_NavBuildStation(benchmark::State& state) {
    Loop::Reset();
    BuildStation();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build());
    Loop::Reset();
}
BENCHMARK(BM_NavBuildStation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
