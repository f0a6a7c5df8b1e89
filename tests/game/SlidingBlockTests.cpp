// Blocks pressed, dragged and released through the pointer on hand-made boards.

#include "CustomLevels.h"
#include "GameFixture.h"
#include "game/board/Layers.h"

namespace game {
namespace {

class SlidingBlocks : public GameFixture {
protected:
    float AxisPos(int index) { return BlockOf(index)->SlidesAlongZ() ? Pos(index).z : Pos(index).x; }

    CustomLevels _levels;
};

// Left pet in the exit row, a two-cell block along x in row 0 and a three-cell block along x in row 1.
LevelDataObject SnapBoard() {
    LevelDataObject level = PetsOnly(0, 0);
    AddPiece(level, BlockDisplayType::Block_2_H, CustomLevels::X(1, 2), CustomLevels::Z(0, 1), 0);
    AddPiece(level, BlockDisplayType::Block_3_H, CustomLevels::X(1, 3), CustomLevels::Z(1, 1), 0);
    return level;
}

struct SnapCase {
    const char* Name;
    int Entry;
    std::vector<float> Steps;
    float Expected;  // offset from the start along x
};

TEST_F(SlidingBlocks, SnapsToTheGridByTheLastDragDirection) {
    const SnapCase cases[] = {
        {"TwoCellShortOfHalfSnapsBack", 2, {0.2f, 0.2f}, 0.0f},
        {"TwoCellPastHalfSnapsOn", 2, {0.3f, 0.3f}, 1.0f},
        {"TwoCellBackwardPastHalf", 2, {-0.3f, -0.3f}, -1.0f},
        {"ThreeCellSmallestDragTakesACell", 3, {0.1f}, 1.0f},
        {"ThreeCellTurnedBackFloors", 3, {0.5f, 0.4f, -0.1f}, 0.0f},
        {"ThreeCellBackward", 3, {-0.2f}, -1.0f},
    };
    _levels.Write(1, SnapBoard());
    StartAt(0);
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.Name);
        float start = AxisPos(c.Entry);
        DragPath(c.Entry, c.Steps);
        EXPECT_NEAR(AxisPos(c.Entry) - start, c.Expected, 1e-4f);
        Seconds(1.1);  // the reset button's lockout, and its slide in
        ASSERT_TRUE(Pointer().Click("ResetButton"));
        Seconds(0.6);
    }
}

TEST_F(SlidingBlocks, FreeRangeStopsAtTheNeighboursFace) {
    // A two-cell block at columns 0-1 and a three-cell one at 0-2, each with an obstacle at column 4.
    LevelDataObject level = PetsOnly(0, 0);
    AddPiece(level, BlockDisplayType::Block_2_H, CustomLevels::X(0, 2), CustomLevels::Z(0, 1), 0);
    AddPiece(level, BlockDisplayType::Block_Obstacle, CustomLevels::X(4, 1), CustomLevels::Z(0, 1), 0);
    AddPiece(level, BlockDisplayType::Block_3_H, CustomLevels::X(0, 3), CustomLevels::Z(1, 1), 0);
    AddPiece(level, BlockDisplayType::Block_Obstacle, CustomLevels::X(4, 1), CustomLevels::Z(1, 1), 0);
    _levels.Write(1, level);
    StartAt(0);
    float face = ColumnCentreX(4) - 0.5f;
    for (int entry : {2, 4}) {
        DragPath(entry, {3.0f, 3.0f});  // far past the bound
        EXPECT_FLOAT_EQ(BlockOf(entry)->Max(), face - BlockOf(entry)->Width * 0.5f);
        EXPECT_FLOAT_EQ(AxisPos(entry), face - BlockOf(entry)->Width * 0.5f);
        EXPECT_FLOAT_EQ(BlockOf(entry)->Min(), BOARD_MIN_X + BlockOf(entry)->Width * 0.5f);
    }
}

TEST_F(SlidingBlocks, WaitsAtItsBoundAndTurnsBackAtOnce) {
    _levels.Write(1, SnapBoard());
    StartAt(0);
    float start = AxisPos(2);
    float max = 0.0f;
    // 6 units forward (the bound is 3 away), then 5.6 back: movement beyond the bound is lost.
    DragPath(2, {2.0f, 2.0f, 2.0f, -2.0f, -2.0f, -1.6f});
    max = BlockOf(2)->Max();
    EXPECT_FLOAT_EQ(max, start + 3.0f);
    EXPECT_FLOAT_EQ(AxisPos(2), BlockOf(2)->Min());
}

TEST_F(SlidingBlocks, ATapRecordsAMoveThatLeavesTheBlockInPlace) {
    _levels.Write(1, SnapBoard());
    StartAt(0);
    eng::Vec3 before = Pos(2);
    ASSERT_TRUE(Pointer().Tap(2));
    EXPECT_EQ(Pos(2), before);
    ASSERT_EQ(Controller()->MoveList.size(), 1u);
    EXPECT_EQ(Controller()->MoveList[0], Entry(2));
    EXPECT_EQ(Controller()->PosList[0], before);
}

TEST_F(SlidingBlocks, APressWhileSettlingIsRefusedButItsReleaseSnapsAgain) {
    _levels.Write(1, SnapBoard());
    StartAt(0);
    float start = AxisPos(2);
    eng::Vec2 at = Pointer().ScreenOf(Pos(2) + eng::Vec3(0, 0.6f, 0));
    Pointer().Press(at);
    Pointer().Release();  // the settle has begun
    ASSERT_TRUE(BlockOf(2)->IsMoving());
    Pointer().Press(at);
    EXPECT_FALSE(BlockOf(2)->IsSelected()) << "refused while settling";
    Pointer().Release();
    Pointer().WaitSettled(2);
    Frames(10);
    EXPECT_FLOAT_EQ(AxisPos(2), start);
    ASSERT_EQ(Controller()->PosList.size(), 2u);
    EXPECT_EQ(Controller()->PosList[0], Controller()->PosList[1]);
}

TEST_F(SlidingBlocks, ObstaclesNeverMoveAndNeverStartPlay) {
    LevelDataObject level = PetsOnly(0, 0);
    AddPiece(level, BlockDisplayType::Block_Obstacle, CustomLevels::X(3, 1), CustomLevels::Z(0, 1), 0);
    _levels.Write(1, level);
    StartAt(0);
    ASSERT_TRUE(Ui()->Help->ActiveSelf());
    eng::Vec3 before = Pos(2);
    Pointer().Drag(2, 2.0f);
    EXPECT_EQ(Pos(2), before);
    EXPECT_TRUE(Ui()->Help->ActiveSelf()) << "the title overlay stays";
    EXPECT_TRUE(Controller()->MoveList.empty());
}

TEST_F(SlidingBlocks, NoBlockReactsUnderAPopup) {
    _levels.Write(1, SnapBoard());
    StartAt(0);
    Seconds(0.5);  // the skin button slides in with the title overlay
    ASSERT_TRUE(Pointer().Click("SkinButton"));
    ASSERT_TRUE(Ui()->IsUnderPopup());
    eng::Vec3 before = Pos(2);
    // Press where the block shows; the skin screen's panel does not cover this part of the board.
    Pointer().Drag(2, 2.0f);
    EXPECT_EQ(Pos(2), before);
    EXPECT_TRUE(Controller()->MoveList.empty());
}

}  // namespace
}  // namespace game
