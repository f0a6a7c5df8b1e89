// The goal, the exit jump, undo around an exit and the move counter, played through the pointer.

#include <cmath>
#include <random>

#include "CustomLevels.h"
#include "GameFixtureHelpers.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/board/HintMarker.h"
#include "game/board/Player.h"
#include "game/progress/ParTracker.h"

namespace game {
namespace {

// World x at which a pet's block rests in its goal cell, and where its exit jump lands.
constexpr float LEFT_GOAL_REST = LEFT_GOAL_X - 0.5f;
constexpr float RIGHT_GOAL_REST = MirrorToWorldX(RIGHT_GOAL_X + 0.5f);
constexpr float LEFT_LANDING = LEFT_GOAL_REST + Player::GOAL_JUMP;
constexpr float RIGHT_LANDING = RIGHT_GOAL_REST + Player::GOAL_JUMP;

class GoalExit : public GameFixture {
protected:
    std::string Counter() {
        eng::Object* o = World().Find("MoveCounterLabel");
        return o ? o->GetComponent<eng::UILabel>()->Text : "";
    }
    int Moves() { return App().State()["moves"].get<int>(); }
    size_t History() { return Controller()->MoveList.size(); }
    // Waits for the play buttons, presses undo and lets its movement run.
    void Undo() {
        ASSERT_TRUE(Pointer().Click("UndoButton"));
        Seconds(0.2);
    }
    bool ClearOpen() { return Ui()->GameClear->ActiveSelf(); }
    void UntilClearPanel() {
        for (int i = 0; i < 400 && !ClearOpen(); ++i) Frames(1);
    }
    // A pet is off its board once its block lies past the opening (on the right board, mirrored).
    bool LeftPetOut() { return Pos(0).x > LEFT_OPENING_X + 0.5f; }
    bool RightPetOut() { return Pos(1).x > MirrorToWorldX(RIGHT_OPENING_X) + 0.5f; }
};

struct GoalCase {
    const char* Name;
    int Entry;                 // 0: the left pet, 1: the right pet (level 1)
    std::vector<float> Steps;  // world units along x, one a frame, before the release
    bool Leaves;
    float RestX;  // where the block comes to rest when it stays on the board
};

TEST_F(GoalExit, APetLeavesOnlyFromRestInTheGoalCellAndAlwaysLandsInTheSamePlace) {
    // Level 1: the left pet rests at x 7.5, two cells from its goal; the right one at world x 16.5,
    // three cells from its goal.
    const GoalCase cases[] = {
        {"LeftALittleOverACellSnapsBackShortOfTheGoal", 0, {0.4f, 0.4f, 0.4f}, false, 8.5f},
        {"LeftIntoTheGoal", 0, {0.5f, 0.5f, 0.5f, 0.5f}, true, 0},
        {"LeftFarPastTheStopper", 0, {1.5f, 1.5f, 1.5f}, true, 0},
        {"LeftInAndPulledBackOut", 0, {1.0f, 1.0f, -1.0f, -0.8f}, false, 7.5f},
        {"LeftInAndPulledBackOnlyToTheOpening", 0, {1.0f, 1.0f, -0.4f}, true, 0},
        {"RightJustShortOfTheGoal", 1, {0.8f, 0.8f, 0.6f}, false, 18.5f},
        {"RightIntoTheGoal", 1, {1.0f, 1.0f, 1.0f}, true, 0},
        {"RightInAndPulledBackOut", 1, {1.0f, 1.0f, 1.0f, -1.0f, -1.2f}, false, 17.5f},
    };
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        StartAt(0);
        const float rest = c.Entry == 0 ? LEFT_GOAL_REST : RIGHT_GOAL_REST;
        const float landing = c.Entry == 0 ? LEFT_LANDING : RIGHT_LANDING;
        DragPath(c.Entry, c.Steps);
        if (c.Leaves) {
            EXPECT_FLOAT_EQ(Pos(c.Entry).x, rest) << "the jump starts from the goal cell";
            Seconds(0.5);
            EXPECT_FLOAT_EQ(Pos(c.Entry).x, landing);
            EXPECT_EQ(Controller()->AtGoalCount(), 1);
            EXPECT_FALSE(BlockOf(c.Entry)->CanTouch());
            continue;
        }
        Seconds(0.5);
        EXPECT_FLOAT_EQ(Pos(c.Entry).x, c.RestX) << "no jump";
        EXPECT_EQ(Controller()->AtGoalCount(), 0) << "a pet on its board does not count";
        EXPECT_FALSE(BlockOf(c.Entry)->AtGoal());
        EXPECT_TRUE(BlockOf(c.Entry)->CanTouch());
        // Still in play: the next drag into the goal lets it leave from the goal cell.
        Pointer().Drag(c.Entry, 5.0f);
        EXPECT_FLOAT_EQ(Pos(c.Entry).x, rest);
        Seconds(0.5);
        EXPECT_FLOAT_EQ(Pos(c.Entry).x, landing);
        EXPECT_EQ(Controller()->AtGoalCount(), 1);
    }
}

TEST_F(GoalExit, APetPulledBackOutOfTheGoalDoesNotClearTheLevel) {
    StartAt(0);
    DragPath(0, {1.0f, 1.0f, -1.0f, -0.8f});
    Pointer().Drag(1, 3.0f);
    Seconds(3.0);
    EXPECT_TRUE(Controller()->CanPlay());
    EXPECT_FALSE(ClearOpen());
    EXPECT_EQ(UserData::GetCurrentStage(), 0);
}

TEST_F(GoalExit, OnlyAPetEntersTheGoalCell) {
    CustomLevels levels;
    // A two-cell block along x in the exit row, behind the left pet: once the pet has left, the
    // block has the row to itself up to the opening. (A block in front of the pet would make a
    // level that cannot be cleared, which the game refuses to load.)
    LevelDataObject level = PetsOnly(2, 0);
    AddPiece(level, BlockDisplayType::Block_2_H, CustomLevels::X(0, 2), EXIT_ROW_Z, 0);
    levels.Write(1, level);
    StartAt(0);
    Pointer().Drag(0, 5.0f);
    Seconds(0.5);
    ASSERT_FLOAT_EQ(Pos(0).x, LEFT_LANDING);
    Pointer().Drag(2, 6.0f);
    EXPECT_FLOAT_EQ(Pos(2).x, CustomLevels::X(BOARD_COLUMNS - 2, 2)) << "stopped at the opening";
    Pointer().Drag(1, 5.0f);  // the right pet still slides into its goal and leaves
    EXPECT_FLOAT_EQ(Pos(1).x, RIGHT_GOAL_REST);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Pos(1).x, RIGHT_LANDING);
}

