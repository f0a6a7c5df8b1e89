// The desktop game as a player starts it, offscreen on the software renderer: time from process
// start to the first presented frame, time per frame of the game scene, and the peak memory of a
// playing session next to the least any GL program needs here.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Run {
    bool Ok = false;
    double Seconds = 0;
    double PeakMb = 0;  // the child's peak resident size
};

enum class ShaderCache { Cold, Warm };

// Runs a program to its end with the offscreen video driver. With a cold shader cache llvmpipe
// compiles every shader; a player's later starts find them in Mesa's cache, kept here in a folder of
// the benchmark's own.
Run RunProgram(std::vector<std::string> args, ShaderCache cache = ShaderCache::Cold) {
    Run run;
    auto start = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child == 0) {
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
    return run;
}

std::string DataFolder() {
    return "/tmp/shuntling-bench-" + std::to_string(::getpid());
}

// The game in its default window, standing on level 1 for `frames` frames.
Run RunGame(int frames, ShaderCache cache = ShaderCache::Cold, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {SHUNTLING_BINARY,       "--window",   "540x960",
                                     "--fixed-step",         "--no-vsync", "--frames",
                                     std::to_string(frames), "--data",     DataFolder()};
    args.insert(args.end(), extra.begin(), extra.end());
    Run run = RunProgram(args, cache);
    std::system(("rm -rf " + DataFolder()).c_str());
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

// Frames beyond the first, so start-up cancels out: (T(301) - T(1)) / 300. Each presented frame is
// drawn to its end before the one after the next starts, so this is rendering, not queueing.
// Arg: multisampling samples, -1 for the game's own choice (none on a software renderer).
void BM_GameFrame540x960(benchmark::State& state) {
    std::vector<std::string> extra;
    if (state.range(0) >= 0) extra = {"--msaa", std::to_string(state.range(0))};
    for (auto _ : state) {
        Run one = RunGame(1, ShaderCache::Cold, extra);
        Run many = RunGame(301, ShaderCache::Cold, extra);
        if (!one.Ok || !many.Ok) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime((many.Seconds - one.Seconds) / 300.0);
        state.counters["peak_rss_mb"] = many.PeakMb;
    }
}
BENCHMARK(BM_GameFrame540x960)
    ->ArgName("msaa")
    ->Arg(-1)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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
        std::system(("rm -rf " + DataFolder()).c_str());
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
