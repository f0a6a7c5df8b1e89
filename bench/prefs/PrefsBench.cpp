// Costs of the preference store: a durable write, a load, the parser, and a long crash run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/PreferenceFile.h"
#include "tests/prefs/KillLoop.h"
#include "tests/prefs/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// About what the game keeps: coins, stage, settings and a flag per skin, plus padding keys.
template <typename Values>
void FillLikeTheGame(Values& prefs, int keys) {
    prefs.SetInt("COIN", 1500);
    prefs.SetInt("CURRENT_STAGE", 42);
    prefs.SetString("DAILY_REWARD", "-8584975396854775808");
    for (int i = 3; i < keys; ++i) prefs.SetInt("SKIN_STATUS_" + std::to_string(i), i % 2);
}

double Percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    size_t at = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

// One SetInt and Flush, with the temp file, the two syncs and the renames. The file system under
// the system temp folder (TMPDIR) decides the figure; median and p99 are per write.
void BM_StoreWriteWithSync(benchmark::State& state) {
    prefs_support::TempFolder temp;
    eng::FilePreferenceStore prefs(temp.Path());
    FillLikeTheGame(prefs, static_cast<int>(state.range(0)));
    prefs.Flush();
    std::vector<double> micros;
    int counter = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        prefs.SetInt("COIN", ++counter);
        bool saved = prefs.Flush();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        benchmark::DoNotOptimize(saved);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = micros.empty() ? 0 : micros.back();
}
BENCHMARK(BM_StoreWriteWithSync)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A flush with nothing changed, as when a setter stores the value already there.
void BM_StoreUnchangedFlush(benchmark::State& state) {
    prefs_support::TempFolder temp;
    eng::FilePreferenceStore prefs(temp.Path());
    FillLikeTheGame(prefs, 16);
    prefs.Flush();
    for (auto _ : state) {
        prefs.SetInt("COIN", 1500);
        benchmark::DoNotOptimize(prefs.Flush());
    }
}
BENCHMARK(BM_StoreUnchangedFlush);

void BM_StoreLoad(benchmark::State& state) {
    prefs_support::TempFolder temp;
    {
        eng::FilePreferenceStore prefs(temp.Path());
        FillLikeTheGame(prefs, static_cast<int>(state.range(0)));
        prefs.Flush();
    }
    for (auto _ : state) {
        eng::FilePreferenceStore prefs(temp.Path());
        benchmark::DoNotOptimize(prefs.GetInt("COIN", 0));
    }
}
BENCHMARK(BM_StoreLoad)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_ParsePreferenceFile(benchmark::State& state) {
    eng::PreferenceValues values;
    FillLikeTheGame(values, static_cast<int>(state.range(0)));
    const std::string text = eng::FormatPreferenceFile(values);
    for (auto _ : state) benchmark::DoNotOptimize(eng::ParsePreferenceFile(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParsePreferenceFile)->Arg(16)->Arg(256);

// Saves after loading a file that holds one huge entry beside the game's keys (range: its size in
// KiB). Over the entry cap it is left out at load, over the file cap the file is set aside, so
// either way a save writes only the game's own few hundred bytes.
void BM_SaveAfterAHugeEntry(benchmark::State& state) {
    prefs_support::TempFolder temp;
    {
        eng::PreferenceValues values;
        FillLikeTheGame(values, 16);
        values.SetString("HUGE", std::string(static_cast<std::size_t>(state.range(0)) * 1024, 'h'));
        std::ofstream(temp.Path() / eng::FilePreferenceStore::DEFAULT_FILE_NAME)
            << eng::FormatPreferenceFile(values);
    }
    eng::LogCapture quiet;
    eng::Log::SetEcho(false);
    eng::FilePreferenceStore prefs(temp.Path());
    eng::Log::SetEcho(true);
    int counter = 0;
    for (auto _ : state) {
        prefs.SetInt("COIN", ++counter);
        benchmark::DoNotOptimize(prefs.Flush());
    }
    state.counters["file_bytes"] = static_cast<double>(
        std::filesystem::file_size(temp.Path() / eng::FilePreferenceStore::DEFAULT_FILE_NAME));
}
BENCHMARK(BM_SaveAfterAHugeEntry)->Arg(900)->Arg(15 * 1024)->Unit(benchmark::kMicrosecond);

// The crash run at length: every load after a kill must be clean and current. loads_ok equal to
// kills is the only good result; the benchmark reports it and leaves the judging to the reader.
void BM_KillLoop(benchmark::State& state) {
    static constexpr std::uint32_t SEED = 0x0bad5eed;
    const int kills = static_cast<int>(state.range(0));
    prefs_support::KillLoopReport report;
    for (auto _ : state) {
        prefs_support::TempFolder temp;
        report = prefs_support::RunKillLoop(temp.Path(), kills, SEED, std::chrono::microseconds(6000));
    }
    state.counters["kills"] = report.Kills;
    state.counters["loads_ok"] = report.LoadsOk;
    state.counters["loads_failed"] = report.Kills - report.LoadsOk;
    state.counters["kills_after_writes"] = report.KillsAfterWrites;
    state.counters["writes_reported"] = report.WritesReported;
    for (const auto& failure : report.Failures) state.SetLabel(failure);
}
BENCHMARK(BM_KillLoop)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
