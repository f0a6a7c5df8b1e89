#include "engine/platform/web/WebPlatform.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <sys/stat.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/WallClockNow.h"
#include "engine/render/gl/GlRenderer.h"

namespace eng {
namespace {

constexpr double MAX_FRAME_SECONDS = 0.1;  // a tab brought back is not one huge step
constexpr double FIXED_STEP = 1.0 / 60.0;
// A phone at devicePixelRatio 3 would draw 2.25 times the pixels of 2 for a picture that looks the
// same at arm's length, and could not hold 60 frames a second doing it.
constexpr double MAX_PIXEL_RATIO = 2.0;

// The page's listeners reach the platform through this (there is one game per page).
WebPlatform* g_platform = nullptr;

// clang-format off
// Measures the safe-area insets (CSS pixels) into Module.shuntlingSafeArea now and whenever they may
// have changed: a resize, a turn of the phone, or the probe's own size (its padding is the insets);
// and once a second besides, as not every browser tells of every change (a status bar shown).
EM_JS(void, shuntling_watch_safe_area, (const char* selector), {
    var probe = document.querySelector(UTF8ToString(selector));
    if (!probe) {
        probe = document.createElement("div");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;" +
            "pointer-events:none;padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
            "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
        document.body.appendChild(probe);
    }
    function read() {
        var style = getComputedStyle(probe);
        Module.shuntlingSafeArea = [style.paddingTop, style.paddingRight, style.paddingBottom,
                                    style.paddingLeft].map(function(v) { return parseFloat(v) || 0; });
    }
    read();
    window.addEventListener("resize", read);
    window.addEventListener("orientationchange", read);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", read);
    if (window.ResizeObserver) new ResizeObserver(read).observe(probe, {box: "border-box"});
    setInterval(read, 1000);
});
// One edge of the last measured insets (0 top, 1 right, 2 bottom, 3 left), in CSS pixels.
EM_JS(double, shuntling_safe_area_edge, (int edge), {
    var insets = Module.shuntlingSafeArea;
    return insets ? insets[edge] : 0;
});
// clang-format on

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!g_platform || e->button != 0) return EM_FALSE;
    Vec2 at(float(e->targetX), float(e->targetY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (g_platform->PointerDown()) return EM_FALSE;
            g_platform->SetPointerSource(1, 0);
            g_platform->PointerEvent(0, at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (g_platform->PointerSource() == 2) return EM_FALSE;
            g_platform->PointerEvent(1, at);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (g_platform->PointerSource() != 1) return EM_FALSE;
            g_platform->SetPointerSource(0, 0);
            g_platform->PointerEvent(2, at);
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

// Only the first finger down is the pointer, as on the desktop; handled touches make no mouse events.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!g_platform) return EM_FALSE;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        Vec2 at(float(t.targetX), float(t.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (g_platform->PointerDown()) continue;
            g_platform->SetPointerSource(2, t.identifier);
            g_platform->PointerEvent(0, at);
        } else if (g_platform->PointerSource() == 2 && t.identifier == g_platform->TouchId()) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                g_platform->PointerEvent(1, at);
            } else {
                g_platform->SetPointerSource(0, 0);
                g_platform->PointerEvent(2, at);
            }
        }
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!g_platform || e->repeat) return EM_FALSE;
    if (std::string(e->key) == "Escape") {
        g_platform->BackKey();
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_platform) g_platform->SetHidden(e->hidden);
    return EM_FALSE;
}

// A phone may take the GL context away (memory pressure, a long time in the background); the
// default handling would not give it back, so the loss is accepted and the renderer rebuilt later.
EM_BOOL OnContextLost(int, const void*, void*) {
    if (g_platform) g_platform->SetContextLost(true);
    return EM_TRUE;
}
EM_BOOL OnContextRestored(int, const void*, void*) {
    if (g_platform) g_platform->SetContextLost(false);
    return EM_TRUE;
}

EM_BOOL OnBlur(int type, const EmscriptenFocusEvent*, void*) {
    // A press cut off by the page losing focus ends where it was last seen.
    if (g_platform && type == EMSCRIPTEN_EVENT_BLUR) g_platform->ReleasePointer();
    return EM_FALSE;
}

}  // namespace
}  // namespace eng

extern "C" {
// Called by the page: the browser's back gesture (a history entry the page keeps pushed).
EMSCRIPTEN_KEEPALIVE void shuntling_web_back() {
    if (eng::g_platform) eng::g_platform->BackKey();
}
// Called by the page on pagehide (1) and pageshow (0).
EMSCRIPTEN_KEEPALIVE void shuntling_web_hidden(int hidden) {
    if (eng::g_platform) eng::g_platform->SetHidden(hidden != 0);
}
}

