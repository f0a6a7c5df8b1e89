// The game around its saved data: one copy per data folder, and what the player is told on
// screen when the saved data cannot be read or saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "app/PointerDriver.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/UILabel.h"
#include "scenes/NoticeOverlay.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Every file in a folder with its bytes, to see that nothing was written.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    // The walk is recursive and yields folders too. A subfolder or an empty file gets an entry
    // with an empty string, so a newly created one also makes two maps differ.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // Keys are relative to the folder and the map is sorted, so the order in which the
        // directory is walked cannot affect a comparison.
        contents[fs::relative(entry.path(), folder).string()] = bytes.str();
    }
    return contents;
}

// One run of the app on a headless platform, driven by a pointer. Two of these alive at once stand
// for two copies of the game, and one built after another is destroyed stands for the next launch.
struct Game {
    explicit Game(const std::string& folder) : Platform(folder, false) {
        GameApp::ResetProcessState();
        GameOptions options;
        options.DataFolder = folder;
        // An empty folder name selects the in-memory mode, for tests that need no files.
        options.InMemory = folder.empty();
        options.QuietLog = true;
        App = std::make_unique<GameApp>(Platform, options);
        Pointer = std::make_unique<PointerDriver>(App->World(), Platform);
    }
    // Starts and plays on until the board takes moves.
    void StartAndPlay() {
        App->Start();
        // The wait is capped at 600 frames, so a game that never becomes playable fails the
        // assertion below instead of hanging. That assertion returns only from this helper: the
        // calling test records the failure and carries on.
        for (int i = 0; i < 600 && !App->State()["canPlay"].get<bool>(); ++i) Pointer->Frames(1);
        ASSERT_TRUE(App->State()["canPlay"].get<bool>());
    }
    // Joins the visible banner lines with single spaces, in the order the search returns them, so
    // a wrapped notice compares as one sentence. A word cut in the middle by the wrapping would
    // show a space at the cut. Empty text means that no banner line is showing.
    std::string BannerText() {
        std::string text;
        for (auto* label : App->World().FindObjectsOfType<eng::UILabel>())
            if (label->GetObject().Name.rfind("NoticeLine", 0) == 0 &&
                label->GetObject().ActiveInHierarchy() && !label->Text.empty())
                text += (text.empty() ? "" : " ") + label->Text;
        return text;
    }

    // Declaration order matters: the app and the pointer are built on the platform, and members
    // are destroyed in reverse, so the platform outlives both.
    eng::HeadlessPlatform Platform;
    std::unique_ptr<GameApp> App;
    std::unique_ptr<PointerDriver> Pointer;
};

TEST(SavedDataNoticeTest, SecondCopyOnAFolderSaysSoWritesNothingAndQuits) {
    test_support::TempFolder temp;
    const std::string folder = temp.Path().string();
    // Held by pointer so that the first copy can be ended in the middle of the test, before the
    // third is built.
    auto first = std::make_unique<Game>(folder);
    first->App->Store().SetInt("COIN", 150);
    ASSERT_TRUE(first->App->Store().Flush());
    first->StartAndPlay();
    // Taken once the first copy is in play, so what it wrote while starting does not count against
    // the second.
    const auto before = FolderContents(temp.Path());

    {
        // The inner scope destroys the second copy before the folders are compared, so a write
        // made during its shutdown would be caught as well.
        Game second(folder);
        EXPECT_TRUE(second.App->AlreadyRunning());
        EXPECT_FALSE(first->App->AlreadyRunning());
        second.App->Start();
        second.Pointer->Frames(3);
        nlohmann::json state = second.App->State();
        EXPECT_EQ(state["scene"], NOTICE_SCENE);
        EXPECT_EQ(state["prefs"], nlohmann::json::object()) << "the second copy never read the saved data";
        ASSERT_EQ(state["notices"].size(), 1u);
        EXPECT_NE(state["notices"][0].get<std::string>().find("already running"), std::string::npos);
        EXPECT_NE(state["notice"], nullptr) << "it is on screen";
        EXPECT_NE(state["log"].dump().find("already running on the data folder"), std::string::npos)
            << state["log"].dump();
        // The player's only way on is to close it.
        ASSERT_TRUE(second.Pointer->Click("NoticeCloseButton"));
        second.Pointer->Frames(2);
        EXPECT_TRUE(second.Platform.QuitRequested());
        // The store's flushes write nothing either.
        second.App->Store().SetInt("COIN", 0);
        second.App->Store().Flush();
    }
    EXPECT_EQ(FolderContents(temp.Path()), before) << "the second copy wrote nothing";

    first.reset();
    Game third(folder);
    EXPECT_FALSE(third.App->AlreadyRunning()) << "the folder is free once the first copy has gone";
    // Reading 150 shows that the first copy's save survived. Both the second copy's SetInt and the
    // default here would give 0.
    EXPECT_EQ(third.App->Store().GetInt("COIN", 0), 150);
}

