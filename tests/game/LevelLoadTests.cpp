// A level that breaks the shape rules is refused at load, logged with its path and the rule, and
// played around like a missing one: the next level plays and the saved stage stays.

#include <filesystem>
#include <string>

#include "CustomLevels.h"
#include "GameFixture.h"
#include "engine/assets/Assets.h"
#include "game/board/model/LevelRules.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

// Starts the game on a data folder with an unplayable level and checks which stage is played,
// which is saved and what is logged. Stages count from 0 and files from 1, so stage 0 reads
// Level_1.json. The first test writes broken files by hand; the second removes one file from a
// copy of the shipped set and restarts over one save folder. In both, the level files must be in
// place before the game starts, since that start loads them.
class LevelLoad : public GameFixture {};

TEST_F(LevelLoad, ALevelOfTheWrongShapeIsLoggedAndPlayedAroundLikeAMissingOne) {
    struct Case {
        const char* Name;
        std::string Text;
        const char* Rule;
    };
    // One byte over the limit, so the size rule is met at its edge.
    const std::string big(MAX_LEVEL_FILE_BYTES + 1, ' ');
    // Three lists of 2,000 entries agree in length, leaving the entry count as the rule to report.
    // The text comes to 34,034 bytes and has to stay within MAX_LEVEL_FILE_BYTES, or the size rule
    // would answer first.
    std::string many = R"({"Position": [)";
    // The separator is left out before entry 0, because JSON allows no leading comma.
    for (int i = 0; i < 2000; ++i) many += std::string(i ? ", " : "") + "[6, 0, 1]";
    many += R"(], "Type": [)";
    for (int i = 0; i < 2000; ++i) many += std::string(i ? ", " : "") + "6";
    many += R"(], "Side": [)";
    for (int i = 0; i < 2000; ++i) many += std::string(i ? ", " : "") + "0";
    many += "]}";
    const Case cases[] = {
        {"empty arrays", R"({"Position": [], "Type": [], "Side": []})", "no pet"},
        {"one pet", R"({"Position": [[4.5, 0, 3]], "Type": [0], "Side": [0]})", "right board: no pet"},
        {"overlap",
         R"({"Position": [[4.5, 0, 3], [8.5, 0, 3], [4.5, 0, 3]], "Type": [0, 1, 3], "Side": [0, 1, 0]})",
         "overlaps"},
        {"pet off its row", R"({"Position": [[4.5, 0, 1], [8.5, 0, 3]], "Type": [0, 1], "Side": [0, 1]})",
         "not in the exit row"},
        {"off the board",
         R"({"Position": [[4.5, 0, 3], [8.5, 0, 3], [12, 0, 1]], "Type": [0, 1, 6], "Side": [0, 1, 0]})",
         "outside the board"},
        {"huge coordinates",
         R"({"Position": [[4.5, 0, 3], [8.5, 0, 3], [1e30, 0, 1]], "Type": [0, 1, 6], "Side": [0, 1, 0]})",
         "off the grid"},
        {"2,000 blocks", many, "2000 entries"},
        {"too large a file", big, "bytes, more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        CustomLevels levels;
        levels.WriteText(1, c.Text);
        levels.Write(2, PetsOnly(1, 1));
        StartAt(0);
        EXPECT_EQ(Controller()->Stage(), 1);
        // The two blocks are the pets of level 2; a piece left over from the refused level would
        // raise the count.
        EXPECT_EQ(Controller()->AdditionBlockList.size(), 2u);
        // The player is shown stage 1 while the save still says 0, so a repaired level 1 would
        // come up again.
        EXPECT_EQ(UserData::GetCurrentStage(), 0);
        EXPECT_EQ(App().Log().Count(std::string("Level_1.json: ")), 1u);
        EXPECT_EQ(App().Log().Count(c.Rule), 1u) << App().Log().Texts().front();
    }
}

// A level of a sound shape whose pet is walled off from its exit is refused like a malformed one.
TEST_F(LevelLoad, ALevelThatCannotBeClearedIsRefusedAndTheNextOnePlayed) {
    for (int side : {0, 1}) {
        SCOPED_TRACE(side ? "right board" : "left board");
        Restart();
        CustomLevels levels;
        // The right board's exit is at the low end of the data's x: its pet stands at the high end.
        LevelDataObject walled = PetsOnly(0, 4);
        AddPiece(walled, BlockDisplayType::Block_Obstacle, CustomLevels::X(side ? 1 : 4, 1), EXIT_ROW_Z,
                 side);
        levels.Write(1, walled);
        levels.Write(2, PetsOnly(1, 1));
        StartAt(0);
        EXPECT_EQ(Controller()->Stage(), 1);
        EXPECT_EQ(Controller()->AdditionBlockList.size(), 2u);
        EXPECT_EQ(UserData::GetCurrentStage(), 0) << "the saved stage stays";
        EXPECT_EQ(App().Log().Count(std::string("Level_1.json: ") + (side ? "right" : "left") +
                                    " board: the pet can never reach its exit"),
                  1u)
            << ::testing::PrintToString(App().Log().Texts());
        EXPECT_EQ(App().Log().Count("going on with Data/Level_2"), 1u);
    }
}

// With no level at all the game says so, on screen and in the log, and plays on with an empty board.
TEST_F(LevelLoad, NoLevelAtAllIsToldAndTheGameKeepsRunning) {
    CustomLevels none;
    StartAt(4);
    EXPECT_FALSE(Controller()->LevelFound());
    EXPECT_TRUE(Controller()->AdditionBlockList.empty());
    nlohmann::json state = App().State();
    ASSERT_EQ(state["notices"].size(), 1u) << state["notices"].dump();
    EXPECT_EQ(state["notices"][0], GameController::NO_LEVEL_NOTICE);
    EXPECT_NE(state["notice"], nullptr) << "it is on screen";
    EXPECT_EQ(App().Log().Count("No level could be loaded"), 1u);
    EXPECT_EQ(UserData::GetCurrentStage(), 4) << "the saved stage stays";
    // Presses on the empty board and a reload of the scene change nothing and stop nothing.
    Pointer().Press(eng::Vec2(270, 480));
    Frames(5);
    Pointer().Release();
    World().LoadScene("Game");
    Seconds(2.0);
    EXPECT_EQ(World().ActiveSceneName(), "Game");
    EXPECT_EQ(App().State()["notices"].size(), 1u) << "told once a run";
}

TEST_F(LevelLoad, AMissingFileOfTheRealDataNeverMovesThePlayerOn) {
    const std::filesystem::path shipped = std::filesystem::path(eng::Assets::Root()) / "Data";
    CustomLevels copy;
    // Root() is read a second time on purpose: CustomLevels has redirected it by now, so this is
    // the copy's folder while `shipped` still names the real one. Reading both before `copy`
    // exists would make them the same folder.
    const std::filesystem::path data = std::filesystem::path(eng::Assets::Root()) / "Data";
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "Level_51.json")
            std::filesystem::copy_file(entry.path(), data / entry.path().filename());
    test_support::TempFolder saved("shuntling-missing-level");
    Restart(true, saved.Path().string());
    StartAt(50);
    Store().Flush();  // the player's own progress, on disk
    EXPECT_EQ(Controller()->Stage(), 51);
    EXPECT_EQ(App().Log().Count("Level_51.json: cannot open"), 1u);
    // Played around at every start, and the saved stage is still the player's own.
    Restart(true, saved.Path().string());
    // Start() is given no stage, unlike StartAt(50) above, so the stage played has to come from
    // the save folder.
    App().Start();
    Frames(1);
    UntilPlay();
    EXPECT_EQ(UserData::GetCurrentStage(), 50);
    EXPECT_EQ(Controller()->Stage(), 51);
    // Once the install is mended, the player is back on level 51.
    std::filesystem::copy_file(shipped / "Level_51.json", data / "Level_51.json");
    Restart(true, saved.Path().string());
    App().Start();
    Frames(1);
    UntilPlay();
    EXPECT_EQ(Controller()->Stage(), 50);
    // The pointer goes before the app it drives, and both go before `saved` and `copy` are
    // destroyed at the end of the test, so the app doesn't outlive its folders.
    _pointer.reset();
    _app.reset();
}

}  // namespace
}  // namespace game
