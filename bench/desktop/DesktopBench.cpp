// The desktop game as a player starts it, offscreen on the software renderer: time from process
// start to the first presented frame, time per frame of the game scene, and peak memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// Runs the game for `frames` frames; returns wall seconds and the child's peak resident size in MB.
// With a cold shader cache llvmpipe compiles every shader; a player's later starts find them in
// Mesa's cache, kept here in a folder of the benchmark's own.
bool RunGame(int frames, double& seconds, double& peakMb, bool warmCache = false) {
    std::string data = "/tmp/shuntling-bench-" + std::to_string(::getpid());
    auto start = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (warmCache) {
            ::setenv("MESA_SHADER_CACHE_DIR", "/tmp/shuntling-bench-shader-cache", 1);
            ::unsetenv("MESA_SHADER_CACHE_DISABLE");
        } else {
            ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        }
        std::string count = std::to_string(frames);
        ::execl(SHUNTLING_BINARY, SHUNTLING_BINARY, "--window", "540x960", "--fixed-step", "--no-vsync",
                "--frames", count.c_str(), "--data", data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::system(("rm -rf " + data).c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    bool warm = state.range(0) != 0;
    double unused = 0, peakUnused = 0;
    if (warm) RunGame(1, unused, peakUnused, true);  // fills the cache
    for (auto _ : state) {
        double seconds = 0, peak = 0;
        if (!RunGame(1, seconds, peak, warm)) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgName("warm_shader_cache")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_GameFrame540x960(benchmark::State& state) {
    // Frames beyond the first, so start-up cancels out: (T(301) - T(1)) / 300.
    for (auto _ : state) {
        double one = 0, many = 0, peak = 0;
        if (!RunGame(1, one, peak) || !RunGame(301, many, peak)) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime((many - one) / 300.0);
        state.counters["peak_rss_mb"] = peak;
    }
}
BENCHMARK(BM_GameFrame540x960)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