// Two folders whose saves are links to one file are one save: the second copy keeps out.
TEST(SavedDataNoticeTest, TwoFoldersLinkedToOneSaveAreOneCopy) {
    test_support::TempFolder temp;
    const fs::path shared = temp.Path() / "synced";
    fs::create_directories(shared);
    std::ofstream(shared / "prefs.json") << R"({"COIN": 150})";
    for (const char* name : {"one", "two"}) {
        fs::create_directories(temp.Path() / name);
        // The two folders have different paths and only the link target is shared, so comparing
        // folder names would not find the clash.
        fs::create_symlink(shared / "prefs.json", temp.Path() / name / "prefs.json");
    }
    Game first((temp.Path() / "one").string());
    EXPECT_FALSE(first.App->AlreadyRunning());
    EXPECT_EQ(first.App->Store().GetInt("COIN", 0), 150);
    Game second((temp.Path() / "two").string());
    EXPECT_TRUE(second.App->AlreadyRunning());
    EXPECT_EQ(second.App->Store().Snapshot(), nlohmann::json::object()) << "it never read the save";
}

// A damaged save is told once on screen: what the game did and where the damaged file is kept.
TEST(SavedDataNoticeTest, ADamagedSaveIsToldOnceWithWhereItIsKept) {
    test_support::TempFolder temp;
    // The closing brace is missing, so this does not parse. The backup holds a different number:
    // 90 can come only from the backup, 1 would come from the damaged file and 0 from the default.
    std::ofstream(temp.Path() / "prefs.json") << R"({"COIN": 1)";
    std::ofstream(temp.Path() / "prefs.json.bak") << R"({"COIN": 90})";
    {
        Game game(temp.Path().string());
        game.StartAndPlay();
        EXPECT_EQ(game.BannerText(),
                  "Your saved data was damaged and has been restored from its backup, one save behind. The "
                  "damaged file is kept as " +
                      (temp.Path() / "prefs.json.corrupt-1").string() + ".");
        EXPECT_EQ(game.App->Store().GetInt("COIN", 0), 90);
    }
    // The first game has gone by now, otherwise this one would count as a second copy on the
    // folder.
    Game again(temp.Path().string());
    again.StartAndPlay();
    EXPECT_EQ(again.App->State()["notices"].size(), 0u);
}

TEST(SavedDataNoticeTest, BackKeyClosesTheSecondCopysNotice) {
    test_support::TempFolder temp;
    Game first(temp.Path().string());
    Game second(temp.Path().string());
    ASSERT_TRUE(second.App->AlreadyRunning());
    second.App->Start();
    second.Pointer->Frames(3);
    // Checked before the key is pressed, so that the quit below can be put down to Escape.
    EXPECT_FALSE(second.Platform.QuitRequested());
    second.App->World().QueueKeyDown(eng::KeyCode::Escape);
    second.Pointer->Frames(2);
    EXPECT_TRUE(second.Platform.QuitRequested());
}

