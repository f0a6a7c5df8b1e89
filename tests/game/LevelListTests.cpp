// The level list and replays, through the pointer: the list opens from the title at every shape,
// scrolls under a finger without pressing a level, refuses the levels ahead, and closes by its back
// button and the back key; a cleared level played again keeps only a better best, pays nothing,
// leaves the stage alone and goes back to the current level; a kill during a replay loses only it.

#include <string>
#include <vector>

#include "FlushRecorder.h"
#include "GameFixtureHelpers.h"
#include "engine/ui/UIRoot.h"
#include "game/common/BestResult.h"
#include "game/common/GameData.h"
#include "game/progress/LevelProgress.h"
#include "game/progress/ParTable.h"
#include "game/progress/ParTracker.h"
#include "game/services/NativeManager.h"
#include "game/shell/LevelButton.h"
#include "game/shell/LevelList.h"
#include "tests/game/ScreenShapes.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

int ParOf(int level) {
    std::optional<LevelPar> par = ParTable::ForStage(level - 1);
    EXPECT_TRUE(par.has_value()) << "level " << level << " has no par";
    return par ? par->Total() : 0;
}

// The fewest moves that still earn only two stars.
int TwoStarMoves(int level) {
    int moves = ParOf(level) + 1;
    EXPECT_EQ(ParTracker::StarsFor(moves, ParOf(level)), 2);
    return moves;
}

class LevelListTest : public GameFixture {
protected:
    // Play goes on at level `current`; `bests` are the levels cleared so far and their bests.
    void StartWith(int current, const std::vector<std::pair<int, int>>& bests, int coins = 0) {
        for (const auto& [level, best] : bests) Store().SetInt(BestResult::Key(level), best);
        if (coins) Store().SetInt(UserData::COIN, coins);
        Store().SetInt(UserData::CURRENT_STAGE, current - 1);
        Store().Flush();  // as a game before this one left it
        StartAt(current - 1);
    }

    LevelList* List() { return Ui()->Levels ? Ui()->Levels->GetComponent<LevelList>() : nullptr; }
    bool ListOpen() { return Ui()->Levels && Ui()->Levels->ActiveSelf(); }

    // A finger waits for the levels button to come in and taps it.
    void OpenList() {
        for (int i = 0; i < 120 && !Pointer().WhyNotClickable("LevelsButton").empty(); ++i) Frames(1);
        std::string why;
        ASSERT_TRUE(Pointer().ClickReachable("LevelsButton", &why)) << why;
        Frames(1);
        ASSERT_TRUE(ListOpen());
    }

    // A tap on a level of the open list; a level that may be played loads the game scene anew.
    void ChooseLevel(int level) {
        const int loads = World().SceneLoadCount();
        std::string why;
        ASSERT_TRUE(Pointer().ClickReachable(LevelButton::NameFor(level), &why)) << why;
        for (int i = 0; i < 10 && World().SceneLoadCount() == loads; ++i) Frames(1);
        ASSERT_GT(World().SceneLoadCount(), loads) << "level " << level << " did not load";
        UntilPlay();
    }

    // A finger drags the grid from the middle of the screen by `pixels` (up is negative), a step a
    // frame, and lets go.
    void DragList(float pixels) {
        eng::Vec2 at = World().ScreenSize() * 0.5f - eng::Vec2(0, pixels * 0.5f);
        Pointer().Press(at);
        const int steps = 12;
        for (int i = 0; i < steps; ++i) {
            at.y += pixels / steps;
            Pointer().Move(at);
        }
        Pointer().Release();
        Frames(2);
    }

    // Two moves that end where they began: a block pushed one cell and back.
    void WasteTwoMoves() {
        GameController* controller = Controller();
        for (size_t i = 0; i < controller->AdditionBlockList.size(); ++i) {
            Block* block = BlockOf(static_cast<int>(i));
            if (!block || !block->CanTouch() || block->Type == Block::BlockType::PL ||
                block->Type == Block::BlockType::PR || block->Type == Block::BlockType::O)
                continue;
            for (float step : {1.0f, -1.0f}) {
                const int before = controller->RealMoveCount();
                const eng::Vec3 from = Pos(static_cast<int>(i));
                Pointer().Drag(static_cast<int>(i), step);
                if (controller->RealMoveCount() == before) continue;
                Pointer().Drag(static_cast<int>(i), -step);
                ASSERT_EQ(controller->RealMoveCount(), before + 2);
                ASSERT_LT(glm::distance(Pos(static_cast<int>(i)), from), 0.01f);
                return;
            }
        }
        FAIL() << "no block could move and come back";
    }

