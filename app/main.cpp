// Shuntling: the desktop game, or the real game run headless from a script or by the autoplay.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "game/services/GameIdentity.h"
#include "game/services/GameSettings.h"

#ifdef SHUNTLING_HAS_DESKTOP
#include "app/DesktopAutoplay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/bridge/PlatformServices.h"
#include "engine/bridge/sdl/SdlShareService.h"
#include "engine/platform/sdl/RunDesktop.h"
#include "engine/platform/sdl/SdlPlatform.h"
#endif

namespace {

// Turns a command line into one run of the game and an exit status. Where the build has a window,
// the SDL parser first takes out the window flags; the loop in main then reads the other options
// into locals and the driver options, while addresses and settings go straight to GameSettings.
// After that the run splits: a script or an autoplay without a window goes to the headless driver,
// and otherwise a window opens for the autoplay or the player. The helpers return false on bad
// input and main words the complaint, so a wrong command line ends with status 2 before any game
// starts.
const char* USAGE =
    "Usage: shuntling [options]\n"
    "  (no options)           play in a window\n"
    "  --headless --script F  run the game without a window from a script (F or - for standard input)\n"
    "  --headless --autoplay N  play N levels on from level 1 with the solver's moves, one line per level\n"
    "  --autoplay N           the window plays N levels by itself (your progress is left alone)\n"
    "  --first-level L        with --autoplay: start at level L\n"
    "  --data DIR             folder of the saved data, headless or in the window (see below)\n"
    "  --editor               completed videos are simulated at once, as in the editor\n"
    "  --privacy-url URL      privacy page address (https only)\n"
    "  --share-url URL        share link (https only)\n"
    "  --settings FILE        JSON file with any of privacyUrl, shareUrl (https only) and the\n"
    "                         desktop plug-in's restraint figures, each from 0 to 1000000:\n"
    "                         interstitialFirstLevel, rateFirstLevel, ratePromptsPerRun,\n"
    "                         rateLaterClears (whole numbers), interstitialGapSeconds,\n"
    "                         interstitialAfterVideoSeconds (seconds)\n"
    "  --safe-area T,R,B,L    pixels along each edge kept clear of controls (a notch, a home bar)\n"
    "  --version              print the game's version\n";

const char* ENVIRONMENT =
    "Saved data: --data DIR; else, in the window, $SHUNTLING_DATA_DIR when set; else SDL's per-user\n"
    "folder (~/.local/share/Telvor/Shuntling). Without --data a headless script keeps it in memory;\n"
    "the autoplay always plays on data in memory and leaves every folder alone.\n";

void PrintUsage(std::ostream& out) {
    out << USAGE;
#ifdef SHUNTLING_HAS_DESKTOP
    out << "Window options:\n" << eng::SdlFlagsHelp();
#endif
    out << ENVIRONMENT;
}

// A bad command line: says what is wrong and how to call the game, and gives the status for it.
int BadUsage(const std::string& why) {
    std::cerr << "shuntling: " << why << "\n";
    PrintUsage(std::cerr);
    return 2;
}

// Moves i onto the value, so the caller's loop steps past it on its next round. The next argument
// is taken whatever it looks like: "-5" arrives as a value and is left to the caller's range
// check. When nothing follows, i and value keep what they had.
bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value) {
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

// The whole text must be a number: "12x" stops after 2 of 3 characters and is refused, though
// value already holds 12 by then, so callers must not use it after false. Empty text and numbers
// too big for an int make stoi throw, which also ends as false.
bool ToInt(const std::string& text, int& value) {
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

const char* URL_RULE = game::GameSettings::URL_RULE;

// The settings file is checked whole before anything is taken from it, so a bad file changes nothing.
bool LoadSettingsFile(const std::string& path, std::string& why) {
    std::error_code ec;
    // Opening a folder for reading can succeed on Linux, which would end in a misleading complaint
    // about JSON, so folders are caught first. A missing path is no folder and falls through to
    // the open below.
    if (std::filesystem::is_directory(path, ec)) {
        why = "--settings wants a JSON file, and " + path + " is a folder";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        why = "--settings: cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // The last argument turns parse exceptions off; broken JSON comes back as a discarded value,
    // tested below before Apply is called.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    std::string key;
    std::string rule;
    if (json.is_discarded() || !game::GameSettings::Apply(json, key, rule)) {
        // An empty key means that no single setting is to blame, as when parsing failed and Apply
        // never ran; otherwise key and rule name the setting and what it must be.
        why = key.empty() ? "--settings: " + path + " is not a JSON object"
                          : "--settings: " + key + " in " + path + " must be " + rule;
        return false;
    }
    return true;
}

// What to type to run this very binary headless, from wherever the player is.
std::string ThisProgram(const char* argv0) {
    std::error_code ec;
    // This link exists on Linux and gives the full path even when argv[0] is relative or was found
    // through PATH. Elsewhere the read fails through ec without throwing, and argv[0] or the plain
    // name serves instead.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return argv0 && *argv0 ? argv0 : "shuntling";
}

// The saved data cannot be kept when the folder cannot be made: say so plainly, once, and play on.
void CheckDataFolder(const std::string& folder) {
    std::error_code ec;
    // A folder that already exists is not an error here, though the call then returns false; that
    // is why ec is tested and not the result.
    std::filesystem::create_directories(folder, ec);
    if (!ec && std::filesystem::is_directory(folder, ec)) return;
    std::cerr << "shuntling: the data folder " << folder << " cannot be created"
              << (ec ? " (" + ec.message() + ")" : std::string(" (a file is in the way)"))
              << ": the game plays on, but nothing it saves will be kept\n";
}

// "120,0,60,0" -> top, right, bottom, left in pixels.
bool ParseInsets(const std::string& text, eng::EdgeInsets& insets) {
    float v[4];
    size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        size_t comma = text.find(',', at);
        // A comma must follow each of the first three numbers and none may follow the fourth.
        // "1,2,3" fails at k = 2 for want of a comma, and "1,2,3,4,5" fails at k = 3 for having
        // one.
        if ((k < 3) == (comma == std::string::npos)) return false;
        std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int value = 0;
        if (!ToInt(part, value) || value < 0 || value > 16384) return false;
        v[k] = static_cast<float>(value);
        // For "120,0,60,0" the parts start at 0, 4, 6 and 9. After the fourth, comma is npos and
        // the sum wraps to 0, which does no harm because the loop is over.
        at = comma + 1;
    }
    // Written only once all four parts have passed, so a refused text leaves the caller's insets
    // as they were.
    insets = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    game::RegisterGameContent();
    std::vector<std::string> rest;
    // The flags that the SDL parser took for itself, kept so that a headless run can refuse them
    // by name. Without a desktop build it stays empty, and such flags end up as unknown options.
    std::vector<std::string> windowFlags;
#ifdef SHUNTLING_HAS_DESKTOP
    eng::SdlPlatformOptions desktop;
    desktop.Title = game::GameIdentity::TITLE;
    desktop.Organization = game::GameIdentity::ORGANIZATION;
    desktop.Application = game::GameIdentity::APPLICATION;
    desktop.PackageName = game::GameIdentity::PACKAGE_NAME;
    std::string flagError;
    rest = eng::ParseSdlFlags(argc, argv, desktop, flagError, &windowFlags);
    if (!flagError.empty()) return BadUsage(flagError);
#else
    for (int i = 1; i < argc; ++i) rest.emplace_back(argv[i]);
#endif

    bool headless = false;
    std::string script, data;
    // -1 and 0 mean "not given". The range checks below refuse both as typed values, so they
    // cannot be confused with a player's choice.
    int autoplay = -1, firstLevel = 0;
    game::DriverOptions driver;
    for (size_t i = 0; i < rest.size(); ++i) {
        // A reference into rest, which the loop never changes, so it still names the option after
        // TakeValue has moved i on to the value.
        const std::string& a = rest[i];
        std::string value;
        if (a == "--help" || a == "-h") {
            PrintUsage(std::cout);
            return 0;
        } else if (a == "--version") {
            std::cout << "shuntling " << SHUNTLING_VERSION << "\n";
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--script") {
            // An empty name is refused because an empty script means "no script" in the choices
            // after the loop; --data follows the same rule.
            if (!TakeValue(rest, i, script) || script.empty())
                return BadUsage("--script needs a file (or -)");
        } else if (a == "--autoplay") {
            if (!TakeValue(rest, i, value) || !ToInt(value, autoplay) || autoplay < 1 || autoplay > 100000)
                return BadUsage("--autoplay needs a number of levels from 1 to 100000");
        } else if (a == "--first-level") {
            if (!TakeValue(rest, i, value) || !ToInt(value, firstLevel) || firstLevel < 1)
                return BadUsage("--first-level needs a level number from 1 on");
        } else if (a == "--data") {
            if (!TakeValue(rest, i, data) || data.empty()) return BadUsage("--data needs a folder");
        } else if (a == "--editor") {
            driver.Editor = true;
        } else if (a == "--safe-area") {
            if (!TakeValue(rest, i, value) || !ParseInsets(value, driver.SafeArea))
                return BadUsage("--safe-area wants TOP,RIGHT,BOTTOM,LEFT in pixels");
        } else if (a == "--privacy-url" || a == "--share-url") {
            if (!TakeValue(rest, i, value)) return BadUsage(a + " needs an address");
            if (!game::GameSettings::IsSafeUrl(value))
                return BadUsage(a + " must be " + URL_RULE + ", not '" + value + "'");
            // Takes effect as soon as it is read, so of two --share-url options the later one
            // stands.
            if (a == "--privacy-url")
                game::GameSettings::SetPrivacyUrl(value);
            else
                game::GameSettings::SetShareUrl(value);
        } else if (a == "--settings") {
            std::string why;
            if (!TakeValue(rest, i, value)) return BadUsage("--settings needs a file");
            if (!LoadSettingsFile(value, why)) return BadUsage(why);
        } else {
            return BadUsage("unknown option '" + a + "'");
        }
    }
    // Checked after the loop so that the two options may come in either order, and before the
    // default of 1 below hides whether a level was given.
    if (firstLevel > 0 && autoplay < 0)
        return BadUsage("--first-level only says where --autoplay starts; give --autoplay N too");
    if (firstLevel == 0) firstLevel = 1;
    if (!data.empty()) CheckDataFolder(data);
    driver.DataFolder = data;
#ifdef SHUNTLING_HAS_DESKTOP
    // The headless game is laid out for the window it would have had.
    driver.Window = {static_cast<float>(desktop.Width), static_cast<float>(desktop.Height)};
#endif

#ifdef SHUNTLING_HAS_DESKTOP
    // With a script also given this is false, so the pair reaches the headless branch and is
    // refused there instead of opening a window.
    bool windowedAutoplay = autoplay > 0 && !headless && script.empty();
#else
    bool windowedAutoplay = false;
#endif
    // A script is enough to run without a window, even when --headless is left out.
    if (headless || !script.empty() || (autoplay > 0 && !windowedAutoplay)) {
        // --window stays: the headless game is laid out for the window it would have had.
        std::erase(windowFlags, std::string("--window"));
        if (!windowFlags.empty())
            return BadUsage(windowFlags.front() +
                            " is for the window; a run without one (--headless, --script) " +
                            "cannot use it");
        if (!script.empty() && autoplay > 0) return BadUsage("give --script or --autoplay, not both");
        if (!script.empty()) {
            // Handled before the file checks, because "-" stands for standard input and not for a
            // path.
            if (script == "-") return game::RunDriver(std::cin, std::cout, std::cerr, driver);
            std::error_code ec;
            if (std::filesystem::is_directory(script, ec)) {
                std::cerr << "shuntling: --script wants a file of commands, and " << script
                          << " is a folder\n";
                return 2;
            }
            std::ifstream in(script);
            if (!in) {
                std::cerr << "shuntling: cannot open script " << script << ": " << std::strerror(errno)
                          << "\n";
                return 2;
            }
            return game::RunDriver(in, std::cout, std::cerr, driver);
        }
        if (autoplay > 0) return game::RunAutoplay(autoplay, std::cout, driver, firstLevel);
        // Reached only when --headless came with neither a script nor an autoplay, as both of
        // those have returned above.
        return BadUsage("--headless needs --script FILE or --autoplay N");
    }

#ifdef SHUNTLING_HAS_DESKTOP
    // Without --data the field is left alone, so the platform's own choice of folder stands.
    if (!data.empty()) desktop.DataFolder = data;
    desktop.Editor = driver.Editor;
    // Built once the options are complete, and declared before the app so that it is destroyed
    // after it; the app and the share callback hold on to it.
    eng::SdlPlatform platform(desktop);
    std::string why;
    if (!platform.Init(why)) {
        std::cerr << "shuntling: cannot open a window: " << why << "\n"
                  << "Without a display the game still runs headless, for example:\n"
                  << "  " << ThisProgram(argv[0]) << " --headless --autoplay 5\n";
        return eng::DESKTOP_EXIT_NO_DISPLAY;
    }
    // Leaves before a GameApp is made on the player's data folder.
    if (windowedAutoplay) return game::RunDesktopAutoplay(platform, autoplay, firstLevel, std::cout);
    game::GameOptions options;
    // Asked of the platform rather than taken from data, which is empty when the player gave no
    // folder.
    options.DataFolder = platform.PersistentDataPath();
    options.RecordingPlugin = false;
    game::GameApp app(platform, options);
    eng::PlatformServices::Of(app.World())
        .SetShare(eng::MakeSdlShareService(game::GameIdentity::APPLICATION,
                                           [&platform, &app](const std::string& path) {
                                               return platform.SaveScreenshot(app.World(), path);
                                           }));
    app.World().SetSafeArea(driver.SafeArea);
    // Dialogs are drawn in the game: SDL's message box needs a helper program (zenity) that a
    // desktop may lack, and then it fails or never shows.
    eng::Audio(app.World()).SetBackend(std::make_unique<eng::MixerAudioBackend>());
    // The share service, safe area and audio backend are set before the loop is handed the
    // callback that starts the game. AlreadyRunning is read only once the loop has ended.
    int status = eng::RunDesktopLoop(platform, app.World(), [&](eng::World&) { app.Start(); });
    // A second copy showed only its notice, and says so in its status too.
    return app.AlreadyRunning() ? game::EXIT_ALREADY_RUNNING : status;
#else
    std::cerr << "shuntling: this build has no window; playing five levels headless instead\n";
    return game::RunAutoplay(5, std::cout, driver, 1);
#endif
}
