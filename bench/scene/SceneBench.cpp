// The game scene headless: a frame while a block is dragged, a level built from its file, the level
// list's first opening and a frame of its scroll, and a replay of every level's solution through the
// pointer.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/PointerDriver.h"
#include "bench/support/RunningGame.h"
#include "engine/assets/Assets.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/board/GameController.h"
#include "game/board/model/Board.h"
#include "game/board/model/LevelDataObject.h"
#include "game/shell/UIController.h"

namespace game {
namespace {

void BM_GameFrameDuringDrag(benchmark::State& state) {
    RunningGame session(200);  // one of the fullest boards
    eng::Object* block = session.Controller()->AdditionBlockList[2];
    eng::Vec2 at = session.Pointer->ScreenOf(block->Position() + eng::Vec3(0, 0.6f, 0));
    session.Pointer->Press(at);
    float wiggle = 1.0f;
    for (auto _ : state) {
        wiggle = -wiggle;
        session.App->World().QueuePointerMove(at + eng::Vec2(wiggle, 0));
        session.Platform.Step(session.App->World(), 1);
    }
}
BENCHMARK(BM_GameFrameDuringDrag)->Unit(benchmark::kMicrosecond);

void BM_LevelFileToBoards(benchmark::State& state) {
    // What a build does with a level file before the objects: read, parse and check both boards.
    for (auto _ : state) {
        eng::AssetText text = eng::Assets::LoadText("Data/Level_200");
        LevelParseResult parsed = ParseLevel(*text.Text);
        benchmark::DoNotOptimize(Board::FromLevel(*parsed.Level, false));
        benchmark::DoNotOptimize(Board::FromLevel(*parsed.Level, true));
    }
}
BENCHMARK(BM_LevelFileToBoards)->Unit(benchmark::kMicrosecond);

void BM_GameSceneLoad(benchmark::State& state) {
    // The whole reload of "Game" at the end of a frame: every screen, the board and its objects.
    RunningGame session(200);
    for (auto _ : state) {
        session.App->World().LoadScene("Game");
        session.Platform.Step(session.App->World(), 1);
    }
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMicrosecond);

void BM_LevelListFirstOpen(benchmark::State& state) {
    // A tap on the levels button in a fresh scene: the list fills its pool of cells and lays them out.
    RunningGame session(200);
    for (auto _ : state) {
        state.PauseTiming();
        session.App->World().LoadScene("Game");
        session.Platform.Step(session.App->World(), 1);
        session.WaitForPlay();
        UIController* ui = session.App->World().FindObjectOfType<UIController>();
        state.ResumeTiming();
        ui->ShowLevels();
        session.Platform.Step(session.App->World(), 1);
    }
}
BENCHMARK(BM_LevelListFirstOpen)->Unit(benchmark::kMicrosecond);

void BM_LevelListFrameDuringScroll(benchmark::State& state) {
    // A frame while a finger scrolls the open list, a row's height every few frames, so cells change
    // levels as they would under a real drag.
    RunningGame session(200);
    eng::World& world = session.App->World();
    world.FindObjectOfType<UIController>()->ShowLevels();
    session.Platform.Step(world, 1);
    eng::Vec2 at = world.ScreenSize() * 0.5f;
    session.Pointer->Press(at);
    float step = -12.0f;
    for (auto _ : state) {
        at.y += step;
        if (at.y < world.ScreenSize().y * 0.1f || at.y > world.ScreenSize().y * 0.9f) step = -step;
        world.QueuePointerMove(at);
        session.Platform.Step(world, 1);
    }
}
BENCHMARK(BM_LevelListFrameDuringScroll)->Unit(benchmark::kMicrosecond);

void BM_ReplayAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        int cleared = 0;
        for (int level = 1; level <= 320; ++level) cleared += PlayLevel(level, {}).Cleared;
        state.counters["cleared"] = cleared;
    }
}
BENCHMARK(BM_ReplayAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace game