    void ClearBoards() {
        ClearLevel(World(), Pointer());
        for (int i = 0; i < 400 && !Ui()->GameClear->ActiveSelf(); ++i) Frames(1);
        ASSERT_TRUE(Ui()->GameClear->ActiveSelf());
    }

    int BoardLevel() { return Controller()->Stage() + 1; }
    bool Replaying() { return Controller()->IsReplay(); }
    int ClearEvents() {
        int n = 0;
        for (const auto& call : Plugin().Calls())
            if (call.Arg.rfind(native_manager::CLEAR_LEVEL_EVENT, 0) == 0) ++n;
        return n;
    }
};

TEST_F(LevelListTest, OpensScrollsRefusesWhatIsAheadAndClosesAtEveryShape) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.Name);
        Restart();
        World().SetScreenSize(shape.Screen);
        World().SetSafeArea(shape.Safe);
        StartWith(12, {{1, 2}, {2, 6}, {3, 9}});
        OpenList();
        EXPECT_TRUE(Ui()->IsUnderPopup()) << "the boards take touches under the list";
        EXPECT_EQ(World().Find("StarTotal")->GetComponent<eng::UILabel>()->Text,
                  std::to_string(LevelProgress::TotalStars()) + " / 960");

        // The current level shows and may be played; a cleared one too; the levels ahead are locked.
        EXPECT_EQ(Pointer().WhyNotClickable(LevelButton::NameFor(12)), "");
        EXPECT_EQ(Pointer().WhyNotClickable(LevelButton::NameFor(1)), "");
        LevelButton* ahead = List()->CellOf(14);
        ASSERT_NE(ahead, nullptr);
        EXPECT_FALSE(ahead->Playable());
        EXPECT_NE(Pointer().WhyNotClickable(ahead->GetObject().Name), "");
        // A finger on a locked level does nothing.
        const int loads = World().SceneLoadCount();
        Pointer().Press(ahead->Button()->HitWidget()->ScreenCenter());
        Pointer().Release();
        Frames(2);
        EXPECT_EQ(World().SceneLoadCount(), loads);
        EXPECT_TRUE(ListOpen());

        // Scrolled to the end and back: the last level comes into view, no level is pressed.
        const float scale = World().FindObjectOfType<eng::UIRoot>()->PixelScale();
        for (int i = 0; i < 40 && List()->Scroll() < List()->MaxScroll(); ++i) DragList(-300.0f * scale);
        EXPECT_FLOAT_EQ(List()->Scroll(), List()->MaxScroll());
        ASSERT_NE(List()->CellOf(320), nullptr);
        EXPECT_TRUE(World().Find(LevelButton::NameFor(320))->ActiveInHierarchy());
        EXPECT_EQ(List()->CellOf(1), nullptr);
        for (int i = 0; i < 40 && List()->Scroll() > 0.0f; ++i) DragList(300.0f * scale);
        EXPECT_FLOAT_EQ(List()->Scroll(), 0.0f);
        EXPECT_EQ(World().SceneLoadCount(), loads) << "a scroll pressed a level";
        EXPECT_NE(List()->CellOf(1), nullptr);

        std::string why;
        ASSERT_TRUE(Pointer().ClickReachable("LevelsBackButton", &why)) << why;
        Frames(1);
        EXPECT_FALSE(ListOpen());
        EXPECT_TRUE(Ui()->Help->ActiveSelf()) << "the title is gone";
        EXPECT_FALSE(Ui()->IsUnderPopup());
    }
}

