#include "engine/platform/sdl/SdlPlatform.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/WallClockNow.h"
#include "engine/render/gl/GlRenderer.h"

namespace eng {
namespace {

constexpr int DEFAULT_FPS = 60;
constexpr double MAX_FRAME_SECONDS = 0.1;    // a long stall (a drag of the window) is not a huge step
constexpr int SWAP_CHECK_FRAMES = 30;        // frames watched to learn whether the swap really waits
constexpr size_t MAX_TIMED_FRAMES = 100000;  // frame times kept for the summary of a --frames run

// SDL falls back to these when no real display opens; they count as a display only when asked for.
bool IsStandInDriver(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// The ways out a process sees from outside: a kill, Ctrl+C, the terminal or session going away. Each
// only sets a flag here; the next pump turns it into a quit, so the game closes as from the window.
constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
volatile std::sig_atomic_t g_quitSignal = 0;
struct sigaction g_previousActions[std::size(QUIT_SIGNALS)];
bool g_signalsInstalled = false;

extern "C" void OnQuitSignal(int signal) {
    if (g_quitSignal != 0) {
        // A second one before the game got to quit (it hangs, say): end the way the signal would.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    g_quitSignal = signal;
}

void InstallQuitSignals() {
    if (g_signalsInstalled) return;
    g_quitSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i)
        sigaction(QUIT_SIGNALS[i], &action, &g_previousActions[i]);
    g_signalsInstalled = true;
}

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

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

SdlPlatform::SdlPlatform(SdlPlatformOptions options) : _options(std::move(options)) {}

SdlPlatform::~SdlPlatform() {
    Shutdown();
}

bool SdlPlatform::Init(std::string& error) {
    Shutdown();
    _quit = false;
    // One pointer from one source: no touches made from the mouse nor mouse clicks made from touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The Android back key arrives as a key (SDLK_AC_BACK) instead of ending the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A windowed game should not switch the desktop's compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The platform handles the quit signals itself (SDL's own handlers leave out SIGHUP).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("No display: SDL could not start its video (") + SDL_GetError() +
                "). Run with a display (DISPLAY or WAYLAND_DISPLAY), under xvfb-run, or headless.";
        return false;
    }
    _startedSdl = true;
    _videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (IsStandInDriver(_videoDriver) && !(asked && Lower(asked).find(_videoDriver) != std::string::npos)) {
        error = "No display: SDL found no screen and fell back to its '" + _videoDriver +
                "' driver. Run with a display (DISPLAY or WAYLAND_DISPLAY), under xvfb-run, or headless.";
        Shutdown();
        return false;
    }

    if (!CreateWindowAndContext(error)) {
        Shutdown();
        return false;
    }

    // The data folder: the flag, then the environment, then SDL's per-user folder.
    if (!_options.DataFolder.empty()) {
        _dataFolder = _options.DataFolder;
    } else if (const char* env = std::getenv("SHUNTLING_DATA_DIR"); env && *env) {
        _dataFolder = env;
    } else if (char* pref = SDL_GetPrefPath(_options.Organization.c_str(), _options.Application.c_str())) {
        _dataFolder = pref;
        SDL_free(pref);
    } else {
        Log::Error(std::string("No per-user folder (") + SDL_GetError() + "); using the working folder");
        // One char, not the literal ".": GCC 12 at -O3 reports a false overlap (-Wrestrict) on that here.
        _dataFolder.assign(1, '.');
    }
    while (_dataFolder.size() > 1 && (_dataFolder.back() == '/' || _dataFolder.back() == '\\'))
        _dataFolder.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(_dataFolder, ec);

    InstallQuitSignals();
    _lastCounter = SDL_GetPerformanceCounter();
    _frameStart = _lastCounter;
    return true;
}

bool SdlPlatform::CreateWindowAndContext(std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= _options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (_options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // From the richest frame down: a frame alpha (used by the shadow passes) is nice to have; the
    // other GL flavour is the last try before drawing nothing. Multisampling is the renderer's own
    // frame, chosen once the driver is known.
    struct Attempt {
        bool Es;
        int Alpha;
    };
    std::vector<Attempt> attempts;
    for (bool es : {_options.Gles, !_options.Gles}) {
        attempts.push_back({es, 8});
        attempts.push_back({es, 0});
    }
    std::string glError;
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            a.Es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.Es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.Alpha);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        _window = SDL_CreateWindow(_options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   _options.Width, _options.Height, flags | SDL_WINDOW_OPENGL);
        if (!_window) {
            glError = SDL_GetError();
            continue;
        }
        _context = SDL_GL_CreateContext(_window);
        if (_context && SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)) == 0) {
            int version = epoxy_gl_version();
            bool enough = epoxy_is_desktop_gl() ? version >= 33 : version >= 30;
            if (enough) break;
            glError = "the driver offers only GL version " + std::to_string(version / 10) + "." +
                      std::to_string(version % 10);
        } else {
            glError = SDL_GetError();
        }
        if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }

    if (!_context) {
        // Still a window, so input and the loop work; nothing is drawn.
        _window = SDL_CreateWindow(_options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   _options.Width, _options.Height, flags);
        if (!_window) {
            error = std::string("No window could be opened: ") + SDL_GetError();
            return false;
        }
        _glDescription = "no OpenGL context (" + glError + ")";
        Log::Error("No OpenGL context (" + glError + "): the game runs but draws nothing");
        return true;
    }

    if (_options.Vsync) {
        // Match the display: one swap per target frame, two on a 120 Hz screen.
        SDL_DisplayMode mode;
        int interval = 1;
        if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(_window), &mode) == 0 &&
            mode.refresh_rate > 0)
            interval = std::max(1, int(std::lround(double(mode.refresh_rate) / DEFAULT_FPS)));
        SDL_GL_SetSwapInterval(interval);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // When the swap cannot wait for the display, frames are paced by sleeping.
    _paceBySleep = SDL_GL_GetSwapInterval() == 0;
    _swapChecks = 0;
    _swapSeconds = 0.0;

    _renderer = std::make_unique<GlRenderer>();
    std::string renderError;
    if (!_renderer->Init(renderError)) {
        // A window that stays blank while the game runs behind it helps nobody: say why and stop.
        _renderer.reset();
        error = "The renderer could not start: " + renderError;
        return false;
    }
    int samples = _options.Samples;
    if (samples == SdlPlatformOptions::AUTO_SAMPLES) {
        // On a CPU rasteriser four samples cost about twice the frame time and tens of megabytes.
        bool software = IsSoftwareRenderer(_renderer->RendererName());
        samples = software ? 0 : SdlPlatformOptions::DEFAULT_SAMPLES;
        if (software) Log::Info("Software renderer: multisampling off (--msaa 4 turns it on)");
    }
    _renderer->SetSamples(samples);
    _glDescription = _renderer->Description();
    return true;
}

