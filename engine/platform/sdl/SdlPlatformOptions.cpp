/*
 * Turns command-line words into SdlPlatformOptions. ParseSdlFlags walks the words and hands each
 * position to ParseSdlFlag, which writes the matching option and moves the index onto a value it
 * consumed; words it does not know go back to the caller. A bad value is reported through the
 * error string, not the return value, so callers have to check that string, and the walk ends at
 * the first one.
 */
#include "engine/platform/sdl/SdlPlatformOptions.h"

#include <charconv>

namespace eng {
namespace {

constexpr int MAX_WINDOW_SIDE = 16384;
constexpr int MAX_SAMPLES = 16;

// The whole text must be one decimal number: "12a" stops before the end, an empty string has no
// digits and a number beyond int is out of range, so all three give false. With "12a", value has
// already become 12 by then.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// "540x960" -> 540, 960.
bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x, so "540x960x2" leaves "960x2" as the height, which ParseInt refuses.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= MAX_WINDOW_SIDE && h <= MAX_WINDOW_SIDE;
}

}  // namespace

bool ParseSdlFlag(const std::vector<std::string>& args, size_t& i, SdlPlatformOptions& options,
                  std::string& error) {
    // The reference stays on the flag's own word when value() moves i, so the messages still name
    // the flag.
    const std::string& flag = args[i];
    auto value = [&](std::string& out) {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    std::string text;
    if (flag == "--window") {
        // True with error set: the word was a desktop flag, but its value is missing.
        if (!value(text)) return true;
        if (!ParseSize(text, options.Width, options.Height))
            error = "--window wants WIDTHxHEIGHT, not '" + text + "'";
    } else if (flag == "--fullscreen") {
        options.Fullscreen = true;
    } else if (flag == "--gles") {
        options.Gles = true;
    } else if (flag == "--no-vsync") {
        options.Vsync = false;
    } else if (flag == "--msaa") {
        if (!value(text)) return true;
        // AUTO_SAMPLES is -1, which this range refuses, so the automatic choice is had by leaving
        // the flag out.
        if (!ParseInt(text, options.Samples) || options.Samples < 0 || options.Samples > MAX_SAMPLES)
            error = "--msaa wants 0.." + std::to_string(MAX_SAMPLES) + ", not '" + text + "'";
    } else if (flag == "--hidden") {
        options.Hidden = true;
    } else if (flag == "--fixed-step") {
        options.FixedStep = true;
    } else if (flag == "--frames") {
        if (!value(text)) return true;
        if (!ParseInt(text, options.Frames) || options.Frames <= 0)
            error = "--frames wants a positive count, not '" + text + "'";
    } else if (flag == "--screenshot") {
        if (value(options.Screenshot) && options.Screenshot.empty()) error = "--screenshot wants a file name";
    } else if (flag == "--screenshot-dir") {
        value(options.ScreenshotFolder);
    } else if (flag == "--no-open-urls") {
        options.OpenUrls = false;
    } else {
        return false;
    }
    return true;
}

std::vector<std::string> ParseSdlFlags(int argc, const char* const* argv, SdlPlatformOptions& options,
                                       std::string& error, std::vector<std::string>* given) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size() && error.empty(); ++i) {
        // Copied before the call moves i: for "--frames 10" the index ends on "10", while given
        // must receive "--frames".
        const std::string flag = args[i];
        if (!ParseSdlFlag(args, i, options, error))
            rest.push_back(flag);
        else if (given)
            given->push_back(flag);
    }
    return rest;
}

const char* SdlFlagsHelp() {
    return "  --window WxH         window size in points (default 540x960)\n"
           "  --fullscreen         fill the screen\n"
           "  --gles               OpenGL ES 3.0 instead of OpenGL 3.3 core\n"
           "  --no-vsync           do not wait for the display; frames are paced to the target rate\n"
           "  --msaa N             multisampling samples, 0 for none (default 4, none on a software "
           "renderer)\n"
           "  --hidden             do not show the window\n"
           "  --fixed-step         advance exactly 1/60 s per frame and never wait\n"
           "  --frames N           quit after N presented frames\n"
           "  --screenshot FILE    save the last presented frame as PNG when the game quits\n"
           "  --screenshot-dir DIR where F12 saves screenshots\n"
           "  --no-open-urls       log addresses instead of opening them\n";
}

}  // namespace eng
