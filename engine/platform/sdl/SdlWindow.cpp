#include "engine/platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderer.h"

namespace eng {
namespace {

// The processors this process may run on (a CPU rasteriser spreads over as many).
int UsableCpus() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

constexpr int DEFAULT_FPS = 60;  // the swap interval is matched to this rate

// SDL falls back to these when no real display opens; they count as a display only when asked for.
bool IsStandInDriver(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

SdlWindow::SdlWindow(const SdlPlatformOptions& options) : _options(options) {}

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(std::string& error) {
    Close();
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
        Close();
        return false;
    }
    if (!CreateWindowAndContext(error)) {
        Close();
        return false;
    }
    return true;
}

bool SdlWindow::CreateWindowAndContext(std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= _options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (_options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // From the richest frame down: a frame alpha (used by the shadow passes) and a stencil (the kept
    // pictures of a software renderer) are nice to have; the other GL flavour is the last try before
    // drawing nothing. Multisampling is the renderer's own frame, chosen once the driver is known.
    struct Attempt {
        bool Es;
        int Alpha, Stencil;
    };
    std::vector<Attempt> attempts;
    for (bool es : {_options.Gles, !_options.Gles}) {
        attempts.push_back({es, 8, 8});
        attempts.push_back({es, 0, 0});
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
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.Stencil);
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
    _swapWaits = SDL_GL_GetSwapInterval() != 0;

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
    // A rasteriser on few cores spends most of a frame shading the trays and the sky: kept as
    // pictures they are copied instead. With many cores the shading is spread over them, and the
    // copies, which wait for every rasteriser and run on one, cost more than they spare (about even
    // at eight).
    int cpus = UsableCpus();
    if (IsSoftwareRenderer(_renderer->RendererName()) && cpus <= MAX_CPUS_FOR_KEPT_PICTURES &&
        _renderer->Samples() == 0) {
        _renderer->SetKeepStaticLayers(true);
        if (_renderer->KeepsStaticLayers())
            Log::Info("Software renderer on " + std::to_string(cpus) + (cpus == 1 ? " CPU" : " CPUs") +
                      ": static pieces and the sky kept as pictures");
    }
    _glDescription = _renderer->Description();
    return true;
}

void SdlWindow::Close() {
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
    _swapWaits = false;
}

Vec2 SdlWindow::DrawableSize() const {
    if (!_window) return Vec2(float(_options.Width), float(_options.Height));
    int w = 0, h = 0;
    if (_context)
        SDL_GL_GetDrawableSize(_window, &w, &h);
    else
        SDL_GetWindowSize(_window, &w, &h);
    return Vec2(float(std::max(w, 1)), float(std::max(h, 1)));
}

Vec2 SdlWindow::ToPixels(float x, float y) const {
    int ww = 1, wh = 1;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    Vec2 drawable = DrawableSize();
    return Vec2(x * drawable.x / float(std::max(ww, 1)), y * drawable.y / float(std::max(wh, 1)));
}

void SdlWindow::SwapAndWait() {
    SDL_GL_SwapWindow(_window);
    WaitForPreviousFrame();
}

void SdlWindow::WaitForPreviousFrame() {
    if (_frameFence) {
        // Flushes too, so a driver that never flushes on its own still gets there. A frame that takes
        // over a second is let go rather than hanging the game on a stuck driver.
        constexpr GLuint64 ONE_SECOND = 1'000'000'000;
        glClientWaitSync(_frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, ONE_SECOND);
        glDeleteSync(_frameFence);
    }
    _frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace eng
