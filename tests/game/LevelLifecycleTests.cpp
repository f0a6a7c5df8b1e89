// History, undo, reset, skip and clear of a level, played through the pointer and the buttons.

#include <limits>
#include "CustomLevels.h"
#include "GameFixtureHelpers.h"

#include "engine/assets/Assets.h"
#include "engine/ui/UILabel.h"
#include "game/board/Player.h"
#include "game/common/GameData.h"
#include "game/shell/SceneNavigator.h"

namespace game {
namespace {

class Lifecycle : public GameFixture {
protected:
    // The left pet one slide from its goal (columns 3-4), the right pet at its start, a block along z.
    LevelDataObject NearGoal() {
        LevelDataObject level = PetsOnly(3, 0);
        AddPiece(level, BlockDisplayType::Block_2_V, CustomLevels::X(1, 1), CustomLevels::Z(0, 2), 0);
        return level;
    }
    size_t Calls(const std::string& name) { return Plugin().CallCount(name); }
    bool ClearOpen() { return Ui()->GameClear->ActiveSelf(); }
    // Brings the play buttons in with a touch on the board, then lets them slide into view.
    void StartPlay() {
        Pointer().Tap(1);
        Seconds(1.0);
    }
};

TEST_F(Lifecycle, UndoTakesMovesBackNewestFirst) {
    CustomLevels levels;
    levels.Write(1, NearGoal());
    StartAt(0);
    eng::Vec3 first = Pos(2);
    Pointer().Drag(2, 2.0f);
    eng::Vec3 second = Pos(2);
    Pointer().Drag(2, 1.0f);
    ASSERT_NE(Pos(2), second);
    Seconds(1.0);  // the play buttons slide in
    ASSERT_TRUE(Pointer().Click("UndoButton"));
    Seconds(0.2);
    EXPECT_EQ(Pos(2), second);
    ASSERT_TRUE(Pointer().Click("UndoButton"));
    Seconds(0.2);
    EXPECT_EQ(Pos(2), first);
    EXPECT_TRUE(Controller()->MoveList.empty());
    ASSERT_TRUE(Pointer().Click("UndoButton"));  // an empty history ignores the press
    Seconds(0.2);
    EXPECT_EQ(Pos(2), first);
}

TEST_F(Lifecycle, PetEntersTheGoalJumpsOutAndAnUndoLeavesItOutWithTheExitCounted) {
    CustomLevels levels;
    levels.Write(1, NearGoal());
    StartAt(0);
    Pointer().Drag(0, 5.0f);  // into the goal: the stopper ends the slide
    EXPECT_FLOAT_EQ(Pos(0).x, LEFT_OPENING_X);
    Seconds(0.5);  // the exit jump
    EXPECT_FLOAT_EQ(Pos(0).x, LEFT_OPENING_X + Player::GOAL_JUMP);
    EXPECT_EQ(Controller()->AtGoalCount(), 1);
    EXPECT_FALSE(BlockOf(0)->CanTouch());
    EXPECT_FALSE(BlockOf(0)->AtGoal());
    Seconds(1.0);
    ASSERT_TRUE(Pointer().Click("UndoButton"));
    Seconds(0.2);
    // An exit is final: the pet stays out and its move stays in the history.
    EXPECT_FLOAT_EQ(Pos(0).x, LEFT_OPENING_X + Player::GOAL_JUMP);
    EXPECT_EQ(Controller()->MoveList.size(), 1u);
    EXPECT_EQ(Controller()->AtGoalCount(), 1);
    // The block stays out of play until a reset.
    eng::Vec3 back = Pos(0);
    Pointer().Drag(0, -1.0f);
    EXPECT_EQ(Pos(0), back);
}

TEST_F(Lifecycle, TheRightPetLeavesMirroredAndTheSecondExitClearsTheLevel) {
    CustomLevels levels;
    levels.Write(1, PetsOnly(3, 3));
    StartAt(0);
    Pointer().Drag(0, 5.0f);
    Seconds(0.5);
    // On the mirrored board the data slide toward lower x shows as world +x.
    float rightStart = Pos(1).x;
    Pointer().Drag(1, 5.0f);
    EXPECT_FLOAT_EQ(Pos(1).x, MirrorToWorldX(RIGHT_OPENING_X));
    EXPECT_GT(Pos(1).x, rightStart);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Pos(1).x, MirrorToWorldX(RIGHT_OPENING_X) + Player::GOAL_JUMP);
    EXPECT_FALSE(Controller()->CanPlay());
    EXPECT_EQ(Controller()->AtGoalCount(), 0);
    EXPECT_EQ(UserData::GetCurrentStage(), 1);
}

TEST_F(Lifecycle, ClearSequenceShowsItsPartsOnTime) {
    CustomLevels levels;
    levels.Write(1, PetsOnly(3, 3));
    StartAt(0);
    Pointer().Drag(0, 5.0f);
    Seconds(0.5);
    Pointer().Drag(1, 5.0f);
    // The second jump ends 0.35 s after its settle; step until the level is cleared.
    for (int i = 0; i < 60 && Controller()->CanPlay(); ++i) Frames(1);
    ASSERT_FALSE(Controller()->CanPlay());
    double cleared = World().Time();
    auto at = [&](double t) {
        while (World().Time() < cleared + t - 1e-6) Frames(1);
    };
    at(0.1 - 1.0 / 60);
    EXPECT_FALSE(Ui()->HeartFx->ActiveSelf());
    at(0.1);
    EXPECT_TRUE(Ui()->HeartFx->ActiveSelf());
    at(0.6 - 1.0 / 60);
    EXPECT_FALSE(Ui()->ConfettiFx->ActiveSelf());
    at(0.6);
    EXPECT_TRUE(Ui()->ConfettiFx->ActiveSelf());
    at(2.6 - 1.0 / 60);
    EXPECT_FALSE(ClearOpen());
    EXPECT_EQ(Calls("ShowRatePopup"), 0u);
    at(2.6);
    EXPECT_TRUE(ClearOpen());
    EXPECT_EQ(Calls("ShowRatePopup"), 1u);
    EXPECT_TRUE(Ui()->IsUnderPopup());
}

TEST_F(Lifecycle, ResetPutsEveryPieceBackAndBothPetsMustLeaveAgain) {
    CustomLevels levels;
    levels.Write(1, NearGoal());
    StartAt(0);
    std::vector<eng::Vec3> start;
    for (size_t i = 0; i < Controller()->AdditionBlockList.size(); ++i) start.push_back(Pos(int(i)));
    Pointer().Drag(2, 2.0f);
    Pointer().Drag(0, 5.0f);
    Seconds(0.5);
    ASSERT_EQ(Controller()->AtGoalCount(), 1);
    Seconds(0.6);
    ASSERT_TRUE(Pointer().Click("ResetButton"));
    Seconds(0.5);
    for (size_t i = 0; i < start.size(); ++i) EXPECT_EQ(Pos(int(i)), start[i]) << i;
    EXPECT_EQ(Controller()->AtGoalCount(), 0);
    EXPECT_TRUE(Controller()->MoveList.empty());
    EXPECT_TRUE(BlockOf(0)->CanTouch());
    for (size_t i = 0; i < start.size(); ++i) EXPECT_EQ(Entry(int(i))->LocalScale(), eng::Vec3(1.0f)) << i;
    // A second press within a second is ignored.
    Pointer().Drag(2, 2.0f);
    ASSERT_TRUE(Pointer().Click("ResetButton"));
    Seconds(0.5);
    EXPECT_NE(Pos(2), start[2]);
    Seconds(0.6);
    ASSERT_TRUE(Pointer().Click("ResetButton"));
    Seconds(0.5);
    EXPECT_EQ(Pos(2), start[2]);
}

TEST_F(Lifecycle, AnExitJumpUnderWayAtAResetStopsAndThePetMustLeaveAgain) {
    CustomLevels levels;
    levels.Write(1, NearGoal());
    StartAt(0);
    const eng::Vec3 start = Pos(0);
    Pointer().Tap(2);  // play starts: the reset button comes in
    Seconds(1.2);
    Pointer().Drag(0, 5.0f);  // returns once settled; the jump has just begun
    ASSERT_TRUE(Pointer().Click("ResetButton"));
    ASSERT_TRUE(Controller()->MoveList.empty()) << "the reset ran while the pet was in the air";
    Seconds(0.5);
    EXPECT_EQ(Controller()->AtGoalCount(), 0);
    EXPECT_EQ(Pos(0), start);
    EXPECT_TRUE(BlockOf(0)->CanTouch());
    EXPECT_FALSE(BlockOf(0)->AtGoal());
    // Back in play: it leaves again from the goal cell, and that exit counts.
    Pointer().Drag(0, 5.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Pos(0).x, LEFT_OPENING_X + Player::GOAL_JUMP);
    EXPECT_EQ(Controller()->AtGoalCount(), 1);
    EXPECT_TRUE(Controller()->CanPlay());
}

TEST_F(Lifecycle, ResetDuringTheGrowInRestoresEveryObjectsFullSize) {
    CustomLevels levels;
    levels.Write(1, NearGoal());
    Store().SetInt("CURRENT_STAGE", 0);
    App().Start();
    Frames(3);  // growing in
    ASSERT_LT(Entry(0)->LocalScale().x, 1.0f);
    // No button can reach a reset this early (the reset button comes in only once play starts), so
    // the controller is asked directly: this pins its own handling of a cut-short grow-in.
    Controller()->ResetGame();
    Seconds(1.0);
    for (size_t i = 0; i < Controller()->AdditionBlockList.size(); ++i)
        EXPECT_EQ(Entry(int(i))->LocalScale(), eng::Vec3(1.0f)) << i;
}

TEST_F(Lifecycle, ClearsReportTheirStageToAnalyticsOnlyUpTo20AndEveryTenth) {
    struct Case {
        int Stage;
        bool Reported;
    };
    const Case cases[] = {{0, true}, {20, true}, {21, false}, {29, false}, {30, true}, {319, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stage);
        GameApp::ResetProcessState();
        GameOptions options;
        options.InMemory = true;
        options.QuietLog = true;
        _app.reset();
        _app = std::make_unique<GameApp>(_platform, options);
        _pointer = std::make_unique<PointerDriver>(_app->World(), _platform);
        StartAt(c.Stage);
        SolveBoard(World(), Pointer(), false);
        Seconds(0.5);
        SolveBoard(World(), Pointer(), true);
        Seconds(3.0);
        ASSERT_TRUE(ClearOpen());
        EXPECT_EQ(Calls("ReportEvent"), c.Reported ? 1u : 0u);
        if (c.Reported) {
            EXPECT_EQ(Plugin().Calls()[0].Arg, "CLEAR_LEVEL_" + std::to_string(c.Stage));
        }
        EXPECT_EQ(UserData::GetCurrentStage(), c.Stage + 1);
    }
}

TEST_F(Lifecycle, AfterTheLastLevelTheNextBuildGoesOnFromLevel161) {
    StartAt(320);
    EXPECT_EQ(UserData::GetCurrentStage(), 160);
    eng::AssetText text = eng::Assets::LoadText("Data/Level_161");
    ASSERT_TRUE(text.Ok());
    EXPECT_EQ(*Controller()->Data(), *ParseLevel(*text.Text).Level);
}

TEST_F(Lifecycle, AMissingOrBrokenLevelIsLoggedAndTheNextOnePlaysWithoutMovingTheSavedStage) {
    CustomLevels levels;
    levels.WriteText(1, R"({"Position": [[5.5, 0, 3]], "Type": [0, 1], "Side": [0]})");
    levels.WriteText(2, R"({"Position": [[5.5, 0, 3], [5.5, 0, 3]], "Type": [0, 9], "Side": [0, 1]})");
    levels.Write(4, PetsOnly(1, 1));  // level 3 is missing
    StartAt(0);
    EXPECT_EQ(Controller()->Stage(), 3);
    EXPECT_EQ(Controller()->AdditionBlockList.size(), 2u);
    // The saved stage is the player's: an install fault never moves it.
    EXPECT_EQ(UserData::GetCurrentStage(), 0);
    EXPECT_EQ(Store().GetInt("CURRENT_STAGE", -1), 0);
    EXPECT_GE(App().Log().Count("Level_1.json"), 1u);
    EXPECT_GE(App().Log().Count("unknown type 9"), 1u);
    EXPECT_GE(App().Log().Count("Level_3.json: cannot open"), 1u);
    eng::Object* label = World().Find("LevelLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<eng::UILabel>()->Text, "Level 4");
}

TEST_F(Lifecycle, ClearingTheLevelPlayedInPlaceOfAMissingOneMovesOnFromIt) {
    CustomLevels levels;
    levels.Write(1, PetsOnly(3, 3));  // level 2 is missing
    levels.Write(3, PetsOnly(3, 3));
    StartAt(1);
    ASSERT_EQ(Controller()->Stage(), 2);
    SolveBoard(World(), Pointer(), false);
    Seconds(0.5);
    SolveBoard(World(), Pointer(), true);
    Seconds(3.0);
    ASSERT_TRUE(Ui()->GameClear->ActiveSelf());
    EXPECT_EQ(UserData::GetCurrentStage(), 3);
    EXPECT_EQ(Plugin().Calls()[0].Arg, "CLEAR_LEVEL_2");
    EXPECT_TRUE(Store().HasKey("BEST_3"));
}

TEST_F(Lifecycle, ANegativeSavedStageStartsFromTheFirstLevelWithOneLogLine) {
    for (int stored : {-1, -321, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(stored);
        GameApp::ResetProcessState();
        GameOptions options;
        options.InMemory = true;
        options.QuietLog = true;
        _pointer.reset();
        _app.reset();
        _app = std::make_unique<GameApp>(_platform, options);
        _pointer = std::make_unique<PointerDriver>(_app->World(), _platform);
        StartAt(stored);
        EXPECT_EQ(UserData::GetCurrentStage(), 0);
        EXPECT_EQ(Controller()->Stage(), 0);
        EXPECT_FALSE(Controller()->AdditionBlockList.empty());
        EXPECT_EQ(App().Log().Count("below 0"), 1u);
        EXPECT_EQ(App().Log().Count("cannot open"), 0u);
    }
}

TEST_F(Lifecycle, HomeReloadsTheSameLevelAndTheControllersAreTheNewScenes) {
    StartAt(4);
    uint64_t before = Controller()->GetObject().Id();
    SceneNavigator* navigator = SceneNavigator::Instance();
    Seconds(0.5);
    ASSERT_TRUE(Pointer().Click("HomeButton"));
    Frames(2);
    // Compared by object: the new controller may well sit at the old one's address.
    EXPECT_NE(GameController::Instance()->GetObject().Id(), before);
    EXPECT_EQ(GameController::Instance(), Controller());
    EXPECT_EQ(SceneNavigator::Instance(), navigator);
    EXPECT_EQ(navigator->LastScene(), "Game");
    EXPECT_EQ(navigator->CurrentScene(), "Game");
    UntilPlay();
    EXPECT_EQ(UserData::GetCurrentStage(), 4);
    EXPECT_EQ(World().FindObjectsOfType<SceneNavigator>().size(), 1u);
    EXPECT_EQ(App().Log().Count("[Singleton]"), 0u);
}

}  // namespace
}  // namespace game
