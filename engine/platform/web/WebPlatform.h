#pragma once
// The browser platform over emscripten's html5 API: a WebGL 2 canvas sized to the page at the
// device's pixel ratio and filling the page, the screen's safe-area insets (CSS env(safe-area-inset-*))
// given to the layout, mouse and first touch as the one pointer, Escape and the browser's back
// gesture as the back key, a hidden or left page as application pause, and saved data in the
// page's IndexedDB (mirrored from the data folder after the frame that changed it).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"

namespace eng {

class GlRenderer;

struct WebPlatformOptions {
    std::string Canvas = "#canvas";
    // An element whose padding is env(safe-area-inset-*); made by the platform when the page has none.
    std::string SafeAreaProbe = "#safe-area";
    // Where the page mounted its IndexedDB-backed folder; empty keeps no saved data.
    std::string DataFolder = "/save";
    std::string PackageName;  // the store's name for the app, given by the app
    // Steps of exactly 1/60 s whatever the wall clock says (the scripted driver's pages).
    bool FixedStep = false;
    // A file of JSON lines in the data folder whose new lines also go to the console (analytics).
    std::string ConsoleFile;
};

class WebPlatform : public Platform {
public:
    explicit WebPlatform(WebPlatformOptions options = {});
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Creates the WebGL 2 context and listens to the page. False with the reason when there is no
    // WebGL 2; the game then runs without drawing.
    bool Init(std::string& error);
    bool HasGl() const { return _renderer != nullptr; }
    GlRenderer* Renderer() const { return _renderer.get(); }
    Vec2 DrawableSize() const { return _drawable; }

    // Application.
    void OpenURL(const std::string& url) override;
    void Quit() override { _quit = true; }
    std::string PersistentDataPath() const override { return _options.DataFolder; }
    bool IsEditor() const override { return false; }
    WallClock Now() const override;
    int32_t UtcOffsetAt(int64_t unixSeconds) const override;
    std::string PackageName() const override { return _options.PackageName; }

    // Platform.
    bool PumpEvents(World& world) override;
    double FrameDelta() override;
    void Present(World& world) override;
    bool QuitRequested() const override { return _quit; }
    const char* Name() const override { return "web"; }

    // Event entry points (the html5 callbacks and the page's listeners land here).
    void PointerEvent(int kind, Vec2 cssPoint);
    void BackKey() { _backPending = true; }
    void SetHidden(bool hidden);
    // Runs one frame at once; called when the page is hidden, since a hidden page gets no frames
    // and the game must learn of the pause while it happens (its clocks measure time away from it).
    void SetFrameRunner(std::function<void()> runFrame) { _runFrame = std::move(runFrame); }
    void SetContextLost(bool lost);
    bool ContextLost() const { return _contextLost; }
    void ReleasePointer();
    bool PointerDown() const { return _pointerSource != 0; }
    int PointerSource() const { return _pointerSource; }
    int TouchId() const { return _touchId; }
    void SetPointerSource(int source, int touchId) {
        _pointerSource = source;
        _touchId = touchId;
    }

private:
    void UpdateCanvasSize(World& world);
    void UpdateSafeArea(World& world);
    bool StartRenderer(std::string& error);
    void PersistChangedFiles();
    void EchoConsoleFile();

    WebPlatformOptions _options;
    void* _contextHandle = nullptr;
    std::unique_ptr<GlRenderer> _renderer;
    Vec2 _drawable{1.0f};
    double _pixelRatio = 1.0;
    EdgeInsets _safeArea;
    double _lastNow = 0.0;
    bool _quit = false;
    bool _hidden = false, _backPending = false;
    bool _contextLost = false, _restorePending = false;
    std::vector<bool> _pauseChanges;
    std::function<void()> _runFrame;

    // 0 none, 1 the mouse, 2 a finger (the first one down, until it comes up).
    int _pointerSource = 0;
    int _touchId = 0;
    Vec2 _lastPointer{0.0f};
    struct PendingPointer {
        int Kind;  // 0 down, 1 move, 2 up
        Vec2 At;
    };
    std::vector<PendingPointer> _pendingPointer;

    // The data folder's files as last mirrored.
    struct FileMark {
        int64_t Inode = 0, Time = 0, Size = 0;
        bool operator==(const FileMark& o) const {
            return Inode == o.Inode && Time == o.Time && Size == o.Size;
        }
    };
    std::map<std::string, FileMark> _mirrored;
    int64_t _consoleOffset = 0;  // how much of the console file has been shown
};

}  // namespace eng
