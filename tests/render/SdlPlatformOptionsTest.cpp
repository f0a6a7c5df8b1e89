// The desktop command-line flags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/SdlPlatformOptions.h"

namespace {

using eng::SdlPlatformOptions;

// Feeds word lists to eng::ParseSdlFlags as a command line would and checks what comes back: the
// filled options, the error text, and the words the parser leaves for others. The Parse helper
// puts a program name in front and passes the rest through unchanged. The parsing tests start from
// fresh options and an empty error, so no setting leaks from one case to the next.
std::vector<std::string> Parse(std::vector<const char*> words, SdlPlatformOptions& options,
                               std::string& error, std::vector<std::string>* given = nullptr) {
    // Index 0 holds the program name, as in argv. The tests expect it to be skipped and not handed
    // back among the remaining words.
    words.insert(words.begin(), "game");
    return eng::ParseSdlFlags(int(words.size()), words.data(), options, error, given);
}

TEST(SdlPlatformOptions, DefaultsArePortraitWindowedWithVsync) {
    SdlPlatformOptions options;
    EXPECT_EQ(options.Width, 540);
    EXPECT_EQ(options.Height, 960);
    EXPECT_FALSE(options.Fullscreen);
    EXPECT_TRUE(options.Vsync);
    EXPECT_EQ(options.Frames, 0);
}

TEST(SdlPlatformOptions, ReadsEveryFlag) {
    SdlPlatformOptions o;
    std::string error;
    // The size, fullscreen, vsync and frame values differ from the defaults checked above, so a
    // flag that is accepted but not stored shows up.
    auto rest = Parse({"--window", "720x1280", "--fullscreen", "--gles", "--no-vsync", "--msaa", "0",
                       "--hidden", "--fixed-step", "--frames", "30", "--screenshot", "out.png",
                       "--screenshot-dir", "shots", "--no-open-urls"},
                      o, error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(o.Width, 720);
    EXPECT_EQ(o.Height, 1280);
    EXPECT_TRUE(o.Fullscreen);
    EXPECT_TRUE(o.Gles);
    EXPECT_FALSE(o.Vsync);
    EXPECT_EQ(o.Samples, 0);
    EXPECT_TRUE(o.Hidden);
    EXPECT_TRUE(o.FixedStep);
    EXPECT_EQ(o.Frames, 30);
    EXPECT_EQ(o.Screenshot, "out.png");
    EXPECT_EQ(o.ScreenshotFolder, "shots");
    EXPECT_FALSE(o.OpenUrls);
}

TEST(SdlPlatformOptions, LeavesOtherWordsInOrder) {
    SdlPlatformOptions o;
    std::string error;
    // The app's own flags (--editor, --data) are left for it.
    auto rest = Parse({"--headless", "--frames", "5", "--script", "-", "--editor", "--data", "d"}, o, error);
    EXPECT_EQ(error, "");
    // --frames goes together with its value 5, while the lone "-" after --script stays as an
    // ordinary word.
    EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--script", "-", "--editor", "--data", "d"}));
    EXPECT_EQ(o.Frames, 5);
}

TEST(SdlPlatformOptions, ListsTheWindowFlagsGivenSoAHeadlessRunCanRefuseThem) {
    SdlPlatformOptions o;
    std::string error;
    std::vector<std::string> given;
    // The saved-data folder is the app's own flag, for headless runs as much as for the window.
    auto rest = Parse({"--headless", "--window", "100x200", "--data", "d", "--hidden", "--autoplay", "2"}, o,
                      error, &given);
    EXPECT_EQ(error, "");
    // Just the flag names are listed: the value 100x200 appears neither here nor among the
    // remaining words.
    EXPECT_EQ(given, (std::vector<std::string>{"--window", "--hidden"}));
    EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--data", "d", "--autoplay", "2"}));
}

TEST(SdlPlatformOptions, RejectsBadValues) {
    struct Case {
        std::vector<const char*> Words;
        const char* ErrorPart;
    };
    // "0x960" has the right shape but no width. A missing --screenshot value and an empty one are
    // separate cases with separate messages.
    const Case cases[] = {
        {{"--window", "540"}, "WIDTHxHEIGHT"}, {{"--window", "0x960"}, "WIDTHxHEIGHT"},
        {{"--window", "axb"}, "WIDTHxHEIGHT"}, {{"--window"}, "needs a value"},
        {{"--frames", "0"}, "positive"},       {{"--frames", "-3"}, "positive"},
        {{"--frames", "ten"}, "positive"},     {{"--msaa", "99"}, "--msaa"},
        {{"--screenshot"}, "needs a value"},   {{"--screenshot", ""}, "file name"},
    };
    for (const Case& c : cases) {
        SdlPlatformOptions o;
        std::string error;
        Parse(c.Words, o, error);
        // An accepted bad value leaves the error empty, so the search finds nothing and the case
        // fails.
        EXPECT_NE(error.find(c.ErrorPart), std::string::npos) << c.Words[0] << " gave '" << error << "'";
    }
}

TEST(SdlPlatformOptions, HelpNamesEveryFlag) {
    std::string help = eng::SdlFlagsHelp();
    for (const char* flag :
         {"--window", "--fullscreen", "--gles", "--no-vsync", "--msaa", "--hidden", "--fixed-step",
          "--frames", "--screenshot", "--screenshot-dir", "--no-open-urls"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
