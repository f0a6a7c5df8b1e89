#pragma once
// The desktop (and phone) platform over SDL2: a resizable high-DPI window with an OpenGL 3.3 core or
// OpenGL ES 3.0 context, mouse and first finger as the pointer, Escape and the Android back key as
// the back key, focus loss and minimising as application pause, frame pacing and screenshots.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlPlatformOptions.h"

struct SDL_Window;
union SDL_Event;
typedef struct __GLsync* GLsync;  // as GL declares it

namespace eng {

class GlRenderer;

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(SdlPlatformOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window and its GL context. False, with a message saying why, when there is no display.
    // From then until Shutdown, SIGTERM, SIGINT and SIGHUP make the next PumpEvents quit.
    // A window that gets no GL context still runs, drawing nothing (HasGl() is false; the log says so);
    // a GL context whose renderer cannot start (its fonts missing, say) fails Init with the reason.
    bool Init(std::string& error);
    // Closes the window; Init may be called again.
    void Shutdown();

    bool HasGl() const { return _renderer != nullptr; }
    GlRenderer* Renderer() const { return _renderer.get(); }
    SDL_Window* Window() const { return _window; }
    // The drawable in pixels (larger than the window's points on high-DPI screens).
    Vec2 DrawableSize() const;
    const SdlPlatformOptions& Options() const { return _options; }
    // "OpenGL 4.5 (Core Profile) ... on llvmpipe", or why there is none.
    const std::string& GlDescription() const { return _glDescription; }
    const std::string& VideoDriver() const { return _videoDriver; }

    // Application.
    void OpenURL(const std::string& url) override;
    void Quit() override { _quit = true; }
    std::string PersistentDataPath() const override { return _dataFolder; }
    bool IsEditor() const override { return _options.Editor; }
    WallClock Now() const override;
    int32_t UtcOffsetAt(int64_t unixSeconds) const override;
    std::string PackageName() const override { return _options.PackageName; }

    // Platform.
    bool PumpEvents(World& world) override;
    double FrameDelta() override;
    void Present(World& world) override;
    bool QuitRequested() const override { return _quit; }
    const char* Name() const override { return "sdl"; }

    // Turns one SDL event into the world's input (PumpEvents calls it for every event it polls).
    void HandleEvent(World& world, const SDL_Event& event);
    // Whether the game is in the background now (focus lost, minimised, or sent away by the system).
    bool Paused() const { return _paused; }
    int PresentedFrames() const { return _presented; }
    const std::vector<std::string>& OpenedUrls() const { return _urls; }
    const std::vector<std::string>& SavedScreenshots() const { return _savedScreenshots; }

    // Draws the world as it is now and saves it; used at quit when the last frame was not captured.
    bool SaveScreenshot(World& world, const std::string& path);
    // Writes the --screenshot file at the end of a run unless the last presented frame already did.
    void FinishRun(World& world);
    // The next F12 file name.
    std::string NextScreenshotPath();

private:
    bool CreateWindowAndContext(std::string& error);
    void UpdatePause(World& world);
    void UpdateScreenSize(World& world);
    Vec2 ToPixels(float x, float y) const;
    void FlushPointer(World& world);
    void ReleasePointer();
    void WaitForPreviousFrame();
    void Pace(int targetFps);
    int TargetFps(const World& world) const;

    SdlPlatformOptions _options;
    bool _startedSdl = false;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<GlRenderer> _renderer;
    // The previous frame's end in the GL command stream. Waiting for it after each swap keeps at most
    // one frame queued: a swap that does not wait (offscreen, some drivers) would otherwise let frames
    // and the memory they hold pile up without bound.
    GLsync _frameFence = nullptr;
    std::string _glDescription;
    std::string _videoDriver;
    std::string _dataFolder;
    bool _quit = false;

    bool _focused = true, _minimized = false, _background = false, _paused = false;

    // The pointer: the mouse, or the first finger down, until it comes up.
    enum class PointerSource { None, Mouse, Finger };
    PointerSource _pointerSource = PointerSource::None;
    int64_t _fingerId = 0;
    Vec2 _lastPointer{0.0f};
    struct PendingPointer {
        int Kind;  // 0 down, 1 move, 2 up
        Vec2 At;
    };
    std::vector<PendingPointer> _pendingPointer;

    int _targetFps = 60;
    uint64_t _lastCounter = 0;
    uint64_t _frameStart = 0;
    bool _paceBySleep = true;
    int _swapChecks = 0;
    double _swapSeconds = 0.0;
    int _presented = 0;
    uint64_t _lastPresent = 0;
    std::vector<double> _frameSeconds;  // with --frames: the time of each frame after the first
    bool _screenshotRequested = false;  // F12
    bool _finalCaptured = false;
    int _screenshotCounter = 0;
    std::vector<std::string> _urls;
    std::vector<std::string> _savedScreenshots;
};

}  // namespace eng
