// The move counter against par, the par list itself, and the best result kept over restarts.

#include <unistd.h>

#include <filesystem>

#include "CustomLevels.h"
#include "GameFixtureHelpers.h"
#include "engine/assets/Assets.h"
#include "engine/ui/UILabel.h"
#include "game/common/BestResult.h"
#include "game/progress/ParTable.h"
#include "game/progress/ParTracker.h"
#include "game/shell/MoveCounterLabel.h"

namespace game {
namespace {

// Checks par from its list to the clear panel. ParTable parses the list, the solver confirms each
// shipped entry, BestResult keeps the lowest clear in the store, and the tracker and label turn
// the move history into text. The fixture plays level 1, whose par is one move on each board, and
// reads the results from the labels, the state JSON and the stored keys. Stages count from 0,
// while par messages and BEST_ keys count levels from 1.
struct ParseCase {
    const char* Name;
    const char* Text;
    std::vector<LevelPar> Levels;
    const char* Error;  // a part of the message, or empty for a good list
};

TEST(ParTableParse, ReadsGoodListsAndNamesTheFaultyLevel) {
    const ParseCase cases[] = {
        {"TwoLevels", R"({"levels": [[1, 1], [3, 2]]})", {{1, 1}, {3, 2}}, ""},
        {"Empty", R"({"levels": []})", {}, ""},
        {"NotJson", R"({"levels": [[1, 1])", {}, "not valid JSON"},
        {"NoList", R"({"level": [[1, 1]]})", {}, "\"levels\" array"},
        {"ListNotArray", R"({"levels": 4})", {}, "\"levels\" array"},
        {"ThreeNumbers", R"({"levels": [[1, 1], [1, 2, 3]]})", {}, "level 2 is [1,2,3]"},
        {"Negative", R"({"levels": [[-1, 1]]})", {}, "level 1"},
        {"Fraction", R"({"levels": [[1, 1.5]]})", {}, "level 1"},
        {"Text", R"({"levels": [["1", 1]]})", {}, "level 1"},
    };
    // A list with one faulty entry gives no levels at all: ThreeNumbers has a valid level 1, yet
    // Levels must be empty and the error must name level 2.
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ParParseResult parsed = ParTable::Parse(c.Text);
        EXPECT_EQ(parsed.Levels, c.Levels);
        if (std::string(c.Error).empty())
            EXPECT_TRUE(parsed.Ok()) << parsed.Error;
        else
            EXPECT_NE(parsed.Error.find(c.Error), std::string::npos) << parsed.Error;
    }
}

// Pars are recomputed, not compared with copied numbers, so editing a level without updating its
// par fails here under that level's number.
TEST(ParTableLevels, EveryLevelsParIsWhatTheSolverFindsOnItsTwoBoards) {
    Solver solver;
    for (int stage = 0; stage < GameController::LEVEL_COUNT; ++stage) {
        SCOPED_TRACE("level " + std::to_string(stage + 1));
        eng::AssetText text = eng::Assets::LoadText(GameController::LevelPath(stage));
        ASSERT_TRUE(text.Ok()) << text.Error;
        LevelParseResult level = ParseLevel(*text.Text);
        ASSERT_TRUE(level.Ok()) << level.Error;
        // A bool indexes this array: false is slot 0, the left board, and true is slot 1, the
        // right. LevelPar holds the two in the same order.
        int moves[2] = {-1, -1};
        for (bool right : {false, true}) {
            BoardBuildResult board = Board::FromLevel(*level.Level, right);
            ASSERT_TRUE(board.Ok());
            moves[right] = solver.Solve(*board.Built).Moves;
        }
        std::optional<LevelPar> par = ParTable::ForStage(stage);
        ASSERT_TRUE(par.has_value());
        EXPECT_EQ(*par, (LevelPar{moves[0], moves[1]}));
    }
    // Stages just outside either end give no par instead of a neighbour's value.
    EXPECT_FALSE(ParTable::ForStage(GameController::LEVEL_COUNT).has_value());
    EXPECT_FALSE(ParTable::ForStage(-1).has_value());
}

class Par : public GameFixture {
protected:
    // The label is looked up on every call because a scene reload replaces it; a pointer kept
    // across HomeButton would be stale. It gives null when the object is absent, and
    // CounterShown() relies on it being there.
    eng::UILabel* Counter() {
        eng::Object* o = World().Find("MoveCounterLabel");
        return o ? o->GetComponent<eng::UILabel>() : nullptr;
    }
    bool CounterShown() { return Counter()->IsActiveAndEnabled(); }
    nlohmann::json State() { return App().State(); }
    ParTracker* Tracker() { return World().FindObjectOfType<ParTracker>(); }
    eng::Object* ClearPanel() { return Ui()->GameClear; }
    std::string Summary() {
        return ClearPanel()->FindChild("ParSummary")->GetComponent<eng::UILabel>()->Text;
    }
    // Checks the whole parent chain, so Perfect counts as shown only while the clear panel is
    // shown too.
    bool PerfectShown() { return ClearPanel()->FindChild("Perfect")->ActiveInHierarchy(); }

