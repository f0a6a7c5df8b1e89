// What a finger feels while it plays: a held block stays under it on either board and in either
// layout, a turn of the screen mid-drag neither drops nor throws the block, the layout turns with a
// margin, a reset right after a release puts everything back, undo shows when it can act, and the top
// strip is right from a level's first frame.

#include <gtest/gtest.h>

#include <string>

#include "CustomLevels.h"
#include "GameFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/board/HintMarker.h"
#include "scenes/FitCameraToBoards.h"

namespace game {
namespace {

using eng::Vec2;
using eng::Vec3;

// Left pet at columns 0-1, the right one at 3-4, and a two-cell block along z at column 5 in rows 0-1
// on each board: every block has room to move two cells.
LevelDataObject RoomyBoard() {
    LevelDataObject level = PetsOnly(0, 3);
    AddPiece(level, BlockDisplayType::Block_2_V, CustomLevels::X(5, 1), CustomLevels::Z(0, 2), 0);
    AddPiece(level, BlockDisplayType::Block_2_V, CustomLevels::X(5, 1), CustomLevels::Z(0, 2), 1);
    return level;
}

class HeldBlock : public GameFixture {
protected:
    void Open(Vec2 screen) {
        Restart();
        World().SetScreenSize(screen);
        _levels.Write(1, RoomyBoard());
        StartAt(0);
        Seconds(0.5);
    }
    FitCameraToBoards& Fit() { return *World().MainCamera()->GetObject().GetComponent<FitCameraToBoards>(); }
    float Along(int entry) { return BlockOf(entry)->SlidesAlongZ() ? Pos(entry).z : Pos(entry).x; }

    // Presses the block where a finger would and returns the point of it under the finger (on its
    // top, or a pet's head).
    Vec3 Grab(int entry, eng::Camera*& view) {
        Vec2 at = Pointer().PressPoint(*Entry(entry));
        view = World().CameraAt(at);
        Vec3 grabbed;
        float height = World().System<eng::Physics>().PressHeight(at, *Entry(entry));
        EXPECT_TRUE(view->ScreenToPlaneAtHeight(at, height, grabbed));
        Pointer().Press(at);
        return grabbed;
    }
    // The finger carries the grabbed point of the block `cells` along its axis, frame by frame; the
    // held block's lag behind the finger, in cells, at the end.
    float Carry(int entry, float cells, int frames = 12) {
        eng::Camera* view = nullptr;
        Vec3 grabbed = Grab(entry, view);
        Vec3 offset = grabbed - Pos(entry);
        Vec3 axis = BlockOf(entry)->SlidesAlongZ() ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
        for (int i = 1; i <= frames; ++i)
            Pointer().Move(
                Vec2(view->WorldToScreenPoint(grabbed + axis * (cells * float(i) / float(frames)))));
        Vec3 finger = grabbed + axis * cells;
        Vec2 fingerOnScreen(view->WorldToScreenPoint(finger));
        Vec2 heldOnScreen(view->WorldToScreenPoint(Pos(entry) + offset));
        // One cell along the block's axis at the finger, on the screen.
        float cell = glm::length(Vec2(view->WorldToScreenPoint(finger + axis)) - fingerOnScreen);
        return glm::length(heldOnScreen - fingerOnScreen) / cell;
    }

