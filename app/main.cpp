// Shuntling: the desktop game, or the real game run headless from a script or by the autoplay.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "game/services/GameSettings.h"

#ifdef SHUNTLING_HAS_DESKTOP
#include "app/DesktopAutoplay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/platform/sdl/RunDesktop.h"
#include "engine/platform/sdl/SdlPlatform.h"
#endif

namespace {

const char* USAGE =
    "Usage: shuntling [options]\n"
    "  (no options)           play in a window\n"
    "  --headless --script F  run the game without a window from a script (F or - for standard input)\n"
    "  --headless --autoplay N  play levels 1..N with the solver's moves and print one line per level\n"
    "  --autoplay N           the window plays N levels by itself (your progress is left alone)\n"
    "  --first-level L        with --autoplay: start at level L\n"
    "  --data DIR             folder of the saved data\n"
    "  --editor               completed videos are simulated at once, as in the editor\n"
    "  --privacy-url URL      privacy page address (https only)\n"
    "  --share-url URL        share link (https only)\n"
    "  --settings FILE        JSON file with privacyUrl and/or shareUrl\n"
    "  --safe-area T,R,B,L    pixels along each edge kept clear of controls (a notch, a home bar)\n";

bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value) {
    if (i + 1 >= args.size()) {
        std::cerr << "shuntling: " << args[i] << " needs a value\n";
        return false;
    }
    value = args[++i];
    return true;
}

bool ToInt(const std::string& text, int& value) {
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// "120,0,60,0" -> top, right, bottom, left in pixels.
bool ParseInsets(const std::string& text, eng::EdgeInsets& insets) {
    float v[4];
    size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        size_t comma = text.find(',', at);
        if ((k < 3) == (comma == std::string::npos)) return false;
        std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int value = 0;
        if (!ToInt(part, value) || value < 0 || value > 16384) return false;
        v[k] = static_cast<float>(value);
        at = comma + 1;
    }
    insets = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> rest;
#ifdef SHUNTLING_HAS_DESKTOP
    eng::SdlPlatformOptions desktop;
    std::string flagError;
    rest = eng::ParseSdlFlags(argc, argv, desktop, flagError);
    if (!flagError.empty()) {
        std::cerr << "shuntling: " << flagError << "\n" << USAGE;
        return 2;
    }
#else
    for (int i = 1; i < argc; ++i) rest.emplace_back(argv[i]);
#endif

    bool headless = false;
    std::string script, data;
    int autoplay = -1, firstLevel = 1;
    game::DriverOptions driver;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        std::string value;
        if (a == "--help" || a == "-h") {
            std::cout << USAGE;
#ifdef SHUNTLING_HAS_DESKTOP
            std::cout << eng::SdlFlagsHelp();
#endif
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--script") {
            if (!TakeValue(rest, i, script)) return 2;
        } else if (a == "--autoplay") {
            if (!TakeValue(rest, i, value) || !ToInt(value, autoplay) || autoplay < 1 || autoplay > 100000) {
                std::cerr << "shuntling: --autoplay needs a number of levels\n";
                return 2;
            }
        } else if (a == "--first-level") {
            if (!TakeValue(rest, i, value) || !ToInt(value, firstLevel) || firstLevel < 1) {
                std::cerr << "shuntling: --first-level needs a level number\n";
                return 2;
            }
        } else if (a == "--data") {
            if (!TakeValue(rest, i, data)) return 2;
        } else if (a == "--editor") {
            driver.Editor = true;
        } else if (a == "--safe-area") {
            if (!TakeValue(rest, i, value) || !ParseInsets(value, driver.SafeArea)) {
                std::cerr << "shuntling: --safe-area wants TOP,RIGHT,BOTTOM,LEFT in pixels\n";
                return 2;
            }
        } else if (a == "--privacy-url") {
            if (!TakeValue(rest, i, value) || !game::GameSettings::SetPrivacyUrl(value)) return 2;
        } else if (a == "--share-url") {
            if (!TakeValue(rest, i, value) || !game::GameSettings::SetShareUrl(value)) return 2;
        } else if (a == "--settings") {
            if (!TakeValue(rest, i, value) || !game::GameSettings::LoadFile(value)) return 2;
        } else {
            std::cerr << "shuntling: unknown option '" << a << "'\n" << USAGE;
            return 2;
        }
    }
    driver.DataFolder = data;
#ifdef SHUNTLING_HAS_DESKTOP
    // The headless game is laid out for the window it would have had.
    driver.Window = {static_cast<float>(desktop.Width), static_cast<float>(desktop.Height)};
#endif

#ifdef SHUNTLING_HAS_DESKTOP
    bool windowedAutoplay = autoplay > 0 && !headless && script.empty();
#else
    bool windowedAutoplay = false;
#endif
    if (headless || !script.empty() || (autoplay > 0 && !windowedAutoplay)) {
        if (!script.empty()) {
            if (script == "-") return game::RunDriver(std::cin, std::cout, std::cerr, driver);
            std::ifstream in(script);
            if (!in) {
                std::cerr << "shuntling: cannot open script " << script << "\n";
                return 2;
            }
            return game::RunDriver(in, std::cout, std::cerr, driver);
        }
        if (autoplay > 0) return game::RunAutoplay(autoplay, std::cout, driver, firstLevel);
        std::cerr << "shuntling: --headless needs --script FILE or --autoplay N\n";
        return 2;
    }

#ifdef SHUNTLING_HAS_DESKTOP
    if (!data.empty()) desktop.DataFolder = data;
    desktop.Editor = driver.Editor;
    eng::SdlPlatform platform(desktop);
    std::string why;
    if (!platform.Init(why)) {
        std::cerr << "shuntling: cannot open a window: " << why << "\n"
                  << "Without a display the game still runs headless, for example:\n"
                  << "  shuntling --headless --autoplay 5\n";
        return eng::DESKTOP_EXIT_NO_DISPLAY;
    }
    if (windowedAutoplay) return game::RunDesktopAutoplay(platform, autoplay, firstLevel, std::cout);
    game::GameOptions options;
    options.DataFolder = platform.PersistentDataPath();
    options.RecordingPlugin = false;
    game::GameApp app(platform, options);
    app.World().SetSafeArea(driver.SafeArea);
    // Dialogs are drawn in the game: SDL's message box needs a helper program (zenity) that a
    // desktop may lack, and then it fails or never shows.
    eng::Audio(app.World()).SetBackend(std::make_unique<eng::MixerAudioBackend>());
    return eng::RunDesktopLoop(platform, app.World(), [&](eng::World&) { app.Start(); });
#else
    std::cerr << "shuntling: this build has no window; playing five levels headless instead\n";
    return game::RunAutoplay(5, std::cout, driver, 1);
#endif
}