    // Level 1, started: `taps` taps on a left block (each one kept for undo but no move), `detours`
    // drags of that block one cell down, then both boards' solutions; waits for the clear panel.
    // Returns the moves made.
    int ClearLevelOne(int taps, int detours) {
        for (int i = 0; i < taps; ++i) Pointer().Tap(2);
        for (int i = 0; i < detours; ++i) Pointer().Drag(2, -1.0f);
        // The solution starts from wherever the detours left the block, and each detour has
        // already cost a move. With two detours the total is 2 + 1 + 1 = 4.
        int moves = detours + SolveBoard(World(), Pointer(), false);
        Seconds(0.5);
        moves += SolveBoard(World(), Pointer(), true);
        // The frame limit makes a clear that never arrives fail instead of hanging the run.
        for (int i = 0; i < 400 && !ClearPanel()->ActiveSelf(); ++i) Frames(1);
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a method returning
        // int can't do.
        EXPECT_TRUE(ClearPanel()->ActiveSelf());
        return moves;
    }
};

TEST_F(Par, BestKeysCountLevelsFromOne) {
    EXPECT_EQ(BestResult::Key(1), "BEST_1");
    EXPECT_EQ(BestResult::Key(320), "BEST_320");
}

TEST_F(Par, ABestIsStoredFirstThenOnlyLowered) {
    struct Clear {
        int Moves;
        bool Writes;
        int Best;
    };
    // The first clear stores 9. Then 12 is worse and a second 9 only ties, so neither writes; 7
    // lowers the best and 8 leaves it alone.
    const Clear clears[] = {{9, true, 9}, {12, false, 9}, {9, false, 9}, {7, true, 7}, {8, false, 7}};
    EXPECT_FALSE(BestResult::Get(5).has_value());
    for (const Clear& c : clears) {
        SCOPED_TRACE(c.Moves);
        EXPECT_EQ(BestResult::Record(5, c.Moves), c.Writes);
        EXPECT_EQ(BestResult::Get(5), c.Best);
        EXPECT_EQ(Store().GetInt("BEST_5", 0), c.Best);
    }
    EXPECT_FALSE(BestResult::Get(4).has_value());  // every level keeps its own
}

// A clear takes at least one move, so 0 is no result, and text under the key is refused even when
// it spells a number.
TEST_F(Par, AStoredValueThatCannotBeAClearCountsAsNone) {
    Store().SetInt("BEST_3", 0);
    EXPECT_FALSE(BestResult::Get(3).has_value());
    Store().SetString("BEST_4", "12");
    EXPECT_FALSE(BestResult::Get(4).has_value());
    // 14 is stored although the old 0 is lower: an invalid value must not stand as a best that no
    // clear can beat.
    EXPECT_TRUE(BestResult::Record(3, 14));
    EXPECT_EQ(BestResult::Get(3), 14);
}

TEST_F(Par, TheCounterFollowsMovesUndosAResetAndAReload) {
    StartAt(0);  // level 1: par 1 + 1
    EXPECT_EQ(Counter()->Text, "Moves 0 / 2");
    EXPECT_FALSE(CounterShown()) << "hidden on the title overlay";
    EXPECT_EQ(State()["moves"], 0);
    EXPECT_EQ(State()["par"], 2);

    Pointer().Drag(2, -1.0f);  // the left board's block along z: the first touch starts play
    Frames(1);
    EXPECT_TRUE(CounterShown());
    EXPECT_EQ(Counter()->Text, "Moves 1 / 2");
    Pointer().Drag(2, -1.0f);
    // The history now holds two drags with the tap on top. The first undo below therefore leaves
    // the count at 2, and the second takes it to 1.
    Pointer().Tap(3);  // a tap stays in the history but is no move
    Frames(1);
    EXPECT_EQ(Counter()->Text, "Moves 2 / 2");
    EXPECT_EQ(State()["moves"], 2);

    Seconds(1.0);                                // the play buttons slide in
    ASSERT_TRUE(Pointer().Click("UndoButton"));  // takes back the tap
    Seconds(0.2);
    EXPECT_EQ(Counter()->Text, "Moves 2 / 2");
    ASSERT_TRUE(Pointer().Click("UndoButton"));
    Seconds(0.2);
    EXPECT_EQ(Counter()->Text, "Moves 1 / 2");

    // Puts a fresh move into the history, so the reset has more than the remaining one to clear.
    Pointer().Drag(2, -2.0f);
    ASSERT_TRUE(Pointer().Click("ResetButton"));
    Frames(1);
    EXPECT_EQ(Counter()->Text, "Moves 0 / 2");
    EXPECT_TRUE(CounterShown()) << "a reset stays in play";

    Pointer().Drag(2, -1.0f);
    ASSERT_TRUE(Pointer().Click("HomeButton"));  // reloads the same level
    Frames(2);
    UntilPlay();
    EXPECT_EQ(Counter()->Text, "Moves 0 / 2");
    EXPECT_FALSE(CounterShown()) << "the reloaded level opens on its title again";
    EXPECT_EQ(State()["moves"], 0);
}

TEST_F(Par, ALevelWithoutAParCountsMovesAlone) {
    CustomLevels levels;  // a folder without a par list
    levels.Write(1, PetsOnly(0, 0));
    StartAt(0);
    // Without a par the text drops the slash and the number, and the state reports null, not 0,
    // which would read as a real par.
    Pointer().Drag(0, 1.0f);
    Frames(1);
    EXPECT_EQ(Counter()->Text, "Moves 1");
    EXPECT_TRUE(State()["par"].is_null());
    // At least one line is asked for, since the number of times the list is tried isn't part of
    // the rule.
    EXPECT_GE(App().Log().Count("par.json"), 1u);
}

TEST_F(Par, TheBestIsKeptAcrossRestartsOnlyLoweredAndPerfectShowsExactlyAtPar) {
    struct Clear {
        int Taps;
        int Detours;
        int Best;
        bool Perfect;
    };
    // Level 1's par is 2: every detour adds one move to the clear; a mis-tap adds none.
    const Clear clears[] = {{0, 2, 4, false}, {0, 4, 4, false}, {3, 0, 2, true}, {1, 1, 2, false}};
    // The process id keeps test processes running side by side out of each other's saves.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("shuntling-par-" + std::to_string(::getpid()));
    // A process id can come round again, so leftovers of an earlier run are removed before the
    // first clear expects no best.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::optional<int> stored;
    for (const Clear& c : clears) {
        SCOPED_TRACE("taps " + std::to_string(c.Taps) + ", detours " + std::to_string(c.Detours));
        Restart(true, folder.string());
        StartAt(0);
        // Read before this round's clear, so the value can only come from the save of the previous
        // round; the first round expects null.
        EXPECT_EQ(State()["best"], stored ? nlohmann::json(*stored) : nlohmann::json(nullptr));
        int moves = ClearLevelOne(c.Taps, c.Detours);
        EXPECT_EQ(moves, 2 + c.Detours);
        EXPECT_EQ(State()["moves"], moves);
        EXPECT_EQ(State()["best"], c.Best);
        EXPECT_EQ(State()["prefs"]["BEST_1"], c.Best);
        // The escapes are the two UTF-8 bytes of a middle dot. The space after \xB7 matters,
        // because a hex escape would swallow any hex digit that followed it.
        EXPECT_EQ(Summary(), "Moves " + std::to_string(moves) + " \xC2\xB7 Par 2 \xC2\xB7 Best " +
                                 std::to_string(c.Best));
        EXPECT_EQ(PerfectShown(), c.Perfect);
        // The label's text is set even when the badge is hidden, so it's checked in every round.
        EXPECT_EQ(ClearPanel()->FindChild("PerfectLabel")->GetComponent<eng::UILabel>()->Text, "Perfect!");
        stored = c.Best;
    }
    // The app is torn down before its save folder is deleted; the other way round it could still
    // be using the folder.
    _pointer.reset();
    _app.reset();
    std::filesystem::remove_all(folder);
}

TEST_F(Par, AnUndoOrAResetDuringTheClearSequenceDoesNotChangeTheClearsMoves) {
    StartAt(0);
    SolveBoard(World(), Pointer(), false);
    Seconds(0.5);
    SolveBoard(World(), Pointer(), true);
    Seconds(0.5);  // the second exit jump ends: the level is cleared
    // Confirms the clear has been registered before any button is pressed; pressed earlier, Undo
    // and Reset would be changing a level still in play.
    ASSERT_TRUE(Tracker()->Cleared());
    ASSERT_EQ(Controller()->MoveList.size(), 2u);
    // The play buttons are on their way out, but they still reach the history: an undo finds both
    // exits final, a reset empties it.
    ASSERT_TRUE(Pointer().Click("UndoButton"));
    ASSERT_EQ(Controller()->MoveList.size(), 2u);
    Seconds(1.0);
    ASSERT_TRUE(Pointer().Click("ResetButton"));
    ASSERT_EQ(Controller()->MoveList.size(), 0u);
    Seconds(2.0);
    ASSERT_TRUE(ClearPanel()->ActiveSelf());
    // The history is empty by now, so a count taken from it when the panel opens would say 0. The
    // 2 must have been fixed at the moment of the clear.
    EXPECT_EQ(State()["moves"], 2);
    EXPECT_EQ(State()["best"], 2);
    EXPECT_TRUE(PerfectShown());
}

TEST(MoveCounterText, ShowsMovesAgainstParOrMovesAlone) {
    EXPECT_EQ(MoveCounterLabel::Format(7, 12), "Moves 7 / 12");
    EXPECT_EQ(MoveCounterLabel::Format(0, 2), "Moves 0 / 2");
    EXPECT_EQ(MoveCounterLabel::Format(3, std::nullopt), "Moves 3");
    EXPECT_EQ(ParTracker::SummaryText(14, 12, 13), "Moves 14 \xC2\xB7 Par 12 \xC2\xB7 Best 13");
    // Without a par the whole par section goes, along with its separator, so no double dot is left
    // between moves and best.
    EXPECT_EQ(ParTracker::SummaryText(3, std::nullopt, 3), "Moves 3 \xC2\xB7 Best 3");
}

}  // namespace
}  // namespace game
