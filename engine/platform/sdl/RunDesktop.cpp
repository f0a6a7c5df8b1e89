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
    DesktopRun run(platform, world);
    if (boot) boot(world);
    while (run.Frame()) {
    }
    return DESKTOP_EXIT_OK;
}

DesktopRun::DesktopRun(SdlPlatform& platform, World& world)
    : _platform(platform), _world(world), _previous(world.App()) {
    world.SetApp(&platform);
    world.SetScreenSize(platform.DrawableSize());
    Log::Info("Desktop: " + platform.VideoDriver() + " video, " + platform.GlDescription());
}

DesktopRun::~DesktopRun() {
    Close();
    _platform.FinishRun(_world);
    // Objects may still ask the application for things as they go (a last save), so they go first.
    _world.Clear();
    _world.SetApp(_previous);
}

bool DesktopRun::Frame() {
    if (!_running) return false;
    if (!_platform.PumpEvents(_world)) {
        Close();
        return false;
    }
    _world.Tick(_platform.FrameDelta());
    _platform.Present(_world);
    if (_platform.QuitRequested()) Close();
    return _running;
}

void DesktopRun::Close() {
    _running = false;
    if (_closed) return;
    _closed = true;
    // However the run ends (the window closed, the quit dialog, a signal, the session going), the
    // game is going away: it gets the pause a trip to the background gives, so it saves what that
    // saves, unless it is in the background already.
    if (!_world.InBackground()) _world.SendPause(true);
}

}  // namespace eng
