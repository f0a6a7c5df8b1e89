#pragma once
// The desktop window and its GL context: SDL's video started, a window opened with the richest GL
// frame the driver gives, the renderer on it, the swap and the wait for the previous frame.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/sdl/SdlPlatformOptions.h"

struct SDL_Window;
typedef struct __GLsync* GLsync;  // as GL declares it

namespace eng {

class GlRenderer;

class SdlWindow {
public:
    // A software renderer on at most this many processors keeps static pieces as pictures
    // (GlRenderer::SetKeepStaticLayers).
    static constexpr int MAX_CPUS_FOR_KEPT_PICTURES = 6;

    // The options are the platform's, read at every Open.
    explicit SdlWindow(const SdlPlatformOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL's video and opens the window; false, with the reason, when there is no display or the
    // renderer cannot start (a window without a GL context still opens, drawing nothing).
    bool Open(std::string& error);
    // Closes the window and stops SDL's video; Open may be called again.
    void Close();

    SDL_Window* Window() const { return _window; }
    bool HasContext() const { return _context != nullptr; }
    GlRenderer* Renderer() const { return _renderer.get(); }
    // The drawable in pixels (larger than the window's points on high-DPI screens); the size asked for
    // while no window is open.
    Vec2 DrawableSize() const;
    // A point in window coordinates (screen points) in drawable pixels.
    Vec2 ToPixels(float x, float y) const;
    const std::string& GlDescription() const { return _glDescription; }
    const std::string& VideoDriver() const { return _videoDriver; }
    // Whether the buffer swap says it waits for the display (a swap interval above zero).
    bool SwapWaits() const { return _swapWaits; }

    // Shows the frame drawn, then waits for the one before it, so at most one frame is queued.
    void SwapAndWait();

private:
    bool CreateWindowAndContext(std::string& error);
    void WaitForPreviousFrame();

    const SdlPlatformOptions& _options;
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
    bool _swapWaits = false;
};

}  // namespace eng