TEST_F(GoalExit, AnExitIsFinalUndoTakesBackOnlyTheMovesAfterIt) {
    CustomLevels levels;
    // The left pet one slide from its goal (columns 3-4), the right pet at its start, a block along z.
    LevelDataObject level = PetsOnly(3, 0);
    AddPiece(level, BlockDisplayType::Block_2_V, CustomLevels::X(1, 1), CustomLevels::Z(0, 2), 0);
    levels.Write(1, level);
    StartAt(0);
    Pointer().Drag(2, 2.0f);
    const eng::Vec3 afterFirst = Pos(2);
    Pointer().Drag(0, 5.0f);
    Seconds(0.5);
    ASSERT_FLOAT_EQ(Pos(0).x, LEFT_LANDING);
    Pointer().Drag(2, 1.0f);
    const eng::Vec3 afterSecond = Pos(2);
    ASSERT_NE(afterSecond, afterFirst);
    Seconds(1.0);  // the play buttons slide in
    ASSERT_EQ(Counter(), "Moves 3");

    Undo();  // the move after the exit goes back
    EXPECT_EQ(Pos(2), afterFirst);
    EXPECT_EQ(History(), 2u);
    EXPECT_EQ(Counter(), "Moves 2");

    Undo();  // the exit and everything before it stay
    Undo();
    EXPECT_FLOAT_EQ(Pos(0).x, LEFT_LANDING);
    EXPECT_EQ(Pos(2), afterFirst);
    EXPECT_EQ(History(), 2u);
    EXPECT_EQ(Counter(), "Moves 2");
    EXPECT_EQ(Controller()->AtGoalCount(), 1);
    EXPECT_FALSE(BlockOf(0)->CanTouch());

    // A reset starts the level afresh, and undo works again from there.
    ASSERT_TRUE(Pointer().Click("ResetButton"));
    Seconds(0.6);
    Pointer().Drag(0, 1.0f);
    ASSERT_EQ(History(), 1u);
    Undo();
    EXPECT_EQ(History(), 0u);
    EXPECT_FLOAT_EQ(Pos(0).x, CustomLevels::X(3, 2));
}