namespace eng {

WebPlatform::WebPlatform(WebPlatformOptions options) : _options(std::move(options)) {}

WebPlatform::~WebPlatform() {
    if (g_platform == this) g_platform = nullptr;
    if (_renderer) _renderer->Shutdown();
    _renderer.reset();
    if (_contextHandle)
        emscripten_webgl_destroy_context(
            static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(_contextHandle)));
}

bool WebPlatform::Init(std::string& error) {
    g_platform = this;
    // What the console file holds already was shown in earlier visits.
    if (!_options.ConsoleFile.empty()) {
        struct stat st {};
        std::string path = (std::filesystem::path(_options.DataFolder) / _options.ConsoleFile).string();
        _consoleOffset = ::stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : 0;
    }
    const char* canvas = _options.Canvas.c_str();
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnBlur);
    shuntling_watch_safe_area(_options.SafeAreaProbe.c_str());
    // The back gesture pops a history entry of ours (pushed again each time), and a page sent away
    // (pagehide, a tab closed on a phone) pauses like a hidden one.
    // clang-format off
    EM_ASM({
        if (!history.state || !history.state.shuntling) history.pushState({shuntling: 1}, "");
        window.addEventListener("popstate", function() {
            history.pushState({shuntling: 1}, "");
            Module._shuntling_web_back();
        });
        window.addEventListener("pagehide", function() {
            Module._shuntling_web_hidden(1);
            // Whatever the last frames changed goes to storage before the page may be dropped.
            if (Module.shuntlingPersist) Module.shuntlingPersist();
        });
        window.addEventListener("pageshow", function() { Module._shuntling_web_hidden(0); });
    });
    // clang-format on

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // the page never shows through the game
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;  // the renderer picks its own multisampling
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attributes);
    if (context <= 0) {
        error = "no WebGL 2 in this browser (code " + std::to_string(int(context)) + ")";
        Log::Error("No WebGL 2 (" + error + "): the game runs but draws nothing");
        return false;
    }
    _contextHandle = reinterpret_cast<void*>(intptr_t(context));
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_TRUE, OnContextRestored);
    _lastNow = emscripten_get_now();
    if (!StartRenderer(error)) return false;
    Log::Info("Web: " + _renderer->Description());
    return true;
}

bool WebPlatform::StartRenderer(std::string& error) {
    _renderer = std::make_unique<GlRenderer>();
    std::string renderError;
    if (!_renderer->Init(renderError)) {
        _renderer.reset();
        error = "renderer failed: " + renderError;
        Log::Error("The renderer could not start (" + renderError + "): the game runs but draws nothing");
        return false;
    }
    _renderer->SetSamples(0);
    return true;
}

void WebPlatform::SetContextLost(bool lost) {
    if (lost) {
        Log::Info("Web: the GL context was lost; the game goes on undrawn until it is back");
        // Its objects went with the context; deleting them now does nothing, and a new renderer
        // makes its own once the context is back.
        if (_renderer) _renderer->Shutdown();
        _renderer.reset();
        _contextLost = true;
    } else {
        _restorePending = true;
    }
}

void WebPlatform::UpdateCanvasSize(World& world) {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(_options.Canvas.c_str(), &cssW, &cssH);
    _pixelRatio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, MAX_PIXEL_RATIO);
    int w = std::max(1, int(cssW * _pixelRatio + 0.5));
    int h = std::max(1, int(cssH * _pixelRatio + 0.5));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(_options.Canvas.c_str(), &cw, &ch);
    if (cw != w || ch != h) emscripten_set_canvas_element_size(_options.Canvas.c_str(), w, h);
    _drawable = Vec2(float(w), float(h));
    world.SetScreenSize(_drawable);
    UpdateSafeArea(world);
}

// The insets in drawable pixels, given to the layout whenever they (or the pixel ratio) change.
void WebPlatform::UpdateSafeArea(World& world) {
    auto edge = [this](int i) {
        return std::max(0.0f, float(std::round(shuntling_safe_area_edge(i) * _pixelRatio)));
    };
    EdgeInsets insets{edge(0), edge(1), edge(2), edge(3)};
    if (insets.Top != _safeArea.Top || insets.Right != _safeArea.Right || insets.Bottom != _safeArea.Bottom ||
        insets.Left != _safeArea.Left) {
        _safeArea = insets;
        Log::Info("Web: safe-area insets " + std::to_string(int(insets.Top)) + "," +
                  std::to_string(int(insets.Right)) + "," + std::to_string(int(insets.Bottom)) + "," +
                  std::to_string(int(insets.Left)) + " px");
    }
    world.SetSafeArea(_safeArea);
}

void WebPlatform::PointerEvent(int kind, Vec2 cssPoint) {
    Vec2 at = cssPoint * float(_pixelRatio);
    _lastPointer = at;
    // Moves between presses and releases only matter as the latest position.
    if (kind == 1 && !_pendingPointer.empty() && _pendingPointer.back().Kind == 1)
        _pendingPointer.back().At = at;
    else
        _pendingPointer.push_back({kind, at});
}