void SdlPlatform::Shutdown() {
    RestoreQuitSignals();
    if (_frameFence) glDeleteSync(_frameFence);
    _frameFence = nullptr;
    if (_renderer) {
        _renderer->Shutdown();
        _renderer.reset();
    }
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    _context = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_startedSdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    _startedSdl = false;
    _pointerSource = PointerSource::None;
    _pendingPointer.clear();
}

Vec2 SdlPlatform::DrawableSize() const {
    if (!_window) return Vec2(float(_options.Width), float(_options.Height));
    int w = 0, h = 0;
    if (_context)
        SDL_GL_GetDrawableSize(_window, &w, &h);
    else
        SDL_GetWindowSize(_window, &w, &h);
    return Vec2(float(std::max(w, 1)), float(std::max(h, 1)));
}

Vec2 SdlPlatform::ToPixels(float x, float y) const {
    int ww = 1, wh = 1;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    Vec2 drawable = DrawableSize();
    return Vec2(x * drawable.x / float(std::max(ww, 1)), y * drawable.y / float(std::max(wh, 1)));
}

void SdlPlatform::OpenURL(const std::string& url) {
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

int32_t SdlPlatform::UtcOffsetAt(int64_t unixSeconds) const {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

void SdlPlatform::UpdateScreenSize(World& world) {
    world.SetScreenSize(DrawableSize());
}

void SdlPlatform::UpdatePause(World& world) {
    bool paused = !_focused || _minimized || _background;
    if (paused == _paused) return;
    _paused = paused;
    world.QueuePause(paused);
}

// A press cut off by the window going away ends where the pointer was last seen.
void SdlPlatform::ReleasePointer() {
    if (_pointerSource == PointerSource::None) return;
    _pendingPointer.push_back({2, _lastPointer});
    _pointerSource = PointerSource::None;
}

void SdlPlatform::FlushPointer(World& world) {
    for (const PendingPointer& p : _pendingPointer) {
        if (p.Kind == 0) world.QueuePointerDown(p.At);
        if (p.Kind == 1) world.QueuePointerMove(p.At);
        if (p.Kind == 2) world.QueuePointerUp(p.At);
    }
    _pendingPointer.clear();
}

void SdlPlatform::HandleEvent(World& world, const SDL_Event& event) {
    auto pointer = [&](int kind, Vec2 at) {
        _lastPointer = at;
        // Moves between presses and releases only matter as the latest position.
        if (kind == 1 && !_pendingPointer.empty() && _pendingPointer.back().Kind == 1)
            _pendingPointer.back().At = at;
        else
            _pendingPointer.push_back({kind, at});
    };
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    ReleasePointer();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimized = true;
                    ReleasePointer();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimized = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreenSize(world);
                    break;
                default:
                    break;
            }
            UpdatePause(world);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            _background = true;
            ReleasePointer();
            UpdatePause(world);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            _background = false;
            UpdatePause(world);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (_pointerSource != PointerSource::None) break;
            _pointerSource = PointerSource::Mouse;
            pointer(0, ToPixels(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || _pointerSource == PointerSource::Finger) break;
            pointer(1, ToPixels(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (_pointerSource != PointerSource::Mouse) break;
            _pointerSource = PointerSource::None;
            pointer(2, ToPixels(float(event.button.x), float(event.button.y)));
            break;
        case SDL_FINGERDOWN: {
            if (_pointerSource != PointerSource::None) break;  // only the first finger is the pointer
            Vec2 size = DrawableSize();
            _pointerSource = PointerSource::Finger;
            _fingerId = event.tfinger.fingerId;
            pointer(0, Vec2(event.tfinger.x * size.x, event.tfinger.y * size.y));
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (_pointerSource != PointerSource::Finger || event.tfinger.fingerId != _fingerId) break;
            Vec2 size = DrawableSize();
            Vec2 at(event.tfinger.x * size.x, event.tfinger.y * size.y);
            if (event.type == SDL_FINGERUP) _pointerSource = PointerSource::None;
            pointer(event.type == SDL_FINGERUP ? 2 : 1, at);
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat) break;
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    world.QueueKeyDown(KeyCode::Escape);
                    break;
                case SDLK_F12:
                    _screenshotRequested = true;
                    world.QueueKeyDown(KeyCode::F12);
                    break;
                case SDLK_SPACE:
                    world.QueueKeyDown(KeyCode::Space);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    world.QueueKeyDown(KeyCode::Return);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool SdlPlatform::PumpEvents(World& world) {
    _targetFps = TargetFps(world);
    UpdateScreenSize(world);
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(world, event);
    FlushPointer(world);
    if (int signal = g_quitSignal; signal != 0) {
        g_quitSignal = 0;
        Log::Info("Quitting on " + SignalName(signal));
        _quit = true;
    }
    return !_quit;
}

int SdlPlatform::TargetFps(const World& world) const {
    int fps = world.TargetFrameRate();
    return fps > 0 ? fps : DEFAULT_FPS;
}

double SdlPlatform::FrameDelta() {
    uint64_t now = SDL_GetPerformanceCounter();
    double seconds = double(now - _lastCounter) / double(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    if (_options.FixedStep) return 1.0 / _targetFps;
    return std::clamp(seconds, 0.0, MAX_FRAME_SECONDS);
}

std::string SdlPlatform::NextScreenshotPath() {
    std::filesystem::path folder = _options.ScreenshotFolder.empty()
                                       ? std::filesystem::path(_dataFolder) / "screenshots"
                                       : std::filesystem::path(_options.ScreenshotFolder);
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return (folder /
            ("shuntling-" + std::string(stamp) + "-" + std::to_string(++_screenshotCounter) + ".png"))
        .string();
}

bool SdlPlatform::SaveScreenshot(World& world, const std::string& path) {
    if (!_renderer) {
        Log::Error("No screenshot " + path + ": nothing is drawn without an OpenGL context");
        return false;
    }
    Vec2 size = DrawableSize();
    _renderer->Render(world, int(size.x), int(size.y));
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (!_renderer->SavePng(path, int(size.x), int(size.y), &error)) {
        Log::Error("Screenshot failed: " + error);
        return false;
    }
    _savedScreenshots.push_back(path);
    Log::Info("Screenshot saved: " + path);
    return true;
}

void SdlPlatform::Present(World& world) {
    int fps = TargetFps(world);
    if (_renderer && !_minimized) {
        Vec2 size = DrawableSize();
        _renderer->Render(world, int(size.x), int(size.y));
        bool last = _quit || (_options.Frames > 0 && _presented + 1 >= _options.Frames);
        std::string error;
        // Read back before the swap: afterwards the back buffer's contents are undefined.
        if (_screenshotRequested) {
            std::string path = NextScreenshotPath();
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
            if (_renderer->SavePng(path, int(size.x), int(size.y), &error)) {
                _savedScreenshots.push_back(path);
                Log::Info("Screenshot saved: " + path);
            } else {
                Log::Error("Screenshot failed: " + error);
            }
            _screenshotRequested = false;
        }
        if (last && !_options.Screenshot.empty()) {
            std::error_code ec;
            std::filesystem::path parent = std::filesystem::path(_options.Screenshot).parent_path();
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
            if (_renderer->SavePng(_options.Screenshot, int(size.x), int(size.y), &error)) {
                _savedScreenshots.push_back(_options.Screenshot);
                Log::Info("Screenshot saved: " + _options.Screenshot);
            } else {
                Log::Error("Screenshot failed: " + error);
            }
            _finalCaptured = true;
        }
        SDL_GL_SwapWindow(_window);
        WaitForPreviousFrame();
        // A run of a set length is a measurement: keep each frame's time, from one present to the next.
        uint64_t presentedAt = SDL_GetPerformanceCounter();
        if (_options.Frames > 0 && _presented > 0 && _frameSeconds.size() < MAX_TIMED_FRAMES)
            _frameSeconds.push_back(double(presentedAt - _lastPresent) /
                                    double(SDL_GetPerformanceFrequency()));
        _lastPresent = presentedAt;
        ++_presented;
    } else if (!_renderer) {
        ++_presented;
    }
    if (_options.Frames > 0 && _presented >= _options.Frames) _quit = true;
    Pace(fps);
}

void SdlPlatform::WaitForPreviousFrame() {
    if (_frameFence) {
        // Flushes too, so a driver that never flushes on its own still gets there. A frame that takes
        // over a second is let go rather than hanging the game on a stuck driver.
        constexpr GLuint64 ONE_SECOND = 1'000'000'000;
        glClientWaitSync(_frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, ONE_SECOND);
        glDeleteSync(_frameFence);
    }
    _frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void SdlPlatform::Pace(int targetFps) {
    uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    double sinceLast = double(now - _frameStart) / double(frequency);
    // A swap that claims to wait for the display but returns at once (no display, a virtual one, a
    // driver that ignores it) is found out over the first frames and replaced by sleeping.
    if (!_paceBySleep && _renderer && !_minimized && _swapChecks < SWAP_CHECK_FRAMES) {
        _swapSeconds += sinceLast;
        if (++_swapChecks == SWAP_CHECK_FRAMES && _swapSeconds / SWAP_CHECK_FRAMES < 0.6 / targetFps) {
            _paceBySleep = true;
            Log::Info("The buffer swap does not wait for the display; pacing frames by sleeping");
        }
    }
    bool sleep = _paceBySleep || _minimized || !_renderer;
    if (_options.FixedStep || !sleep) {
        _frameStart = now;
        return;
    }
    double period = 1.0 / std::max(targetFps, 1);
    double wait = period - sinceLast;
    if (wait > 0.0) {
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        // The last part of the wait by spinning, since a sleep can overshoot by a millisecond.
        uint64_t deadline = _frameStart + static_cast<uint64_t>(period * double(frequency));
        while (SDL_GetPerformanceCounter() < deadline) {
        }
        _frameStart = deadline;
    } else {
        _frameStart = now;
    }
}

void SdlPlatform::FinishRun(World& world) {
    if (_frameSeconds.size() >= 2) {
        std::vector<double> sorted = _frameSeconds;
        std::sort(sorted.begin(), sorted.end());
        auto ms = [&](double q) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", sorted[size_t(q * double(sorted.size() - 1))] * 1000.0);
            return std::string(text);
        };
        Log::Info("Frame times over " + std::to_string(sorted.size()) + " frames: median " + ms(0.5) +
                  " ms, 95th percentile " + ms(0.95) + " ms");
    }
    if (_options.Screenshot.empty() || _finalCaptured) return;
    _finalCaptured = SaveScreenshot(world, _options.Screenshot);
}

}  // namespace eng