TEST_F(GoalExit, AResetDuringAnExitJumpNeverLetsOnePetClearTheLevelAlone) {
    CustomLevels levels;
    levels.Write(1, PetsOnly(3, 0));
    StartAt(0);
    Pointer().Drag(1, 1.0f);  // play starts: the reset button comes in
    Seconds(1.2);
    Pointer().Drag(0, 5.0f);  // returns once settled; the jump has just begun
    ASSERT_TRUE(Pointer().Click("ResetButton"));
    Seconds(0.5);
    // Whatever the player does with the left pet now, it leaves once, and the right one is still in.
    Pointer().Drag(0, -3.0f);
    Pointer().Drag(0, 5.0f);
    Seconds(0.5);
    Pointer().Tap(0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Pos(0).x, LEFT_LANDING);
    EXPECT_FALSE(RightPetOut());
    EXPECT_EQ(Controller()->AtGoalCount(), 1);
    EXPECT_TRUE(Controller()->CanPlay()) << "cleared with the right pet on its board";
}

TEST_F(GoalExit, AnUndoPressedWhileABlockSettlesIsIgnoredSoTheMovesStayTrue) {
    CustomLevels levels;
    // The left pet at columns 0-1; a block along z in column 3 closes the exit row until it moves.
    LevelDataObject level = PetsOnly(0, 0);
    AddPiece(level, BlockDisplayType::Block_2_V, CustomLevels::X(3, 1), CustomLevels::Z(2, 2), 0);
    levels.Write(1, level);
    StartAt(0);
    Pointer().Drag(2, 2.0f);  // out of the exit row
    const eng::Vec3 opened = Pos(2);
    Seconds(1.0);  // the play buttons slide in
    // The pet to the goal, and undo pressed straight after the release, while the pet still settles.
    eng::Vec2 start = Pointer().ScreenOf(Pos(0) + eng::Vec3(0, 0.6f, 0));
    Pointer().Press(start);
    Pointer().Move(Pointer().ScreenOf(Pos(0) + eng::Vec3(5.0f, 0.6f, 0)));
    Pointer().Release();
    ASSERT_TRUE(BlockOf(0)->IsMoving());
    ASSERT_TRUE(Pointer().Click("UndoButton"));
    Seconds(1.0);
    EXPECT_EQ(Pos(2), opened) << "the block that let the pet through stays where it went";
    EXPECT_FLOAT_EQ(Pos(0).x, LEFT_LANDING);
    EXPECT_EQ(History(), 2u);
    EXPECT_EQ(Counter(), "Moves 2");
}