    CustomLevels _levels;
};

struct Shape {
    const char* Name;
    Vec2 Screen;
    bool Stacked;
};
const Shape SHAPES[] = {
    {"upright 540x960", {540, 960}, true},
    {"upright 390x844", {390, 844}, true},
    {"wide 1280x720", {1280, 720}, false},
};

struct DragCase {
    const char* Name;
    int Entry;
    float Cells;
};
const DragCase DRAGS[] = {
    {"left pet along x, one cell", 0, 1.0f},    {"left pet along x, two cells", 0, 2.0f},
    {"right pet along x, two cells", 1, 2.0f},  {"left block along z, one cell", 2, 1.0f},
    {"left block along z, two cells", 2, 2.0f}, {"right block along z, two cells", 3, 2.0f},
    {"right pet back, one cell", 1, -1.0f},
};

TEST_F(HeldBlock, StaysUnderTheFingerAndRestsAsManyCellsOnAsTheFingerWent) {
    for (const Shape& shape : SHAPES) {
        for (const DragCase& drag : DRAGS) {
            SCOPED_TRACE(std::string(shape.Name) + ", " + drag.Name);
            Open(shape.Screen);
            ASSERT_EQ(Fit().Stacked(), shape.Stacked);
            float start = Along(drag.Entry);
            EXPECT_LT(Carry(drag.Entry, drag.Cells), 0.15f) << "the block lags the finger";
            Pointer().Release();
            Pointer().WaitSettled(drag.Entry);
            EXPECT_NEAR(Along(drag.Entry) - start, drag.Cells, 1e-4f);
        }
    }
}

TEST_F(HeldBlock, ATurnOfTheScreenMidDragNeitherDropsNorThrowsTheBlock) {
    Open({540, 960});
    ASSERT_TRUE(Fit().Stacked());
    const float start = Along(0);
    Carry(0, 1.2f);
    const Vec3 before = Pos(0);
    World().SetScreenSize({960, 540});
    Frames(2);
    ASSERT_FALSE(Fit().Stacked()) << "the layout turns with the screen, finger down or not";
    EXPECT_NEAR(glm::distance(Pos(0), before), 0.0f, 1e-4f) << "the block jumped when the view changed";
    // The finger goes on from where it is now: the block follows it from there.
    eng::Camera* view = World().CameraShowing(*Entry(0));
    Vec3 now;
    float height = World().System<eng::Physics>().PressHeight(Pointer().Pointer(), *Entry(0));
    ASSERT_TRUE(view->ScreenToPlaneAtHeight(Pointer().Pointer(), height, now));
    for (int i = 1; i <= 6; ++i)
        Pointer().Move(Vec2(view->WorldToScreenPoint(now + Vec3(0.1f * float(i), 0, 0))));
    EXPECT_NEAR(Along(0) - before.x, 0.6f, 0.1f);
    Pointer().Release();
    Pointer().WaitSettled(0);
    EXPECT_NEAR(Along(0) - start, 2.0f, 1e-4f);
    EXPECT_EQ(Controller()->RealMoveCount(), 1);
}

// The layout turns where stacking gives the bigger cell, but only once it gives clearly more, so a
// window resized back and forth near that shape keeps its layout.
TEST_F(HeldBlock, TheLayoutTurnsWithAMarginEitherWay) {
    Open({600, 1000});
    ASSERT_TRUE(Fit().Stacked());
    auto stackedAt = [&](float width) {
        World().SetScreenSize({width, 1000});
        Frames(1);
        return Fit().Stacked();
    };
    float wideFrom = 0.0f, uprightFrom = 0.0f;
    for (float w = 600; w <= 1600 && !wideFrom; w += 10)
        if (!stackedAt(w)) wideFrom = w;
    for (float w = 1600; w >= 600 && !uprightFrom; w -= 10)
        if (stackedAt(w)) uprightFrom = w;
    ASSERT_GT(wideFrom, 0.0f);
    ASSERT_GT(uprightFrom, 0.0f);
    EXPECT_LT(uprightFrom, wideFrom - 20.0f) << "no margin between the two turns";
    // Between the two, either layout stays as it was.
    const float between = (uprightFrom + wideFrom) * 0.5f;
    stackedAt(1600);
    EXPECT_FALSE(stackedAt(between));
    stackedAt(600);
    EXPECT_TRUE(stackedAt(between));
}

// Stacked, a view shows its own board and nothing of the other, even where a wide view would reach
// past the gap between them (a tablet's): not a wall, not a piece, not the hint's arrow.
TEST_F(HeldBlock, EachStackedViewDrawsOnlyItsOwnBoard) {
    Open({1536, 2048});
    ASSERT_TRUE(Fit().Stacked());
    DragPath(2, {1.0f});
    Seconds(1.0);
    ASSERT_TRUE(Pointer().Click("HintButton"));
    Seconds(0.5);
    eng::Camera& upper = *World().MainCamera();
    eng::Camera& lower = *Fit().Second;
    std::vector<eng::MeshRenderer*> meshes;
    for (eng::Object* board : {Controller()->Root, Controller()->RootR}) {
        meshes.clear();
        board->GetComponentsInChildren<eng::MeshRenderer>(meshes, false);
        ASSERT_FALSE(meshes.empty());
        for (eng::MeshRenderer* mesh : meshes) {
            bool left = board == Controller()->Root;
            EXPECT_EQ(upper.Shows(mesh->GetObject()), left) << mesh->GetObject().Name;
            EXPECT_EQ(lower.Shows(mesh->GetObject()), !left) << mesh->GetObject().Name;
        }
    }
    auto* hint = World().FindObjectOfType<HintMarker>();
    ASSERT_TRUE(hint && hint->Arrow && hint->Arrow->ActiveInHierarchy());
    const bool onLeft = hint->Arrow->Position().x < MIRROR_PLANE_X;
    EXPECT_EQ(upper.Shows(*hint->Arrow), onLeft);
    EXPECT_EQ(lower.Shows(*hint->Arrow), !onLeft);
}

TEST_F(HeldBlock, AResetRightAfterAReleasePutsEveryBlockBackAtItsStart) {
    for (int frames : {0, 2}) {
        SCOPED_TRACE(frames);
        Open({540, 960});
        DragPath(2, {1.0f});  // play starts, so the reset button comes in
        Seconds(1.2);
        ASSERT_TRUE(Pointer().Click("ResetButton"));
        Seconds(1.2);
        const Vec3 start = Pos(2);
        Carry(2, 1.0f);
        Pointer().Release();  // the settle begins
        Frames(frames);
        ASSERT_TRUE(BlockOf(2)->IsMoving());
        ASSERT_TRUE(Pointer().Click("ResetButton"));
        Seconds(1.0);
        EXPECT_EQ(Pos(2), start) << "the settle went on after the reset";
        EXPECT_EQ(Controller()->MoveList.size(), 0u);
        EXPECT_EQ(Controller()->RealMoveCount(), 0);
        EXPECT_FALSE(BlockOf(2)->IsMoving());
        // And it plays on from there.
        DragPath(2, {1.0f});
        EXPECT_NEAR(Pos(2).z - start.z, 1.0f, 1e-4f);
    }
}

TEST_F(HeldBlock, UndoIsOffUntilThereIsAMoveToTakeBackAndAfterAnExit) {
    Open({540, 960});
    auto undoLive = [&] {
        auto* button = World().Find("UndoButton")->GetComponent<eng::UIButton>();
        return button->AcceptsClicks();
    };
    DragPath(2, {0.3f, -0.3f});  // a press that ends where it began: still an entry undo can take
    Seconds(1.0);
    EXPECT_TRUE(undoLive());
    ASSERT_TRUE(Pointer().Click("UndoButton"));
    Seconds(0.3);
    EXPECT_FALSE(undoLive()) << "nothing is left to take back";
    EXPECT_FALSE(Pointer().ClickReachable("UndoButton"));
    // The left pet leaves: its exit fixes the history, so undo has nothing again.
    DragPath(0, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    Seconds(1.0);
    ASSERT_FALSE(BlockOf(0)->CanTouch());
    EXPECT_FALSE(undoLive());
    DragPath(2, {1.0f});
    EXPECT_TRUE(undoLive());
}

TEST_F(HeldBlock, TheTopStripShowsTheLevelAndCoinsFromTheFirstFrame) {
    _levels.Write(5, RoomyBoard());
    Open({540, 960});
    UserData::SetTotalCoin(120);
    Store().SetInt("CURRENT_STAGE", 4);
    auto text = [&](const char* name) { return World().Find(name)->GetComponent<eng::UILabel>()->Text; };
    int loads = World().SceneLoadCount();
    // The home button reloads the scene at the end of the frame its release lands in; that frame's
    // picture is the new scene's first.
    ASSERT_TRUE(Pointer().Click("HomeButton"));
    ASSERT_EQ(World().SceneLoadCount(), loads + 1);
    EXPECT_EQ(text("LevelLabel"), "Level 5");
    EXPECT_EQ(text("GemLabel"), "120");
}

}  // namespace
}  // namespace game
