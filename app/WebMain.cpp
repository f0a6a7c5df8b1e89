// Shuntling in the browser: the same game on the web platform, stepped by the page's animation
// frames; or, with ?script=NAME, the scripted driver over a fresh in-memory save, its outcome written
// into the page.

#include <cstdlib>
#include <filesystem>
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
#include "engine/core/Log.h"
#include "engine/platform/web/WebPlatform.h"
#include "game/board/GameController.h"
#include "game/board/LevelLoader.h"
#include "game/common/UserData.h"
#include "game/services/DesktopNativeManager.h"
#include "game/services/GameIdentity.h"
#include "scenes/NoticeOverlay.h"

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
// The next sentence the page has for the player about its saved data (malloc'd), or 0.
EM_JS(char*, shuntling_page_notice, (), {
    var notices = Module.shuntlingNotices;
    return notices && notices.length ? stringToNewUTF8(notices.shift()) : 0;
});
// Another tab took the game before this one started: it does not start.
EM_JS(int, shuntling_page_left, (), { return Module.shuntlingLeft ? 1 : 0; });
// Asks the browser to keep the save when space runs short.
EM_JS(void, shuntling_page_keep_save, (), {
    if (Module.shuntlingSave) Module.shuntlingSave.keep();
});
// A benchmark page waits for each frame to be drawn, so its time is the whole frame's.
EM_JS(int, shuntling_page_bench, (), { return Module.shuntlingBench ? 1 : 0; });
// Whether the page's second pack (levels further on, the sounds) is still on its way; asks for it.
EM_JS(int, shuntling_page_more_pending, (), {
    if (!Module.shuntlingLoadMore || Module.shuntlingMoreReady) return 0;
    Module.shuntlingLoadMore();
    return 1;
});
// clang-format on

// New whole lines of a report go to the console (the driver's errors as warnings); the last state
// dumped is kept.
struct ConsoleReport {
    std::ostringstream Stream;
    size_t Shown = 0;
    bool Errors = false;
    std::string LastDump = "null";

    void Flush() {
        std::string text = Stream.str();
        for (size_t end; (end = text.find('\n', Shown)) != std::string::npos; Shown = end + 1) {
            std::string line = text.substr(Shown, end - Shown);
            if (line.empty()) continue;
            if (!Errors && line[0] == '{') LastDump = line;
            if (Errors)
                EM_ASM({ console.warn(UTF8ToString($0)); }, line.c_str());
            else
                EM_ASM({ console.log(UTF8ToString($0)); }, line.c_str());
        }
    }
};

// A page's driver script, one command per timer turn, so the page stays alive while it runs and a
// headless browser's virtual time (which runs timers, not animation frames) carries it through.
struct PageScript {
    ConsoleReport Out, Err;
    std::unique_ptr<game::DriverRun> Run;
};

void StepPageScript(void* arg) {
    auto* page = static_cast<PageScript*>(arg);
    bool more = page->Run->Step();
    page->Out.Flush();
    page->Err.Flush();
    if (more) {
        emscripten_async_call(StepPageScript, page, 0);
        return;
    }
    std::string result =
        "{\"status\": " + std::to_string(page->Run->Status()) + ", \"dump\": " + page->Out.LastDump + "}";
    shuntling_page_driver_done(result.c_str());
    delete page;
}

void StartPageScript(const std::string& script) {
    auto* page = new PageScript;
    page->Err.Errors = true;
    // The page reports the state the script ends in, so the script is given one last dump.
    std::istringstream in(script + "\ndump\n");
    game::DriverOptions options;  // no data folder: a fresh save in memory
    page->Run = std::make_unique<game::DriverRun>(in, page->Out.Stream, page->Err.Stream, options);
    StepPageScript(page);
}

eng::WebPlatform* g_platform = nullptr;
game::GameApp* g_app = nullptr;
std::string g_state;

bool g_bench = false;

bool g_inFrame = false;
bool g_stopped = false;  // another tab plays now
bool g_keepAsked = false;
bool g_started = false;

// What the page has to tell the player goes on the game's notice banner; and once a level is
// passed, the save is worth asking the browser to keep.
void PageChores(eng::World& world) {
    while (char* text = shuntling_page_notice()) {
        game::NoticeBoard::Of(world).Post(text);
        std::free(text);
    }
    if (!g_keepAsked && game::UserData::GetCurrentStage() > 0) {
        g_keepAsked = true;
        shuntling_page_keep_save();
    }
}

// The saved stage's level may be one of those in the page's second pack: the game starts once it is in.
bool StageLevelHere() {
    std::string file =
        eng::Assets::PathOf(game::LevelLoader::LevelPath(game::UserData::GetCurrentStage()) + ".json");
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) || !shuntling_page_more_pending();
}

void Frame() {
    if (g_inFrame || g_stopped || !g_app || g_platform->QuitRequested()) return;
    if (!g_started) {
        if (!StageLevelHere()) return;
        g_started = true;
        g_app->Start();
    }
    g_inFrame = true;
    struct Done {
        ~Done() { g_inFrame = false; }
    } done;
    double start = emscripten_get_now();
    eng::World& world = g_app->World();
    PageChores(world);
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
    g_state = g_app && g_started ? g_app->State().dump() : "null";
    return g_state.c_str();
}
// Called by the page when another tab takes the game: the game pauses, which saves what it holds
// as when the player leaves, and runs no more frames.
EMSCRIPTEN_KEEPALIVE void shuntling_web_stop() {
    if (!g_app || g_stopped) return;
    g_platform->SetHidden(true);
    g_stopped = true;
    emscripten_pause_main_loop();
}
}

int main() {
    game::RegisterGameContent();
    // The page's files are packed at the root of the virtual file system.
    eng::Assets::SetRoot("/", "packed with the page");
    if (char* script = shuntling_page_script()) {
        std::string text(script);
        std::free(script);
        StartPageScript(text);
        return 0;
    }

    if (shuntling_page_left()) return 0;
    eng::WebPlatformOptions options;
    // The same store page as the desktop's: one game, one listing.
    options.PackageName = game::GameIdentity::PACKAGE_NAME;
    options.ConsoleFile = game::DesktopNativeManager::ANALYTICS_FILE;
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
    g_platform->SetFrameRunner(Frame);
    g_bench = shuntling_page_bench() != 0;
    // The page's animation frames drive the game (and start it); main returns and the runtime stays.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
