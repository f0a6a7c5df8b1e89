/*
 * Runs the frame's outside world on SDL: a window, its input, frame pacing and screenshots. After
 * Init, each frame goes through PumpEvents, FrameDelta and Present in that order, since the pump
 * settles the target rate that FrameDelta uses. Window events, signals and a reached frame limit
 * all end in the same quit flag, which the next pump reports. FinishRun must come while the window
 * and the world's objects still exist, because it may draw once more.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/WallClockNow.h"
#include "engine/render/gl/GlRenderer.h"

namespace eng {
namespace {

constexpr int DEFAULT_FPS = 60;

// The ways out a process sees from outside: a kill, Ctrl+C, the terminal or session going away. Each
// only sets a flag here; the next pump turns it into a quit, so the game closes as from the window.
constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// A handler can interrupt the code anywhere, and this is the type the language lets it write
// safely.
volatile std::sig_atomic_t g_quitSignal = 0;
struct sigaction g_previousActions[std::size(QUIT_SIGNALS)];
bool g_signalsInstalled = false;

// Stores the first signal for PumpEvents to find. Logging or closing the game from here could
// interrupt a lock or an allocation halfway, so nothing more is done.
extern "C" void OnQuitSignal(int signal) {
    if (g_quitSignal != 0) {
        // A second one before the game got to quit (it hangs, say): end the way the signal would.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The signal is blocked while its own handler runs, so the raised one takes effect as this
        // returns.
        return;
    }
    g_quitSignal = signal;
}

void InstallQuitSignals() {
    // Installing twice would save our own handler as the previous one, and RestoreQuitSignals
    // could then never give back the real one.
    if (g_signalsInstalled) return;
    g_quitSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i)
        sigaction(QUIT_SIGNALS[i], &action, &g_previousActions[i]);
    g_signalsInstalled = true;
}

// Once the window is gone no pump reads the flag, so the process gets back the handling it had
// before Init.
void RestoreQuitSignals() {
    if (!g_signalsInstalled) return;
    for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i)
        sigaction(QUIT_SIGNALS[i], &g_previousActions[i], nullptr);
    g_signalsInstalled = false;
}

std::string SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
    }
    return "signal " + std::to_string(signal);
}

}  // namespace

SdlPlatform::SdlPlatform(SdlPlatformOptions options)
    : _options(std::move(options)), _screenshots(_options.Application) {}

SdlPlatform::~SdlPlatform() {
    Shutdown();
}

bool SdlPlatform::Init(std::string& error) {
    // Init may be called again on an open platform; it starts from a closed one each time.
    Shutdown();
    _quit = false;
    if (!_window.Open(error)) {
        Shutdown();
        return false;
    }
    ChooseDataFolder();
    // Only after the window opened, so a failed Init leaves the process's signal handling as it
    // was.
    InstallQuitSignals();
    _pacer.Start(_window.SwapWaits());
    return true;
}

void SdlPlatform::ChooseDataFolder() {
    // The flag, then the environment, then SDL's per-user folder.
    if (!_options.DataFolder.empty()) {
        _dataFolder = _options.DataFolder;
    } else if (const char* env = std::getenv("SHUNTLING_DATA_DIR"); env && *env) {
        // A variable that is set but empty counts as not set.
        _dataFolder = env;
    } else if (_options.Application.empty()) {
        // SDL would hand out the shared data folder itself, where every app's files meet.
        Log::Error("No per-user folder: the app gave no Application name; using the working folder");
        _dataFolder.assign(1, '.');
    } else if (char* pref = SDL_GetPrefPath(_options.Organization.c_str(), _options.Application.c_str())) {
        _dataFolder = pref;
        SDL_free(pref);
    } else {
        Log::Error(std::string("No per-user folder (") + SDL_GetError() + "); using the working folder");
        // One char, not the literal ".": GCC 12 at -O3 reports a false overlap (-Wrestrict) on that here.
        _dataFolder.assign(1, '.');
    }
    // SDL's folder ends in a separator, and a given one may. "/data/game//" becomes "/data/game",
    // while a lone "/" stays, being the root.
    while (_dataFolder.size() > 1 && (_dataFolder.back() == '/' || _dataFolder.back() == '\\'))
        _dataFolder.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(_dataFolder, ec);
}

void SdlPlatform::Shutdown() {
    RestoreQuitSignals();
    _window.Close();
    _input.DropPointer();
}

void SdlPlatform::OpenURL(const std::string& url) {
    // Recorded before the option is looked at, so the list also holds addresses that were not
    // opened.
    _urls.push_back(url);
    if (!_options.OpenUrls) {
        Log::Info("Address not opened (--no-open-urls): " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Log::Error("Could not open " + url + ": " + SDL_GetError());
}

WallClock SdlPlatform::Now() const {
    WallClock clock = SystemWallClock();
    clock.UtcOffsetSeconds = UtcOffsetAt(clock.UnixSeconds);
    return clock;
}

// Uses the system's zone rules for the moment asked about, not for today, so a summer date gets
// its summer offset even in winter. The result is in seconds east of UTC, or 0 when the moment
// cannot be converted.
int32_t SdlPlatform::UtcOffsetAt(int64_t unixSeconds) const {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

void SdlPlatform::HandleEvent(World& world, const SDL_Event& event) {
    switch (_input.Handle(world, event, _window)) {
        case SdlInput::Outcome::Quit:
            _quit = true;
            break;
        case SdlInput::Outcome::Screenshot:
            _screenshots.Request();
            break;
        case SdlInput::Outcome::None:
            break;
    }
}

bool SdlPlatform::PumpEvents(World& world) {
    _targetFps = TargetFps(world);
    world.SetScreenSize(DrawableSize());
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(world, event);
    _input.Flush(world);
    if (int signal = g_quitSignal; signal != 0) {
        // Cleared once taken, so a later signal counts as a first one again and does not end the
        // process at once.
        g_quitSignal = 0;
        Log::Info("Quitting on " + SignalName(signal));
        _quit = true;
    }
    return !_quit;
}

// Zero or a negative rate means the world has no wish of its own. The result is therefore above
// zero, which the pacer needs to divide by it.
int SdlPlatform::TargetFps(const World& world) const {
    int fps = world.TargetFrameRate();
    return fps > 0 ? fps : DEFAULT_FPS;
}

double SdlPlatform::FrameDelta() {
    return _pacer.FrameDelta(_options.FixedStep, _targetFps);
}

std::string SdlPlatform::NextScreenshotPath() {
    return _screenshots.NextPath(_options.ScreenshotFolder, _dataFolder);
}

bool SdlPlatform::SaveScreenshot(World& world, const std::string& path) {
    Vec2 size = DrawableSize();
    return _screenshots.DrawAndSave(world, Renderer(), int(size.x), int(size.y), path);
}

void SdlPlatform::Present(World& world) {
    // Read again, since the tick may have changed the rate after the pump stored it.
    int fps = TargetFps(world);
    GlRenderer* renderer = Renderer();
    bool drawing = renderer && !_input.Minimized();
    if (drawing) {
        Vec2 size = DrawableSize();
        renderer->Render(world, int(size.x), int(size.y));
        // The count does not include this frame yet: with a limit of 10, the tenth frame sees 9
        // presented and is the last. A limit of 0 means none.
        bool last = _quit || (_options.Frames > 0 && _pacer.PresentedFrames() + 1 >= _options.Frames);
        // Read back before the swap: afterwards the back buffer's contents are undefined.
        _screenshots.CaptureFrame(*renderer, int(size.x), int(size.y), _options.ScreenshotFolder, _dataFolder,
                                  last, _options.Screenshot);
        _window.SwapAndWait();
        _pacer.Presented(_options.Frames > 0);
    } else if (!renderer) {
        // Frames without a renderer count toward the limit, so such a run still ends. Frames spent
        // minimised do not count.
        _pacer.Skipped();
    }
    if (_options.Frames > 0 && _pacer.PresentedFrames() >= _options.Frames) _quit = true;
    // Last in the frame, so the wait takes the time already spent on ticking and drawing into
    // account.
    _pacer.Pace(fps, drawing, _options.FixedStep);
}

void SdlPlatform::FinishRun(World& world) {
    _pacer.LogSummary();
    // If Present already captured the final picture there is nothing to do. A run that ended
    // without it, such as one closed from the window, has the world drawn here once more.
    if (_options.Screenshot.empty() || _screenshots.FinalCaptured()) return;
    _screenshots.SetFinalCaptured(SaveScreenshot(world, _options.Screenshot));
}

}  // namespace eng
