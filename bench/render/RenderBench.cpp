// Time to draw one frame of the demo scene at 540 x 960 in a hidden window on the offscreen driver
// (llvmpipe on machines without a GPU), with and without multisampling.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/demo/DemoScene.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

// A hidden window with the demo scene, one frame already run so every mesh and text is cached.
struct DemoFrame {
    std::unique_ptr<eng::SdlPlatform> Platform;
    std::unique_ptr<eng::World> World;
    std::string Error;

    explicit DemoFrame(int samples) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        eng::Log::SetEcho(false);
        eng::SdlPlatformOptions options;
        options.Hidden = true;
        options.Vsync = false;
        options.FixedStep = true;
        options.Samples = samples;
        Platform = std::make_unique<eng::SdlPlatform>(options);
        if (!Platform->Init(Error)) return;
        if (!Platform->HasGl()) {
            Error = Platform->GlDescription();
            return;
        }
        World = std::make_unique<eng::World>(Platform.get());
        World->SetScreenSize(Platform->DrawableSize());
        eng::demo::BuildDemoScene(*World);
        World->Tick(1.0 / 60.0);
        Draw();
    }
    ~DemoFrame() {
        World.reset();
        Platform.reset();
    }
    bool Ready() const { return Error.empty(); }
    void Draw() {
        eng::Vec2 size = Platform->DrawableSize();
        Platform->Renderer()->Render(*World, int(size.x), int(size.y));
        // llvmpipe draws on its own threads; wait for the pixels so the whole frame is counted.
        glFinish();
    }
};

void BM_RenderDemoFrame(benchmark::State& state) {
    DemoFrame frame(static_cast<int>(state.range(0)));
    if (!frame.Ready()) {
        state.SkipWithError(("no GL context: " + frame.Error).c_str());
        return;
    }
    for (auto _ : state) frame.Draw();
    const eng::FrameStats& stats = frame.Platform->Renderer()->Stats();
    state.counters["meshes"] = stats.Meshes;
    state.counters["draws"] = stats.MeshDraws;
    state.counters["blobs"] = stats.Blobs;
    state.counters["quads"] = stats.Quads;
    state.SetLabel(frame.Platform->GlDescription());
}
BENCHMARK(BM_RenderDemoFrame)
    ->ArgName("msaa")
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same frame with the world's update and the buffer swap, as the desktop loop runs it.
void BM_TickRenderPresent(benchmark::State& state) {
    DemoFrame frame(4);
    if (!frame.Ready()) {
        state.SkipWithError(("no GL context: " + frame.Error).c_str());
        return;
    }
    for (auto _ : state) {
        frame.World->Tick(1.0 / 60.0);
        frame.Draw();
        SDL_GL_SwapWindow(frame.Platform->Window());
    }
}
BENCHMARK(BM_TickRenderPresent)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