TEST(SavedDataNoticeTest, FolderThatCannotBeCreatedIsToldOnceOnScreen) {
    test_support::TempFolder temp;
    // A regular file stands where a parent folder is needed, so creating the data folder fails
    // with "Not a directory" whatever permissions the test runs with.
    std::ofstream(temp.Path() / "blocker") << "x";
    Game game((temp.Path() / "blocker" / "data").string());
    game.StartAndPlay();
    EXPECT_EQ(game.BannerText(), "Your progress cannot be saved: the folder " +
                                     (temp.Path() / "blocker" / "data").string() +
                                     " cannot be created (Not a directory).");
    const nlohmann::json log = game.App->State()["log"];
    // Counts the log lines that begin with "[error]": the failure is logged as an error once, not
    // again at later saves.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const nlohmann::json& line) {
                                return line.get<std::string>().rfind("[error]", 0) == 0;
                            }),
              1)
        << log.dump();

    // It goes after a while by itself, and does not come back with the next level's scene.
    game.Pointer->Frames(static_cast<int>(NoticeOverlay::SHOW_SECONDS * 60) + 10);
    EXPECT_EQ(game.BannerText(), "");
    EXPECT_EQ(game.App->State()["notice"], nullptr);
    game.App->World().LoadScene("Game");
    game.Pointer->Frames(5);
    EXPECT_EQ(game.BannerText(), "");
    // The list keeps a notice after its banner has gone, so it still holds one entry, and the
    // scene reload added no second.
    EXPECT_EQ(game.App->State()["notices"].size(), 1u);
}

TEST(SavedDataNoticeTest, UnreadableSavedDataIsToldAndATapClosesTheBanner) {
    test_support::TempFolder temp;
    // Reading the start of /proc/self/mem fails with an I/O error.
    fs::create_symlink("/proc/self/mem", temp.Path() / "prefs.json");
    Game game(temp.Path().string());
    game.StartAndPlay();
    // Only the start of the text is compared; the rest of the notice is left open.
    EXPECT_EQ(game.BannerText().rfind("Your saved data cannot be read (Input/output error).", 0), 0u)
        << game.BannerText();
    ASSERT_TRUE(game.Pointer->Click("NoticeBanner"));
    game.Pointer->Frames(2);
    EXPECT_EQ(game.BannerText(), "");
    // is_symlink looks at the link itself and does not follow it. It would fail if the unreadable
    // save had been renamed aside, as a damaged one is.
    EXPECT_TRUE(fs::is_symlink(temp.Path() / "prefs.json")) << "left where it is";
}

TEST(SavedDataNoticeTest, NoticesAreShownOneAfterTheOtherAndEachOnce) {
    Game game("");
    NoticeBoard& board = NoticeBoard::Of(game.App->World());
    board.Post("First notice.");
    board.Post("Second notice.");
    // A repeat while the first is still waiting to be shown. The repeat further down comes after
    // its notice has been shown and closed, and both are dropped.
    board.Post("First notice.");
    game.StartAndPlay();
    EXPECT_EQ(game.BannerText(), "First notice.");
    ASSERT_TRUE(game.Pointer->Click("NoticeBanner"));
    game.Pointer->Frames(2);
    EXPECT_EQ(game.BannerText(), "Second notice.");
    EXPECT_EQ(game.App->State()["notice"], "Second notice.");
    // The first notice was closed by a tap; this one is left to run out, so both ways of ending a
    // notice are covered.
    game.Pointer->Frames(static_cast<int>(NoticeOverlay::SHOW_SECONDS * 60) + 10);
    EXPECT_EQ(game.BannerText(), "");
    board.Post("Second notice.");
    game.Pointer->Frames(2);
    EXPECT_EQ(game.BannerText(), "") << "a notice is told once a run";
    EXPECT_EQ(game.App->State()["notices"], (nlohmann::json{"First notice.", "Second notice."}));
}

TEST(SavedDataNoticeTest, NoticeTextIsBrokenBetweenWords) {
    // The width is inclusive: "cannot be saved:" is exactly 16 characters and stays whole, while
    // "Your progress cannot" would be 20 and breaks.
    EXPECT_EQ(WrapNotice("Your progress cannot be saved: disk full.", 16),
              (std::vector<std::string>{"Your progress", "cannot be saved:", "disk full."}));
    // The path has 24 characters, more than a whole line, so it starts on a new line and is cut
    // into 10, 10 and 4. The last piece, "name", still has room for "ok".
    EXPECT_EQ(WrapNotice("in /a/very/long/folder/name ok", 10),
              (std::vector<std::string>{"in", "/a/very/lo", "ng/folder/", "name ok"}));
    // Empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(WrapNotice("", 10).empty());
}

}  // namespace
}  // namespace game
