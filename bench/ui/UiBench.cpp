// What the UI and effects cost per frame: hit tests and draw lists over a screenful of buttons,
// and stepping the clear confetti.

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/fx/ParticlePresets.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"

namespace {

// A root with `count` buttons in a grid, each with a caption below it.
struct ButtonGrid {
    eng::World World;
    explicit ButtonGrid(int count) {
        World.SetScreenSize({1080, 1920});
        eng::Object* root = World.CreateObject("UI Root");
        root->AddComponent<eng::UIRoot>();
        for (int i = 0; i < count; ++i) {
            eng::Object* o = World.CreateObject("Button", root);
            // The column repeats after seven buttons, so x runs from -300 to 300. With steps of
            // 100 and a width of 90, neighbouring columns leave a gap of 10.
            o->SetLocalPosition(
                {-300.0f + 100.0f * static_cast<float>(i % 7), -600.0f + 60.0f * (i / 7.0f), 0});
            auto* s = o->AddComponent<eng::UISprite>();
            s->Width = 90;
            s->Height = 50;
            // Depths cycle through 0 to 4, so creation order and depth order differ. The captions
            // at depth 6 sit above all of them.
            s->Depth = i % 5;
            o->AddComponent<eng::UIButton>();
            World.CreateObject("Caption", o)->AddComponent<eng::UILabel>()->Depth = 6;
        }
        // One frame is run here, outside the timed loops, so the first frame of a new world is not
        // part of the measurement.
        World.Tick(1.0 / 60.0);
    }
};

void BM_HitTest(benchmark::State& state) {
    ButtonGrid grid(static_cast<int>(state.range(0)));
    auto& ui = grid.World.System<eng::UISystem>();
    float x = 0;
    for (auto _ : state) {
        // Sweeps the point along one line of the screen: 7, 14 and so on up to 1001, then back to
        // 0. The queries thus vary instead of repeating one answer.
        x = x > 1000 ? 0 : x + 7;
        benchmark::DoNotOptimize(ui.HitTest({x, 900}));
    }
}
BENCHMARK(BM_HitTest)->Arg(20)->Arg(100);

void BM_DrawList(benchmark::State& state) {
    ButtonGrid grid(static_cast<int>(state.range(0)));
    auto& ui = grid.World.System<eng::UISystem>();
    for (auto _ : state) {
        auto list = ui.DrawList();
        float area = 0;
        // Reading the rectangle of each listed widget puts that cost into the timing too. Handing
        // the sum to DoNotOptimize keeps the compiler from dropping the loop.
        for (eng::Widget* w : list) area += w->ScreenRect().width;
        benchmark::DoNotOptimize(area);
    }
}
BENCHMARK(BM_DrawList)->Arg(20)->Arg(100);

void BM_ConfettiFrame(benchmark::State& state) {
    eng::World world;
    eng::Object* fx = world.CreateObject("ConfettiFx");
    auto* system = fx->AddComponent<eng::ParticleSystem>();
    eng::MakeConfetti(*system);
    // Set after the preset is applied, so these two values stand whatever the preset chose.
    system->Looping = true;
    system->Seed = 3;
    // Sixty steps of 1/60 advance the system by one second before timing starts, so the loop does
    // not measure a system that has only just begun.
    for (int i = 0; i < 60; ++i) system->Simulate(1.0f / 60.0f);
    for (auto _ : state) {
        system->Simulate(1.0f / 60.0f);
        benchmark::DoNotOptimize(system->Particles().data());
    }
    // This is the count after the last timed step, not an average over the run.
    state.counters["particles"] = static_cast<double>(system->Particles().size());
}
BENCHMARK(BM_ConfettiFrame);

}  // namespace
