// The local leaderboard: scores kept in the data folder, the callback's success flag, failed writes.

#include "engine/bridge/LocalLeaderboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/PlatformServices.h"
#include "engine/core/Log.h"
#include "tests/bridge/BridgeFixture.h"

namespace {

namespace fs = std::filesystem;
using eng::LocalLeaderboard;

const std::string BOARD = "mirabont_leaderboard_1";

class LocalLeaderboardTest : public bridge_support::BridgeTest {
protected:
    // The base class is built first, so the world and the data folder exist by the time the board
    // takes them.
    LocalLeaderboardTest() : board(GetWorld(), DataFolder()) {}

    // Reports and runs the frame that delivers the result.
    std::optional<bool> Report(LocalLeaderboard& target, int64_t score, const std::string& id = BOARD) {
        // Stays empty if done has not run by the end of the frame, and an empty optional equals
        // neither true nor false. The callback writes to this local by reference, so the result
        // has to come within that one frame.
        std::optional<bool> result;
        target.ReportScore(score, id, [&](bool ok) {
            result = ok;
            doneThread = std::this_thread::get_id();
        });
        Frame();
        return result;
    }

    LocalLeaderboard board;
    std::thread::id doneThread;
};

TEST_F(LocalLeaderboardTest, ReportedScoreIsStoredAndDoneRunsWithSuccessAtTheNextFrame) {
    bool called = false;
    board.ReportScore(1200, BOARD, [&](bool ok) { called = ok; });
    EXPECT_FALSE(called) << "done never runs inside the call";
    Frame();
    EXPECT_TRUE(called);

    EXPECT_EQ(board.Scores(BOARD), std::vector<int64_t>{1200});
    // A second board built on the same folder has to get the score from the file, not from the
    // first one's memory.
    EXPECT_EQ(LocalLeaderboard(GetWorld(), DataFolder()).Scores(BOARD), std::vector<int64_t>{1200})
        << "kept on disk";
    EXPECT_FALSE(fs::exists(board.TablePath().string() + ".tmp"));
}

TEST_F(LocalLeaderboardTest, KeepsTheBestScoresOfEachBoardHighestFirst) {
    // Twelve reports for one board, of which ten are kept: -3 and 0 drop out, while both sevens
    // stay. INT64_MAX also shows that scores keep all their digits, as a double could not hold it
    // exactly. A score too low to stay is still reported as a success.
    const int64_t scores[] = {5, INT64_MAX, -3, 1LL << 40, 0, 7, 7, 9, 11, 2, 13, 1};
    for (int64_t score : scores) EXPECT_EQ(Report(board, score), true);
    EXPECT_EQ(Report(board, 42, "other_board"), true);
    // Holds the thread of the latest report: done ran on the thread that steps the frames.
    EXPECT_EQ(doneThread, std::this_thread::get_id());

    std::vector<int64_t> expected = {INT64_MAX, 1LL << 40, 13, 11, 9, 7, 7, 5, 2, 1};
    EXPECT_EQ(board.Scores(BOARD), expected);
    EXPECT_EQ(board.Scores("other_board"), std::vector<int64_t>{42});
    EXPECT_TRUE(board.Scores("never_reported").empty());
}

TEST_F(LocalLeaderboardTest, FailedReportsCallDoneWithFalseAndAreLogged) {
    struct Case {
        const char* Name;
        // A function, so each folder is prepared only when its case comes up.
        std::function<fs::path()> Folder;  // prepares the folder the board writes to
        std::string Id;
    };
    const Case cases[] = {
        {"data folder is a file",
         [&] {
             std::ofstream(DataFolder() / "plain_file") << "x";
             return DataFolder() / "plain_file";
         },
         BOARD},
        {"table's place is a folder",
         [&] {
             // The folder in the table's place is not empty, so neither a rename over it nor a
             // plain remove can clear it away.
             fs::create_directories(DataFolder() / "taken" / LocalLeaderboard::FILE_NAME / "inside");
             return DataFolder() / "taken";
         },
         BOARD},
        {"no data folder", [] { return fs::path(); }, BOARD},
        {"empty id", [&] { return DataFolder(); }, ""},
    };
    for (const Case& c : cases) {
        // Built before the log capture starts, so the single line counted below belongs to the
        // report.
        LocalLeaderboard failing(GetWorld(), c.Folder());
        eng::LogCapture log;
        EXPECT_EQ(Report(failing, 10, c.Id), false) << c.Name;
        EXPECT_EQ(log.Lines().size(), 1u) << c.Name;
    }
    // The case with a folder in the table's place must not leave its temp file behind after
    // failing.
    EXPECT_FALSE(fs::exists(DataFolder() / "taken" / (std::string(LocalLeaderboard::FILE_NAME) + ".tmp")));
}

TEST_F(LocalLeaderboardTest, DamagedTableIsMovedAsideAndANewOneStarted) {
    // Three kinds of damage: text that is no JSON, JSON with an array at the top, and an object
    // whose score is a string. The same board serves all three rounds, so it has to look at the
    // file again instead of relying on what it stored the round before.
    for (const char* damaged : {"{not json", "[1, 2]", "{\"mirabont_leaderboard_1\": [\"ten\"]}"}) {
        { std::ofstream(board.TablePath(), std::ios::trunc) << damaged; }
        eng::LogCapture log;
        EXPECT_EQ(Report(board, 77), true) << damaged;
        EXPECT_EQ(board.Scores(BOARD), std::vector<int64_t>{77}) << damaged;
        EXPECT_TRUE(log.Contains("damaged")) << damaged;

        // Each round expects its own text here, so a newer damaged table replaces the one set
        // aside earlier.
        std::ifstream aside(board.TablePath().string() + ".bad");
        std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, damaged);
    }
}

