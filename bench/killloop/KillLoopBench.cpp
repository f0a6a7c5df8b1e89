// The real game killed over and over while it clears levels and collects their rewards: a child
// process plays level after level on a data folder (solution drags, the clear panel, Next and the
// coin flight) and is killed with SIGKILL at a random moment; after every kill the saved data must
// load whole, and every clear it holds must be paid exactly once between the coins and the reward
// still owed (which the next start pays). A long check, run by hand: it is not part of the tests.
//
//   bench_kill_loop [--benchmark_filter=...]   (kills: the benchmark's argument)

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "app/PointerDriver.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "game/board/GameController.h"
#include "game/common/BestResult.h"
#include "game/common/UserData.h"
#include "game/services/RecordingPlugin.h"
#include "game/shell/NextButton.h"
#include "game/shell/UIController.h"
#include "tests/prefs/KillLoop.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The child's reports through its pipe: one int each, written whole.
constexpr int REPORT_STARTED = -1;  // play is open on the first level of this run
// Any other value: the stage a clear has just saved (its panel is open).

// Stages are put back to 0 by the harness before the loop levels, so every clear moves the stage on
// by exactly one and the clears can be counted from it.
constexpr int RESTART_STAGE_AT = 150;

void Report(int fd, int value) {
    if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(4);
}

// A fresh start of the game in this process, on the folder's saved data, with the log kept quiet.
GameOptions QuietStart(const fs::path& folder) {
    eng::Log::SetEcho(false);
    GameApp::ResetProcessState();
    GameOptions options;
    options.DataFolder = folder.string();
    options.QuietLog = true;
    return options;
}

// Plays until killed; never returns.
[[noreturn]] void PlayForever(const fs::path& folder, int reportFd) {
    try {
        GameOptions options = QuietStart(folder);
        eng::HeadlessPlatform platform(folder.string());
        // A different run each time, as different players would play.
        options.Seed = static_cast<uint32_t>(::getpid());
        GameApp app(platform, options);
        PointerDriver pointer(app.World(), platform);
        app.Start();
        pointer.Frames(1);
        bool first = true;
        for (;;) {
            auto* controller = app.World().FindObjectOfType<GameController>();
            for (int i = 0; i < 600 && !(controller && controller->CanPlay()); ++i) {
                pointer.Frames(1);
                controller = app.World().FindObjectOfType<GameController>();
            }
            if (!controller || !controller->CanPlay()) _exit(6);
            if (first) Report(reportFd, REPORT_STARTED);
            first = false;
            if (pointer.DragSolution(false) < 0 || pointer.DragSolution(true) < 0) _exit(7);
            auto* ui = app.World().FindObjectOfType<UIController>();
            for (int i = 0; i < 400 && !ui->GameClear->ActiveSelf(); ++i) pointer.Frames(1);
            if (!ui->GameClear->ActiveSelf()) _exit(8);
            Report(reportFd, UserData::GetCurrentStage());
            app.Recorder()->ClearCalls();
            if (!pointer.Click("NextButton")) _exit(9);
            int loads = app.World().SceneLoadCount();
            for (int i = 0; i < 300 && app.World().SceneLoadCount() == loads; ++i) pointer.Frames(1);
        }
    } catch (...) {
        _exit(5);
    }
}

struct Saved {
    bool Clean = true;
    std::string Log;
    int Stage = 0;
    int Coins = 0;
    int Owed = 0;
    std::vector<bool> Best;  // per level number below RESTART_STAGE_AT + 2
};

Saved Load(const fs::path& folder) {
    Saved saved;
    eng::LogCapture log;
    eng::FilePreferenceStore store(folder);
    saved.Stage = store.GetInt(UserData::CURRENT_STAGE, 0);
    saved.Coins = store.GetInt(UserData::COIN, 0);
    saved.Owed = store.GetInt(UserData::UNPAID_REWARD, 0);
    for (int level = 0; level < RESTART_STAGE_AT + 2; ++level)
        saved.Best.push_back(store.HasKey(BestResult::Key(level)));
    if (!log.Lines().empty()) {
        saved.Clean = false;
        saved.Log = log.Texts().front();
    }
    return saved;
}

void SetStage(const fs::path& folder, int stage) {
    eng::FilePreferenceStore store(folder);
    store.SetInt(UserData::CURRENT_STAGE, stage);
    store.Flush();
}

