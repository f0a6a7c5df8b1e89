// Opens the desktop window on the demo scene: a check of the platform and renderer without the game.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/sdl/RunDesktop.h"
#include "engine/platform/sdl/SdlPlatformOptions.h"
#include "engine/platform/sdl/demo/DemoScene.h"

int main(int argc, char** argv) {
    // Keeps Mesa from writing a shader cache into the home folder on test machines.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    eng::SdlPlatformOptions options;
    options.Title = "Renderer demo";
    options.Application = "RendererDemo";
    std::string error;
    std::vector<std::string> rest = eng::ParseSdlFlags(argc, argv, options, error);
    if (!error.empty() || !rest.empty()) {
        std::fprintf(stderr, "%s\nusage: %s [flags]\n%s",
                     error.empty() ? ("unknown: " + rest[0]).c_str() : error.c_str(), argv[0],
                     eng::SdlFlagsHelp());
        return 2;
    }
    eng::World world;
    int code = eng::RunDesktop(world, options, [](eng::World& w) {
        w.SetTargetFrameRate(60);
        eng::demo::RegisterDemoScene(w);
        w.LoadScene(eng::demo::SCENE_NAME);
    });
    if (code == eng::DESKTOP_EXIT_NO_DISPLAY) std::fprintf(stderr, "No window: see the message above.\n");
    return code;
}