// The table is always written to a temp file made afresh: a link left under its name is removed,
// never written through, and a pipe in the table's place is neither waited on nor replaced.
TEST_F(LocalLeaderboardTest, LinksAndPipesUnderTheTablesNamesAreNotFollowed) {
    const fs::path notes = DataFolder() / "elsewhere" / "notes.txt";
    fs::create_directories(notes.parent_path());
    { std::ofstream(notes) << "my notes"; }
    fs::path temp = board.TablePath();
    temp += ".tmp";
    // The link leads to a file that exists, so writing through it would change the notes; they are
    // read back at the end.
    fs::create_symlink(notes, temp);
    EXPECT_EQ(Report(board, 5), true);
    EXPECT_EQ(board.Scores(BOARD), std::vector<int64_t>{5});
    // symlink_status looks at the name itself; a plain exists would follow a link and answer for
    // its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));

    // The first report left a table here, and mkfifo fails on a name already in use.
    fs::remove(board.TablePath());
    ASSERT_EQ(::mkfifo(board.TablePath().c_str(), 0644), 0);
    eng::LogCapture log;
    // An ordinary open for reading would block on a pipe without a writer, so a board that did
    // that would hang here.
    EXPECT_EQ(Report(board, 6), false);
    EXPECT_TRUE(log.Contains("not a regular file")) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(fs::is_fifo(board.TablePath()));

    std::ifstream in(notes);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "my notes");
}

TEST_F(LocalLeaderboardTest, WorldWithoutAnInstalledLeaderboardUsesTheDataFolder) {
    std::optional<bool> result;
    // Nothing was installed in this world, so the services supply a leaderboard themselves. The
    // fixture's board finds the score because both use the same folder.
    eng::PlatformServices::Of(GetWorld()).Leaderboard().ReportScore(5, BOARD, [&](bool ok) { result = ok; });
    Frame();
    EXPECT_EQ(result, true);
    EXPECT_EQ(board.Scores(BOARD), std::vector<int64_t>{5});
}

}  // namespace
