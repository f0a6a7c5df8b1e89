// The game scene headless: a frame while a block is dragged, a level built from its file, and a
// replay of every level's solution through the pointer.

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
