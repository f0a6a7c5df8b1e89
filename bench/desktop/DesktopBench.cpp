// The desktop game as a player starts it, offscreen on the software renderer: time from process
// start to the first presented frame, the median frame time of the game scene (also at 1280x720
// against a bare GL program's), and the peak memory of a playing session next to the least any GL
// program needs here.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Run {
    bool Ok = false;
    double Seconds = 0;
    double PeakMb = 0;  // the child's peak resident size
    std::string Output;
};

enum class ShaderCache { Cold, Warm };

// Runs a program to its end with the offscreen video driver. With a cold shader cache llvmpipe
// compiles every shader; a player's later starts find them in Mesa's cache, kept here in a folder of
// the benchmark's own.
Run RunProgram(std::vector<std::string> args, ShaderCache cache = ShaderCache::Cold) {
    Run run;
    auto start = std::chrono::steady_clock::now();
    std::string outputPath = "/tmp/shuntling-bench-output-" + std::to_string(::getpid());
    pid_t child = ::fork();
    if (child == 0) {
        int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::close(out);
        }
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (cache == ShaderCache::Warm) {
            ::setenv("MESA_SHADER_CACHE_DIR", "/tmp/shuntling-bench-shader-cache", 1);
            ::unsetenv("MESA_SHADER_CACHE_DISABLE");
        } else {
            ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream output(outputPath);
    run.Output.assign(std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>());
    std::remove(outputPath.c_str());
    return run;
}

// A figure the game logged after `label`, as in "median 1.36 ms"; negative when it is missing.
double LoggedFigure(const std::string& output, const std::string& label) {
    size_t at = output.find(label);
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + label.size());
}

std::string DataFolder() {
    return "/tmp/shuntling-bench-" + std::to_string(::getpid());
}

// The game in its default window (or one of `window` size), standing on level 1 for `frames` frames.
Run RunGame(int frames, ShaderCache cache = ShaderCache::Cold, std::vector<std::string> extra = {},
            const std::string& window = "540x960") {
    std::vector<std::string> args = {SHUNTLING_BINARY,       "--window",   window,
                                     "--fixed-step",         "--no-vsync", "--frames",
                                     std::to_string(frames), "--data",     DataFolder()};
    args.insert(args.end(), extra.begin(), extra.end());
    Run run = RunProgram(args, cache);
    std::error_code ignored;
    std::filesystem::remove_all(DataFolder(), ignored);
    return run;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    ShaderCache cache = state.range(0) != 0 ? ShaderCache::Warm : ShaderCache::Cold;
    if (cache == ShaderCache::Warm) RunGame(1, cache);  // fills the cache
    for (auto _ : state) {
        Run run = RunGame(1, cache);
        if (!run.Ok) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(run.Seconds);
    }
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgName("warm_shader_cache")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The median of 300 frames' times as the game measures them (from one present to the next; each
// frame is drawn to its end before the one after it is presented, so this is drawing, not queueing).
// Arg: multisampling samples, -1 for the game's own choice (none on a software renderer).
void BM_GameFrame540x960(benchmark::State& state) {
    std::vector<std::string> extra;
    if (state.range(0) >= 0) extra = {"--msaa", std::to_string(state.range(0))};
    for (auto _ : state) {
        Run run = RunGame(301, ShaderCache::Cold, extra);
        double median = LoggedFigure(run.Output, "median ");
        if (!run.Ok || median < 0) {
            state.SkipWithError("the game did not run or logged no frame times");
            return;
        }
        state.SetIterationTime(median / 1000.0);
        state.counters["p95_ms"] = LoggedFigure(run.Output, "95th percentile ");
        state.counters["peak_rss_mb"] = run.PeakMb;
    }
}
BENCHMARK(BM_GameFrame540x960)
    ->ArgName("msaa")
    ->Arg(-1)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// A wide desktop window's frame against the least any GL program spends on one of that size (a clear
// and one full-screen triangle, presented): what the game's own drawing costs per pixel on a
// software renderer. The two run by turns, so a shared machine's slow spells fall on both.
// Counters: the floor's median and the game's median over it.
void BM_GameFrameOverFloor1280x720(benchmark::State& state) {
    std::vector<double> floors, games;
    for (auto _ : state) {
        Run floor = RunProgram({GL_FLOOR_BINARY, "1280x720"});
        Run game = RunGame(301, ShaderCache::Cold, {}, "1280x720");
        double floorMs = LoggedFigure(floor.Output, "median ");
        double gameMs = LoggedFigure(game.Output, "median ");
        if (!floor.Ok || !game.Ok || floorMs <= 0 || gameMs < 0) {
            state.SkipWithError("no GL window here, or no frame times logged");
            return;
        }
        state.SetIterationTime(gameMs / 1000.0);
        floors.push_back(floorMs);
        games.push_back(gameMs);
    }
    state.counters["floor_ms"] = Median(floors);
    state.counters["game_median_ms"] = Median(games);
    state.counters["over_floor"] = Median(games) / Median(floors);
}
BENCHMARK(BM_GameFrameOverFloor1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// A playing session: the window plays ten levels by itself (drags, clears, coins, the next button,
// the plug-in's prompts), next to the least a GL program needs on this machine: a window like the
// game's and one trivial shader. The difference is what the game itself adds.
void BM_PlayingSessionPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        Run floor = RunProgram({GL_FLOOR_BINARY});
        std::vector<std::string> args = {SHUNTLING_BINARY, "--window",   "540x960", "--fixed-step",
                                         "--no-vsync",     "--autoplay", "10",      "--data",
                                         DataFolder()};
        Run session = RunProgram(args);
        std::error_code ignored;
        std::filesystem::remove_all(DataFolder(), ignored);
        if (!floor.Ok || !session.Ok) {
            state.SkipWithError(floor.Ok ? "the session did not clear its levels" : "no GL window here");
            return;
        }
        state.SetIterationTime(session.Seconds);
        state.counters["peak_rss_mb"] = session.PeakMb;
        state.counters["gl_floor_rss_mb"] = floor.PeakMb;
        state.counters["game_over_floor_mb"] = session.PeakMb - floor.PeakMb;
    }
}
BENCHMARK(BM_PlayingSessionPeakMemory)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
