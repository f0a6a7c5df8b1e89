#pragma once
// The desktop frame loop in one call: open the window, boot the game, then pump events, tick the
// world and present frames until the game or the window asks to quit.

#include <functional>
#include <string>

#include "engine/platform/sdl/SdlPlatformOptions.h"

namespace eng {

class World;
class SdlPlatform;
class Application;

constexpr int DESKTOP_EXIT_OK = 0;
// The window could not be opened (no display); the message says why.
constexpr int DESKTOP_EXIT_NO_DISPLAY = 3;

// Opens an SdlPlatform with the options and runs RunDesktopLoop. On DESKTOP_EXIT_NO_DISPLAY the reason
// is logged and, when failure is given, stored there (so the caller can offer the headless mode).
int RunDesktop(World& world, const SdlPlatformOptions& options, const std::function<void(World&)>& boot,
               std::string* failure = nullptr);

// For a caller that opened the platform itself (to reach the window or the renderer from boot). Makes the
// platform the world's application and sets the screen size, calls boot (register scenes, load the
// first one), loops with frame times clamped to 0.1 s, writes the --screenshot file, and at the end
// destroys the world's objects while the platform is still there.
int RunDesktopLoop(SdlPlatform& platform, World& world, const std::function<void(World&)>& boot);

// The loop's parts, for a caller that drives the frames itself (the windowed autoplay).
class DesktopRun {
public:
    // Makes the platform the world's application and sets the screen size.
    DesktopRun(SdlPlatform& platform, World& world);
    // Writes the --screenshot file, destroys the world's objects and gives the world back.
    ~DesktopRun();
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;

    // Events, one tick, one presented frame; false (and no more frames) once quitting.
    bool Frame();
    bool Running() const { return _running; }
    // Ends the run: no more frames, and the world gets one last pause unless it is in the background
    // already. Frame calls it when quitting, the destructor in any case; it acts once.
    void Close();

private:
    SdlPlatform& _platform;
    World& _world;
    Application* _previous;
    bool _running = true;
    bool _closed = false;
};

}  // namespace eng