TEST_F(LevelListTest, ADragThatBeginsOnALevelScrollsAndPlaysNothing) {
    StartWith(30, {{1, 2}, {2, 6}, {3, 9}, {4, 9}, {5, 9}});
    OpenList();
    List()->ScrollTo(1);
    Frames(1);
    LevelButton* cell = List()->CellOf(3);
    ASSERT_NE(cell, nullptr);
    const float before = List()->Scroll();
    const int loads = World().SceneLoadCount();
    eng::Vec2 at = cell->Button()->HitWidget()->ScreenCenter();
    Pointer().Press(at);
    for (int i = 0; i < 10; ++i) {
        at.y -= 8.0f;
        Pointer().Move(at);
    }
    Pointer().Release();
    Frames(3);
    EXPECT_GT(List()->Scroll(), before);
    EXPECT_EQ(World().SceneLoadCount(), loads);
    EXPECT_EQ(GameData::ReplayLevel, 0);
    EXPECT_NE(cell->Button()->State(), eng::ButtonState::Pressed) << "the level stays pressed";
    // A still tap on it does play it.
    List()->ScrollTo(1);
    Frames(1);
    ChooseLevel(3);
    EXPECT_TRUE(Replaying());
    EXPECT_EQ(BoardLevel(), 3);
}

TEST_F(LevelListTest, AFlickGlidesOnAndATouchStopsItWithoutPlayingALevel) {
    std::vector<std::pair<int, int>> cleared;
    for (int level = 1; level < 100; ++level) cleared.emplace_back(level, 40);
    StartWith(100, cleared);
    OpenList();
    List()->ScrollTo(1);
    Frames(1);
    const int loads = World().SceneLoadCount();
    eng::Vec2 at = World().ScreenSize() * eng::Vec2(0.5f, 0.8f);
    Pointer().Press(at);
    for (int i = 0; i < 4; ++i) {
        at.y -= World().ScreenSize().y * 0.08f;
        Pointer().Move(at);
    }
    Pointer().Release();
    const float released = List()->Scroll();
    ASSERT_TRUE(List()->Gliding());
    Frames(6);
    EXPECT_GT(List()->Scroll(), released) << "the grid stopped with the finger";

    // A finger on the gliding grid, over a level that may be played: the grid stops, nothing loads.
    LevelButton* cell = nullptr;
    for (int level = 1; level <= 100 && !cell; ++level)
        if (LevelButton* c = List()->CellOf(level); c && c->Button()->AcceptsClicks()) cell = c;
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(List()->Gliding());
    Pointer().Press(cell->Button()->HitWidget()->ScreenCenter());
    const float stopped = List()->Scroll();
    Pointer().Release();
    Frames(30);
    EXPECT_FALSE(List()->Gliding());
    EXPECT_FLOAT_EQ(List()->Scroll(), stopped);
    EXPECT_EQ(World().SceneLoadCount(), loads);
    EXPECT_TRUE(ListOpen());

    // Let go, a glide comes to rest by itself.
    DragList(-0.3f * World().ScreenSize().y);
    for (int i = 0; i < 600 && List()->Gliding(); ++i) Frames(1);
    EXPECT_FALSE(List()->Gliding());
}

