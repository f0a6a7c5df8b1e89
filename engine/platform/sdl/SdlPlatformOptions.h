#pragma once
// How the desktop platform opens its window and runs its loop, and the command-line flags that set it.

#include <string>
#include <vector>

namespace eng {

struct SdlPlatformOptions {
    static constexpr int AUTO_SAMPLES = -1;  // DEFAULT_SAMPLES on a graphics card, none on a software one
    static constexpr int DEFAULT_SAMPLES = 4;
    int Width = 540;  // window size in screen points (portrait by default)
    int Height = 960;
    bool Fullscreen = false;
    bool Gles = false;  // OpenGL ES 3.0 instead of OpenGL 3.3 core
    bool Vsync = true;
    int Samples = AUTO_SAMPLES;  // multisampling; 0 for none
    bool Hidden = false;         // a window nobody sees (tests, benchmarks)
    // Every frame advances exactly one frame of the target rate and nothing waits: repeatable captures.
    bool FixedStep = false;
    int Frames = 0;                // quit by itself after this many presented frames; 0 runs until asked
    std::string Screenshot;        // PNG of the last presented frame, written when the game quits
    std::string ScreenshotFolder;  // where F12 writes; a "screenshots" folder in the data folder when empty
    std::string DataFolder;  // overrides $SHUNTLING_DATA_DIR and SDL's per-user folder (the app's --data)
    bool OpenUrls = true;    // false only logs the addresses asked for
    bool Editor = false;     // set by the app (its own --editor flag)
    // Who the app is; the engine knows none of its own, so the app gives them. The per-user folder is
    // <prefs>/<Organization>/<Application> (none without an Application: then the working folder),
    // and F12 pictures are named after the Application.
    std::string Title;
    std::string Organization;
    std::string Application;
    std::string PackageName;  // the store's name for the app; its store page is opened by it
};

// Reads one desktop flag at args[i] (with its value, if it takes one) and moves i onto the last word
// it used. False when args[i] is not a desktop flag; error is set when it is one with a bad value.
bool ParseSdlFlag(const std::vector<std::string>& args, size_t& i, SdlPlatformOptions& options,
                  std::string& error);
// Every desktop flag of the command line (argv[0] skipped); returns the other words in their order.
// `given`, when set, lists the desktop flags that were found (so a run without a window can refuse them).
std::vector<std::string> ParseSdlFlags(int argc, const char* const* argv, SdlPlatformOptions& options,
                                       std::string& error, std::vector<std::string>* given = nullptr);
// One line per flag, for --help.
const char* SdlFlagsHelp();

}  // namespace eng