TEST_F(GoalExit, APressOnABlockThatUndoIsMovingIsRefusedSoTheHistoryStaysOnTheGrid) {
    StartAt(0);  // level 1: entry 2 is the left board's block along z
    const eng::Vec3 start = Pos(2);
    Pointer().Drag(2, -2.0f);
    Seconds(1.0);  // the play buttons slide in
    ASSERT_TRUE(Pointer().Click("UndoButton"));
    ASSERT_TRUE(Controller()->Undoing());
    // Pressed and dragged while undo carries it back between cells.
    Pointer().Press(Pointer().ScreenOf(Pos(2) + eng::Vec3(0, 0.6f, 0)));
    EXPECT_FALSE(BlockOf(2)->IsSelected());
    Pointer().Move(Pointer().ScreenOf(Pos(2) + eng::Vec3(0, 0.6f, -1.3f)));
    Pointer().Release();
    Seconds(0.5);
    const float z = Pos(2).z;
    EXPECT_FLOAT_EQ(z - std::floor(z), 0.5f) << "a two-cell block rests on a half";
    EXPECT_EQ(Pos(2), start) << "the undo finished its movement";
    EXPECT_EQ(History(), 0u) << "the refused press recorded nothing";
    for (int i = 0; i < 3; ++i) Undo();
    EXPECT_EQ(Pos(2), start) << "undo ends where the level began";
    EXPECT_EQ(Moves(), 0);
}

TEST_F(GoalExit, UndoAfterAnExitNeitherClearsWithAPetOnItsBoardNorStoresABestBelowPar) {
    struct Play {
        const char* Name;
        int UndosAfterTheLeftExit;
        int TapsBeforeTheRightBoard;
    };
    const Play plays[] = {{"TwoUndos", 2, 0}, {"FiveUndos", 5, 0}, {"UndosAndTaps", 3, 2}};
    for (const Play& p : plays) {
        SCOPED_TRACE(p.Name);
        Restart();
        StartAt(1);  // level 2: par 2 + 2
        const int left = SolveBoard(World(), Pointer(), false);
        Seconds(1.5);  // the exit jump, and the play buttons slide in
        ASSERT_TRUE(LeftPetOut());
        for (int i = 0; i < p.UndosAfterTheLeftExit; ++i) Undo();
        EXPECT_TRUE(LeftPetOut()) << "a pet that has left stays out";
        for (int i = 0; i < p.TapsBeforeTheRightBoard; ++i) Pointer().Tap(2);
        const int right = SolveBoard(World(), Pointer(), true);
        UntilClearPanel();
        ASSERT_TRUE(ClearOpen());
        EXPECT_TRUE(LeftPetOut());
        EXPECT_TRUE(RightPetOut());
        EXPECT_EQ(Moves(), left + right);
        EXPECT_EQ(App().State()["prefs"]["BEST_2"], 4);
    }
}

