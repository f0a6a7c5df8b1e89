#pragma once
// The desktop (and phone) platform over SDL2: a resizable high-DPI window with an OpenGL 3.3 core or
// OpenGL ES 3.0 context, mouse and first finger as the pointer, Escape and the Android back key as
// the back key, focus loss and minimising as application pause, frame pacing and screenshots. Each is
// a part of its own (SdlWindow, SdlInput, FramePacer, SdlScreenshots); this puts them in the loop.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/FramePacer.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlPlatformOptions.h"
#include "engine/platform/sdl/SdlScreenshots.h"
#include "engine/platform/sdl/SdlWindow.h"

struct SDL_Window;
union SDL_Event;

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

    bool HasGl() const { return _window.Renderer() != nullptr; }
    GlRenderer* Renderer() const { return _window.Renderer(); }
    SDL_Window* Window() const { return _window.Window(); }
    // The drawable in pixels (larger than the window's points on high-DPI screens).
    Vec2 DrawableSize() const { return _window.DrawableSize(); }
    const SdlPlatformOptions& Options() const { return _options; }
    // "OpenGL 4.5 (Core Profile) ... on llvmpipe", or why there is none.
    const std::string& GlDescription() const { return _window.GlDescription(); }
    const std::string& VideoDriver() const { return _window.VideoDriver(); }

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
    bool Paused() const { return _input.Paused(); }
    int PresentedFrames() const { return _pacer.PresentedFrames(); }
    const std::vector<std::string>& OpenedUrls() const { return _urls; }
    const std::vector<std::string>& SavedScreenshots() const { return _screenshots.Saved(); }

    // Draws the world as it is now and saves it; used at quit when the last frame was not captured.
    bool SaveScreenshot(World& world, const std::string& path);
    // Writes the --screenshot file at the end of a run unless the last presented frame already did.
    void FinishRun(World& world);
    // The next F12 file name.
    std::string NextScreenshotPath();

private:
    void ChooseDataFolder();
    int TargetFps(const World& world) const;

    SdlPlatformOptions _options;
    SdlWindow _window{_options};
    SdlInput _input;
    FramePacer _pacer;
    SdlScreenshots _screenshots;
    std::string _dataFolder;
    bool _quit = false;
    int _targetFps = 60;
    std::vector<std::string> _urls;
};

}  // namespace eng
