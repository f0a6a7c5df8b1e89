// What the engine core must do fast: one frame of many updating objects, and a line cast among bodies.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxBody.h"
#include "engine/physics/Physics.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

// The cheapest useful update: a little state that changes every frame.
class Spinner : public eng::Component {
public:
    void Update() override { _angle += GetWorld().DeltaTime(); }
    float Angle() const { return _angle; }

private:
    float _angle = 0;
};

// One frame of `objects` objects, each with one updating component, laid out as `roots` trees.
void Frame(benchmark::State& state, int roots) {
    const int objects = static_cast<int>(state.range(0));
    eng::World world;
    std::vector<eng::Object*> parents;
    for (int r = 0; r < roots; ++r) parents.push_back(world.CreateObject("Root"));
    for (int i = 0; i < objects; ++i) {
        eng::Object* parent = roots > 0 ? parents[static_cast<size_t>(i % roots)] : nullptr;
        world.CreateObject("Object", parent)->AddComponent<Spinner>();
    }
    world.Tick(FRAME);  // first frames out of the way
    for (auto _ : state) world.Tick(FRAME);
    state.SetItemsProcessed(state.iterations() * objects);
}

void BM_WorldTick(benchmark::State& state) {
    Frame(state, 0);
}
BENCHMARK(BM_WorldTick)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same count as the board holds them: a few roots with many children.
void BM_WorldTickUnderTwoRoots(benchmark::State& state) {
    Frame(state, 2);
}
BENCHMARK(BM_WorldTickUnderTwoRoots)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A line cast among `bodies` unit boxes on a 10-wide grid, as a sliding block asks for its free range.
void BM_Linecast(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    constexpr int BLOCK_LAYER = 8;
    eng::World world;
    for (int i = 0; i < bodies; ++i) {
        eng::Object* object = world.CreateObject("Body");
        object->Layer = i % 7 == 0 ? BLOCK_LAYER + 1 : BLOCK_LAYER;
        object->SetLocalPosition({static_cast<float>(i % 10) * 2.0f, 0, static_cast<float>(i / 10) * 2.0f});
        object->AddComponent<eng::BoxBody>();
    }
    eng::Physics& physics = world.System<eng::Physics>();
    std::vector<std::pair<eng::Vec3, eng::Vec3>> casts;
    for (int k = 0; k < 16; ++k) {
        float z = static_cast<float>(k % 10) * 2.0f;
        casts.push_back({{-1.0f, 0, z}, {19.0f, 0, z}});
        casts.push_back({{static_cast<float>(k) + 0.5f, 0, -1.0f}, {static_cast<float>(k) + 0.5f, 0, 19.0f}});
    }
    size_t next = 0, hits = 0;
    for (auto _ : state) {
        const auto& [from, to] = casts[next];
        next = (next + 1) % casts.size();
        eng::LinecastHit hit;
        hits += physics.Linecast(from, to, eng::LayerBit(BLOCK_LAYER), &hit);
        benchmark::DoNotOptimize(hit);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Linecast)->Arg(100)->Unit(benchmark::kNanosecond);

}  // namespace