void BM_KillLoopPaysEveryClearOnce(benchmark::State& state) {
    const int kills = static_cast<int>(state.range(0));
    const auto maxDelay = std::chrono::milliseconds(state.range(1));
    for (auto _ : state) {
        const fs::path folder =
            fs::temp_directory_path() / ("shuntling-kill-loop-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::mt19937 random(20261224u);
        std::uniform_int_distribution<long> delay(0, std::chrono::microseconds(maxDelay).count());

        std::vector<std::string> failures;
        auto fail = [&](int round, const std::string& what) {
            if (failures.size() < 10) failures.push_back("kill " + std::to_string(round) + ": " + what);
        };
        long clears = 0;          // counted from the saved stage
        long reportedClears = 0;  // clears the child said it had saved
        int killsWithOwed = 0;    // the kill left a reward owed: on the clear panel or mid-flight
        long owedAtKills = 0;
        int killsBeforePlay = 0;
        int previousStage = 0;
        int previousCoins = 0;
        auto began = std::chrono::steady_clock::now();

        for (int round = 0; round < kills; ++round) {
            int readFd = -1;
            std::string failure;
            pid_t child = prefs_support::ForkReporting([&](int reportFd) { PlayForever(folder, reportFd); },
                                                       readFd, failure);
            if (child < 0) {
                fail(round, failure);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            bool started = false;
            int value = 0;
            while (::read(readFd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
                if (value == REPORT_STARTED)
                    started = true;
                else
                    ++reportedClears;
            }
            ::close(readFd);
            if (!started) ++killsBeforePlay;
            if (!WIFSIGNALED(status)) {
                fail(round, "the game stopped by itself with status " + std::to_string(WEXITSTATUS(status)));
                continue;
            }

            Saved saved = Load(folder);
            if (!saved.Clean) fail(round, "loading logged \"" + saved.Log + "\"");
            if (saved.Stage < previousStage) {
                fail(round, "the stage went back from " + std::to_string(previousStage) + " to " +
                                std::to_string(saved.Stage));
                continue;
            }
            for (int s = previousStage + 1; s <= saved.Stage; ++s) {
                // The clear that saved stage s was level s's: its best result is in the same save.
                if (s < static_cast<int>(saved.Best.size()) && !saved.Best[static_cast<size_t>(s)])
                    fail(round,
                         "the clear of level " + std::to_string(s) + " lost its " + BestResult::Key(s));
            }
            clears += saved.Stage - previousStage;
            const long owedInAll = clears * NextButton::LEVEL_REWARD;
            if (static_cast<long>(saved.Coins) + saved.Owed != owedInAll) {
                fail(round, std::to_string(saved.Coins) + " coins + " + std::to_string(saved.Owed) +
                                " owed after " + std::to_string(clears) + " clears; expected " +
                                std::to_string(owedInAll) + " in all");
            }
            if (saved.Coins < previousCoins) fail(round, "coins went down");
            if (reportedClears > clears) fail(round, "a clear the game reported is not in the saved data");
            if (saved.Owed > 0) {
                ++killsWithOwed;
                owedAtKills += saved.Owed;
            }
            previousCoins = saved.Coins;
            previousStage = saved.Stage;
            if (previousStage >= RESTART_STAGE_AT) {
                SetStage(folder, 0);
                previousStage = 0;
            }
        }

        // A last start that is not killed settles whatever is still owed.
        {
            GameOptions options = QuietStart(folder);
            eng::HeadlessPlatform platform(folder.string());
            GameApp app(platform, options);
            app.Start();
            platform.Step(app.World(), 2);
            if (UserData::RewardOwed() != 0) fail(kills, "the last start left a reward owed");
            if (UserData::TotalCoin() != clears * NextButton::LEVEL_REWARD)
                fail(kills, "after the last start: " + std::to_string(UserData::TotalCoin()) + " coins for " +
                                std::to_string(clears) + " clears");
            state.counters["coins_final"] = UserData::TotalCoin();
        }
        eng::Log::SetEcho(true);
        fs::remove_all(folder);

        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.counters["kills"] = kills;
        state.counters["clears"] = static_cast<double>(clears);
        state.counters["clears_reported"] = static_cast<double>(reportedClears);
        state.counters["kills_with_reward_owed"] = killsWithOwed;
        state.counters["coins_owed_at_kills"] = static_cast<double>(owedAtKills);
        state.counters["kills_before_play"] = killsBeforePlay;
        state.counters["failures"] = static_cast<double>(failures.size());
        state.counters["seconds"] = seconds;
        for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
        if (!failures.empty()) state.SkipWithError(failures.front().c_str());
    }
}
// Kills, and the longest wait before each (ms): long enough to reach the clears and their flights.
BENCHMARK(BM_KillLoopPaysEveryClearOnce)->Args({1000, 400})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace game

BENCHMARK_MAIN();