TEST_F(LevelListTest, TheBackKeyClosesTheListAndOnlyThenAsksToQuit) {
    StartWith(5, {{1, 2}});
    OpenList();
    World().QueueKeyDown(eng::KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(ListOpen());
    EXPECT_FALSE(Dialogs().Current().has_value()) << "the back key asked to quit from the list";
    World().QueueKeyDown(eng::KeyCode::Escape);
    Frames(2);
    EXPECT_TRUE(Dialogs().Current().has_value());
}

TEST_F(LevelListTest, AReplayAtParLiftsTwoStarsToThreeAndPaysNothing) {
    const int level = 4;
    StartWith(10, {{1, 2}, {level, TwoStarMoves(level)}}, 70);
    Store().SetInt(UserData::UNPAID_REWARD, 0);
    // Skins bought and a daily-reward clock running: a replay leaves them as they are.
    Store().SetInt(UserData::SkinStatusKey(3), 1);
    Store().SetInt(UserData::SELECTED_SKIN, 3);
    AwayFor(60.0);  // the trip to the background starts the clock
    Store().Flush();
    const nlohmann::json savedBefore = Store().Snapshot();
    ASSERT_TRUE(savedBefore.contains(UserData::DAILY_REWARD));
    const int starsBefore = LevelProgress::TotalStars();
    OpenList();
    ChooseLevel(level);
    ASSERT_TRUE(Replaying());
    EXPECT_EQ(BoardLevel(), level);
    EXPECT_EQ(App().State()["replay"], level);
    // The top strip names the level and marks it as a replay.
    EXPECT_EQ(World().Find("LevelLabel")->GetComponent<eng::UILabel>()->Text, "Level 4");
    EXPECT_TRUE(World().Find("ReplayMark")->ActiveInHierarchy());
    Plugin().ClearCalls();

    FlushRecorder recorder(Store());
    UserData::SetStore(&recorder);
    ClearBoards();
    UserData::SetStore(&Store());
    ASSERT_EQ(recorder.Flushed.size(), 1u) << "the replay's clear wrote more than once";
    EXPECT_EQ(recorder.Flushed.front()[BestResult::Key(level)], ParOf(level));

    auto* tracker = World().FindObjectOfType<ParTracker>();
    EXPECT_EQ(tracker->Stars(), 3);
    EXPECT_TRUE(tracker->ClearedAtPar());
    EXPECT_FALSE(Ui()->GameClear->FindChild("Reward")->ActiveSelf()) << "the panel offers a reward";
    nlohmann::json state = App().State();
    EXPECT_EQ(state["levels"]["4"]["stars"], 3);
    EXPECT_EQ(state["levels"]["4"]["best"], ParOf(level));
    EXPECT_EQ(state["totalStars"], starsBefore + 1);
    EXPECT_EQ(UserData::GetCurrentStage(), 9);
    EXPECT_EQ(ClearEvents(), 0) << "the replay told analytics of a clear";

    // Next goes back to the current level with nothing paid.
    ASSERT_TRUE(Pointer().ClickReachable("NextButton"));
    Seconds(2.5);
    UntilPlay();
    EXPECT_FALSE(Replaying());
    EXPECT_EQ(BoardLevel(), 10);
    EXPECT_EQ(UserData::TotalCoin(), 70);
    EXPECT_EQ(UserData::RewardOwed(), 0);
    EXPECT_EQ(UserData::GetCurrentStage(), 9);
    EXPECT_EQ(App().State()["replay"], nullptr);
    // The better best is all the replay saved.
    nlohmann::json savedAfter = Store().Snapshot();
    EXPECT_EQ(savedAfter[BestResult::Key(level)], ParOf(level));
    savedAfter[BestResult::Key(level)] = savedBefore[BestResult::Key(level)];
    EXPECT_EQ(savedAfter, savedBefore);
    EXPECT_EQ(World().Find("LevelLabel")->GetComponent<eng::UILabel>()->Text, "Level 10");
    EXPECT_FALSE(World().Find("ReplayMark")->ActiveInHierarchy());
}

TEST_F(LevelListTest, AWorseReplayLeavesStarsAndBest) {
    const int level = 4;
    StartWith(10, {{level, ParOf(level)}}, 70);
    OpenList();
    ChooseLevel(level);
    ASSERT_TRUE(Replaying());
    Pointer().Tap(0);  // play starts
    Frames(30);
    WasteTwoMoves();
    ClearBoards();
    EXPECT_EQ(World().FindObjectOfType<ParTracker>()->Moves(), ParOf(level) + 2);
    EXPECT_EQ(BestResult::Get(level), ParOf(level));
    EXPECT_EQ(LevelProgress::Stars(level), 3);
    EXPECT_EQ(UserData::GetCurrentStage(), 9);

    ASSERT_TRUE(Pointer().ClickReachable("NextButton"));
    Frames(2);
    UntilPlay();
    EXPECT_FALSE(Replaying());
    EXPECT_EQ(BoardLevel(), 10);
    EXPECT_EQ(UserData::TotalCoin(), 70);
}

TEST_F(LevelListTest, HomeAndSkipInAReplayGoBackToTheCurrentLevelWithoutAVideo) {
    for (const char* leave : {"HomeButton", "SkipButton"}) {
        SCOPED_TRACE(leave);
        Restart();
        StartWith(10, {{4, 9}}, 70);
        OpenList();
        ChooseLevel(4);
        ASSERT_TRUE(Replaying());
        Pointer().Tap(0);  // play starts: the skip button comes in
        Frames(60);
        Plugin().ClearCalls();
        std::string why;
        ASSERT_TRUE(Pointer().ClickReachable(leave, &why)) << why;
        Frames(2);
        UntilPlay();
        EXPECT_FALSE(Replaying());
        EXPECT_EQ(BoardLevel(), 10);
        EXPECT_EQ(UserData::GetCurrentStage(), 9);
        EXPECT_EQ(BestResult::Get(4), 9);
        for (const auto& call : Plugin().Calls())
            EXPECT_NE(call.Call, native_manager::SHOW_VIDEO_ADS) << "a video for it";
    }
}

TEST_F(LevelListTest, TheCurrentLevelChosenInAReplayPlaysItAndOnItsOwnTitleClosesTheList) {
    StartWith(10, {{4, 9}});
    OpenList();
    const int loads = World().SceneLoadCount();
    std::string why;
    ASSERT_TRUE(Pointer().ClickReachable(LevelButton::NameFor(10), &why)) << why;
    Frames(2);
    EXPECT_EQ(World().SceneLoadCount(), loads) << "the level on the board was loaded again";
    EXPECT_FALSE(ListOpen());

    OpenList();
    ChooseLevel(4);
    ASSERT_TRUE(Replaying());
    OpenList();
    ChooseLevel(10);
    EXPECT_FALSE(Replaying());
    EXPECT_EQ(BoardLevel(), 10);
}

TEST_F(LevelListTest, AKillDuringAReplayLosesOnlyTheReplay) {
    test_support::TempFolder folder{"shuntling-replay-kill"};
    const int level = 4;
    auto comeBack = [&] {
        Restart(true, folder.Path().string());
        _app->Start();
        Frames(1);
        UntilPlay();
    };
    Restart(true, folder.Path().string());
    StartWith(10, {{level, TwoStarMoves(level)}}, 70);
    const nlohmann::json before = Store().Snapshot();

    // Killed in the middle of the replay: the current level, the saved data as it was.
    OpenList();
    ChooseLevel(level);
    Pointer().Tap(0);
    Frames(30);
    WasteTwoMoves();
    comeBack();
    EXPECT_FALSE(Replaying());
    EXPECT_EQ(BoardLevel(), 10);
    for (const char* key : {UserData::CURRENT_STAGE, UserData::COIN, "BEST_4"})
        EXPECT_EQ(Store().Snapshot()[key], before[key]) << key;

    // Killed on the replay's clear panel: its better best is kept, and nothing else changed.
    OpenList();
    ChooseLevel(level);
    ClearBoards();
    comeBack();
    EXPECT_FALSE(Replaying());
    EXPECT_EQ(BoardLevel(), 10);
    EXPECT_EQ(BestResult::Get(level), ParOf(level));
    EXPECT_EQ(UserData::GetCurrentStage(), 9);
    EXPECT_EQ(UserData::TotalCoin(), 70);
    EXPECT_EQ(UserData::RewardOwed(), 0);
}

TEST_F(LevelListTest, ALevelPlayedAgainThroughTheLoopIsTheSameLevel) {
    // Past the last level play goes on at 161, which was cleared the first time round with two stars.
    const int level = LevelLoader::LOOP_STAGE + 1;
    StartWith(LevelLoader::LEVEL_COUNT + 1, {{level, TwoStarMoves(level)}});
    ASSERT_EQ(BoardLevel(), level);
    ClearBoards();
    EXPECT_EQ(BestResult::Get(level), ParOf(level));
    EXPECT_EQ(App().State()["levels"]["161"]["stars"], 3);
    EXPECT_EQ(UserData::GetCurrentStage(), level);
    ASSERT_TRUE(Pointer().ClickReachable("NextButton"));
    Seconds(2.5);
    UntilPlay();
    // The list shows it once, as cleared at par, and the next level as the current one.
    OpenList();
    List()->ScrollTo(level);
    Frames(1);
    LevelButton* cell = List()->CellOf(level);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->Playable());
    EXPECT_EQ(cell->Stars[2]->Tint, cell->StarOn);
    EXPECT_EQ(cell->Best->Text, std::to_string(ParOf(level)) + "/" + std::to_string(ParOf(level)));
    EXPECT_TRUE(cell->Mark && !cell->Mark->ActiveSelf());
    ASSERT_NE(List()->CellOf(level + 1), nullptr);
    EXPECT_TRUE(List()->CellOf(level + 1)->Mark->ActiveSelf());
}

}  // namespace
}  // namespace game
