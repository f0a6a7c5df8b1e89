// The desktop share: the pictures folder as the user-dirs file names it, the screenshot saved there
// under a name of its own, the text on the clipboard, and the notice that says so.

#include "engine/bridge/ShareService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/bridge/PicturesFolder.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {

using test_support::TempFolder;

TEST(PicturesFolder, AsTheUserDirsFileNamesItElsePicturesInHome) {
    struct Case {
        const char* Name;
        const char* File;  // user-dirs.dirs, or null for none
        std::string Expected;
    };
    TempFolder home;
    std::string h = home.Path().string();
    // Whatever gives no usable absolute path falls back to Pictures in home, as if there were no
    // file. A trailing slash is dropped, and an escaped quote in the file becomes a plain one in
    // the path.
    const Case cases[] = {
        {"no file", nullptr, h + "/Pictures"},
        {"under home", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", h + "/Bilder"},
        {"absolute", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"/data/pics/\"\n", "/data/pics"},
        {"escaped quote", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", h + "/My \"Pics\""},
        {"the last line counts", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", h + "/B"},
        {"other folders only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", h + "/Pictures"},
        {"relative is not valid", "XDG_PICTURES_DIR=\"Pictures2\"\n", h + "/Pictures"},
        {"a command is never run", "XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", h + "/Pictures"},
        {"unclosed quote", "XDG_PICTURES_DIR=\"$HOME/Half\n", h + "/Pictures"},
        {"$HOMEX is not $HOME", "XDG_PICTURES_DIR=\"$HOMEX/p\"\n", h + "/Pictures"},
    };
    for (const Case& c : cases) {
        // A config folder for each case, so no file is left over from the one before; a null File
        // leaves it empty.
        TempFolder config;
        if (c.File) std::ofstream(config.Path() / "user-dirs.dirs") << c.File;
        EXPECT_EQ(eng::PicturesFolder(h.c_str(), config.Path().c_str()), c.Expected) << c.Name;
    }
    // Without XDG_CONFIG_HOME the file is looked for in ~/.config.
    std::filesystem::create_directories(home.Path() / ".config");
    std::ofstream(home.Path() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(eng::PicturesFolder(h.c_str(), nullptr), h + "/Fotos");
    // An empty XDG_CONFIG_HOME counts as unset.
    EXPECT_EQ(eng::PicturesFolder(h.c_str(), ""), h + "/Fotos");
    // Without a home there is nothing to build a path on, and the answer is an empty string. The
    // share service takes an empty folder to mean that pictures cannot be saved.
    EXPECT_EQ(eng::PicturesFolder(nullptr, nullptr), "");
}

class DesktopShareTest : public ::testing::Test {
protected:
    // The clipboard callback records the text even when it reports failure, so a test can see what
    // was offered as well as how the refusal is told. The null at the end means there is no way to
    // capture the screen.
    DesktopShareTest()
        : pictures((folder.Path() / "Pictures").string()),
          share(
              pictures, "Shuntling",
              [this](const std::string& text) {
                  clipboard.push_back(text);
                  return clipboardWorks;
              },
              nullptr) {}

    // The eight signature bytes of a PNG and then plain text: enough to be accepted as a picture,
    // though no viewer could show it. The tests that need a refusal pass other bytes.
    std::string Screenshot(const std::string& bytes = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels") {
        std::string path = (folder.Path() / "kivo_screenshot.png").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception. The order of the names is not defined, so tests with several pictures count them.
    std::vector<std::string> Pictures() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(pictures, ec))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Members are built in the order they are declared: the folder has to come before the pictures
    // path made from it.
    TempFolder folder;
    std::string pictures;
    std::vector<std::string> clipboard;
    bool clipboardWorks = true;
    // Declared last, so it is built after the path and the clipboard members its callback uses,
    // and destroyed before them.
    eng::DesktopShareService share;
};

TEST_F(DesktopShareTest, AScreenshotShareSavesThePictureAndCopiesTheText) {
    std::string shot = Screenshot();
    share.ShareScreenshot("I just solved stage 3\nhttps://shuntling.test", shot);
    ASSERT_EQ(Pictures().size(), 1u) << "the folder is made when missing";
    // rfind from position 0 can match only at the start, so this asks whether the name begins with
    // the app's name.
    EXPECT_EQ(Pictures()[0].rfind("Shuntling ", 0), 0u);
    EXPECT_EQ(share.LastPicture(), pictures + "/" + Pictures()[0]);
    std::ifstream saved(share.LastPicture(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // The picture is copied byte for byte.
    EXPECT_EQ(bytes, std::string("\x89PNG\r\n\x1a\n", 8) + "pixels");
    EXPECT_EQ(clipboard, std::vector<std::string>{"I just solved stage 3\nhttps://shuntling.test"});
    EXPECT_EQ(share.NoticeSerial(), 1u);
    EXPECT_NE(share.Notice().find("Screenshot saved in " + pictures), std::string::npos) << share.Notice();
    EXPECT_NE(share.Notice().find("clipboard"), std::string::npos);

    // A second share in the same second keeps the first picture.
    share.ShareScreenshot("again", shot);
    // These shares normally fall within the same second, so a name made from the time alone would
    // clash; three files must remain.
    share.ShareScreenshot("and again", shot);
    EXPECT_EQ(Pictures().size(), 3u);
    // The serial goes up by one with each share, so a notice can be told from the one before even
    // when the words are the same.
    EXPECT_EQ(share.NoticeSerial(), 3u);
}

// The screenshot lives in the data folder: a pipe under its name is neither waited on nor copied,
// and a link there is not followed.
TEST_F(DesktopShareTest, APipeOrALinkUnderTheScreenshotsNameIsNoPicture) {
    const std::string shot = (folder.Path() / "kivo_screenshot.png").string();
    // Opening a pipe for reading waits for a writer, so a share that simply opened the name would
    // hang the test.
    ASSERT_EQ(::mkfifo(shot.c_str(), 0644), 0);
    eng::LogCapture log;
    share.ShareScreenshot("text", shot);
    EXPECT_TRUE(Pictures().empty());
    EXPECT_TRUE(log.Contains("not a PNG"));
    // The pipe has to go first, as a link cannot be made under a name in use.
    std::filesystem::remove(shot);
    const std::string elsewhere = (folder.Path() / "elsewhere.png").string();
    // The target begins with a real PNG signature, so checking the bytes alone would let it
    // through; only refusing the link keeps the folder empty.
    std::ofstream(elsewhere, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) + "secret";
    std::filesystem::create_symlink(elsewhere, shot);
    share.ShareScreenshot("text", shot);
    EXPECT_TRUE(Pictures().empty()) << "a picture somewhere else is not copied through the link";
}

TEST_F(DesktopShareTest, PicturesAreNamedAfterTheApp) {
    // No clipboard function is given either, and the picture is saved all the same.
    eng::DesktopShareService nameless(pictures, "", nullptr, nullptr);
    nameless.ShareScreenshot("text", Screenshot());
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(Pictures()[0].rfind("Screenshot ", 0), 0u) << "an app without a name still gets pictures";
    share.ShareScreenshot("text", Screenshot());
    // Both services save into one folder, so the two names are listed together and only the one
    // with the app's prefix is counted.
    std::vector<std::string> both = Pictures();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(std::count_if(both.begin(), both.end(),
                            [](const std::string& name) { return name.rfind("Shuntling ", 0) == 0; }),
              1);
}

TEST_F(DesktopShareTest, ATextShareGoesToTheClipboard) {
    share.ShareMessage("Play Now");
    EXPECT_EQ(clipboard, std::vector<std::string>{"Play Now"});
    EXPECT_EQ(share.Notice(), "Share text copied to the clipboard");
    EXPECT_TRUE(Pictures().empty());
}

TEST_F(DesktopShareTest, WhatFailsIsLoggedAndTold) {
    eng::LogCapture log;
    // The picture and the text are handled apart: bytes without the signature stop the saving, but
    // not the copy to the clipboard.
    share.ShareScreenshot("text", Screenshot("not a picture"));
    EXPECT_TRUE(Pictures().empty());
    EXPECT_TRUE(log.Contains("not a PNG"));
    EXPECT_NE(share.Notice().find("not saved"), std::string::npos);
    EXPECT_EQ(clipboard.size(), 1u) << "the text still goes";

    // From here the callback returns false, which changes the notice from copied to could not be
    // copied.
    clipboardWorks = false;
    share.ShareMessage("text");
    EXPECT_EQ(share.Notice(), "The share text could not be copied");
    EXPECT_TRUE(log.Contains("clipboard"));

    // An empty pictures folder, the answer PicturesFolder gives without a home: the share still
    // runs, but no picture is recorded.
    eng::DesktopShareService homeless(
        "", "Shuntling", [](const std::string&) { return true; }, nullptr);
    homeless.ShareScreenshot("text", Screenshot());
    EXPECT_TRUE(homeless.LastPicture().empty());
    EXPECT_FALSE(homeless.CaptureScreen((folder.Path() / "x.png").string())) << "no way to take a picture";
}

}  // namespace
