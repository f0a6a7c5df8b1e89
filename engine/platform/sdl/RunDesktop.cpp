#include "engine/platform/sdl/RunDesktop.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace eng {

int RunDesktop(World& world, const SdlPlatformOptions& options, const std::function<void(World&)>& boot,
               std::string* failure) {
    SdlPlatform platform(options);
    std::string error;
    if (!platform.Init(error)) {
        Log::Error(error);
        if (failure) *failure = error;
        return DESKTOP_EXIT_NO_DISPLAY;
    }
    return RunDesktopLoop(platform, world, boot);
}

int RunDesktopLoop(SdlPlatform& platform, World& world, const std::function<void(World&)>& boot) {
    Application* previous = world.App();
    world.SetApp(&platform);
    world.SetScreenSize(platform.DrawableSize());
    Log::Info("Desktop: " + platform.VideoDriver() + " video, " + platform.GlDescription());
    if (boot) boot(world);
    while (platform.PumpEvents(world)) {
        world.Tick(platform.FrameDelta());
        platform.Present(world);
        if (platform.QuitRequested()) break;
    }
    platform.FinishRun(world);
    // Objects may still ask the application for things as they go (a last save), so they go first.
    world.Clear();
    world.SetApp(previous);
    return DESKTOP_EXIT_OK;
}

}  // namespace eng
