// A long session: levels cleared one after another in one running game, through the pointer and
// the next button, as a player would. Reports time per level and memory at the start and the end.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <fstream>

#include <chrono>
#include "app/GameApp.h"
#include "app/PointerDriver.h"
#include "bench/support/RunningGame.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/board/GameController.h"
#include "game/board/model/Board.h"
#include "game/board/model/Solver.h"
#include "game/common/UserData.h"
#include "game/services/NativeController.h"
#include "game/services/RecordingPlugin.h"
#include "game/shell/UIController.h"

namespace game {
namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SoakThousandLevels(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RunningGame game(0);
        GameApp& app = *game.App;
        PointerDriver& pointer = *game.Pointer;
        double startMb = 0;
        auto began = std::chrono::steady_clock::now();
        int cleared = 0;
        for (int n = 0; n < levels; ++n) {
            game.WaitForPlay();
            if (n == 10) startMb = ResidentMegabytes();  // after the first scenes have warmed up
            pointer.DragSolution(false);
            pointer.DragSolution(true);
            auto* ui = app.World().FindObjectOfType<UIController>();
            for (int i = 0; i < 400 && !ui->GameClear->ActiveSelf(); ++i) pointer.Frames(1);
            if (!ui->GameClear->ActiveSelf()) break;
            ++cleared;
            // The recorders keep every call and play for tests to read; a long run forgets them.
            app.Recorder()->ClearCalls();
            if (auto* audio = eng::Audio(app.World()).Headless()) audio->ClearPlays();
            pointer.Click("NextButton");
            int loads = app.World().SceneLoadCount();
            for (int i = 0; i < 300 && app.World().SceneLoadCount() == loads; ++i) pointer.Frames(1);
        }
        double endMb = ResidentMegabytes();
        size_t errors = 0;
        for (const auto& line : app.Log().Lines()) errors += line.Level == eng::LogLevel::Error;
        state.counters["levels_cleared"] = cleared;
        state.counters["rss_mb_start"] = startMb;
        state.counters["rss_mb_end"] = endMb;
        state.counters["error_lines"] = static_cast<double>(errors);
        state.counters["coins"] = app.Store().GetInt("COIN", 0);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        state.counters["ms_per_level"] = cleared ? ms / cleared : 0.0;
        // Subscribers left on the static events: flat when every component unsubscribes.
        state.counters["coin_subscribers"] = static_cast<double>(UserData::OnCoinChange.Size());
        state.counters["skin_subscribers"] = static_cast<double>(UserData::OnSkinChange.Size());
        state.counters["clear_subscribers"] = static_cast<double>(UIController::OnGameClear.Size());
        state.counters["video_subscribers"] = static_cast<double>(NativeController::OnVideoComplete.Size());
        state.counters["objects"] = static_cast<double>(app.World().RootCount());
    }
}
BENCHMARK(BM_SoakThousandLevels)->Arg(300)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace game

BENCHMARK_MAIN();