TEST_F(GoalExit, WhateverThePlayerDoesAClearHasBothPetsOffTheirBoardsAndNoFewerMovesThanPar) {
    struct Run {
        int Level;
        unsigned Seed;
    };
    const Run runs[] = {{2, 1u}, {2, 2u}, {2, 3u}, {9, 4u}, {40, 5u}, {150, 6u}, {233, 7u}};
    for (const Run& r : runs) {
        SCOPED_TRACE("level " + std::to_string(r.Level) + ", seed " + std::to_string(r.Seed));
        Restart();
        StartAt(r.Level - 1);
        const int par = App().State()["par"].get<int>();
        std::vector<int> movers, pets;
        for (size_t i = 0; i < Controller()->AdditionBlockList.size(); ++i) {
            const auto type = static_cast<BlockDisplayType>(Controller()->Data()->Type[i]);
            if (type != BlockDisplayType::Block_Obstacle) movers.push_back(int(i));
            if (type == BlockDisplayType::Player_L || type == BlockDisplayType::Player_R)
                pets.push_back(int(i));
        }
        ASSERT_EQ(pets.size(), 2u);
        std::mt19937 random(r.Seed);
        auto pick = [&] {
            return movers[std::uniform_int_distribution<size_t>(0, movers.size() - 1)(random)];
        };
        auto cells = [&] {
            const float n = float(std::uniform_int_distribution<int>(1, 4)(random));
            return random() % 2 ? n : -n;
        };
        HintMarker* marker = World().FindObjectOfType<HintMarker>();
        // One move toward the goal as the hint shows it; false when none is left.
        auto followHint = [&] {
            for (int k = 0; k < 120 && Ui()->ButtonReset->Enabled(); ++k) Frames(1);
            if (!Pointer().Click("HintButton")) return false;
            const std::optional<HintMove> hint = marker->Current();
            if (!hint) return false;
            Pointer().Drag(hint->Entry, hint->WorldDelta);
            Seconds(0.1 * double(random() % 6));  // now and then in the middle of an exit jump
            return true;
        };
        // Drags, taps, undos (some pressed while a release still settles), resets and good moves, in a
        // random mix.
        auto mess = [&](int actions) {
            for (int i = 0; i < actions && Controller()->CanPlay(); ++i) {
                const unsigned action = random() % 12;
                if (action < 4) {
                    Pointer().Drag(pick(), cells());
                } else if (action == 4) {
                    Pointer().Tap(pick());
                } else if (action < 8) {
                    Pointer().Click("UndoButton");
                    Frames(int(random() % 8));
                } else if (action == 8) {
                    const int entry = pick();
                    const eng::Vec3 top = Pos(entry) + eng::Vec3(0, 0.6f, 0);
                    const eng::Vec3 axis =
                        BlockOf(entry)->SlidesAlongZ() ? eng::Vec3(0, 0, 1) : eng::Vec3(1, 0, 0);
                    Pointer().Press(Pointer().ScreenOf(top));
                    Pointer().Move(Pointer().ScreenOf(top + axis * cells()));
                    Pointer().Release();
                    Pointer().Click("UndoButton");
                    Pointer().WaitSettled(entry);
                } else if (action == 9) {
                    if (random() % 4 == 0) {
                        Seconds(1.1);  // the reset button lets a press through once a second
                        // (A reset after the clear re-places the pieces behind the panel; not here.)
                        if (Controller()->CanPlay()) Pointer().Click("ResetButton");
                        Seconds(0.5);
                    }
                } else {
                    followHint();
                }
            }
        };
        mess(20);
        // The hints up to the first exit, then undos straight after it and more of the mix.
        for (int i = 0; i < 100 && Controller()->CanPlay() && Controller()->AtGoalCount() == 0; ++i)
            if (!followHint()) Seconds(0.5);
        Seconds(0.1 * double(random() % 5));
        for (unsigned i = 0, undos = 1 + random() % 4; i < undos; ++i) {
            Pointer().Click("UndoButton");
            Seconds(0.15);
        }
        mess(20);
        Seconds(1.0);
        // Then the hints to the end, from wherever the boards stand.
        for (int i = 0; i < 100 && Controller()->CanPlay(); ++i) {
            if (!followHint()) Seconds(0.5);  // the last exit jump
        }
        UntilClearPanel();
        ASSERT_TRUE(ClearOpen());
        EXPECT_GT(Pos(pets[0]).x, LEFT_OPENING_X + 0.5f) << "the left pet is off its board";
        EXPECT_GT(Pos(pets[1]).x, MirrorToWorldX(RIGHT_OPENING_X) + 0.5f) << "the right pet is off its board";
        EXPECT_GE(Moves(), par);
        const nlohmann::json best = App().State()["prefs"]["BEST_" + std::to_string(r.Level)];
        ASSERT_TRUE(best.is_number());
        EXPECT_GE(best.get<int>(), par);
        EXPECT_EQ(best.get<int>(), Moves());
    }
}

struct CounterStep {
    const char* Name;
    enum { Tap, Drag, Undo } Action;
    std::vector<float> Steps;  // for a drag: world units along z, one a frame
    int Moves;                 // the counter against par afterwards
    size_t History;            // entries kept for undo afterwards
    float Z;                   // where the block along z rests afterwards
};

