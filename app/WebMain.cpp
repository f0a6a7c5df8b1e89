// Shuntling in the browser: the same game on the web platform, stepped by the page's animation
// frames; or, with ?script=NAME, the scripted driver over a fresh in-memory save, its outcome written
// into the page.

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <GLES3/gl3.h>
#include <emscripten.h>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/web/WebAudioBackend.h"
#include "engine/bridge/DesktopNativeManager.h"
#include "engine/core/Log.h"
#include "engine/platform/web/WebPlatform.h"
#include "game/board/GameController.h"

namespace {

// clang-format off
// The driver script the page fetched before starting (malloc'd), or 0 in a normal page.
EM_JS(char*, shuntling_page_script, (), {
    if (typeof Module.shuntlingScript !== "string") return 0;
    return stringToNewUTF8(Module.shuntlingScript);
});
// Whether the page could open its saved-data folder (IndexedDB may be blocked or full).
EM_JS(int, shuntling_page_storage, (), { return Module.shuntlingStorageReady ? 1 : 0; });
EM_JS(void, shuntling_page_driver_done, (const char* result), {
    if (Module.shuntlingDriverDone) Module.shuntlingDriverDone(UTF8ToString(result));
});
// Says something to the player over the page (the canvas cannot show it).
EM_JS(void, shuntling_page_message, (const char* text), {
    if (Module.shuntlingMessage) Module.shuntlingMessage(UTF8ToString(text));
});
EM_JS(void, shuntling_page_quit, (), {
    if (Module.shuntlingQuit) Module.shuntlingQuit();
});
EM_JS(void, shuntling_page_frame, (int frame, int canPlay, double ms), {
    if (Module.shuntlingFrame) Module.shuntlingFrame(frame, canPlay, ms);
});
// A benchmark page waits for each frame to be drawn, so its time is the whole frame's.
EM_JS(int, shuntling_page_bench, (), { return Module.shuntlingBench ? 1 : 0; });
// clang-format on

// Each line of a report to the console (the driver's errors as warnings); returns the last state
// dumped, or "null".
std::string ToConsole(const std::string& text, bool errors) {
    std::string last = "null";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (!errors && line[0] == '{') last = line;
        if (errors)
            EM_ASM({ console.warn(UTF8ToString($0)); }, line.c_str());
        else
            EM_ASM({ console.log(UTF8ToString($0)); }, line.c_str());
    }
    return last;
}

int RunPageScript(const std::string& script) {
    std::ostringstream out, err;
    // The page reports the state the script ends in, so the script is given one last dump.
    std::istringstream in(script + "\ndump\n");
    game::DriverOptions options;  // no data folder: a fresh save in memory
    int status = game::RunDriver(in, out, err, options);
    std::string dump = ToConsole(out.str(), false);
    ToConsole(err.str(), true);
    std::string result = "{\"status\": " + std::to_string(status) + ", \"dump\": " + dump + "}";
    shuntling_page_driver_done(result.c_str());
    return status;
}

eng::WebPlatform* g_platform = nullptr;
game::GameApp* g_app = nullptr;
std::string g_state;

bool g_bench = false;

void Frame() {
    double start = emscripten_get_now();
    eng::World& world = g_app->World();
    g_platform->PumpEvents(world);
    world.Tick(g_platform->FrameDelta());
    g_platform->Present(world);
    if (g_platform->QuitRequested()) {
        // A page cannot close its own tab: the game stops and the page says so.
        emscripten_cancel_main_loop();
        shuntling_page_quit();
        return;
    }
    if (g_bench) {
        // Reading a pixel back waits for the frame to be drawn, wherever the browser draws it.
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    auto* controller = game::GameController::Instance();
    shuntling_page_frame(int(world.FrameCount()), controller && controller->CanPlay() ? 1 : 0,
                         emscripten_get_now() - start);
}

}  // namespace

extern "C" {
// The game's state as the driver's dump reports it, for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* shuntling_web_state() {
    g_state = g_app ? g_app->State().dump() : "null";
    return g_state.c_str();
}
}

int main() {
    // The page's files are packed at the root of the virtual file system.
    eng::Assets::SetRoot("/");
    if (char* script = shuntling_page_script()) {
        std::string text(script);
        std::free(script);
        return RunPageScript(text);
    }

    eng::WebPlatformOptions options;
    options.ConsoleFile = eng::DesktopNativeManager::ANALYTICS_FILE;
    bool storage = shuntling_page_storage() != 0;
    if (!storage) options.DataFolder.clear();
    g_platform = new eng::WebPlatform(options);
    std::string error;
    if (!g_platform->Init(error)) shuntling_page_message(("The game cannot be shown here: " + error).c_str());

    game::GameOptions game;
    game.DataFolder = g_platform->PersistentDataPath();
    game.InMemory = !storage;
    game.RecordingPlugin = false;
    g_app = new game::GameApp(*g_platform, game);
    eng::Audio(g_app->World()).SetBackend(std::make_unique<eng::WebAudioBackend>());
    g_app->World().SetScreenSize(g_platform->DrawableSize());
    g_bench = shuntling_page_bench() != 0;
    g_app->Start();
    // The page's animation frames drive the game; main returns and the runtime stays.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