void WebPlatform::ReleasePointer() {
    if (_pointerSource == 0) return;
    _pendingPointer.push_back({2, _lastPointer});
    _pointerSource = 0;
}

void WebPlatform::SetHidden(bool hidden) {
    if (hidden == _hidden) return;
    _hidden = hidden;
    if (hidden) ReleasePointer();
    // The game is told of each change, in order, with the next frame; a hidden page gets none, so
    // for a pause that frame is run now, while the clock still reads the moment the player left.
    _pauseChanges.push_back(hidden);
    if (hidden && _runFrame) _runFrame();
}

bool WebPlatform::PumpEvents(World& world) {
    if (_restorePending) {
        _restorePending = false;
        _contextLost = false;
        std::string error;
        if (StartRenderer(error)) Log::Info("Web: the GL context is back; drawing again");
    }
    UpdateCanvasSize(world);
    for (bool paused : _pauseChanges) world.QueuePause(paused);
    _pauseChanges.clear();
    for (const PendingPointer& p : _pendingPointer) {
        if (p.Kind == 0) world.QueuePointerDown(p.At);
        if (p.Kind == 1) world.QueuePointerMove(p.At);
        if (p.Kind == 2) world.QueuePointerUp(p.At);
    }
    _pendingPointer.clear();
    if (_backPending) {
        _backPending = false;
        world.QueueKeyDown(KeyCode::Escape);
    }
    return !_quit;
}

double WebPlatform::FrameDelta() {
    double now = emscripten_get_now();
    double seconds = (now - _lastNow) / 1000.0;
    _lastNow = now;
    if (_options.FixedStep) return FIXED_STEP;
    return std::clamp(seconds, 0.0, MAX_FRAME_SECONDS);
}

void WebPlatform::Present(World& world) {
    if (_renderer && !_hidden) _renderer->Render(world, int(_drawable.x), int(_drawable.y));
    PersistChangedFiles();
}

// The data folder lives in memory and is mirrored into IndexedDB by the page; after a frame that
// changed a file the mirror is asked for (the store's previous copy stays beside the new one).
void WebPlatform::PersistChangedFiles() {
    if (_options.DataFolder.empty()) return;
    // The store replaces a file by renaming a new one over it, so a change shows as a new inode even
    // within the second that the file times count in.
    std::map<std::string, FileMark> now;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(_options.DataFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        now[it->path().string()] = {int64_t(st.st_ino), int64_t(st.st_mtime), int64_t(st.st_size)};
    }
    if (now == _mirrored) return;
    _mirrored = std::move(now);
    EchoConsoleFile();
    EM_ASM({
        if (Module.shuntlingPersist) Module.shuntlingPersist();
    });
}

// New lines of the console file, each as one console line; what was there at start is not repeated.
void WebPlatform::EchoConsoleFile() {
    if (_options.ConsoleFile.empty()) return;
    std::string path = (std::filesystem::path(_options.DataFolder) / _options.ConsoleFile).string();
    struct stat st {};
    int64_t size = ::stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : 0;
    if (size < _consoleOffset) _consoleOffset = 0;  // the file was started anew
    if (size == _consoleOffset) return;
    std::ifstream in(path, std::ios::binary);
    in.seekg(_consoleOffset);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a line still being written is shown once it is whole
        _consoleOffset += int64_t(line.size()) + 1;
        if (!line.empty()) EM_ASM({ console.log(UTF8ToString($0)); }, line.c_str());
    }
}

void WebPlatform::OpenURL(const std::string& url) {
    // A page shipped with the game (file:///assets/privacy.html in the packed files) is opened from
    // the page's own origin, where the bundle carries the same file.
    const std::string shipped = "file:///assets/";
    if (url.rfind(shipped, 0) == 0) {
        const std::string name = url.substr(shipped.size());
        if (name.empty() ||
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") != std::string::npos ||
            name.find("..") != std::string::npos) {
            Log::Error("Address not opened (not a page of the game's own): " + url);
            return;
        }
        EM_ASM(
            {
                window.open(new URL("assets/" + UTF8ToString($0), document.baseURI).href, "_blank",
                            "noopener");
            },
            name.c_str());
        return;
    }
    // Otherwise only secure pages of the game's own fixed addresses come here; anything else is refused.
    if (url.rfind("https://", 0) != 0) {
        Log::Error("Address not opened (not https): " + url);
        return;
    }
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

WallClock WebPlatform::Now() const {
    WallClock clock = SystemWallClock();
    clock.UtcOffsetSeconds = UtcOffsetAt(clock.UnixSeconds);
    return clock;
}

int32_t WebPlatform::UtcOffsetAt(int64_t unixSeconds) const {
    // The browser knows the zone's rules; emscripten's libc does not for other moments than now.
    return EM_ASM_INT({ return -new Date($0 * 1000).getTimezoneOffset() * 60; }, double(unixSeconds));
}

}  // namespace eng