TEST_F(GoalExit, TheCounterCountsOnlyMovesThatChangeCellsWhileUndoStillTakesBackEveryEntry) {
    StartAt(0);  // level 1: par 1 + 1; entry 2 is the left board's block along z at rows 4-5
    const float top = Pos(2).z;
    const CounterStep steps[] = {
        {"ATap", CounterStep::Tap, {}, 0, 1, top},
        {"ADragTheWallStopsAtOnce", CounterStep::Drag, {0.5f, 0.5f}, 0, 2, top},
        {"ADragOneCellDown", CounterStep::Drag, {-1.2f}, 1, 3, top - 1.0f},
        {"ADragOutAndBackToTheSameCell", CounterStep::Drag, {-1.0f, 1.0f}, 1, 4, top - 1.0f},
        {"UndoOfTheDragOutAndBack", CounterStep::Undo, {}, 1, 3, top - 1.0f},
        {"UndoOfTheRealMove", CounterStep::Undo, {}, 0, 2, top},
        {"UndoOfTheStoppedDrag", CounterStep::Undo, {}, 0, 1, top},
        {"UndoOfTheTap", CounterStep::Undo, {}, 0, 0, top},
    };
    for (const CounterStep& s : steps) {
        SCOPED_TRACE(s.Name);
        switch (s.Action) {
            case CounterStep::Tap:
                Pointer().Tap(2);
                break;
            case CounterStep::Drag:
                DragPath(2, s.Steps);
                break;
            case CounterStep::Undo:
                Seconds(1.0);  // the play buttons are in
                Undo();
                break;
        }
        Frames(1);
        EXPECT_EQ(Counter(), "Moves " + std::to_string(s.Moves) + " / 2");
        EXPECT_EQ(Moves(), s.Moves);
        EXPECT_EQ(History(), s.History);
        EXPECT_FLOAT_EQ(Pos(2).z, s.Z);
    }
}

TEST(ClearStars, ThreeAtParTwoWithinHalfParAtLeastTwoOverOneOtherwise) {
    struct Case {
        int Moves;
        std::optional<int> Par;
        int Stars;
    };
    const Case cases[] = {
        {2, 2, 3}, {3, 2, 2}, {4, 2, 2},  {5, 2, 1},  {1, 1, 3},   {3, 1, 2},   {4, 1, 1},
        {7, 7, 3}, {8, 7, 2}, {11, 7, 2}, {12, 7, 1}, {30, 20, 2}, {31, 20, 1}, {9, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("moves " + std::to_string(c.Moves) + ", par " +
                     (c.Par ? std::to_string(*c.Par) : "none"));
        EXPECT_EQ(ParTracker::StarsFor(c.Moves, c.Par), c.Stars);
    }
}

TEST_F(GoalExit, TheClearPanelLightsTheStarsTheMovesEarned) {
    struct Clear {
        int Detours;  // real moves of the left block along z before the solution
        int Stars;
    };
    // Level 1: par 2, so two stars up to 4 moves.
    const Clear clears[] = {{0, 3}, {1, 2}, {2, 2}, {3, 1}};
    for (const Clear& c : clears) {
        SCOPED_TRACE("detours " + std::to_string(c.Detours));
        Restart();
        StartAt(0);
        for (int i = 0; i < c.Detours; ++i) Pointer().Drag(2, -1.0f);
        SolveBoard(World(), Pointer(), false);
        Seconds(0.5);
        SolveBoard(World(), Pointer(), true);
        UntilClearPanel();
        ASSERT_TRUE(ClearOpen());
        ParTracker* tracker = World().FindObjectOfType<ParTracker>();
        ASSERT_EQ(tracker->StarSprites.size(), 3u);
        int lit = 0;
        for (eng::UISprite* star : tracker->StarSprites) lit += star->Tint == tracker->StarOff ? 0 : 1;
        EXPECT_EQ(lit, c.Stars);
        // The lit ones come first, left to right.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(tracker->StarSprites[size_t(i)]->Tint == tracker->StarOff, i >= c.Stars) << i;
        EXPECT_EQ(App().State()["stars"], c.Stars);
    }
}

}  // namespace
}  // namespace game
